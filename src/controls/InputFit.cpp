#include "InputFit.h"

#include "controls/ControlGeometry.h"
#include "controls/ControlItems.h"
#include "core/Twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QRect>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace controls {

namespace {
constexpr char kCellProperty[] = "qvLayoutCell";
constexpr char kPartProperty[] = "qvLayoutPart";
} // namespace

void TagCell(QWidget* control, int line, int col, int colCount, int rowCount, CellPart part) {
    if (!control)
        return;
    control->setProperty(kCellProperty, QRect(col, line, std::max(1, colCount), std::max(1, rowCount)));
    control->setProperty(kPartProperty, static_cast<int>(part));
}

} // namespace controls

namespace mdlControl {

namespace inputfit {

using controls::CellPart;

constexpr int kPanelMargin = 8; // the panel's margin
constexpr int kLabelGap = 4;     // between a caption and its input
constexpr int kColumnGap = 12;   // between one field's cell and the next
constexpr int kLineGap = 6;      // between lines
constexpr int kButtonPadding = 24; // the button's frame and margins

// One field: the controls that share a cell of the layout grid.
struct Cell {
    int line = 0;
    int col = 0;
    int colCount = 1;
    int rowCount = 1;
    // The columns the cell spans: its column count, cut short where the next
    // field of its line begins (a stored span may run into it).
    double span = 1;
    QWidget* label = nullptr;
    bool wideLabel = false;
    QWidget* input = nullptr;
    std::vector<QWidget*> buttons; // in the order they were made, left to right
};

int DesignedWidth(const QWidget* widget) { return core::TwipsToPixels(controls::TwipsGeometry(widget).width()); }

int DesignedHeight(const QWidget* widget) { return core::TwipsToPixels(controls::TwipsGeometry(widget).height()); }

// The width a caption needs to show whole.
int CaptionWidth(const QWidget* label) { return label->sizeHint().width(); }

// The width an input needs: its designed width, or more where its kind shows
// a fixed text (a date and time, a check box's caption).
int InputWidth(const QWidget* input) {
    int width = DesignedWidth(input);
    if (qobject_cast<const QDateTimeEdit*>(input) || qobject_cast<const QCheckBox*>(input))
        width = std::max(width, input->sizeHint().width());
    else if (qobject_cast<const QComboBox*>(input))
        width = std::max(width, input->minimumSizeHint().width());
    return width;
}

int ButtonWidth(const QWidget* button) {
    int width = DesignedWidth(button);
    if (const auto* push = qobject_cast<const QAbstractButton*>(button))
        width = std::max(width, push->fontMetrics().horizontalAdvance(push->text()) + kButtonPadding);
    return width;
}

int ButtonsWidth(const Cell& cell) {
    int width = 0;
    for (const QWidget* button : cell.buttons)
        width += ButtonWidth(button);
    return width;
}

std::vector<Cell> CollectCells(const ControlItems& items) {
    std::map<std::pair<int, int>, Cell> cells;
    const auto take = [&](QWidget* control) {
        if (!control)
            return;
        const QVariant tag = control->property("qvLayoutCell");
        if (!tag.isValid())
            return;
        const QRect place = tag.toRect();
        Cell& cell = cells[{place.y(), place.x()}];
        cell.line = place.y();
        cell.col = place.x();
        cell.colCount = std::max(cell.colCount, place.width());
        cell.rowCount = std::max(cell.rowCount, place.height());
        switch (static_cast<CellPart>(control->property("qvLayoutPart").toInt())) {
        case CellPart::Label:
            cell.label = control;
            break;
        case CellPart::WideLabel:
            cell.label = control;
            cell.wideLabel = true;
            break;
        case CellPart::Input:
            cell.input = control;
            break;
        case CellPart::Button:
            cell.buttons.push_back(control);
            break;
        }
    };
    for (const ControlItem* item : items.Labels())
        take(item->mCtrl);
    for (const ControlItem* item : items.Inputs())
        take(item->mCtrl);
    std::vector<Cell> list;
    list.reserve(cells.size());
    for (auto& [key, cell] : cells)
        list.push_back(std::move(cell));
    // Ordered by line, then column: the next field of a line follows. No
    // field reaches past the last column of the panel.
    int lastColumn = 0;
    for (const Cell& cell : list)
        lastColumn = std::max(lastColumn, cell.col);
    for (size_t i = 0; i < list.size(); ++i) {
        Cell& cell = list[i];
        int halfColumns = std::min(2 * cell.colCount, lastColumn + 2 - cell.col);
        if (i + 1 < list.size() && list[i + 1].line == cell.line)
            halfColumns = std::min(halfColumns, list[i + 1].col - cell.col);
        cell.span = std::max(1, halfColumns) / 2.0;
    }
    return list;
}

// The sizes of the fitted grid, in pixels.
struct Grid {
    int labelWidth = 0;
    int inputWidth = 0; // of a field one column wide, its buttons included
    int lineHeight = 0;

