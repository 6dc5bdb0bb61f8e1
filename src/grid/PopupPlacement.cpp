#include "PopupPlacement.h"

#include "core/Numbers.h"
#include "platform/grid/GridControl.h"
#include "core/PassOver.h"
#include "windows/MainWindowLookup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kTwipsPerPixel = platform::grid::TwipsPerPixel;
constexpr int kGridGapTwips = 70;  // between the cell's bottom and the pop-up
constexpr int kBoxGapTwips = 300;  // between the box's top and the pop-up
constexpr int kBoxOverlapTwips = 100;

int Pixels(double twips)
{
    return static_cast<int>(core::RoundHalfEven(twips / kTwipsPerPixel));
}

int ScreenHeightPixels(const QWidget& widget)
{
    const QScreen* screen = widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

// Moves the pop-up to a screen point given in pixels plus a gap in twips.
void MoveTo(QWidget& popup, QPoint screenPixels, int gapTwips)
{
    popup.move(screenPixels.x(), Pixels(screenPixels.y() * kTwipsPerPixel + gapTwips));
}

using core::PassOver;

} // namespace

namespace mdlGridEx {

void SetPopFormPos(platform::grid::GridControl& grid, QWidget& popup)
{
    // Placing a pop-up is best effort: a step the grid refuses leaves the
    // pop-up nearer its default place, and the user can still pick from it.
    PassOver([&] {
        if (grid.Row() < 0)
            grid.SetRow(grid.FixedRows());
    });
    PassOver([&] { grid.ShowCell(grid.Row(), grid.Col()); });
    int x = 0;
    int rowTop = 0;
    int rowHeight = 0;
    PassOver([&] { x = grid.ColPos(grid.Col()); });
    PassOver([&] {
        rowTop = grid.RowPos(grid.Row());
        rowHeight = grid.RowHeight(grid.Row());
    });
    const int popupHeight = popup.height() * kTwipsPerPixel;
    int y = rowTop + rowHeight;
    PassOver([&] {
        const QPoint bottomTest = grid.mapToGlobal(QPoint(Pixels(x), Pixels(popupHeight + rowTop + rowHeight)));
        if (ScreenHeightPixels(grid) < bottomTest.y()) {
            y = rowTop - popupHeight;
            if (y < 0)
                y = rowTop + rowHeight;
        }
    });
    PassOver([&] { MoveTo(popup, grid.mapToGlobal(QPoint(Pixels(x), Pixels(y))), kGridGapTwips); });
}

void SetPopFormPosByTextBox(QWidget& box, QWidget& popup)
{
    // A pop-up that cannot be placed by the box opens where it is; the user can still pick from it.
    PassOver([&] {
        const QPoint p = box.mapToGlobal(box.pos());
        QPoint q = box.mapToGlobal(QPoint(0, 0));
        const int popupHeight = popup.height() * kTwipsPerPixel;
        if (ScreenHeightPixels(box) < Pixels(popupHeight) + p.y()) {
            const int boxHeight = box.height() * kTwipsPerPixel;
            q.setY(p.y() - Pixels(boxHeight + popupHeight - kBoxOverlapTwips));
        }
        MoveTo(popup, q, kBoxGapTwips);
    });
}

QWidget* PopupOwner(QWidget* caller)
{
    if (QWidget* main = shell::MainWindowWidget())
        return main;
    return caller != nullptr ? caller->window() : nullptr;
}

} // namespace mdlGridEx
