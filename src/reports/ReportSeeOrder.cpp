// Opening the bill of a result row, and the monthly log rows of the users
// who did not log in.
#include "ReportState.h"
#include "frmReport.h"

#include "bills/clsOrder.h"
#include "bills/posting/mdlJxc.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"
#include "security/DataScope.h"
#include "windows/WindowRegistry.h"

// Opens the bill behind the first selected result row: it reads the row's bill code and OrderType,
// loads the bill into a clsOrder and hands that to a new bill editor window. A missing row,
// column, code or bill ends the method without a message; exceptions go to the error log.
void frmReport::ProcSeeOrder() {
    try {
        platform::grid::GridControl& grid = *d->grdPage;
        if (grid.SelectedRows() < 1)
            return;
        const int row = grid.SelectedRow(0);
        if (row < grid.FixedRows())
            return;
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        const int billCol = grid.ColIndex(QStringLiteral("BillCode"));
        QString code;
        // A Code column counts from index 1 on; when it is absent or stands at index 0, the
        // BillCode column gives the code.
        if (codeCol > 0)
            code = grid.TextMatrix(row, codeCol);
        else if (billCol >= 0)
            code = grid.TextMatrix(row, billCol);
        else
            return;
        const int typeCol = grid.ColIndex(QStringLiteral("OrderType"));
        if (typeCol < 0 || code.trimmed().isEmpty())
            return;
        // Text that is not a whole number turns into type 0 here and is looked up as such.
        const long orderType = grid.TextMatrix(row, typeCol).trimmed().toLong();
        auto order = std::make_shared<clsOrder>();
        order->Code = code.trimmed();
        order->SetOrderType(orderType);
        // The bill must be filled before the window request is built; when it can't be read, no
        // window opens.
        if (!mdlJxc::GetOrderInfo(*order, int(orderType)))
            return;
        // The bill travels as a shared pointer inside a QVariant, so it stays alive after this
        // method returns, for as long as the request's arguments are held.
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::BillEditor, QStringLiteral("单据"),
            {{QStringLiteral("Init"), {QVariant::fromValue(order), qlonglong(orderType), 0, 0, QString()}},
             {QStringLiteral("SetMsgID"), {qlonglong(mdlSystem::GetMsgIDByOrderType(orderType))}},
             {QStringLiteral("SetSeeMode"), {1}}},
            shell::WindowShow::Modeless, shell::WindowInstance::New);
        request.owner = this;
        shell::OpenWindow(request);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcSeeOrder"));
    }
}

namespace mdlRpt {

// Gives each user without a log row for the month one row dated on its first day at midnight. A
// second run finds those rows through the join and skips their users.
void InitUserOper(long year, long month, const QString&) {
    if (month < 1)
        return;
    // Remembers that ProgressOn came through, so that ProgressOff below is called just for a
    // display that was started.
    bool progress = false;
    try {
        core::ProgressOn(QStringLiteral("开始计算完好天数"));
        progress = true;
        const platform::ui::WaitCursor wait;
        // The inner Group By leaves one row per login name, so a user with 40 log entries still
        // comes up once. The left join keeps users without entries, with a null LoginUserName.
        const auto users = core::gDbAdo->OpenRsParams(
            QStringLiteral("SELECT U.Name, L.LoginUserName FROM Sys_Users AS U LEFT JOIN (Select LoginUserName "
                           "From Sys_Log WHERE TJYear=? AND TJMonth=? Group By LoginUserName) AS L "
                           "ON U.Name = L.LoginUserName"),
            {qlonglong(year), qlonglong(month)});
        if (!users)
            throw std::runtime_error(core::gDbAdo->ErrorText().toStdString());
        for (; !users->Eof(); users->MoveNext()) {
            // A null reads as empty text, which marks a user without a log row.
            if (!users->Value(QStringLiteral("LoginUserName")).toString().isEmpty())
                continue;
            // A refused row ends the run, in the log, like any other failure.
            if (!core::gDbAdo->ExecSqlParams(
                    QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, OccurTime) Values (?, ?, ?, ?)"),
                    {users->Value(QStringLiteral("Name")).toString(), qlonglong(year), qlonglong(month),
                     QDateTime(QDate(int(year), int(month), 1), QTime(0, 0))}))
                throw std::runtime_error(core::gDbAdo->ErrorText().toStdString());
        }
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlRpt"), QStringLiteral("InitUserOper"));
    }
    // Placed after the catch so that the progress display closes after a failure too.
    if (progress)
        core::ProgressOff();
}

} // namespace mdlRpt