    int Pitch() const { return labelWidth + kLabelGap + inputWidth + kColumnGap; }
};

Grid Measure(const std::vector<Cell>& cells) {
    Grid grid;
    for (const Cell& cell : cells)
        if (cell.label && !cell.wideLabel)
            grid.labelWidth = std::max({grid.labelWidth, CaptionWidth(cell.label), DesignedWidth(cell.label)});
    // A field spanning n columns has n pitches less one gap between columns;
    // its input the rest after its caption.
    const int around = grid.labelWidth + kLabelGap + kColumnGap;
    for (const Cell& cell : cells) {
        int need = ButtonsWidth(cell);
        if (cell.wideLabel)
            need += CaptionWidth(cell.label) - grid.labelWidth - kLabelGap;
        else if (cell.input)
            need += InputWidth(cell.input);
        const double perColumn = (need + around) / cell.span - around;
        grid.inputWidth = std::max(grid.inputWidth, static_cast<int>(std::ceil(perColumn)));
    }
    for (const Cell& cell : cells) {
        std::vector<QWidget*> oneLine = cell.buttons;
        if (cell.label)
            oneLine.push_back(cell.label);
        if (cell.input && cell.rowCount == 1)
            oneLine.push_back(cell.input);
        for (const QWidget* control : oneLine)
            grid.lineHeight = std::max(grid.lineHeight, control->sizeHint().height());
        if (cell.input && cell.rowCount == 1)
            grid.lineHeight = std::max(grid.lineHeight, DesignedHeight(cell.input));
    }
    return grid;
}

void Place(QWidget* control, int left, int top, int width, int height) {
    controls::SetTwipsGeometry(control, core::PixelsToTwips(left), core::PixelsToTwips(top),
                               core::PixelsToTwips(std::max(0, width)), core::PixelsToTwips(std::max(0, height)));
}

} // namespace inputfit

void FitControlsToFonts(ControlItems& ctrlItems) {
    using namespace inputfit;
    const std::vector<Cell> cells = CollectCells(ctrlItems);
    if (cells.empty())
        return;
    const Grid grid = Measure(cells);

    // Each line is as high as its highest field; the lines follow each other.
    std::map<int, int> lineHeights;
    const auto cellHeight = [&](const Cell& cell) {
        return cell.rowCount * grid.lineHeight + (cell.rowCount - 1) * kLineGap;
    };
    for (const Cell& cell : cells)
        lineHeights[cell.line] = std::max(lineHeights[cell.line], cellHeight(cell));
    std::map<int, int> lineTops;
    int top = kPanelMargin;
    for (const auto& [line, height] : lineHeights) {
        lineTops[line] = top;
        top += height + kLineGap;
    }

    // The first column starts at the margin, whatever column number it has.
    int firstColumn = cells.front().col;
    for (const Cell& cell : cells)
        firstColumn = std::min(firstColumn, cell.col);
    const int pitch = grid.Pitch();
    for (const Cell& cell : cells) {
        const int left = kPanelMargin + static_cast<int>(std::lround((cell.col - firstColumn) / 2.0 * pitch));
        const int y = lineTops[cell.line];
        const int cellWidth = static_cast<int>(std::lround(cell.span * pitch)) - kColumnGap;
        const int buttonsWidth = ButtonsWidth(cell);
        int right = left + cellWidth - buttonsWidth; // where the buttons start
        if (cell.label && cell.wideLabel) {
            Place(cell.label, left, y, right - left, grid.lineHeight);
        } else if (cell.label) {
            Place(cell.label, left, y, grid.labelWidth, grid.lineHeight);
            if (auto* label = qobject_cast<QLabel*>(cell.label))
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (cell.input) {
            const int inputLeft = left + grid.labelWidth + kLabelGap;
            Place(cell.input, inputLeft, y, right - inputLeft, cellHeight(cell));
        }
        for (QWidget* button : cell.buttons) {
            const int width = ButtonWidth(button);
            Place(button, right, y, width, grid.lineHeight);
            right += width;
        }
    }
    ctrlItems.RowHeight = core::PixelsToTwips(grid.lineHeight + kLineGap);
}

} // namespace mdlControl
