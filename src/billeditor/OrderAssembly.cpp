// The product of an assembly or dismantling bill (58): entered in the header
// controls, stored as a line of its own marked IsZZCX = 1 beside the
// component lines of the grid.
#include "OrderState.h"

#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "platform/db/Recordset.h"

namespace {

// The header control of the product's field (matched without regard to case).
ControlItem* ProductControl(ControlItems* items, const char* field)
{
    // Null means that the header has no such control, or no controls at all. Callers test for it,
    // so a layout may lack any of the product's fields.
    if (!items)
        return nullptr;
    for (ControlItem* item : items->Inputs())
        if (item && item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

} // namespace

// Works in both directions: with bLoad it reads the stored product into the header controls,
// without it it builds the line from them and inserts it. True also covers having nothing to do
// (another bill type, no stored product, no code entered); false means a failure that has been
// logged.
bool dlgOrder::SerailMtl(clsOrder& cOrder, bool bLoad)
{
    if (d->mlngOrderType != 58)
        return true;
    try {
        ControlItems* items = d->mCtrlItems.get();
        auto line = std::make_shared<clsMtl>();
        // The price shown and the price stored are both the line's CJPrice, so
        // saving a bill again leaves its product's price as it was.
        if (bLoad) {
            const auto rs = bills::Query(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1"),
                                         {cOrder.Code});
            if (rs->Eof())
                return true;
            line->Serial(true, rs.get());
            line->BillCode = cOrder.Code;
            const std::pair<const char*, QString> shown[] = {
                {"CLCode", line->Code},
                {"CLName", line->name},
                {"Unit", line->Unit},
                {"Amount", bills::NumText(line->Amount())},
                {"Price", bills::NumText(line->CJPrice())},
            };
            // The texts are set only on controls that exist; a field missing from the header is
            // passed over.
            for (const auto& [field, text] : shown)
                if (ControlItem* item = ProductControl(items, field))
                    item->SetText(text);
            if (ControlItem* price = ProductControl(items, "Price"))
                price->SetEnabled(false);
        } else {
            ControlItem* code = ProductControl(items, "CLCode");
            if (!code || code->Text().trimmed().isEmpty())
                return true; // no product named: the bill stores its components only
            bool failed = false;
            // The line is built afresh from the goods record found by the entered code. Of the
            // header only code, quantity and price are used, so a name or unit shown there is not
            // stored from it.
            line = mdlMtl::GetMtlFromDBByCode(code->Text().trimmed(), d->mlngBusinessType, QString(),
                                              QStringLiteral("Code"), &failed);
            if (failed || !line || line->Code.isEmpty())
                throw std::runtime_error("the product is no goods"); // AssemblyProductIsKnown told the user before
            // LeadingNumber turns the control's text into the quantity. Without an amount control
            // the line keeps the quantity it came with.
            if (ControlItem* amount = ProductControl(items, "Amount"))
                line->SetAmount(core::LeadingNumber(amount->Text()));
            if (ControlItem* price = ProductControl(items, "Price"))
                line->SetCJPrice(core::LeadingNumber(price->Text()));
            line->BillCode = cOrder.Code;
            line->CKName = cOrder.InCK;
            // With ZZCXType 0 the product comes in (1); with any other value it goes out (-1).
            line->IOType = cOrder.ZZCXType == 0 ? 1 : -1;
            // The condition matches no row: the recordset is opened only for its columns, to
            // append to.
            const auto rs = bills::Query(QStringLiteral("Select * From JXC_IOCKCJB Where 1 = 0"));
            const std::optional<int> id =
                mdlIndex::InsertWithNewID(&bills::AccountSet(), QStringLiteral("JXC_IOCKCJB"), QString(), [&](int newID) {
                    rs->AddNew();
                    line->Serial(false, rs.get());
                    // These values are set after Serial so that they stand whatever it wrote to
                    // the same columns. IsZZCX = 1 is what the load above searches for.
                    rs->SetValue(QStringLiteral("ID"), newID);
                    rs->SetValue(QStringLiteral("BillCode"), cOrder.Code);
                    rs->SetValue(QStringLiteral("CKName"), cOrder.InCK);
                    rs->SetValue(QStringLiteral("IOType"), qlonglong(line->IOType));
                    rs->SetValue(QStringLiteral("IsZZCX"), 1);
                    try {
                        rs->Update();
                    } catch (...) {
                        // The pending row is dropped before the error goes on, because the
                        // recordset was opened outside this callback and outlives it.
                        rs->CancelUpdate();
                        throw;
                    }
                    return true;
                });
            if (!id)
                throw std::runtime_error("the product line was not stored");
            // The line gets its ID and counts as saved only once the insert has returned one.
            line->ID = *id;
            line->IsSaved = true;
            // The product lies in InCK whichever way the bill goes.
            mdlMtl::UpdateCKKCByGoods(cOrder.InCK, {line->Code});
            // The row is already in the table here and this method does not take it back, so a
            // false result does not mean that nothing was written.
            if (!line->RelBillCode.isEmpty() && !mdlJxc::UpdateRelOrderByMtl(cOrder, *line))
                throw std::runtime_error("the product's source was not updated");
        }
        // Reached only when the load or store ran to its end; the early returns and a failure
        // leave the earlier product line in place.
        d->productLine = line;
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SerailMtl"), QStringLiteral("cOrder"));
        return false;
    }
}

// Hands out the dialog's own pointer by reference, so a later load or store changes what a kept
// reference shows.
const clsMtlPtr& dlgOrder::ProductLine() const { return d->productLine; }

// Meant to run before SerailMtl stores the bill. It makes the same lookup with the same conditions
// but tells the user, where SerailMtl would only log and return false.
bool dlgOrder::AssemblyProductIsKnown()
{
    if (d->mlngOrderType != 58)
        return true;
    ControlItem* code = ProductControl(d->mCtrlItems.get(), "CLCode");
    const QString text = code ? code->Text().trimmed() : QString();
    // An empty code is accepted, to match SerailMtl, which then stores no product.
    if (text.isEmpty())
        return true;
    bool failed = false;
    const clsMtlPtr goods = mdlMtl::GetMtlFromDBByCode(text, d->mlngBusinessType, QString(), QStringLiteral("Code"), &failed);
    if (!failed && goods && !goods->Code.isEmpty())
        return true;
    billeditor::Warn(QStringLiteral("商品[") + text + QStringLiteral("]不存在！"));
    return false;
}
