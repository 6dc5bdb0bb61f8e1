// The common panel of the property area: its events go to the shared field
// rules, as every window's panel does.
#include "ListState.h"
#include "dlgCustomer.h"

#include "controls/ControlItems.h"
#include "rules/events/FieldEvents.h"

namespace objlist {

void dlgCustomer::SetCommonPanel(ControlItems* panel) {
    if (d->prop.ctrlItems)
        QObject::disconnect(d->prop.ctrlItems, nullptr, this, nullptr);
    d->prop.ctrlItems = panel;
    if (!panel)
        return;
    connect(panel, &ControlItems::Click, this, [this](ControlItem* item) {
        if (!item || !d->prop.ctrlItems)
            return;
        // A picker opened by the click hands its row back for this field.
        d->prop.selField = item->FieldName;
        mdlControl::CtrlItems_Click(*d->prop.ctrlItems, *item);
    }, Qt::DirectConnection);
    connect(panel, &ControlItems::GotFocus, this, [this](ControlItem* item) {
        if (item && d->prop.ctrlItems)
            mdlControl::CtrlItems_GotFocus(*d->prop.ctrlItems, *item, 0);
    }, Qt::DirectConnection);
    connect(panel, &ControlItems::KeyPress, this, [this](ControlItem* item, short& keyAscii) {
        if (item && d->prop.ctrlItems)
            mdlControl::CtrlItems_KeyPress(*d->prop.ctrlItems, *item, keyAscii);
    }, Qt::DirectConnection);
    connect(panel, &QObject::destroyed, this, [this, panel] {
        if (d->prop.ctrlItems == panel)
            d->prop.ctrlItems = nullptr;
    });
}

ControlItems* dlgCustomer::CommonPanel() const { return d->prop.ctrlItems; }

} // namespace objlist
