// Keys typed into the header fields: Enter looks parties and goods up and
// pushes discounts, tax rates and quantities into the lines; the discount
// fields are kept from users without the right to change them.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DateText.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SqlLookup.h"
#include "grid/CodeListPopups.h"
#include "grid/GridRowOperations.h"
#include "lists/DropDownGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "core/SelFieldKey.h"
#include "rules/events/FieldEvents.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

#include <QLineEdit>
#include <QTimer>

using platform::db::Recordset;
using platform::db::RecordsetPtr;

namespace {

// Used twice in a row in the permission message, which leaves an empty line between the refusal
// and the question.
const QString kHeaderCR = QStringLiteral("\r");

// The rows of a party table the user may see: its group table's scope on
// GroupID, " 1=1" when every group is visible.
QString PartyScopeOf(const QString& groupTable)
{
    // Callers put the result directly behind " And " in their SQL, so it must be a complete
    // condition. An empty scope would leave the statement ending in "And", hence the condition
    // that is true for all rows.
    const QString scope = mdlSystem::GetPermGroupFilter(groupTable, QStringLiteral("GroupID"), 0, 0, 0);
    return scope.trimmed().isEmpty() ? QStringLiteral(" 1=1") : scope;
}

// A column the record lacks reads as empty text, so one set of column names can be used on tables
// that differ in their fields.
QString PartyText(const Recordset& rs, const char* column)
{
    const QString name = QString::fromLatin1(column);
    return rs.HasField(name) ? bills::ValueText(rs.Value(name)) : QString();
}

// Puts a column of the record into the header field, where both exist.
void FillHeaderField(ControlItems* items, const char* field, const Recordset& rs, const char* column)
{
    // A null item set is accepted and does nothing. If the column exists but is empty, the header
    // field is emptied; if the column is missing, the field keeps its text.
    ControlItem* item = items ? items->GetItem(QString::fromLatin1(field)) : nullptr;
    if (item && rs.HasField(QString::fromLatin1(column)))
        item->SetText(PartyText(rs, column));
}

double HeaderNumberOf(const ControlItem& item) { return core::LeadingNumber(item.Text()); }

// A fiftieth of a day, in seconds.
constexpr qint64 kRemainAfterBegin = 1728;

} // namespace

// One call wires both the choices and the keys, as it calls ConnectHeaderClicks itself. The header
// items must exist by then, or nothing is connected. The handlers are lambdas, which Qt does not
// recognise as duplicates, so a second call on the same items would run each handler twice per
// event.
void dlgOrder::ConnectHeaderKeys()
{
    if (!d->mCtrlItems)
        return;
    ConnectHeaderClicks();
    // The key is passed by reference: the handler sets it to 0 to swallow the key.
    connect(d->mCtrlItems.get(), &ControlItems::KeyPress, this,
            [this](ControlItem* item, short& keyAscii) { mCtrlItems_KeyPress(item, keyAscii); });
    // Serves both arrows with a step of +1 or -1. The arrow control and its box share a field
    // name, and through it the box is found. A box showing 3 becomes 4 on up; 0 becomes -1 on
    // down, as there is no lower limit here.
    const auto arrow = [this](ControlItem* item, int sign) {
        if (!d->mbLoaded || !item)
            return;
        if (item->ControlType == controls::ctlkind::UpDown && d->mCtrlItems)
            if (ControlItem* box = d->mCtrlItems->GetItem(item->FieldName))
                box->SetText(bills::NumText(HeaderNumberOf(*box) + sign));
        d->mbChanged = true;
    };
    connect(d->mCtrlItems.get(), &ControlItems::UpClick, this, [arrow](ControlItem* item) { arrow(item, 1); });
    connect(d->mCtrlItems.get(), &ControlItems::DownClick, this, [arrow](ControlItem* item) { arrow(item, -1); });
}

void dlgOrder::QueueFocusNext()
{
    // The focus moves once the key's handling has ended, as a typed Tab would.
    QTimer::singleShot(0, this, [this] { focusNextChild(); });
}

