/*
 * Answers from a fixed table which bill types may take lines from an earlier bill, and passes a
 * header's controls to its binding for filling or storing. The two control services let no
 * exception out: a failed load ends quietly, a failed save answers false.
 */
#include "BillHeaderServices.h"

#include <initializer_list>

namespace mdlJxc {

namespace {

struct SourceBillCommand {
    std::initializer_list<int> orderTypes;
    const char* caption; // null: the caller's caption stays
    bool offered;
};

// Each order type stands in one row only, so the order of the rows does not matter to the search.
const SourceBillCommand kSourceBillCommands[] = {
    {{1}, "引用相关订单", false},
    {{2, 48}, "引用销售报价单", true},
    {{4, 5}, "引用物资需求单", false},
    {{7}, "引用以往物资需求单", false},
    {{31}, "引用采购订单", true},
    {{33, 71, 101}, "引用采购收货单", true},
    {{41}, "引用销售订单", true},
    {{42, 81}, "引用销售出库单", true},
    {{45}, "引用代销单", true},
    {{51}, nullptr, true},
};

} // namespace

bool GetRelOrderCaption(int orderType, QString& caption) {
    for (const SourceBillCommand& command : kSourceBillCommands) {
        for (const int type : command.orderTypes) {
            if (type != orderType)
                continue;
            // Caption and answer are independent: type 1 sets the caption yet answers false, while
            // type 51 answers true and keeps the caller's text.
            if (command.caption)
                caption = QString::fromUtf8(command.caption);
            return command.offered;
        }
    }
    return false;
}

void LoadOrderToCtrls(ControlItems* ctrlItems, core::OrderControlsBinding* cOrder) {
    if (!ctrlItems || !cOrder)
        return;
    try {
        cOrder->SerilaControl(true, *ctrlItems);
    } catch (...) {
        // The header keeps whatever it managed to fill.
    }
}

bool SerialOrderControlsSave(ControlItems* ctrlItems, core::OrderControlsBinding* cOrder) {
    if (!ctrlItems || !cOrder)
        return false;
    try {
        return cOrder->SaveControls(*ctrlItems);
    } catch (...) {
        return false;
    }
}

} // namespace mdlJxc
