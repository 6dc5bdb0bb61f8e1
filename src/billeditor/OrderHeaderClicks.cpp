// Choices in the header's drop-down lists: settlement kinds, invoice kinds
// with their tax rate, discount types and member grades with their
// discount, the currency, and the parties; other fields take the field
// rules' own click actions, and their lists are filled on first focus.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookup.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "rules/events/FieldEvents.h"
#include "startup/AccountSetParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>

using platform::grid::GridControl;

namespace {

// Gives -1 when the control has no combo box or nothing is selected, so callers can tell "no
// choice" from a real entry. An entry whose data is not a number converts to 0, which the jstype
// branch of HeaderChoice treats as a choice of its own.
long ChosenNumber(const ControlItem& item)
{
    if (!item.cmbBox || item.cmbBox->currentIndex() < 0)
        return -1;
    return item.cmbBox->currentData().toLongLong();
}

// The discount of a discount type (a Pub_TypeDetail row, with its group list
// in Remark) or of a member grade (its Mem_Grade row).
struct ChosenAgio {
    // A multiplier, so 1 means full price. It is also what the caller gets without a connection or
    // when the entry's row is not found.
    double agio = 1;
    QString groupList;
    // Tells an empty Remark from no Remark at all. HeaderChoice overwrites the order's Remark
    // whenever this is set, even with an empty text, and leaves it alone for a member grade.
    bool hasGroupList = false;
};

// The key decides the table: memgrade reads Mem_Grade, and any other key is taken as a discount
// type in Pub_TypeDetail. The text is the entry as displayed and serves as a fallback only.
ChosenAgio AgioOfEntry(const QString& key, long id, const QString& text)
{
    ChosenAgio chosen;
    if (!core::gDbAdo)
        return chosen;
    const bool grade = key == QLatin1String("memgrade");
    const auto rs = core::gDbAdo->OpenRsParams(grade ? QStringLiteral("Select Agio From Mem_Grade Where ID = ?")
                                                     : QStringLiteral("Select Agio, Remark From Pub_TypeDetail Where ID = ?"),
                                               {qlonglong(id)});
    // A query that failed and a row that is missing end differently: here the rate is taken from
    // the number at the start of the displayed text, while an empty result below keeps the rate of
    // 1.
    if (!rs) {
        chosen.agio = core::LeadingNumber(text);
        return chosen;
    }
    if (rs->Eof())
        return chosen;
    chosen.agio = core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("Agio"))));
    if (!grade) {
        chosen.groupList = bills::ValueText(rs->Value(QStringLiteral("Remark")));
        chosen.hasGroupList = true;
    }
    return chosen;
}

} // namespace

