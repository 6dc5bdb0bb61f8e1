/*
 * Builds the SQL that fetches a printed bill's header and lines, and collects the extra values a
 * print template can show. Statements are returned as text with ? marks plus a parameter list, so
 * they can be inspected or opened separately; the parameters must stand in the same order as the
 * marks. Front desk bills take their figures from the room and the grids on screen, other bills
 * from the order's code. Only table names are joined into the text, and those that come from a
 * caller pass through RequireName first.
 */
#include "BillPrintData.h"
#include "CompanyInfoParms.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "core/TableNames.h"
#include "windows/CommandIds.h"

#include <QStringList>

using shell::Command;

namespace printing {

// Null stands for an empty statement or no open connection, so callers must test the recordset
// before reading it.
platform::db::RecordsetPtr OpenBound(const BoundStatement& statement) {
    if (statement.IsEmpty() || !core::gDbAdo)
        return nullptr;
    return core::gDbAdo->OpenRsParams(statement.sql, statement.params);
}

} // namespace printing

namespace {

using printing::BoundStatement;

// A table name cannot be bound to a ? mark and has to become part of the SQL text, so anything but
// a plain name stops here with an exception.
QString RequireName(const QString& table) {
    if (!records::IsPlainName(table))
        throw platform::AppError(3265, QStringLiteral("表名不正确: ") + table);
    return table;
}

// The front desk's bills listed on the left: "(BillCode = ? OR BillCode = ? ...)".
QString BillListCondition(const printing::BillPrintSource& source, QVariantList& params) {
    QStringList parts;
    if (platform::grid::GridControl* grid = source.grdLeft) {
        const int col = grid->ColIndex(QStringLiteral("BillCode"));
        // Starts below the fixed heading rows; a negative column ends the loop at once. Each row
        // adds one mark and one parameter, which keeps the two in step.
        for (int r = grid->FixedRows(); col >= 0 && r < grid->Rows(); ++r) {
            parts.append(QStringLiteral("BillCode = ?"));
            params.append(grid->TextMatrix(r, col));
        }
    }
    // The brackets hold the ORs together when the caller adds further conditions with And. No
    // grid, column or rows gives an empty text, which callers test for.
    return parts.isEmpty() ? QString() : QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// Gives a text such as "A01,A02", which is bound as the value of the CodeList column and not used
// as a condition.
QString LineCodeList(const printing::BillPrintSource& source) {
    QStringList codes;
    if (platform::grid::GridControl* grid = source.grdPage) {
        const int col = grid->ColIndex(QStringLiteral("Code"));
        for (int r = grid->FixedRows(); col > 0 && r < grid->Rows(); ++r)
            codes.append(grid->TextMatrix(r, col));
    }
    return codes.join(QLatin1Char(','));
}

// Picks the statement by the command that asked for the print. Values known only on screen are
// selected as ? columns, so the template finds them beside the stored fields in one row. The marks
// in the SELECT part come before those in WHERE, and the parameter lists follow that order.
BoundStatement FrontDeskMain(const printing::BillPrintSource& source, const QString& headerTable) {
    const printing::RoomPrintSource& room = *source.room; // the caller checked it
    BoundStatement s;
    const QString hotel = QStringLiteral("Hotel_BKKD");
    switch (source.cmdID) {
    case Id(Command::AddConsumption):
    case Id(Command::Deposit): {
        // Both commands share one statement shape; a deposit reads its own table and also shows
        // its TotalPrice under the name YJMoney. The header table passed in plays no part here.
        const QString table = source.cmdID == Id(Command::AddConsumption) ? hotel : QStringLiteral("Hotel_YJGL");
        s.sql = QStringLiteral("SELECT ? As CodeList, ") +
                (source.cmdID == Id(Command::Deposit) ? QStringLiteral("TotalPrice As YJMoney, ") : QString()) + table +
                QStringLiteral(".* FROM ") + table + QStringLiteral(" WHERE ") + table +
                QStringLiteral(".Code=? And BillCode=?");
        s.params = {room.GetChildCodeList(), room.Code(), room.BillCode()};
        return s;
    }
    case Id(Command::CheckOut):
        // This case covers several bills at once, so the condition comes from the left grid
        // instead of one BillCode. With two bills listed there are five values, the room code and
        // two bill codes: eight marks and eight parameters. With none listed, the room code alone
        // selects the rows.
        if (room.FlagF() == 3) {
            s.sql = QStringLiteral("SELECT ? As GZMoney, ? As ZLMoney, ? As YHMoney, ? As YJMoney, ? As BKZFMoney, ") +
                    hotel + QStringLiteral(".* FROM ") + hotel + QStringLiteral(" WHERE ") + hotel +
                    QStringLiteral(".Code=?");
            s.params = {room.GZMoney(), room.GetZLMoney(), room.YHMoney(), room.YJMoney(), room.BKZFMoney(), room.Code()};
            QVariantList listParams;
            const QString list = BillListCondition(source, listParams);
            if (!list.isEmpty()) {
                s.sql += QStringLiteral(" And ") + list;
                s.params += listParams;
            }
            return s;
        }
        // A saved bill is read from the caller's header table under the room's own bill code,
        // whereas the unsaved case below stays with Hotel_BKKD and uses the second room's bill
        // code.
        if (source.saved) {
            const QString table = RequireName(headerTable);
            s.sql = QStringLiteral("SELECT ? As GZMoney, ? As BeginDate, ? As ZLMoney, ? As YJMoney, ? As BKZFMoney, ") +
                    table + QStringLiteral(".* FROM ") + table + QStringLiteral(" WHERE ") + table +
                    QStringLiteral(".Code=? And BillCode=?");
            s.params = {room.GZMoney(),   room.BeginDate(), room.GetZLMoney(), room.YJMoney(),
                        room.BKZFMoney(), room.Code(),      room.BillCode()};
            return s;
        }
        s.sql = QStringLiteral("SELECT ? As DJQMoney, ? As SSMoney, ? As TotalSumHK, ? As TotalPrice, ? As ZLMoney, "
                               "? As YHMoney, ? As YJMoney, ? As BKZFMoney, ") +
                hotel + QStringLiteral(".* FROM ") + hotel + QStringLiteral(" WHERE ") + hotel +
                QStringLiteral(".Code=? And BillCode=?");
        // Eight shown values, then the two for WHERE. Without a second room the bill code is bound
        // as an empty text, so the number of parameters still fits the marks.
        s.params = {room.DJQMoney(),  room.SSMoney(),   room.TotalSumHK(), room.TotalPrice(),
                    room.GetZLMoney(), room.YHMoney(),  room.YJMoney(),    room.BKZFMoney(),
                    room.Code(),       source.room2 ? source.room2->BillCode() : QString()};
        return s;
    // Any other command prints from the header table, with the codes taken from the page grid
    // rather than from the room's child list.
    default: {
        const QString table = RequireName(headerTable);
        s.sql = QStringLiteral("SELECT ? As YJMoney, ? As CodeList, ") + table + QStringLiteral(".* FROM ") + table +
                QStringLiteral(" WHERE ") + table + QStringLiteral(".Code=? And BillCode=?");
        s.params = {room.YJMoney(), LineCodeList(source), room.Code(), room.BillCode()};
        return s;
    }
    }
}

// The first row of a statement as keys of one family.
void AddFamily(QVariantMap& parms, const QString& prefix, const platform::db::RecordsetPtr& rs) {
    // A null or empty recordset adds no keys, so a template must cope with a whole family being
    // absent. Names are lowered after the prefix: CorpName under "v_" becomes "v_corpname".
    if (!rs || rs->Eof())
        return;
    // As text a template shows: a date as its day (and time), not in the
    // storage form.
    for (int i = 0; i < rs->FieldCount(); ++i)
        parms.insert(prefix + rs->FieldAt(i).name.toLower(), core::ValueText(rs->Value(i)));
}

} // namespace

namespace mdlJxc {

// A front desk source without a room is handled like an ordinary bill. Pub_SFType is joined three
// times under the aliases S, F and T, because a header carries three separate type fields, each
// with its own text column.
BoundStatement GetRptMainSql(const printing::BillPrintSource& source, const clsOrder& order, const QString& headerTable,
                             long orderType) {
    if (source.frontDesk && source.room)
        return FrontDeskMain(source, headerTable);
    const QString t = RequireName(headerTable);
    BoundStatement s;
    s.params = {order.Code};
    // These bills are read without the settlement type joins, so their rows have no SKTypeEx,
    // FKTypeEx or TKTypeEx field.
    if (orderType == 56 || t.startsWith(QLatin1String("SC")) || t.startsWith(QLatin1String("CW"))) {
        s.sql = QStringLiteral("SELECT ") + t + QStringLiteral(".* FROM ") + t + QStringLiteral(" WHERE ") + t +
                QStringLiteral(".Code=?");
        return s;
    }
    // Outer joins: a bill whose settlement type is unknown still prints its header.
    s.sql = QStringLiteral("SELECT ") + t + QStringLiteral(".*, S.SKTypeEx, F.FKTypeEx, T.TKTypeEx FROM ((") + t +
            QStringLiteral(" LEFT JOIN Pub_SFType AS S ON ") + t + QStringLiteral(".SKType = S.SKType) LEFT JOIN "
                                                                                 "Pub_SFType AS F ON ") +
            t + QStringLiteral(".FKType = F.FKType) LEFT JOIN Pub_SFType AS T ON ") + t +
            QStringLiteral(".TKType = T.TKType WHERE ") + t + QStringLiteral(".Code=?");
    return s;
}

// A table name that is refused throws from here, while a closed connection only gives null.
platform::db::RecordsetPtr GetRptMainRs(const printing::BillPrintSource& source, const clsOrder& order,
                                        const QString& headerTable, long orderType) {
    return printing::OpenBound(GetRptMainSql(source, order, headerTable, orderType));
}

// Chooses among four forms: front desk lines, goods lines summed or one by one, the JXC_SQDetail
// view, and a plain read of any other table. notPrinted and byGroup act only on front desk bills,
// sumByGoods only on the two goods line tables.
BoundStatement GetRptDetailSql(const printing::BillPrintSource& source, const clsOrder& order, long orderType,
                               const QString& lineTable, long sumByGoods, long notPrinted, long byGroup) {
    const QString t = RequireName(lineTable);
    BoundStatement s;
    if (source.frontDesk && source.room) {
        // The second room's bill has priority; the first room's is used when there is no second
        // room or its code is empty.
        QString bill = source.room2 ? source.room2->BillCode() : QString();
        if (bill.isEmpty())
            bill = source.room->BillCode();
        // SumHK is the amount at the original price and SumYH the reduction: with OriginPrice 10,
        // Price 8 and Amount 3 they are 30 and 6.
        s.sql = QStringLiteral("SELECT *, OriginPrice*Amount As SumHK, Amount * (OriginPrice - Price) As SumYH FROM ") + t +
                QStringLiteral(" WHERE ");
        QVariantList listParams;
        // Only a check-out prints several bills together. If the grid lists none, the statement
        // falls back to the single bill found above.
        const QString list = source.cmdID == Id(Command::CheckOut) ? BillListCondition(source, listParams) : QString();
        if (list.isEmpty()) {
            s.sql += QStringLiteral("BillCode=?");
            s.params = {bill};
        } else {
            s.sql += list;
            s.params = listParams;
        }
        // This follows either form of the condition, and relies on the brackets around the bill
        // list to apply to every bill in it.
        if (notPrinted == 1)
            s.sql += QStringLiteral(" And PrintFlag=0 And MtlType<>2");
        s.sql += byGroup == 1 ? QStringLiteral(" Order By GroupName, OrderNo") : QStringLiteral(" Order By OrderNo");
        return s;
    }
    s.params = {order.Code};
    if (t == QLatin1String("JXC_OrderCJB") || t == QLatin1String("JXC_IOCKCJB")) {
        // The rows that are not the bill's own lines stay out of the sums as
        // they stay out of the line print: a transfer's entering rows would
        // double its quantities, an assembly's product row would count
        // among its components.
        const QString ownLines = orderType == 58   ? QStringLiteral(" And IsZZCX=0")
                                 : orderType == 57 ? QStringLiteral(" And IOType<0")
                                                   : QString();
        // Rows are merged only when all the grouped columns agree, prices included. Lines of 2 and
        // 3 at OriginPrice 10 become one row with Amount 5 and SumHK 50; a line of the same goods
        // at 9 stays a row of its own.
        if (sumByGoods == 1) {
            s.sql = QStringLiteral("Select CLCode, CodeEx, CLName, XHType, Unit, OriginPrice, Price, CJPrice, "
                                   "Sum(Amount) As Amount, Sum(OriginPrice*Amount) As SumHK, Sum(Price*Amount) As SumP, "
                                   "Sum(Cess*Price) As SumCess From ") +
                    t + QStringLiteral(" Where BillCode=?") + ownLines +
                    QStringLiteral(" Group By CLCode, CodeEx, CLName, XHType, Unit, OriginPrice, Price, CJPrice "
                                   "Order By CLCode");
            return s;
        }
        // One goods row per line, the first of its code: goods that share a
        // code (an older account set may hold them) must not print a line
        // once for each of them.
        const QString join = QStringLiteral(" AS J LEFT JOIN v_PubCJB AS V ON V.ID = "
                                            "(Select Min(M.ID) From Pub_CJB AS M Where M.Code = J.CLCode) "
                                            "Where J.BillCode=?");
        // Type 56 shows the difference between two quantities, PDAmount 12 and Amount 10 giving
        // QMAmount 2, and its SumHK is SumP less SumCess instead of price times amount.
        if (orderType == 56)
            s.sql = QStringLiteral("SELECT J.*, J.PDAmount-J.Amount As QMAmount, J.SumP-J.SumCess As SumHK, V.GroupName "
                                   "FROM ") +
                    t + join;
        else
            s.sql = QStringLiteral("SELECT J.*, J.OriginPrice*J.Amount As SumHK, V.GroupName FROM ") + t + join;
        // The same row tests as in ownLines, written with the alias J because a second source is
        // joined here. A change to one must be made in the other, or summed and single prints of a
        // bill would disagree.
        if (orderType == 58)
            s.sql += QStringLiteral(" And J.IsZZCX=0");
        else if (orderType == 57)
            s.sql += QStringLiteral(" And J.IOType<0");
        s.sql += QStringLiteral(" Order By J.OrderNo");
        return s;
    }
    // The lines come from the view and not from the table named by the caller, so the view has to
    // supply BillCode and OrderNo.
    if (t == QLatin1String("JXC_SQDetail")) {
        s.sql = QStringLiteral("SELECT * FROM v_JXC_SQDetail Where BillCode=? Order By OrderNo");
        return s;
    }
    s.sql = QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" Where BillCode=? Order By OrderNo");
    return s;
}

// Fills the map in stages: vendor, customer, company, then the assembly row. A std::exception is
// logged and goes no further, so the caller keeps whatever was added before the failure and is not
// told of it.
void BuildRptParm(QVariantMap& dicParms, const clsOrder& order, long orderType, const QString& lineTable) {
    dicParms = QVariantMap();
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (!db)
            throw platform::AppError(3704, QStringLiteral("账套未打开"));
        // The order holds the vendor's name and not its code, hence the search by Name; only the
        // first match is used. The extra aliases give vendor and customer the same field names,
        // told apart by the prefixes "v_" and "c_".
        if (!order.Vender.isEmpty())
            AddFamily(dicParms, QStringLiteral("v_"),
                      db->OpenRsParams(QStringLiteral("Select *, Code as CorpCode, Name as CorpName From Pub_Vender "
                                                      "Where Name=?"),
                                       {order.Vender}));
        if (!order.Customer.isEmpty())
            AddFamily(dicParms, QStringLiteral("c_"),
                      db->OpenRsParams(QStringLiteral("Select *, Code as CorpCode, Name as CorpName From Pub_Customer "
                                                      "Where Name=?"),
                                       {order.Customer}));
        printing::AddCompanyInfoParms(dicParms, *db);
        if (orderType == 58) {
            // The assembly line's kind is known even when its line cannot be read.
            dicParms.insert(QStringLiteral("zz_zzcxtype"), order.ZZCXType == 0 ? QStringLiteral("组装单")
                                                                               : QStringLiteral("拆卸单"));
            const QString t = RequireName(lineTable);
            const auto line = db->OpenRsParams(QStringLiteral("SELECT *, CJPrice*Amount As SumHK FROM ") + t +
                                                   QStringLiteral(" Where BillCode=? And ") + t +
                                                   QStringLiteral(".IsZZCX=1"),
                                               {order.Code});
            // AddFamily would pass over a null recordset in silence; throwing here brings the
            // database's error text into the log. A query that succeeds but finds no row is not an
            // error.
            if (!line)
                throw platform::AppError(3704, db->ErrorText());
            // The assembly row may have a ZZCXType field of its own, whose lowered key would
            // replace the readable kind with the stored value. The text is therefore kept aside
            // and put back after the row has been added.
            const QString kind = dicParms.value(QStringLiteral("zz_zzcxtype")).toString();
            AddFamily(dicParms, QStringLiteral("zz_"), line);
            dicParms.insert(QStringLiteral("zz_zzcxtype"), kind);
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("BuildRptParm"), QString(), QString::fromUtf8(e.what()));
    }
}

} // namespace mdlJxc
