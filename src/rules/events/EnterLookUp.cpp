// Enter in a person or vendor field: the typed code (person) or name
// (vendor) is looked up within the user's data scope; without a match a
// pop-up of close matches is offered under the field. A vendor found, by
// its full name or in the pop-up, fills the payee's bank fields from its
// own row.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "grid/CodeListPopups.h"
#include "platform/db/DbGate11.h"
#include "core/SelFieldKey.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace rules::events {

namespace {

using platform::db::Recordset;

struct Party {
    const char* table;
    const char* groupTable;
    const char* typedColumn; // what the user types: the code or the full name
};

constexpr Party kPerson{"RS_Employee", "RS_EmpGroup", "Code"};
constexpr Party kVendor{"Pub_Vender", "Pub_VenGroup", "Name"};

// The focus moves on to the next control.
void SendTab(ControlItem& item) {
    if (QWidget* control = item.mCtrl) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(control, &tab);
    }
}

// The row whose code is the typed text, once the typed text is known
// within the user's scope, or the row chosen in the pop-up (the item then
// shows the chosen name); null when the user chose nothing or no row has
// that code, and then the focus moves on. A vendor's name typed in full is
// thus looked up as a code too: it moves on and fills no bank data.
std::shared_ptr<Recordset> FindParty(const Party& party, ControlItem& item, QWidget& anchor) {
    platform::db::DbGate11& db = AccountSet();
    const QString condition = ScopeCondition(party.groupTable);
    const QString table = QString::fromLatin1(party.table);
    const QString typed = item.Text();
    auto rs = BoundRows(db,
                        QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") +
                            QString::fromLatin1(party.typedColumn) + QStringLiteral("=? And ") + condition,
                        {typed});
    QString code = typed;
    if (rs->Eof()) {
        QString name;
        if (!mdlGridEx::ShowPopTableListByTextBox(anchor, code, table, name, condition))
            return nullptr;
        item.SetText(name);
    }
    rs = BoundRows(db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?"), {code});
    if (rs->Eof()) {
        SendTab(item);
        return nullptr;
    }
    return rs;
}

QWidget* Anchor(ControlItem& item) {
    if (item.cmbBox)
        return item.cmbBox;
    if (item.txtBox)
        return item.txtBox;
    return item.mCtrl;
}

} // namespace

} // namespace rules::events

namespace mdlControl {

void CtrlItems_KeyPress(ControlItems& ctrlItems, ControlItem& ctrlItem, short& keyAscii) {
    using namespace rules::events;
    const QString key = GetSelFieldKey(ctrlItem.FieldName).toLower();
    if (keyAscii != 13)
        return;
    if (ctrlItem.ControlType != controls::ctlkind::TextBox && ctrlItem.ControlType != controls::ctlkind::ComboBox &&
        ctrlItem.ControlType != controls::ctlkind::DatePicker)
        return;
    const QString field = ctrlItem.FieldName.toLower();
    QWidget* anchor = Anchor(ctrlItem);
    if (!anchor)
        return;
    try {
        if (field == QLatin1String("empman")) {
            FindParty(kPerson, ctrlItem, *anchor);
        } else if (field == QLatin1String("vender") || field == QLatin1String("skcorp")) {
            if (const auto vendor = FindParty(kVendor, ctrlItem, *anchor))
                UpdateCtrlByVender(key, ctrlItems, *vendor);
        }
    } catch (...) {
        // A look-up that cannot run leaves the field as typed.
    }
}

void UpdateCtrlByVender(const QString& sKey, ControlItems& ctrlItems, platform::db::Recordset& rs) {
    using namespace rules::events;
    if (sKey != QLatin1String("vender") && sKey != QLatin1String("skcorp"))
        return;
    const std::pair<const char*, const char*> payee[] = {
        {"SKCode", "CorpBankNumber"}, {"SKBankName", "CorpBankName"}, {"CusText1", "CorpBankName"}};
    for (const auto& [field, column] : payee)
        if (ControlItem* item = Optional(ctrlItems, field))
            item->SetText(ColumnText(rs, column));
}

} // namespace mdlControl
