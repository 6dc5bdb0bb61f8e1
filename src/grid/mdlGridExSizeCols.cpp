/*
 * Gives a grid one column per size of the chosen group and reuses columns that already exist for a
 * size. Columns with a size caption are hidden first, then those of the group are shown again or
 * created under a key made from the size ID, so changing the group removes no column or cell.
 * Without an installed source, or for an unknown group, the grid stays as it is.
 */
#include "mdlGridExSizeCols.h"

#include "mdlGridExState.h"

#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"

namespace mdlGridEx {

namespace {

const QString kSizeCaption = QStringLiteral("尺码");

} // namespace

void SetSizeGroupSource(SizeGroupSource source) {
    state::gSizeGroupSource = std::move(source);
}

void GridUpdateSizeColList(long sizeGroupID, platform::grid::GridControl& grid, bool noCaption) {
    try {
        const std::optional<std::vector<SizeEntry>> sizes =
            state::gSizeGroupSource ? state::gSizeGroupSource(sizeGroupID) : std::nullopt;
        if (!sizes)
            return;
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (grid.TextMatrix(0, col).startsWith(kSizeCaption))
                grid.SetColHidden(col, true);
        }
        const int place = grid.ColIndex(QStringLiteral("SizeEx"));
        // Each new column moves to the same place and pushes the earlier ones right, so the walk
        // runs backwards: L, then M, then S ends as S, M, L before SizeEx.
        for (auto size = sizes->rbegin(); size != sizes->rend(); ++size) {
            const QString key = QString::number(size->ID) + QLatin1Char('K');
            const int existing = grid.ColIndex(key);
            if (existing > 0) {
                grid.SetColHidden(existing, false);
                continue;
            }
            grid.SetCols(grid.Cols() + 1);
            const int col = grid.Cols() - 1;
            grid.SetColKey(col, key);
            grid.SetColWidth(col, 200 * static_cast<int>(size->name.size()));
            grid.SetCell(platform::grid::CellData, 0, col, static_cast<qlonglong>(size->ID));
            if (!noCaption) {
                const int lastHeader = std::max(grid.FixedRows(), 1) - 1;
                grid.SetCell(platform::grid::CellText, 0, col, lastHeader, col,
                             kSizeCaption + QLatin1Char('\r') + size->name);
            }
            grid.SetColAlignment(col, platform::grid::AlignCenterCenter);
            grid.SetColPosition(col, place); // -1 without a size column: ends here, logged
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridUpdateSizeColList"));
    }
}

} // namespace mdlGridEx