// Works in two stages. The permission test applies to every key, while the look-ups and updates in
// HeaderEnter run on Enter only.
void dlgOrder::mCtrlItems_KeyPress(ControlItem* item, short& keyAscii)
{
    if (!d->mbLoaded || !item)
        return;
    try {
        // Whatever the letter case of the field's name, a discount field takes
        // no typing from a user without the right to change discounts.
        if (mdlControl::GetSelFieldKey(item->FieldName).compare(QLatin1String("agio"), Qt::CaseInsensitive) == 0
            && mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Edit)) {
            platform::ui::MsgBox(QStringLiteral("用户") + core::gUserName
                                     + QStringLiteral("没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！")
                                     + kHeaderCR + kHeaderCR + QStringLiteral("是否以其他用户登录？"),
                                 platform::ui::vbExclamation);
            // Cancels the key. As this happens before the test for Enter, a user without the right
            // can't push the rate already shown into the lines either.
            keyAscii = 0;
            return;
        }
        // Other keys just edit the text; the order and the lines take no part until Enter.
        if (keyAscii != 13)
            return;
        if (item->ControlType != controls::ctlkind::TextBox && item->ControlType != controls::ctlkind::ComboBox
            && item->ControlType != controls::ctlkind::DatePicker)
            return;
        // False means the entry is not settled, for example a party that was not found or picked.
        // The focus then stays in the field and the bill is not marked as changed.
        if (!HeaderEnter(*item))
            return;
        QueueFocusNext();
        d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_KeyPress"), item->FieldName);
    }
}

