#pragma once

#include "platform/base/AppError.h"
#include "platform/grid/GridControl.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace gridtest {

using platform::grid::GridControl;

// A grid with the given shape whose data cells read "r<row>c<col>".
inline std::unique_ptr<GridControl> FilledGrid(int rows, int cols, int fixedRows = 1, int fixedCols = 1) {
    auto grid = std::make_unique<GridControl>();
    grid->SetCols(cols);
    grid->SetRows(rows);
    grid->SetFixedRows(fixedRows);
    grid->SetFixedCols(fixedCols);
    for (int r = fixedRows; r < rows; ++r)
        for (int c = fixedCols; c < cols; ++c)
            grid->SetTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return grid;
}

// The texts of one column from the first data row down.
inline QStringList ColumnTexts(const GridControl& grid, int col) {
    QStringList texts;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// The error number a call raises, 0 when it raises none.
template <typename Call>
long ErrorOf(Call call) {
    try {
        call();
    } catch (const platform::AppError& error) {
        return error.Number();
    }
    return 0;
}

} // namespace gridtest
