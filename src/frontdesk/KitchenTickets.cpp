/*
 * Prints a bill's lines as tickets, one for each printer assigned to the lines' groups.
 * KitchenTicketTemplate works out the template's path from a bill type, and PrintKitchenTickets
 * binds each ticket from KitchenTicketsOf to that template and hands it to a TicketPrinter. The
 * printer function is passed in, so the output can be replaced; SetTicketPrinter installs one for
 * the whole process and CurrentTicketPrinter falls back to direct printing. The return value tells
 * which printers were served, and an error ends the run without undoing earlier tickets.
 */
#include "KitchenTickets.h"

#include "PlainNames.h"
#include "bills/BillText.h"
#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/UserOptions.h"
#include "platform/base/AppError.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace frontdesk {

namespace {

// The one error number that PrintKitchenTickets shows to the user as well as logging it.
constexpr long kDivisionByZero = 11;

// Shared by both queries below, so the printer list and the ticket lines follow the same filter.
// The inner joins drop lines whose code has no Pub_CJB row or whose group is missing. The bill
// code is the first bound value; conditions appended to this text bind theirs after it.
const QString& LinesWithGroups()
{
    static const QString from = QStringLiteral(
        " From (Hotel_XFMX As X Inner Join Pub_CJB As M On M.Code = X.CLCode)"
        " Inner Join Pub_CJGroup As G On G.ID = M.GroupID Where X.BillCode=? And G.DftPrint Is Not Null And G.DftPrint<>''");
    return from;
}

} // namespace

// Two groups with the same DftPrint share one ticket: lines A and B for printer P1 and C for P2
// give two tickets, P1 with A and B, P2 with C. A bill without such lines gives an empty list.
QVector<KitchenTicket> KitchenTicketsOf(const QString& billCode)
{
    auto& db = AccountSet();
    QVector<KitchenTicket> tickets;
    const auto printers = core::BoundRows(
        db, QStringLiteral("Select G.DftPrint") + LinesWithGroups() + QStringLiteral(" Group By G.DftPrint Order By G.DftPrint"),
        {billCode});
    for (; !printers->Eof(); printers->MoveNext()) {
        KitchenTicket ticket;
        ticket.printer = bills::ValueText(printers->Value(0));
        ticket.lines = core::BoundRows(db,
                                       QStringLiteral("Select G.Name As GroupName, G.DftPrint, X.*") + LinesWithGroups() +
                                           QStringLiteral(" And G.DftPrint=? Order By X.ID"),
                                       {billCode, ticket.printer});
        tickets << ticket;
    }
    return tickets;
}

// The printer name is set before printing, and the result of PrintDirect becomes the success flag
// that PrintKitchenTickets checks.
TicketPrinter DirectTicketPrinter()
{
    return [](platform::report::ReportControl& report, const QString& printer) {
        report.SetPrinterName(printer);
        return report.PrintDirect();
    };
}

namespace {

// Starts empty, which CurrentTicketPrinter takes to mean that none is installed. As a local static
// it is constructed on first use, whatever the start-up order of other files.
TicketPrinter& InstalledPrinter()
{
    static TicketPrinter print;
    return print;
}

} // namespace

// Passing an empty function brings direct printing back.
void SetTicketPrinter(TicketPrinter print) { InstalledPrinter() = std::move(print); }

const TicketPrinter& CurrentTicketPrinter()
{
    static const TicketPrinter direct = DirectTicketPrinter();
    return InstalledPrinter() ? InstalledPrinter() : direct;
}

// A ParentPath of a\b and an RptFileName of x\y.rpt give a/b/y.tab under the report folder. The
// result is just a path; whether the file exists is tested by PrintKitchenTickets.
QString KitchenTicketTemplate(long orderListID)
{
    QString folder;
    QString name;
    if (core::gDbSys) {
        const auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select ParentPath, RptFileName From OrderList Where ID = ?"), {qlonglong(orderListID)});
        if (rs && !rs->Eof()) {
            folder = bills::ValueText(rs->Value(0));
            name = bills::ValueText(rs->Value(1));
        }
    }
    // The template's base name, whatever folder or extension it was stored with.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first position is not taken as the start of an extension, since cutting there would
    // leave no name.
    if (dot > 0)
        name = name.left(dot);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A bill type without a sub-folder keeps its template in the report folder itself.
    const QString file = name + QStringLiteral(".tab");
    return QDir(core::gDftPathRpt).filePath(folder.isEmpty() ? file : folder + QLatin1Char('/') + file);
}

// Returns the printers whose tickets went out, in order. If the second of three fails, the list
// holds the first and the third is not tried, so the caller can compare it with what was expected.
QStringList PrintKitchenTickets(const QString& billCode, const QString& templatePath,
                                const platform::db::RecordsetPtr& header, const TicketPrinter& print)
{
    QStringList printed;
    if (!QFileInfo::exists(templatePath)) {
        platform::ui::MsgBox(QStringLiteral("报表文件[") + templatePath +
                                 QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                             platform::ui::vbExclamation);
        return printed;
    }
    try {
        for (const auto& ticket : KitchenTicketsOf(billCode)) {
            // A new report for each ticket, so no data or printer setting carries over from the
            // one before.
            platform::report::ReportControl report;
            if (!report.OpenTabFile(templatePath))
                throw platform::AppError(platform::errnum::DatabaseError, report.ErrorText());
            // A template laid out as master and details (its first cell's
            // value 1) shows the bill's header above the lines; any other
            // template is bound to the lines alone.
            if (header && report.CellUserValue(1, 1) == 1)
                report.BindMainSubRecordsets(header, ticket.lines);
            else
                report.BindRecordset(ticket.lines);
            report.FillData();
            if (!print(report, ticket.printer))
                throw platform::AppError(platform::errnum::DatabaseError,
                                         QStringLiteral("打印机[%1]打印失败：%2").arg(ticket.printer, report.ErrorText()));
            // Recorded after print has reported success, so a failed printer does not appear in
            // the result.
            printed << ticket.printer;
        }
    } catch (const platform::AppError& error) {
        // A division by zero in the ticket's figures is told at once, as
        // its number and what it is.
        if (error.Number() == kDivisionByZero)
            platform::ui::MsgBox(QString::number(error.Number()) + QLatin1Char(' ') + error.Description(),
                                 platform::ui::vbCritical);
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgOrder")), QStringLiteral("ProcPrintPreviewEx"));
    } catch (...) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgOrder")), QStringLiteral("ProcPrintPreviewEx"));
    }
    return printed;
}

} // namespace frontdesk