// Returns whether the focus may move on. Fields without a branch here end in true, so Enter simply
// goes to the next field. As in HeaderChoice, the name is lowered and the literals must be in
// lower case.
bool dlgOrder::HeaderEnter(ControlItem& item)
{
    const QString key = item.FieldName.toLower();
    const QString text = item.Text();
    const double number = core::LeadingNumber(text);
    ControlItems* items = d->mCtrlItems.get();
    const bool hotel = IsHotelMode();
    // The room sees each entry first, and the branches below run afterwards as well. Branches
    // whose work belongs to the room therefore test the hotel flag again.
    if (hotel)
        d->hotel->HeaderEnter(*this, key, number);
    if (key == QLatin1String("customercode")) {
        UpdateByCustomerCode(text.trimmed());
    } else if (key == QLatin1String("empcode")) {
        UpdateByEmpCode(text.trimmed());
    } else if (key == QLatin1String("customer")) {
        // The front desk's guests are its members.
        const bool members = hotel || lists::gIsMember == 1;
        // At the front desk, or where customers are members, both the party table and the group
        // table that limits it change. The two have to be switched together, as the scope is built
        // from the group table and applied to the party table.
        return LookUpParty(item, members ? QStringLiteral("Member") : QStringLiteral("Pub_Customer"),
                           members ? QStringLiteral("Mem_Group") : QStringLiteral("Pub_CusGroup"), false);
    } else if (key == QLatin1String("vender")) {
        return LookUpParty(item, QStringLiteral("Pub_Vender"), QStringLiteral("Pub_VenGroup"), true);
    } else if (key == QLatin1String("empman")) {
        // CtrlItems_KeyPress takes the key by reference, so it gets a variable of its own. The
        // name is read from the item again afterwards, because the call may have replaced the text
        // read at the top.
        short enter = 13;
        mdlControl::CtrlItems_KeyPress(*items, item, enter);
        if (d->mcOrder)
            d->mcOrder->EmpMan = item.Text();
    } else if (key == QLatin1String("cess")) {
        UpdateAllMtlByField(QStringLiteral("Cess"), number);
    } else if (key == QLatin1String("amount") || key == QLatin1String("jgamount") || key == QLatin1String("custom9")) {
        // Three field names lead to the same quantity, since headers differ in which one they
        // carry. The result is passed on, so a quantity without a goods code field keeps the
        // focus.
        return HeaderGoodsQuantity(number);
    } else if (key == QLatin1String("clcode") || key == QLatin1String("custom10")) {
        HeaderGoodsCode(item);
    } else if (key == QLatin1String("agio")) {
        // At the front desk the rate is the room's (taken above).
        if (hotel) {
            // The order's own Agio is left alone here; only the lines take the rate.
            UpdateAllMtlByField(QStringLiteral("Agio"), number);
        } else if (d->mcOrder) {
            d->mcOrder->Agio = number;
            UpdateAllMtlByField(QStringLiteral("Agio"), number);
        }
    } else if (key == QLatin1String("yhmoney")) {
        if (d->mcOrder && !hotel) {
            // The discount amount is stored first and the order's Agio is read after it, so if
            // that call changes the rate, the lines receive the new one.
            d->mcOrder->SetYHMoney(number);
            UpdateAllMtlByField(QStringLiteral("Agio"), d->mcOrder->Agio);
            // The totals come last because CalcOrderFeePrice sums the grid, which the line above
            // may have changed.
            if (d->mlngPropType == 2)
                CalcOrderFeePrice(QStringLiteral("yhmoney"));
        }
    } else if (key == QLatin1String("totalprice")) {
        if (d->mlngPropType == 2)
            CalcOrderFeePrice(QStringLiteral("totalprice"));
    } else if (key == QLatin1String("realsfmoney")) {
        if (d->mcOrder) {
            // Besides the typed amount, the total is read back from the header, so the order holds
            // the pair of figures the user sees.
            d->mcOrder->RealSFMoney = number;
            if (ControlItem* total = items->GetItem(QStringLiteral("TotalPrice")))
                d->mcOrder->TotalPrice = HeaderNumberOf(*total);
        }
    } else if (key == QLatin1String("begindate")) {
        // A booked room is held until just after the guest is due.
        if (ControlItem* remain = items->GetItem(QStringLiteral("RemainTimes")))
            if (const QDateTime begin = controls::ReadDate(text); begin.isValid())
                remain->SetText(begin.addSecs(kRemainAfterBegin).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    return true;
}

// Looks for the exact name among the parties the user may see, and offers a pop-up list if there
// is none. Both ways end in a code, by which the full row is read and taken over. False, after a
// failed query or a cancelled list, keeps the focus in the field.
bool dlgOrder::LookUpParty(ControlItem& item, const QString& table, const QString& groupTable, bool vendor)
{
    if (!core::gDbAdo)
        return false;
    const QString scope = PartyScopeOf(groupTable);
    const QString name = item.Text().trimmed();
    // Table names can't be bound as parameters, so they are joined into the statement and callers
    // must pass fixed names. The typed name is bound.
    RecordsetPtr rs =
        core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name = ? And ") + scope, {name});
    if (!rs)
        return false;
    QString code;
    if (rs->Eof()) {
        // The list is placed at the text box if the item has one, otherwise at the control itself.
        // Without either there is nothing to attach it to and the look-up fails.
        QWidget* box = item.txtBox ? static_cast<QWidget*>(item.txtBox) : item.mCtrl.data();
        // Goes in as the typed name and is read as the party's code once the user has picked a
        // row, while pickedName returns the name to show.
        QString picked = name;
        QString pickedName = name;
        if (!box || !mdlGridEx::ShowPopTableListByTextBox(*box, picked, table, pickedName, scope))
            return false;
        item.SetText(pickedName);
        code = picked;
    } else {
        // If several parties share the name, the first row of the result decides.
        code = PartyText(*rs, "Code");
    }
    // Reading by code gives the rest of the method one kind of record, whether the party was typed
    // in full or picked. The scope was applied on the way to the code and is not repeated.
    rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code = ?"), {code});
    if (!rs)
        return false;
    if (rs->Eof()) {
        QueueFocusNext();
        if (!vendor)
            return true;
    } else if (!vendor) {
        // The result of UpdateCtrlByRs is dropped on purpose of the flow: it is false even after a
        // successful update, and passing it on would hold the focus in the field.
        UpdateCtrlByRs(rs.get());
        return true;
    }
    if (IsHotelMode()) {
        // The vendor is the room's guest: its details and its rate as it is.
        if (!rs->Eof()) {
            const double agio = d->hotel->TakeParty(*this, *rs, false);
            // The header shows what the room took: the next read of the
            // header into the room would otherwise wipe it.
            d->hotel->ShowRoom(*this);
            // The lines follow the room's rate only if the grid has a discount column beyond the
            // first position.
            if (d->grdPage->ColIndex(QStringLiteral("Agio")) > 0)
                UpdateAllMtlByField(QStringLiteral("Agio"), agio);
        }
    } else if (d->mcOrder && !rs->Eof()) {
        // These must be set before UpdateVenderInfo runs, which finds the vendor by the order's
        // Vender.
        d->mcOrder->CustomerCode = PartyText(*rs, "Code");
        d->mcOrder->Vender = PartyText(*rs, "Name");
        d->mcOrder->JHAddress = PartyText(*rs, "HomeAddress");
    }
    try {
        // The party is already stored at this point, so an error while filling the contact fields
        // is logged and the look-up still counts as done.
        UpdateVenderInfo();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("UpdateVenderInfo"));
    }
    return true;
}

// Searches members only and reports an unknown code to the user. True means the member was found;
// it does not depend on what UpdateCtrlByRs returns.
bool dlgOrder::UpdateByCustomerCode(const QString& code)
{
    if (!core::gDbAdo)
        return false;
    // The groups limit the lists the user picks from; a member named by his
    // code is read wherever he is kept.
    const RecordsetPtr rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From Member Where Code = ?"), {code});
    if (!rs)
        return false;
    if (rs->Eof()) {
        platform::ui::MsgBox(QStringLiteral("编号") + code + QStringLiteral("不存在，请重新输入!"),
                             platform::ui::vbExclamation);
        return false;
    }
    UpdateCtrlByRs(rs.get());
    return true;
}

// The employee's group scope applies here, unlike for a member's code. A code that is unknown or
// outside the scope changes nothing and shows no message, so the former name and department stay.
void dlgOrder::UpdateByEmpCode(const QString& code)
{
    if (!core::gDbAdo || !d->mCtrlItems)
        return;
    const RecordsetPtr rs = core::gDbAdo->OpenRsParams(
        QStringLiteral("Select * From RS_Employee Where Code = ? And ") + PartyScopeOf(QStringLiteral("RS_EmpGroup")), {code});
    if (!rs || rs->Eof())
        return;
    FillHeaderField(d->mCtrlItems.get(), "EmpMan", *rs, "Name");
    FillHeaderField(d->mCtrlItems.get(), "DepartMent", *rs, "NewDepartMent");
}

// Takes a party's row into the order, or into the room at the front desk. Every path returns
// false, GuestByRs included, so the result says nothing about success and the callers here ignore
// it.
bool dlgOrder::UpdateCtrlByRs(Recordset* rs)
{
    if (!rs || rs->Eof())
        return false;
    if (IsHotelMode())
        return GuestByRs(*rs);
    if (!d->mcOrder)
        return false;
    clsOrder& order = *d->mcOrder;
    // Code and name come first because UpdateCustomerInfo searches by the order's Customer.
    order.CustomerCode = PartyText(*rs, "Code");
    order.Customer = PartyText(*rs, "Name");
    // Tables without this column leave the address as it was, where PartyText alone would empty
    // it.
    if (rs->HasField(QStringLiteral("HomeAddress")))
        order.JHAddress = PartyText(*rs, "HomeAddress");
    // A party without a discount rate (empty or 0) buys at full price: a
    // rate of 0 would price every discountable line at nothing.
    order.Agio = core::LeadingNumber(PartyText(*rs, "YHAgio"));
    if (order.Agio == 0)
        order.Agio = 1;
    // The rate is kept apart before the call below, so the header and the lines get the value read
    // from this record even if the order changes meanwhile.
    const double agio = order.Agio;
    try {
        // An error in the contact details is logged and does not stop the discount from reaching
        // the header and the lines.
        UpdateCustomerInfo();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("UpdateCustomerInfo"));
    }
    // The lines are repriced only if the header has a discount field. GuestByRs differs here and
    // updates them in either case.
    if (ControlItem* field = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("Agio")) : nullptr) {
        field->SetText(bills::NumText(agio));
        UpdateAllMtlByField(QStringLiteral("Agio"), agio);
    }
    d->mbChanged = true;
    return false;
}

