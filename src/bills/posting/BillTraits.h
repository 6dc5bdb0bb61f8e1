#pragma once

#include <QString>

// What a bill type number says about its bills, in one table: where they
// are stored, what their lines are, which warehouses they move, which
// partner's totals they drive, what deleting or voiding them gives back, and
// which follow-up bills they offer. Every posting service asks here instead
// of testing type numbers itself.
//
// The ranges: below 20 orders, 20 no tables, 21 to 59 stock bills, 60 no
// tables, 101 requisitions, 4701 to 4704 production, 5101 vouchers, and every
// other number above 60 a receipt or payment bill. 4700 and 4705 to 5100
// belong to that last range: they are stored in the receipt and payment
// tables and carry settlement lines, the lines those tables hold.
namespace mdlJxc {

enum class LineKind {
    None = 0,       // no line table
    Goods = 1,      // clsMtl lines
    Settlement = 2, // clsFee lines
    Voucher = 4,    // debit and credit lines
};

// The warehouses whose stock a line of the bill changes, in recount order.
enum class StockWarehouses {
    None,           // orders, receipts and payments, production, vouchers
    In,             // InCK
    Out,            // OutCK
    InThenOut,      // a transfer: InCK, then OutCK, each even when empty
    ByAssembly,     // OutCK for a dismantling (ZZCXType not 0), else InCK
    EachNamed,      // InCK when named, then OutCK when named
};

// When the goods' moving-average cost follows the bill.
enum class CostStep {
    None,
    AfterStock,  // purchase receipts and returns: stock first, then cost
    BeforeStock, // 53: cost first, then stock
};

enum class PartnerSide {
    None,
    Vendor,   // Pub_Vender, by Vender
    Customer, // Pub_Customer, by Customer
};

// What a removed (deleted or voided) bill gives back to the bills it named.
enum class Rollback {
    None,
    GoodsSources,     // its lines' source bills get their open quantities back
    SettledMoney,     // its settlement lines' source bills their settled money
};

struct BillTraits {
    int orderType = 0;
    QString headerTable; // empty: the type has no tables
    QString lineTable;   // empty: no lines
    LineKind lineKind = LineKind::None;
    StockWarehouses warehouses = StockWarehouses::None;
    CostStep cost = CostStep::None;
    PartnerSide partner = PartnerSide::None;
    int partnerSign = 0; // +1 the vendor side, -1 the customer side
    // A stock-in of the purchase side: the vendor's last stock-in date.
    bool vendorStockInDate = false;
    // The same whether the bill is deleted or voided: either way its lines
    // stop counting for its sources.
    Rollback rollback = Rollback::None;
    // A return: saving it recomputes its source's returned money and, by
    // option, the orders above.
    bool isReturn = false;
    // Whether it is a stock bill (lines move stock, recounted per line).
    bool movesStock() const { return warehouses != StockWarehouses::None; }
};

// The traits of a bill type; any number gives an answer.
BillTraits TraitsOf(int orderType);

// The follow-up bill a source type and a target type make together.
enum class FollowUpKind {
    None,
    StockFromOrder,      // 1, 2 -> 31, 41
    OrderFromOrder,      // 1, 2 -> 1, 6, 10
    Return,              // 6, 31, 41, 53, 6003 -> 33, 42
    MaterialIssue,       // 6, 31, 41, 53, 6003 -> 51
    PurchaseFromProduction, // 6, 31, 41, 53, 6003 -> 1
};
FollowUpKind FollowUpKindOf(int sourceType, int targetType);

} // namespace mdlJxc
