// Rules on click that neither read the database nor open a window: other
// fields of the panel become editable or read-only, a value is copied into
// a companion field, or an end date is recomputed.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"

namespace rules::events {

namespace {

// A check box's numeric state as text (0, 1, 2).
QString BoxValue(const ControlItem& item) { return core::ValueText(item.Value()); }

} // namespace

void CheckZZState(const Click& c) {
    // A check box's value is a number and never the word, so a click on
    // such a box always disables the leaving date.
    Required(c.items, "LZDate").SetEnabled(BoxValue(c.item) == QStringLiteral("离职"));
}

void CheckUseDaysFlag(const Click& c) { Required(c.items, "EndDate").SetEnabled(core::NumberOf(c.item.Value()) != 0); }

void CheckWXCorpType(const Click& c) {
    const bool outside = core::IntegerOf(c.item.Value()) == 1;
    for (const char* field : {"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate"})
        Enable(c.items, field, !outside);
    Enable(c.items, "JHEndDate", outside);
}

void ComboWXState(const Click& c) { Enable(c.items, "wxenddate", c.item.Text() == QStringLiteral("已结束")); }

void ComboZZState(const Click& c) {
    ControlItem& leaving = Required(c.items, "LZDate");
    leaving.SetEnabled(ChosenID(c.item) == 1);
}

void ComboFlowID(const Click& c) { PutText(c.items, "flowname", c.item.Text()); }

void ComboJHType(const Click& c) {
    const bool enabled = ChosenID(c.item) != 2;
    for (const char* field : {"DateL", "PeriodUnit", "Period"})
        Enable(c.items, field, enabled);
}

void ComboWXType(const Click& c) {
    const bool upkeep = c.item.Text() == QStringLiteral("保养");
    for (const char* field : {"BYType", "WXEndDate"})
        Enable(c.items, field, upkeep);
}

void ComboPeriod(const Click& c) { mdlControl::CalcDateN(c.items); }

void ComboDBID(const Click& c) { PutText(c.items, "DBName", c.item.Text()); }

} // namespace rules::events
