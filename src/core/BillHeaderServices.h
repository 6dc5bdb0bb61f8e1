#pragma once

#include <QString>

// The input controls of a bill header, built at run time from the bill type's
// field rows (dynamic controls).
class ControlItems;

namespace core {

// What the bill header object (clsOrder) offers its input controls. The bill
// data model sits above the core services and implements it.
class OrderControlsBinding {
public:
    virtual ~OrderControlsBinding() = default;
    // With load true fills the controls from the header's fields; with false
    // stores the controls' values into the fields and answers SaveControls.
    virtual bool SerilaControl(bool load, ControlItems& ctrlItems) = 0;
    // Stores the controls' values into the header's fields; false when a value
    // is refused (the header shows its own message).
    virtual bool SaveControls(ControlItems& ctrlItems) = 0;
};

} // namespace core

// Services the bill editor shares with the query layer.
namespace mdlJxc {

// Whether the bill type offers the command that takes lines from an earlier
// bill, and its caption: caption is set for the bill types that name their
// source bill and left as it is for the others.
bool GetRelOrderCaption(int orderType, QString& caption);

// Has the bill header fill its input controls; nothing when either is
// missing; errors are ignored.
void LoadOrderToCtrls(ControlItems* ctrlItems, core::OrderControlsBinding* cOrder);

// Has the bill header take its input controls' values: true when it accepted
// them; false when either is missing or the call fails.
bool SerialOrderControlsSave(ControlItems* ctrlItems, core::OrderControlsBinding* cOrder);

} // namespace mdlJxc
