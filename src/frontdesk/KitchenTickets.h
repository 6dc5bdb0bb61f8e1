#pragma once

#include "platform/db/Recordset.h"
#include "windows/CommandIds.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace platform::report {
class ReportControl;
}

// The tickets of a bill's consumption for the kitchens: every goods group
// names its printer (Pub_CJGroup.DftPrint), and each printer gets one ticket
// with the bill's lines whose goods belong to its groups. A line reaches its
// group through its goods (Hotel_XFMX.CLCode = Pub_CJB.Code, Pub_CJB.GroupID
// = Pub_CJGroup.ID). Each ticket goes to its named printer; the program's
// and the desktop's default printers are never switched for it.
namespace frontdesk {

// The right a user needs to print the tickets: printing (operation 7) of
// the operation whose consumption they show.
inline constexpr long kPrintOperation = shell::Code(shell::RecordOperation::Print);

struct KitchenTicket {
    QString printer;
    platform::db::RecordsetPtr lines; // GroupName, DftPrint and the line's columns, by ID
};

// The tickets of the bill, one per printer named by its lines' groups, in
// printer order. Lines whose goods have no group with a printer are on no
// ticket. Raises a database error to the caller.
QVector<KitchenTicket> KitchenTicketsOf(const QString& billCode);

// Sends a filled report to the named printer; false when it failed.
using TicketPrinter = std::function<bool(platform::report::ReportControl& report, const QString& printer)>;
// The report control's direct print on the named printer.
TicketPrinter DirectTicketPrinter();
// Where the front desk's tickets go: the direct print unless another
// printer is installed (tests: PDF files standing in for the printers); an
// empty one restores the direct print.
void SetTicketPrinter(TicketPrinter print);
const TicketPrinter& CurrentTicketPrinter();
// The tickets print with the bill type's own template: <report folder>/
// <ParentPath>/<base name of RptFileName>.tab of its OrderList row.
QString KitchenTicketTemplate(long orderListID);

// Prints the bill's tickets with the template (header bound as the master
// when given and the template is a master-detail one); the printers that received a ticket, in order. A missing
// template is told to the user before anything prints; a failure ends the
// printing, is logged, and the tickets already printed stay printed.
QStringList PrintKitchenTickets(const QString& billCode, const QString& templatePath,
                                const platform::db::RecordsetPtr& header, const TicketPrinter& print);

} // namespace frontdesk
