#pragma once

#include "platform/grid/GridCellStore.h"

#include <QString>
#include <QVector>

#include <utility>

namespace platform::grid {

// The cell texts of one grid row, in one of two forms. A row loaded in one
// piece keeps its texts end to end in a single buffer of its own (packed),
// which is what makes loading and keeping large grids cheap. A row written
// cell by cell holds a slot of the grid's GridCellStore, one string per
// column; the first single-cell write to a packed row moves its texts there.
// Every call that touches cells takes the grid's store; a row never outlives
// it, and whoever drops a row releases its texts first (Clear).
class GridRowTexts {
public:
    GridRowTexts() = default;
    // A row moved from owns no slot any more, so the slot is never freed twice.
    GridRowTexts(GridRowTexts&& other) noexcept
        : mPacked(std::move(other.mPacked)), mSlot(std::exchange(other.mSlot, GridCellStore::kNoSlot)) {}
    GridRowTexts& operator=(GridRowTexts&& other) noexcept {
        mPacked = std::move(other.mPacked);
        mSlot = std::exchange(other.mSlot, GridCellStore::kNoSlot);
        return *this;
    }

    bool IsEmpty() const { return mSlot == GridCellStore::kNoSlot && mPacked.isNull(); }
    // Whether any of the columns from `col` on may hold a text.
    bool ReachesCol(qsizetype col) const;
    QString At(const GridCellStore& store, qsizetype col) const;   // col below the store's width

    // Writes one cell (col below the store's width). Inline: loading a grid
    // cell by cell comes here for every cell.
    void Set(GridCellStore& store, qsizetype col, const QString& text) {
        if (mSlot == GridCellStore::kNoSlot) {
            if (mPacked.isNull() && text.isEmpty())
                return;
            Spread(store);
        }
        QString copy(text);
        store.Cells(mSlot)[col].swap(copy);
    }
    // Replaces every text at once: texts[c] goes to column c; columns past
    // the list become empty and entries past the store's width are dropped.
    void SetAll(GridCellStore& store, const QVector<QString>& texts);
    void Clear(GridCellStore& store);
    // Forgets the texts without touching the store, after the store itself was cleared.
    void Forget();
    // The texts one per cell (the store's width of them), for changing them in place.
    QString* Spread(GridCellStore& store);

private:
    // [count][end of text 0]...[end of text count-1][texts...], the ends
    // counted from the first text character; null when the row is not packed.
    // Rows whose figures do not fit a 16-bit unit are spread out instead.
    QString mPacked;
    int mSlot = GridCellStore::kNoSlot;
};

} // namespace platform::grid
