/*
 * Turns a bill type number into the settings that posting works from. TraitsOf looks up the two
 * tables first, since the line table's name decides the kind of lines, and then sets warehouses,
 * cost step, partner and rollback from the number alone. FollowUpKindOf answers separately for a
 * pair of source and target types. Nothing is kept between calls, and a number without a case of
 * its own still gets an answer.
 */
#include "BillTraits.h"

#include "lists/BillTables.h"

namespace mdlJxc {

namespace {

StockWarehouses WarehousesOfBillType(int t)
{
    switch (t) {
    case 31: case 35: case 36: case 42: case 52: case 56:
        return StockWarehouses::In;
    case 33: case 41: case 43: case 44: case 46: case 51:
        return StockWarehouses::Out;
    case 53:
        return StockWarehouses::In;
    case 57:
        return StockWarehouses::InThenOut;
    case 58:
        return StockWarehouses::ByAssembly;
    default:
        // Both ends are excluded: 34 gives EachNamed, while 20 and 60 give None.
        return t > 20 && t < 60 ? StockWarehouses::EachNamed : StockWarehouses::None;
    }
}

} // namespace

BillTraits TraitsOf(int t)
{
    BillTraits traits;
    traits.orderType = t;
    traits.headerTable = GetOrderTableName(t);
    traits.lineTable = GetOrderDetailTableName(t);
    // A table name not tested here counts as goods lines, so a new kind of line table needs its
    // own branch.
    if (traits.lineTable.isEmpty())
        traits.lineKind = LineKind::None;
    else if (traits.lineTable == QLatin1String("JXC_SFDetail"))
        traits.lineKind = LineKind::Settlement;
    else if (traits.lineTable == QLatin1String("CW_CertDetail"))
        traits.lineKind = LineKind::Voucher;
    else
        traits.lineKind = LineKind::Goods;

    traits.warehouses = WarehousesOfBillType(t);
    if (t == 31 || t == 33)
        traits.cost = CostStep::AfterStock;
    else if (t == 53)
        traits.cost = CostStep::BeforeStock;

    if (t == 31 || t == 33 || t == 71) {
        traits.partner = PartnerSide::Vendor;
        traits.partnerSign = 1;
    } else if (t == 41 || t == 42 || t == 48 || t == 81) {
        traits.partner = PartnerSide::Customer;
        traits.partnerSign = -1;
    }
    traits.vendorStockInDate = t == 31 || t == 36;

    if (t == 31 || t == 33 || t == 41 || t == 42 || t == 51)
        traits.rollback = Rollback::GoodsSources;
    else if (t == 71 || t == 81)
        traits.rollback = Rollback::SettledMoney;
    traits.isReturn = t == 33 || t == 42;
    return traits;
}

// No source is in both groups, so the order of the tests does not matter. Source 2 with target 41
// gives StockFromOrder, source 6 with target 1 gives PurchaseFromProduction.
FollowUpKind FollowUpKindOf(int source, int target)
{
    const bool fromOrder = source == 1 || source == 2;
    const bool fromStock = source == 6 || source == 31 || source == 41 || source == 53 || source == 6003;
    if (fromOrder && (target == 31 || target == 41))
        return FollowUpKind::StockFromOrder;
    if (fromOrder && (target == 1 || target == 6 || target == 10))
        return FollowUpKind::OrderFromOrder;
    if (fromStock && (target == 33 || target == 42))
        return FollowUpKind::Return;
    if (fromStock && target == 51)
        return FollowUpKind::MaterialIssue;
    if (fromStock && target == 1)
        return FollowUpKind::PurchaseFromProduction;
    return FollowUpKind::None;
}

} // namespace mdlJxc
