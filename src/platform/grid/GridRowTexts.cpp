/*
 * Keeps a row's texts either packed in one string or spread over a slot of the cell store, and
 * reads them back from whichever form is in use. SetAll prefers the packed form, and Spread
 * converts a packed row into a slot. A row uses one form at a time, so taking a slot empties the
 * packed string and clearing resets both.
 */
#include "platform/grid/GridRowTexts.h"

#include <algorithm>
#include <limits>

namespace platform::grid {

namespace {

constexpr qsizetype kMaxPacked = std::numeric_limits<char16_t>::max();

qsizetype PackedCount(const QString& packed) {
    return packed.isNull() ? 0 : qsizetype(packed.at(0).unicode());
}

// With the texts "ab", "" and "c" the units are 3, 2, 2, 3, a, b, c. Column 2 runs from end 2 to
// end 3, so its text is the one unit at 1 + 3 + 2 = 6. Column 0 starts at 0 because the unit
// before its end holds the count.
QString PackedText(const QString& packed, qsizetype col) {
    const qsizetype count = PackedCount(packed);
    if (col >= count)
        return QString();
    const qsizetype start = col == 0 ? 0 : packed.at(col).unicode();
    const qsizetype end = packed.at(col + 1).unicode();
    return QString(packed.constData() + 1 + count + start, end - start);
}

} // namespace

bool GridRowTexts::ReachesCol(qsizetype col) const {
    return mSlot != GridCellStore::kNoSlot || PackedCount(mPacked) > col;
}

QString GridRowTexts::At(const GridCellStore& store, qsizetype col) const {
    if (mSlot != GridCellStore::kNoSlot)
        return store.Cells(mSlot)[col];
    return PackedText(mPacked, col);
}

void GridRowTexts::SetAll(GridCellStore& store, const QVector<QString>& texts) {
    // Gives back a slot the row may hold; an empty list then simply leaves the row empty.
    Clear(store);
    const qsizetype count = std::min(qsizetype(store.Width()), texts.size());
    qsizetype chars = 0;
    for (qsizetype c = 0; c < count; ++c)
        chars += texts.at(c).size();
    if (count == 0)
        return;
    if (count > kMaxPacked || chars > kMaxPacked) {
        QString* cells = Spread(store);
        std::copy(texts.cbegin(), texts.cbegin() + count, cells);
        return;
    }
    QString packed(1 + count + chars, Qt::Uninitialized);
    QChar* out = packed.data();
    out[0] = QChar(char16_t(count));
    qsizetype end = 0;
    QChar* chars16 = out + 1 + count;
    for (qsizetype c = 0; c < count; ++c) {
        const QString& text = texts.at(c);
        std::copy(text.cbegin(), text.cend(), chars16 + end);
        end += text.size();
        out[1 + c] = QChar(char16_t(end));
    }
    mPacked = std::move(packed);
}

void GridRowTexts::Clear(GridCellStore& store) {
    if (mSlot != GridCellStore::kNoSlot)
        store.Release(mSlot);
    Forget();
}

void GridRowTexts::Forget() {
    mSlot = GridCellStore::kNoSlot;
    mPacked = QString();
}

QString* GridRowTexts::Spread(GridCellStore& store) {
    if (mSlot == GridCellStore::kNoSlot) {
        mSlot = store.Take();
        QString* cells = store.Cells(mSlot);
        // A packed row may have fewer texts than the store has columns, so only those it has are
        // copied.
        const qsizetype count = std::min(PackedCount(mPacked), qsizetype(store.Width()));
        for (qsizetype c = 0; c < count; ++c)
            cells[c] = PackedText(mPacked, c);
        mPacked = QString();
    }
    return store.Cells(mSlot);
}

} // namespace platform::grid
