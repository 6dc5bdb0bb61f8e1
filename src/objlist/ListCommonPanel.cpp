// The common panel of the property area: its events go to the shared field
// rules, as every window's panel does.
#include "ListState.h"
#include "dlgCustomer.h"

#include "controls/ControlItems.h"
#include "core/PassOver.h"
#include "core/SqlLookupSupport.h"
#include "platform/grid/GridControl.h"
#include "rules/events/FieldEvents.h"

namespace objlist {

namespace {

// A value left in the panel shows at once in the selected row of the list;
// the record itself is written by the panel's own save. Column 0 is the
// row header and takes nothing.
void MirrorIntoList(platform::grid::GridControl& grid, const ControlItem& item) {
    const int col = grid.ColIndex(item.FieldName);
    const int row = grid.Row();
    if (row < grid.FixedRows() || col <= 0)
        return;
    switch (item.ControlType) {
    case controls::ctlkind::TextBox:
    case controls::ctlkind::ComboBox: grid.SetTextMatrix(row, col, item.Text()); break;
    case controls::ctlkind::DatePicker: grid.SetTextMatrix(row, col, core::ValueText(item.Value())); break;
    default: break; // check boxes, buttons, pictures and up-downs show nothing in the list
    }
}

} // namespace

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
    // The focus always moves on: the mirror never holds it back.
    connect(panel, &ControlItems::Validate, this, [this](ControlItem* item, bool&) {
        if (item && d->prop.ctrlItems)
            core::LoggedSteps(this, QStringLiteral("CtrlItems_Validate")).Run([&] { MirrorIntoList(*d->grdPage, *item); });
    }, Qt::DirectConnection);
    connect(panel, &QObject::destroyed, this, [this, panel] {
        if (d->prop.ctrlItems == panel)
            d->prop.ctrlItems = nullptr;
    });
}

ControlItems* dlgCustomer::CommonPanel() const { return d->prop.ctrlItems; }

} // namespace objlist
