#pragma once

#include "bills/clsOrder.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace platform::grid {
class GridControl;
}

// The three pieces a bill's print is made of: the header recordset, the line
// statement and the parameter dictionary (lower-case keys "v_" vendor, "c_"
// customer, "l_" company, "zz_" assembly line; text values). Every value
// goes into the statements bound; table names come from the bill types and
// are checked to be plain names.
namespace printing {

// What the front desk's room objects offer the print: the room of a
// consumption, deposit or checkout and its bill. The front-desk window's
// room object implements it.
class RoomPrintSource {
public:
    virtual ~RoomPrintSource() = default;
    virtual QString Code() const = 0;
    virtual QString BillCode() const = 0;
    virtual long FlagF() const = 0;
    virtual QString BeginDate() const = 0;
    virtual double GZMoney() const = 0;
    virtual double YJMoney() const = 0;
    virtual double BKZFMoney() const = 0;
    virtual double DJQMoney() const = 0;
    virtual double TotalSumHK() const = 0;
    virtual double TotalPrice() const = 0;
    virtual double YHMoney() const = 0;
    virtual double SSMoney() const = 0;
    virtual double GetZLMoney() const = 0;
    virtual QString GetChildCodeList() const = 0;
};

// Where a print is asked from: the command, the editor's grids and state,
// and the front desk's rooms.
struct BillPrintSource {
    long cmdID = 0;
    platform::grid::GridControl* grdPage = nullptr; // the lines
    platform::grid::GridControl* grdLeft = nullptr; // the front desk's list of bills
    bool saved = false;                              // saved since the editor opened
    bool frontDesk = false;
    const RoomPrintSource* room = nullptr;
    const RoomPrintSource* room2 = nullptr;
};

// A statement with its values in order.
struct BoundStatement {
    QString sql;
    QVariantList params;
    bool IsEmpty() const { return sql.isEmpty(); }
};

// Open a bound statement on the account set: null when it fails (logged by
// the connection).
platform::db::RecordsetPtr OpenBound(const BoundStatement& statement);

} // namespace printing

namespace mdlJxc {

// The header statement of the bill (see GetRptMainRs).
printing::BoundStatement GetRptMainSql(const printing::BillPrintSource& source, const clsOrder& order,
                                       const QString& headerTable, long orderType);
// The bill's header row for printing, with the settlement-type texts
// SKTypeEx, FKTypeEx and TKTypeEx (empty when the type is unknown), or the
// front desk's money columns; null when the query fails.
platform::db::RecordsetPtr GetRptMainRs(const printing::BillPrintSource& source, const clsOrder& order,
                                        const QString& headerTable, long orderType);
// The line statement of the bill: ordered by OrderNo (by CLCode when summed
// per goods, by GroupName first on the front desk's by-group print).
printing::BoundStatement GetRptDetailSql(const printing::BillPrintSource& source, const clsOrder& order,
                                         long orderType, const QString& lineTable, long sumByGoods, long notPrinted,
                                         long byGroup);
// A new dictionary of the bill's print parameters. Failures are logged under
// "mdlJXC" / "BuildRptParm"; a failure ends the filling and keeps the keys
// added so far.
void BuildRptParm(QVariantMap& dicParms, const clsOrder& order, long orderType, const QString& lineTable);

} // namespace mdlJxc
