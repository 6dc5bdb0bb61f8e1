#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// What a caller hands the definition designers with its request (in the
// request's receiver), so that they can reach back without knowing the
// caller's class.
namespace shell {

// The grids a column designer lays out again after Apply or OK: the calling
// grid and its totals grid (either may be absent or gone meanwhile).
struct ColumnDesignerGrids {
    QPointer<QWidget> grid;
    QPointer<QWidget> totals;
};

// The list window whose extended property tabs the tab settings rebuild
// after Apply or OK; refresh does nothing once the window has closed.
struct TabPropertiesCallback {
    std::function<void()> refresh;
};

} // namespace shell