// At the front desk the guest is the room's: it takes the member's details
// and discount (none recorded is no discount), and the lines that take
// discounts follow.
bool dlgOrder::GuestByRs(const Recordset& rs)
{
    const double agio = d->hotel->TakeParty(*this, rs, true);
    // Shown whatever the lines are: what the room took would otherwise be
    // wiped by the next read of the header into the room.
    d->hotel->ShowRoom(*this);
    // Done outside the test below, so the lines take the guest's rate even when the header shows
    // no discount field.
    UpdateAllMtlByField(QStringLiteral("Agio"), agio);
    if (ControlItem* field = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("Agio")) : nullptr) {
        field->SetText(bills::NumText(agio));
        UpdateAllMtlByField(QStringLiteral("Agio"), agio);
    }
    d->mbChanged = true;
    return false;
}

// Fills the contact fields from the Pub_Customer row found by name. Where customers are members it
// does nothing, as their details are not read from that table. If no row is found, both the order
// and the header keep their values.
void dlgOrder::UpdateCustomerInfo()
{
    if (lists::gIsMember == 1 || !d->mcOrder)
        return;
    const RecordsetPtr rs = mdlJxc::GetRsByName(d->mcOrder->Customer, QStringLiteral("Pub_Customer"));
    if (!rs || rs->Eof())
        return;
    // The code comes from the row just found and replaces whatever an earlier step stored, so code
    // and name belong to the same customer.
    d->mcOrder->CustomerCode = PartyText(*rs, "Code");
    ControlItems* items = d->mCtrlItems.get();
    FillHeaderField(items, "JHAddress", *rs, "CorpAddress");
    FillHeaderField(items, "LinkMan", *rs, "LinkMan");
    FillHeaderField(items, "LinkCall", *rs, "Phone");
    FillHeaderField(items, "Custom1", *rs, "CrmCust1");
    FillHeaderField(items, "Custom2", *rs, "CrmCust2");
    // A customer without a salesperson of its own leaves the bill's 经办人 as
    // it was: an empty name would be stored as the bill's employee.
    if (rs->HasField(QStringLiteral("BillMan")) && !PartyText(*rs, "BillMan").trimmed().isEmpty())
        FillHeaderField(items, "EmpMan", *rs, "BillMan");
    FillHeaderField(items, "CorpFax", *rs, "CorpFax");
    FillHeaderField(items, "CustomerCode", *rs, "Code");
}

