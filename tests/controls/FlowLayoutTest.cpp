/*
 * Lays out five check boxes, one of them hidden, at several widths and checks that the sizes the
 * layout reports agree with where it puts the boxes.
 */
#include "controls/FlowLayout.h"

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace flowlayouttests {

namespace {

// A row of option boxes that must never make its window wider than the
// window is: too narrow for them, they go on further lines.
TEST(FlowLayout, BoxesWrapOntoFurtherLinesInsteadOfWideningTheRow) {
    QWidget row;
    auto* flow = new controls::FlowLayout(&row, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<QCheckBox*> boxes;
    for (const char* caption : {"显示小计", "显示总计", "本期发生额为0不显示", "不显示期末数量为0的商品", "自动合并相同内容"})
        flow->addWidget(boxes.emplace_back(new QCheckBox(QString::fromUtf8(caption), &row)));
    boxes.at(1)->hide();

    int widest = 0;
    int oneLine = 0;
    // The row is never shown, so no box is visible; isHidden() singles out the one hidden on
    // purpose.
    for (QCheckBox* box : boxes)
        if (!box->isHidden()) {
            widest = std::max(widest, box->sizeHint().width());
            // The gap counts only between boxes: widths of 50, 60 and 70 add up to 50, 122 and
            // 204.
            oneLine += (oneLine > 0 ? 12 : 0) + box->sizeHint().width();
        }
    const int lineHeight = boxes.first()->sizeHint().height();
    EXPECT_EQ(flow->minimumSize().width(), widest) << "the widest box alone bounds the row";
    EXPECT_EQ(flow->sizeHint().width(), oneLine) << "a hidden box takes no room";

    // The exact width still fits on one line and one pixel less must wrap; the widest box sets the
    // narrowest case.
    const struct {
        int width;
        bool oneLineOnly;
    } cases[] = {{oneLine, true}, {oneLine + 200, true}, {oneLine - 1, false}, {widest, false}};
    for (const auto& c : cases) {
        // An unshown row gets no layout pass of its own, so the geometry is set by hand.
        row.resize(c.width, flow->heightForWidth(c.width));
        flow->setGeometry(row.rect());
        int bottom = 0;
        for (QCheckBox* box : boxes) {
            if (box->isHidden())
                continue;
            EXPECT_LE(box->geometry().right(), c.width - 1) << c.width;
            bottom = std::max(bottom, box->geometry().bottom());
            for (QCheckBox* other : boxes) {
                if (other != box && !other->isHidden()) {
                    EXPECT_FALSE(box->geometry().intersects(other->geometry())) << c.width;
                }
            }
        }
        EXPECT_EQ(flow->heightForWidth(c.width) == lineHeight, c.oneLineOnly) << c.width;
        // bottom() is the last pixel row inside the box, hence the 1.
        EXPECT_EQ(bottom + 1, flow->heightForWidth(c.width)) << c.width;
    }
}

} // namespace

} // namespace flowlayouttests
