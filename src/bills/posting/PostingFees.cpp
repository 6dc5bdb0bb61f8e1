// Settlement and voucher lines, and the advance bill of an audited order.
#include "PostingSupport.h"
#include "bills/SqlNames.h"
#include "core/mdlIndex.h"
#include "lists/OrderNumbering.h"
#include "mdlJxc.h"
#include "platform/grid/GridControl.h"
#include "core/FieldKinds.h"

using platform::grid::GridControl;

namespace {

using posting::Fail;

// A grid cell as its target column stores it: numbers by their leading
// number, dates when the text is one (else today's date), anything else as text.
QVariant CellValue(const platform::db::FieldInfo& field, const QString& text)
{
    switch (mdlDoc::GetFieldType(field.type)) {
    case 1:
        return core::LeadingNumber(text);
    case 2:
        // Not a date: today, without the time of day.
        return bills::IsDateText(text) ? QVariant(bills::ParseDateText(text)) : QVariant(QDate::currentDate());
    default:
        return text;
    }
}

// Writes the grid's rows as lines of the table; `eachRow` adds what the row's
// own object carries and runs after the row is stored.
void WriteGridLines(const QString& billCode, GridControl& grid, const QString& lineTable,
                    const std::function<void(int row, platform::db::Recordset& rs, bool stored)>& eachRow)
{
    const QString table = bills::CheckedName(lineTable);
    bills::Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where BillCode = ?"), {billCode});
    const platform::db::RecordsetPtr rs =
        bills::Query(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 0"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        rs->AddNew();
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            const QString key = grid.ColKey(col);
            const int field = rs->FieldIndex(key);
            // The database numbers the line.
            if (field < 0 || key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            rs->SetValue(field, CellValue(rs->FieldAt(field), grid.TextMatrix(row, col)));
        }
        eachRow(row, *rs, false);
        rs->SetValue(QStringLiteral("BillCode"), billCode);
        rs->Update();
        eachRow(row, *rs, true);
    }
}

clsFeePtr FeeOfRow(const GridControl& grid, int row)
{
    const QVariant data = grid.RowData(row);
    const clsFeePtr fee = data.canConvert<clsFeePtr>() ? data.value<clsFeePtr>() : nullptr;
    if (!fee)
        Fail(QStringLiteral("第 %1 行没有结算明细").arg(row));
    return fee;
}

} // namespace

namespace mdlJxc {

bool SaveFee(const QString& billCode, GridControl& grid, long orderType, const QString& lineTable)
{
    return posting::Posted("SaveFee", QStringLiteral("cOrder"), [&] {
        WriteGridLines(billCode, grid, lineTable, [&](int row, platform::db::Recordset& rs, bool stored) {
            const clsFeePtr fee = FeeOfRow(grid, row);
            if (!stored) {
                rs.SetValue(QStringLiteral("FeeType"), fee->FeeType);
                rs.SetValue(QStringLiteral("FeeName"), fee->FeeName);
                rs.SetValue(QStringLiteral("RelOrderType"), qlonglong(fee->RelOrderType));
                return;
            }
            fee->BillCode = billCode;
            fee->ID = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs.Value(QStringLiteral("ID")))));
            if (!fee->RelBillCode.isEmpty()
                && !UpdateRelOrderByFee(fee->RelBillCode, orderType, fee->RelOrderType, fee->Remark))
                Fail(QStringLiteral("源单[%1]的已收付金额无法更新").arg(fee->RelBillCode));
        });
        return true;
    });
}

bool SaveCWDetail(const QString& billCode, GridControl& grid, long, const QString& lineTable)
{
    return posting::Posted("SaveCWDetail", QStringLiteral("cOrder"), [&] {
        // The lines keep their order on the voucher, for showing and printing.
        WriteGridLines(billCode, grid, lineTable, [&grid](int row, platform::db::Recordset& rs, bool stored) {
            if (!stored && rs.FieldIndex(QStringLiteral("OrderNo")) >= 0)
                rs.SetValue(QStringLiteral("OrderNo"), row - grid.FixedRows() + 1);
        });
        return true;
    });
}

bool AddFee(const QString& billCode, clsFee& fee, long, const QString& lineTable)
{
    return posting::Posted("AddFee", QStringLiteral("cOrder"), [&] {
        const QString table = bills::CheckedName(lineTable);
        bills::Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where BillCode = ?"), {billCode});
        const platform::db::RecordsetPtr rs =
            bills::Query(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 0"));
        fee.BillCode = billCode;
        const std::optional<int> id = mdlIndex::InsertWithNewID(&bills::AccountSet(), table, QString(), [&](int newID) {
            fee.ID = newID;
            rs->AddNew();
            fee.Serial(false, *rs);
            try {
                rs->Update();
            } catch (...) {
                rs->CancelUpdate();
                throw;
            }
            return true;
        });
        if (!id)
            Fail(QStringLiteral("结算明细无法保存"));
        return true;
    });
}

bool BuildYUSFKOrder(const clsOrder& order, const QString& billDate)
{
    const long kind = order.OrderType();
    if (kind != 1 && kind != 2)
        return false;
    // No trap of its own: a failure reaches the caller's (the audit), which
    // logs it and undoes the audit together with this bill.
    platform::db::Transaction tx(bills::AccountSet());
    if (!tx.IsOpen())
        Fail(bills::AccountSet().ErrorText());
    const auto build = [&] {
        const bool sales = kind == 2;
        const int type = sales ? 81 : 71;
        clsOrderPtr advance = order.Clone();
        advance->ID = 0;
        advance->TotalPrice = order.YUSFK;
        advance->RealSFMoney = order.RealSFMoney;
        advance->YUSFK = order.YUSFK;
        advance->RelBillCode = order.Code; // marks the advance bill of this order
        advance->SetOrderType(type);
        OrderInfo info;
        InitOrderInfo(type, info);
        if (sales) {
            advance->OrderCaption = QStringLiteral("销售收款单");
            advance->SKType = 1;
            advance->Remark = QStringLiteral("销售订单[") + order.Code + QStringLiteral("]转预收款");
        } else {
            advance->OrderCaption = info.caption;
            advance->FKType = 1;
            advance->Remark = QStringLiteral("采购订单[") + order.BillDate + QStringLiteral("]转预付款");
        }
        // The order's earlier advance bill and its line make way; other
        // settlement lines naming the order stay.
        const auto earlier = bills::Query(
            QStringLiteral("Select ID, Code From JXC_SFB Where RelBillCode = ? And (OrderType = 71 Or OrderType = 81)"),
            {order.Code});
        for (; !earlier->Eof(); earlier->MoveNext()) {
            bills::Execute(QStringLiteral("Delete From JXC_SFDetail Where BillCode = ?"),
                           {bills::ValueText(earlier->Value(1))});
            bills::Execute(QStringLiteral("Delete From JXC_SFB Where ID = ?"), {earlier->Value(0)});
        }
        advance->Code = mdlSystem::GetOrderCode(type, info.preCode, QString(), billDate);
        if (!AddOrder(*advance))
            return false;
        clsFee line;
        line.BCSFMoney = order.YUSFK;
        line.RelBillCode = order.Code;
        line.RelOrderType = kind;
        if (sales)
            line.RelBillDate = order.BillDate;
        line.Remark = advance->Remark;
        if (!AddFee(advance->Code, line, type, QStringLiteral("JXC_SFDetail")))
            Fail(QStringLiteral("预收付款单的明细无法保存"));
        return true;
    };
    if (!build())
        return false;
    if (!tx.Commit())
        Fail(bills::AccountSet().ErrorText());
    return true;
}

} // namespace mdlJxc