// The vendor's counterpart of UpdateCustomerInfo, without the member test. An unknown vendor
// leaves everything as it was.
void dlgOrder::UpdateVenderInfo()
{
    if (!d->mcOrder)
        return;
    const RecordsetPtr rs = mdlJxc::GetRsByName(d->mcOrder->Vender, QStringLiteral("Pub_Vender"));
    if (!rs || rs->Eof())
        return;
    // Vendor bills use the same field for the party's code, both in the order and in the header.
    d->mcOrder->CustomerCode = PartyText(*rs, "Code");
    ControlItems* items = d->mCtrlItems.get();
    FillHeaderField(items, "LinkMan", *rs, "LinkMan");
    // The same header field is filled from CorpTel for a vendor and from Phone for a customer, as
    // the two tables name the column differently.
    FillHeaderField(items, "LinkCall", *rs, "CorpTel");
    FillHeaderField(items, "HeadShip", *rs, "HeadShip");
    FillHeaderField(items, "CorpFax", *rs, "CorpFax");
    FillHeaderField(items, "CorpAddress", *rs, "CorpAddress");
    FillHeaderField(items, "CustomerCode", *rs, "Code");
}

// Fetches the goods by code, shows them in the header, keeps a copy for HeaderGoodsQuantity and,
// where there is a second grid type, expands the goods into the grid.
void dlgOrder::HeaderGoodsCode(ControlItem& item)
{
    QString code = item.Text().trimmed();
    // An unknown code opens the list. If nothing is picked, the text stays and the search below
    // runs with it.
    if (!mdlMtl::IsExistMtl(code)) {
        QWidget* box = item.txtBox ? static_cast<QWidget*>(item.txtBox) : item.mCtrl.data();
        if (box && mdlGridEx::ShowPopCodeListByTextBox(*box, code, item.Text()))
            item.SetText(code);
    }
    const clsMtlPtr goods = mdlMtl::GetMtlFromDBByCode(item.Text().trimmed(), 1,
                                                       d->mcOrder ? d->mcOrder->Customer : QString(),
                                                       QStringLiteral("Code"));
    // Without goods the method stops before the header or the remembered goods are touched.
    if (!goods || goods->Code.isEmpty())
        return;
    ControlItems* items = d->mCtrlItems.get();
    // Fields the header lacks are skipped, which is why the same value can be sent to several
    // possible names below.
    const auto show = [items](const char* field, const QString& text) {
        if (ControlItem* target = items->GetItem(QString::fromLatin1(field)))
            target->SetText(text);
    };
    show("clname", goods->name);
    show("Custom8", goods->name);
    show("xhtype", goods->XHType);
    show("unit", goods->Unit);
    // A quantity of 0 becomes 1, so that the header starts with a usable figure and the expansion
    // below does not work with zero.
    if (goods->Amount() == 0)
        goods->SetAmount(1);
    for (const char* field : {"JGAmount", "Amount", "Custom9"})
        show(field, bills::NumText(goods->Amount()));
    // A copy, because HeaderGoodsQuantity later changes its quantity and needs the former one to
    // work out the ratio, while the object itself goes on to the expansion.
    d->mcMtl = goods->Clone();
    if (d->mlngGridTypeC > 0) {
        // The rows have to be in the grid before the prices are calculated.
        mdlMtl::ExpandMtlBOM(*d->grdPage, *goods);
        CalcOrderMtlPrice();
    }
}

