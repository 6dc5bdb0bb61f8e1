/*
 * Checks two helpers for bill headers: the caption and availability of the command that refers to
 * a source bill, and the loading and saving of the header's controls. The latter go through a
 * binding, replaced here by a fake that counts loads and can refuse or throw.
 */
#include "core/BillHeaderServices.h"

#include "platform/base/AppError.h"

#include <gtest/gtest.h>

// Only ever handled by reference here: the bill header's controls come from
// the dynamic-controls subsystem.
class ControlItems {};

namespace {

TEST(SourceBillCommand, CaptionAndOfferByBillType) {
    struct Case {
        int orderType;
        const char* caption; // after the call; the caller starts with "原标题"
        bool offered;
    };
    // Caption and offer are independent: type 1 changes the caption without offering the command,
    // type 51 offers it with the caption untouched, and an unknown type such as 0 does neither.
    const Case cases[] = {
        {1, "引用相关订单", false},   {2, "引用销售报价单", true},  {48, "引用销售报价单", true},
        {4, "引用物资需求单", false}, {5, "引用物资需求单", false}, {7, "引用以往物资需求单", false},
        {31, "引用采购订单", true},   {33, "引用采购收货单", true}, {71, "引用采购收货单", true},
        {101, "引用采购收货单", true}, {41, "引用销售订单", true},  {42, "引用销售出库单", true},
        {81, "引用销售出库单", true}, {45, "引用代销单", true},     {51, "原标题", true},
        {47, "原标题", false},        {0, "原标题", false},
    };
    for (const Case& c : cases) {
        QString caption = QStringLiteral("原标题");
        EXPECT_EQ(mdlJxc::GetRelOrderCaption(c.orderType, caption), c.offered) << c.orderType;
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.orderType;
    }
}

// A bill header that records what it was asked and can refuse or fail.
struct FakeHeader final : core::OrderControlsBinding {
    bool accept = true;
    bool raise = false;
    int loads = 0;
    // Saving is passed on to SaveControls, so a save gives the same answer through either method.
    bool SerilaControl(bool load, ControlItems& items) override {
        if (raise)
            throw platform::AppError(13, "类型不匹配");
        if (load) {
            ++loads;
            return true;
        }
        return SaveControls(items);
    }
    bool SaveControls(ControlItems&) override {
        if (raise)
            throw platform::AppError(13, "类型不匹配");
        return accept;
    }
};

TEST(BillHeaderControls, LoadAndSaveThroughTheHeader) {
    ControlItems items;
    FakeHeader header;
    mdlJxc::LoadOrderToCtrls(&items, &header);
    mdlJxc::LoadOrderToCtrls(nullptr, &header);
    mdlJxc::LoadOrderToCtrls(&items, nullptr);
    // Only the first call had both items and header; a null on either side must not reach the
    // header.
    EXPECT_EQ(header.loads, 1);

    EXPECT_TRUE(mdlJxc::SerialOrderControlsSave(&items, &header));
    header.accept = false;
    EXPECT_FALSE(mdlJxc::SerialOrderControlsSave(&items, &header));
    // Accepting again, so that the next two failures come from the null arguments.
    header.accept = true;
    EXPECT_FALSE(mdlJxc::SerialOrderControlsSave(nullptr, &header));
    EXPECT_FALSE(mdlJxc::SerialOrderControlsSave(&items, nullptr));

    header.raise = true;
    // An error thrown by the header stays inside the helpers: loading just returns and saving
    // reports false.
    EXPECT_NO_THROW(mdlJxc::LoadOrderToCtrls(&items, &header));
    EXPECT_FALSE(mdlJxc::SerialOrderControlsSave(&items, &header));
}

} // namespace