void dlgOrder::ConnectHeaderClicks()
{
    if (!d->mCtrlItems)
        return;
    // Enter in a header field is the field's own key (a look-up, then the
    // next field): it must not press the "..." button beside it.
    for (ControlItem* input : d->mCtrlItems->Inputs())
        if (input->cmdButton) {
            input->cmdButton->setAutoDefault(false);
            input->cmdButton->setDefault(false);
        }
    connect(d->mCtrlItems.get(), &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
    // This handler does not wait for mbLoaded, unlike the click handler, so a list can be filled
    // while choices are still being ignored.
    connect(d->mCtrlItems.get(), &ControlItems::GotFocus, this, [this](ControlItem* item) {
        if (item && d->mCtrlItems)
            mdlControl::CtrlItems_GotFocus(*d->mCtrlItems, *item, 0);
    });
}

void dlgOrder::mCtrlItems_Click(ControlItem* item)
{
    // Clicks that arrive before mbLoaded is set are dropped, so they neither start the actions
    // below nor mark the bill as changed.
    if (!d->mbLoaded || !item || !d->mCtrlItems)
        return;
    try {
        if (item->ControlType == controls::ctlkind::ComboBox) {
            // This entry stands for "clear the field". The text is emptied before HeaderChoice
            // runs, so the branches there that read the item's text get an empty value and not the
            // caption of the entry.
            if (item->Text().trimmed() == QStringLiteral("...置空"))
                item->SetText(QString());
            HeaderChoice(*item);
        } else if (item->ControlType == controls::ctlkind::CheckBox) {
            if (item->FieldName.compare(QLatin1String("hourjf"), Qt::CaseInsensitive) == 0 && IsHotelMode()
                && item->chkBox)
                d->hotel->HourlyBillingChosen(*this, item->chkBox->isChecked());
        } else if (item->ControlType == controls::ctlkind::CommandButton) {
            // A button whose action returns false leaves the changed mark as it was.
            if (!HeaderButton_Click(*item))
                return;
        }
        // Reached after each handled choice, including those where HeaderChoice left early because
        // there was no order. An exception skips it.
        d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_Click"), item->FieldName);
    }
}

// The field name is lowered first, so each literal compared with it must be in lower case or its
// branch can't match. The grid and the header items are used without a check here:
// mCtrlItems_Click has tested the items, and the grid must exist already.
void dlgOrder::HeaderChoice(ControlItem& item)
{
    const QString key = item.FieldName.toLower();
    GridControl& grid = *d->grdPage;
    ControlItems& items = *d->mCtrlItems;
    if (key == QLatin1String("sktype") || key == QLatin1String("fktype")) {
        // Number 1 hides the three money columns and any other choice, also no choice (-1), shows
        // them again. Columns that the grid's layout lacks are skipped.
        const bool advance = ChosenNumber(item) == 1;
        for (const char* column : {"YSFMoney", "YTMoney", "WSFMoney"}) {
            const int col = grid.ColIndex(QString::fromLatin1(column));
            if (col >= 0)
                grid.SetColHidden(col, advance);
        }
    } else if (key == QLatin1String("invoicetype")) {
        if (!d->mcOrder)
            return;
        // Entry 2 gives 17 and everything else, also no choice, gives 0. The rate then goes to
        // three places that have to agree: the header field, the order and the lines.
        const double cess = ChosenNumber(item) == 2 ? 17 : 0;
        if (ControlItem* field = items.GetItem(QStringLiteral("Cess")))
            field->SetText(bills::NumText(cess));
        d->mcOrder->Cess = cess;
        UpdateAllMtlByField(QStringLiteral("Cess"), cess);
    } else if (key == QLatin1String("agiotype") || key == QLatin1String("memgrade")) {
        if (!d->mcOrder)
            return;
        clsOrder& order = *d->mcOrder;
        const long id = ChosenNumber(item);
        // Without a choice the rate falls back to full price, but AgioType and Remark keep what
        // the last choice put there.
        if (id < 0) {
            order.Agio = 1;
        } else {
            order.AgioType = item.Text();
            const ChosenAgio chosen = AgioOfEntry(key, id, item.Text());
            order.Agio = chosen.agio;
            if (chosen.hasGroupList)
                order.Remark = chosen.groupList;
        }
        // Kinds from 60 to 2000, both ends included, take the discount on the bill's total, the
        // others on each line. Kind 58 updates its lines, while kind 60 goes to CalcOrderFeePrice,
        // where a rate of 0.9 on a sum of 200 gives a total of 180.
        if (d->mlngOrderType < 60 || d->mlngOrderType > 2000)
            UpdateAllMtlByField(QStringLiteral("Agio"), order.Agio);
        else
            CalcOrderFeePrice(QStringLiteral("agio"));
        if (ControlItem* field = items.GetItem(QStringLiteral("Agio")))
            field->SetText(bills::NumText(order.Agio));
        if (IsHotelMode())
            d->hotel->SetRoomAgio(order.Agio);
    } else if (key == QLatin1String("moneytype")) {
        // This is a global of the startup code, so the choice reaches beyond this bill.
        startup::gCurMoney = item.Text();
        const int col = grid.ColIndex(QStringLiteral("MoneyType"));
        // Starting at FixedRows passes over the heading rows, and rows that carry no line object
        // are skipped.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row)) {
                line->MoneyType = item.Text();
                // The line object has its currency by now whether or not the grid shows the
                // column; only the displayed text depends on it.
                if (col > 0)
                    grid.SetTextMatrix(row, col, item.Text());
            }
    } else if (key == QLatin1String("changetype")) {
        ChangeTypeChosen(item);
    } else if (key == QLatin1String("jstype")) {
        ControlItem* account = items.GetItem(QStringLiteral("inaccount"));
        if (!account)
            return;
        const long chosen = ChosenNumber(item);
        // Number 0 empties the account, number 1 picks the first account of the list, and any
        // other number leaves the account as it is.
        if (chosen == 0) {
            account->SetText(QString());
        } else if (chosen == 1 && account->cmbBox) {
            // The list may still be empty if the account field has not had the focus yet. It has
            // to be filled before the count is read, or no account would be picked.
            if (!account->IsLoadList)
                mdlControl::CtrlItems_GotFocus(items, *account, 0);
            if (account->cmbBox->count() > 0)
                account->cmbBox->setCurrentIndex(0);
        }
    } else if (key == QLatin1String("vender")) {
        if (!d->mcOrder)
            return;
        // The comparison needs the old vendor, so it must come before the assignment below.
        // Choosing the same vendor again keeps the lines.
        if (item.Text() != d->mcOrder->Vender)
            DropLinesOfSources();
        d->mcOrder->Vender = item.Text();
        // The order keeps the code of its other party in CustomerCode, for vendors too.
        // UpdateVenderInfo then searches by the order's Vender, which is why the name is stored
        // before that call.
        d->mcOrder->CustomerCode =
            bills::ValueText(mdlJxc::GetValueByNameEx(item.Text(), QStringLiteral("Pub_Vender"), QStringLiteral("Code")));
        UpdateVenderInfo();
    } else if (key == QLatin1String("customer")) {
        if (!d->mcOrder)
            return;
        if (core::gSoftID == 21 || core::gSoftID == 22) {
            // These editions choose the code of the bill's customer only: a
            // customer's (21) or, where the customers are members, a member's (22).
            const QString table = core::gSoftID == 21 ? QStringLiteral("Pub_Customer") : QStringLiteral("Member");
            d->mcOrder->CustomerCode =
                bills::ValueText(mdlJxc::GetValueByNameEx(d->mcOrder->Customer, table, QStringLiteral("Code")));
            return;
        }
        if (item.Text() != d->mcOrder->Customer)
            DropLinesOfSources();
        // UpdateCustomerInfo looks the customer up by this name, so it has to be stored first.
        d->mcOrder->Customer = item.Text();
        UpdateCustomerInfo();
    } else if (key == QLatin1String("inck") || key == QLatin1String("outck") || key == QLatin1String("inouttype")
               || key == QLatin1String("agio") || key == QLatin1String("member") || key == QLatin1String("realsfmoney")
               || key == QLatin1String("ydsd")) {
        // The warehouse is followed where the editor is built; the rest take no action here.
    } else {
        mdlControl::CtrlItems_Click(items, item);
    }
}