// Scales the lines when the quantity of the header's goods changes, and for some kinds of bill
// expands the goods anew. It returns false only when there is no field to take the goods code
// from.
bool dlgOrder::HeaderGoodsQuantity(double quantity)
{
    if (!d->mcMtl)
        d->mcMtl = clsMtl::New();
    // Must be read before SetAmount overwrites it. A former quantity of 0 is divided as 1, so
    // typing 5 then gives a ratio of 5.
    const double old = d->mcMtl->Amount();
    const double ratio = quantity / (old == 0 ? 1 : old);
    d->mcMtl->SetAmount(quantity);
    ControlItems* items = d->mCtrlItems.get();
    // Happens when a quantity is entered before a code was looked up. The code is then taken from
    // the header as it stands; Custom10 is accepted in its place for kind 6 only.
    if (d->mcMtl->Code.isEmpty()) {
        ControlItem* codeField = items->GetItem(QStringLiteral("CLCode"));
        if (!codeField && d->mlngOrderType == 6)
            codeField = items->GetItem(QStringLiteral("Custom10"));
        if (!codeField)
            return false;
        d->mcMtl->Code = codeField->Text().trimmed();
    }
    // The value passed is the ratio and not the quantity: going from 2 to 6 hands 3 to the lines.
    UpdateAllMtlByField(QStringLiteral("Amount"), ratio);
    if (d->mlngOrderType == 58) {
        ControlItem* total = items->GetItem(QStringLiteral("TotalPrice"));
        ControlItem* amount = items->GetItem(QStringLiteral("Amount"));
        // An amount that is missing or 0 divides by 1, so the price then equals the total. With a
        // total of 300 and an amount of 6 the price becomes 50.
        const double divisor = amount && HeaderNumberOf(*amount) != 0 ? HeaderNumberOf(*amount) : 1;
        if (ControlItem* price = items->GetItem(QStringLiteral("Price")))
            price->SetText(bills::NumText((total ? HeaderNumberOf(*total) : 0) / divisor));
    }
    // These kinds read the goods again and expand them with the typed quantity, so their rows come
    // from the goods' record and not just from scaling.
    if (d->mlngOrderType == 6 || d->mlngOrderType == 58 || d->mlngOrderType == 4702) {
        const clsMtlPtr goods = mdlMtl::GetMtlFromDBByCode(d->mcMtl->Code, 1, QString(), QStringLiteral("Code"));
        if (goods && !goods->Code.isEmpty()) {
            goods->SetAmount(quantity);
            mdlMtl::ExpandMtlBOM(*d->grdPage, *goods);
            CalcOrderMtlPrice();
        }
    }
    return true;
}

