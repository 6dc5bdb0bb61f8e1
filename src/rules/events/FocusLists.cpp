// Drop-down lists filled when their field first gains the focus: areas from
// the configuration database, dictionary lists through the list loader,
// the first 50 employees, customers and vendors within the user's scope, and
// the member discount kinds of the chosen card kind.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "lists/DropDownGlobals.h"
#include "lists/LoadCmbList.h"
#include "platform/db/DbGate11.h"
#include "core/SelFieldKey.h"

#include <QComboBox>
#include <functional>
#include <initializer_list>

namespace rules::events {

namespace {

// Fills a combo box's list at the moment it is needed, choosing the source by the field's folded
// key. CtrlItems_GotFocus passes a loader to its local helper once, which runs it, marks the item
// through IsLoadList and writes the earlier text back. Loaders go either through FillBySql to
// ReloadList or through listNamed to LoadCmbList. The yhtype branch bypasses once and runs at
// every focus, because its content depends on another field of the panel.
bool KeyIn(const QString& key, std::initializer_list<const char*> keys) {
    for (const char* name : keys)
        if (key == QLatin1String(name))
            return true;
    return false;
}

// Nothing is bound here, so the SQL must come from constants and scope conditions, not typed text.
// An item without a combo box makes ReloadList throw, which once absorbs.
void FillBySql(ControlItem& item, platform::db::DbGate11& db, const QString& sql, bool restore) {
    ReloadList(item.cmbBox, db, sql, {}, "Name", restore, false);
}

} // namespace

} // namespace rules::events

namespace mdlControl {

void CtrlItems_GotFocus(ControlItems& ctrlItems, ControlItem& ctrlItem, long lGridType) {
    using namespace rules::events;
    if (ctrlItem.ControlType != controls::ctlkind::ComboBox)
        return;
    // Read before any loader runs, since filling the list can change the text shown.
    const QString oldText = ctrlItem.Text();
    const QString key = GetSelFieldKey(ctrlItem.FieldName.toLower());
    // A list loaded once; the text shown before stays shown unless told otherwise.
    const auto once = [&](const std::function<void()>& load, bool giveTextBack = true) {
        if (ctrlItem.IsLoadList)
            return;
        try {
            load();
        } catch (...) {
        }
        // Set even when the load threw, so a failing query is not repeated at each focus; the load
        // runs again only after IsLoadList is cleared, as ButtonDictionary does.
        ctrlItem.IsLoadList = true;
        if (giveTextBack)
            try {
                ctrlItem.SetText(oldText);
            } catch (...) {
            }
    };
    const auto listNamed = [&](const QString& name, int context) {
        // name and context are copied because the returned lambda runs after listNamed has ended.
        return [&ctrlItem, name, context] { mdlSystem::LoadCmbList(ctrlItem.cmbBox, name, true, context); };
    };
    // Failed loads are already absorbed inside once; this guard also covers the yhtype branch,
    // which runs outside it.
    try {
        if (key == QLatin1String("corpcountry")) {
            once([&] {
                FillBySql(ctrlItem, SystemDb(), QStringLiteral("Select * From AreaGroup Where ParentID=0 Order By OrderNo"),
                          false);
            });
        } else if (KeyIn(key, {"corpprovince", "jiguan"})) {
            once([&] {
                FillBySql(ctrlItem, SystemDb(), QStringLiteral("Select * From AreaGroup Where ParentID=1 Order By OrderNo"),
                          false);
            });
        } else if (key == QLatin1String("corpcity")) {
            // The province's click loads the cities.
        } else if (KeyIn(key, {"corptype", "corpkind"})) {
            once(listNamed(QStringLiteral("CorpKind"), 0));
        } else if (KeyIn(key, {"primarybusiness", "trade", "corpindustry"})) {
            once(listNamed(QStringLiteral("trade"), 0));
        } else if (key == QLatin1String("nation")) {
            once(listNamed(QStringLiteral("nation"), 0));
        } else if (KeyIn(key, {"empman", "pzempman", "oldempman", "newempman"})) {
            once([&] {
                FillBySql(ctrlItem, AccountSet(), QStringLiteral("Select Top 50 * From RS_Employee Where  1=1"), true);
            });
        } else if (KeyIn(key, {"customer", "j_corpname"})) {
            once([&] {
                // With gIsMember at 1 the rows come from Member under the constant condition 1=1;
                // any other value reads Pub_Customer limited by ScopeCondition.
                const bool members = lists::gIsMember == 1;
                const QString sql = QStringLiteral("Select Top 50 * From ") +
                                    (members ? QStringLiteral("Member") : QStringLiteral("Pub_Customer")) +
                                    QStringLiteral(" Where ") + (members ? QStringLiteral(" 1=1") : ScopeCondition("Pub_CusGroup"));
                FillBySql(ctrlItem, AccountSet(), sql, false);
            });
        } else if (KeyIn(key, {"vender", "y_corpname"})) {
            once([&] {
                FillBySql(ctrlItem, AccountSet(),
                          QStringLiteral("Select Top 50 * From Pub_Vender Where ") + ScopeCondition("Pub_VenGroup"), false);
            });
        } else if (key == QLatin1String("dbid")) {
            // Passing false keeps whatever text the load leaves, and the list is named by the
            // field's own name, not the folded key.
            once(listNamed(ctrlItem.FieldName, 0), false);
        } else if (key == QLatin1String("yhtype")) {
            // Every focus: the kinds follow the card kind chosen meanwhile.
            if (ControlItem* card = ctrlItems.GetItem(QStringLiteral("memcardtype")))
                ApplyCardKind(ctrlItems, card->cmbBox ? card->cmbBox->currentText() : card->Text());
        } else {
            // Any other key serves as the list name itself, and only here does the caller's record
            // type reach the loader; the named branches pass 0.
            once(listNamed(key, int(lGridType)));
        }
    } catch (...) {
    }
}

} // namespace mdlControl