// Takes over the chosen change type and derives the in/out direction from its Pub_TypeDetail row.
// Each step that finds nothing ends the method and keeps what was set before it, so the order can
// have the new ChangeType with its former InOutType.
void dlgOrder::ChangeTypeChosen(ControlItem& item)
{
    const long id = ChosenNumber(item);
    if (!d->mcOrder || id < 0)
        return;
    d->mcOrder->ChangeType = item.Text();
    if (!core::gDbAdo)
        return;
    const auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select InOutType From Pub_TypeDetail Where ID = ?"),
                                               {qlonglong(id)});
    if (!rs || rs->Eof())
        return;
    d->mcOrder->InOutType = long(core::LeadingNumber(bills::ValueText(rs->Value(0))));
    ControlItem* direction = d->mCtrlItems->GetItem(QStringLiteral("InOutType"));
    if (!direction || !direction->cmbBox)
        return;
    // Selecting by index works only on a filled list. The flag is set here as well, so that the
    // list counts as loaded from now on.
    if (!direction->IsLoadList) {
        mdlControl::CtrlItems_GotFocus(*d->mCtrlItems, *direction, 0);
        direction->IsLoadList = true;
    }
    // Direction 1 is the first entry of the list and every other value the second: an InOutType of
    // 2 selects index 1. The order of the list's entries therefore matters.
    const int entry = d->mcOrder->InOutType == 1 ? 0 : 1;
    if (entry < direction->cmbBox->count())
        direction->cmbBox->setCurrentIndex(entry);
    // The direction follows from the change type, so the user may not alter it on its own. Nothing
    // in this method enables the box again.
    direction->SetEnabled(false);
}

// Acts only on an order with related bills. It then removes every line, not just the ones taken
// over, and rebuilds the entry row before the sum row is refreshed.
void dlgOrder::DropLinesOfSources()
{
    if (!d->mcOrder || !d->mcOrder->HasRelOrder)
        return;
    // The lines taken from the other party's bills cannot stay.
    d->grdPage->SetRows(d->grdPage->FixedRows());
    EnsureEntryRow();
    RefreshSumRow();
}