// Brings the bill's total, discount and sum into line. The argument names the figure the user has
// just changed, which is kept, and the others are derived from it. An unknown name resets the
// total to the plain sum.
void dlgOrder::CalcOrderFeePrice(const QString& field)
{
    try {
        ControlItems* items = d->mCtrlItems.get();
        if (!items || !d->mcOrder)
            return;
        clsOrder& order = *d->mcOrder;
        // Only visible rows count, so hidden ones do not enter the total. Each branch relies on
        // this sum being stored in the order first.
        const double sum = mdlGridEx::GetGridColSumVisible(*d->grdPage, QStringLiteral("BCSFMoney"));
        order.TotalSumHK = sum;
        const auto show = [items](const char* name, const QString& text) {
            if (ControlItem* target = items->GetItem(QString::fromLatin1(name)))
                target->SetText(text);
        };
        show("TotalSumHK", bills::NumText(sum));
        const QString hint = field.toLower();
        if (hint == QLatin1String("totalprice")) {
            if (ControlItem* total = items->GetItem(QStringLiteral("TotalPrice"))) {
                // Text that is not strictly a number is logged and ends the method, so a typing
                // slip does not become a total of 0. The sum has been refreshed by then, but the
                // order's prices have not.
                const std::optional<double> typed = bills::StrictNumber(total->Text().trimmed());
                if (!typed) {
                    mdlFile::WriteErrorLog(this, QStringLiteral("CalcOrderFeePrice"), total->Text());
                    return;
                }
                order.TotalPrice = *typed;
            }
            show("YHMoney", bills::NumText(order.YHMoney()));
        } else if (hint == QLatin1String("yhmoney")) {
            // The total shown next is read from the order after this call, so the order matters.
            if (ControlItem* discount = items->GetItem(QStringLiteral("YHMoney")))
                order.SetYHMoney(HeaderNumberOf(*discount));
            show("TotalPrice", bills::NumText(order.TotalPrice));
        } else if (hint == QLatin1String("agio")) {
            // With a rate of 0.9 and a sum of 200 the total is 180. The total must be set before
            // YHMoney is read, so that the discount shown belongs to it.
            order.TotalPrice = order.Agio * order.TotalSumHK;
            show("TotalSumHK", bills::NumText(order.TotalSumHK));
            show("YHMoney", bills::NumText(order.YHMoney()));
            show("TotalPrice", bills::NumText(order.TotalPrice));
        } else {
            // Taken for any other field name: the total equals the sum and the discount shows 0.
            // The order's rate is not reset here.
            order.TotalPrice = sum;
            show("TotalPrice", bills::NumText(order.TotalPrice));
            show("TotalSumHK", bills::NumText(order.TotalSumHK));
            show("YHMoney", QStringLiteral("0"));
        }
        // Each call that gets this far sets the figure to the total again, replacing one typed
        // earlier in its own field.
        order.RealSFMoney = order.TotalPrice;
        if (order.Agio != 0)
            if (items->GetItem(QStringLiteral("RealSFMoney")))
                show("RealSFMoney", bills::NumText(order.Agio * sum));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("CalcOrderFeePrice"));
    }
}
