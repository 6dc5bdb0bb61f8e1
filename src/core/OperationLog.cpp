/*
 * Appends rows to Sys_Log. The bill and login entry points both go unforced through AddLogInfoEx,
 * which decides whether to write, fills one new row and saves it. The entry points trap failures
 * and send them to the error log, so a row that cannot be written does not stop the action being
 * logged.
 */
#include "OperationLog.h"

#include "Connections.h"
#include "ErrorLog.h"
#include "RunGlobals.h"
#include "SqlLookupSupport.h"
#include "StructureVersions.h"
#include "UserOptions.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QDate>

namespace mdlJxc {

namespace {

constexpr char kOwner[] = "mdlJXC";
constexpr long kFirstVersionWithStatistics = 13;

// Sets one column of the new row; a column the table lacks is skipped.
void SetIfPresent(platform::db::Recordset& rs, const char* column, const QVariant& value) {
    try {
        rs.SetValue(QString::fromLatin1(column), value);
    } catch (const platform::AppError& e) {
        // Other errors go on to the trap in AddLogInfoEx, which skips Update and so leaves no
        // half-filled row.
        if (e.Number() != platform::errnum::ItemNotFound)
            throw;
    }
}

// The match is exact, letter case included: "login" would count as an ordinary action and set
// FlagO.
bool IsLogin(const QString& action) { return action == QLatin1String("Login") || action == QStringLiteral("登陆"); }

bool IsLogout(const QString& action) {
    return action == QLatin1String("LoginOut") || action == QStringLiteral("退出");
}

} // namespace

void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, int force) {
    if (force == 0 && core::gAutoLog == 0)
        return;
    try {
        // The condition is never true, so the query brings no rows, just the columns that AddNew
        // needs.
        const platform::db::RecordsetPtr rs =
            core::OpenRows(core::AccountSetDb(), QStringLiteral("Select * From Sys_Log Where 1=2"));
        rs->AddNew();
        SetIfPresent(*rs, "BillCode", billCode);
        SetIfPresent(*rs, "Action", action);
        SetIfPresent(*rs, "Operation", operation);
        SetIfPresent(*rs, "LoginUserName", core::gUserName);
        SetIfPresent(*rs, "ComputerName", core::gComputerName);
        SetIfPresent(*rs, "ComputerIP", core::gLocalIP);
        SetIfPresent(*rs, "ComputerUser", core::gWinUserName);
        if (core::gDBVer >= kFirstVersionWithStatistics) {
            // The date is read once so that year and month agree even when midnight passes between
            // the two fields.
            const QDate today = QDate::currentDate();
            SetIfPresent(*rs, "TJYear", today.year());
            SetIfPresent(*rs, "TJMonth", today.month());
            if (IsLogin(action))
                SetIfPresent(*rs, "FlagL", 1);
            else if (!IsLogout(action))
                SetIfPresent(*rs, "FlagO", 1);
        }
        rs->Update();
        rs->Close();
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "AddLogInfoEx");
    }
}

void AddLogInfo(const core::LoggedObject* bill, const QString& action) {
    try {
        // Raised inside the trap, so a null bill ends as an error log entry instead of reaching
        // the caller.
        if (!bill)
            core::RaiseNoObject();
        AddLogInfoEx(bill->Code(), bill->OrderCaption(), action, 0);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "AddLogInfo");
    }
}

void AddLoginLog() {
    try {
        // The login time takes the place of the bill code, and the action "Login" is what makes
        // the row count under FlagL.
        AddLogInfoEx(core::gLoginTime, QStringLiteral("登陆"), QStringLiteral("Login"), 0);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "AddLogInfoEx");
    }
}

} // namespace mdlJxc
