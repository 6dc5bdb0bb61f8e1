#pragma once

#include <QLayout>
#include <QList>

namespace controls {

// Lays its widgets out left to right and starts a new line when the next one
// no longer fits, so a row of options never makes its window wider than the
// window is: it grows taller instead.
class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(mItems.size()); }
    QLayoutItem* itemAt(int index) const override { return mItems.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (or only measures, when `place` is false)
    // and answers the height they take.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> mItems;
    int mSpacing;
};

} // namespace controls
