#pragma once

#include "core/TextGridShortCodes.h"
#include "platform/grid/GridControl.h"

namespace grid {

// A grid control as the pinyin short-code writer (mdlSystem::UpdateGridSName)
// reads and writes it.
class ShortCodeGridOf final : public core::ShortCodeGrid {
public:
    explicit ShortCodeGridOf(platform::grid::GridControl& grid) : mGrid(grid) {}
    int Rows() const override { return mGrid.Rows(); }
    int FixedRows() const override { return mGrid.FixedRows(); }
    int ColIndex(const QString& key) const override { return mGrid.ColIndex(key); }
    QString TextMatrix(int row, int col) const override { return mGrid.TextMatrix(row, col); }
    void SetTextMatrix(int row, int col, const QString& text) override { mGrid.SetTextMatrix(row, col, text); }

private:
    platform::grid::GridControl& mGrid;
};

} // namespace grid
