#include "GridRowOperations.h"

#include "GridCellText.h"
#include "controls/EditCommands.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "core/PassOver.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

using platform::grid::GridControl;
using mdlGridEx::SelectedRowList;

namespace {

constexpr int kKeyBack = 8;
constexpr int kKeyDelete = 46;
constexpr int kListedRows = 8;

using core::PassOver;

bool HasDataRows(const GridControl& grid)
{
    return grid.Rows() != grid.FixedRows();
}

// The height a new row copies from the current row; 0 keeps the default.
int HeightToCopy(const GridControl& grid)
{
    return grid.Row() == 0 ? 0 : grid.RowHeight(grid.Row());
}

bool IsMappingRow(const GridControl& grid, int row)
{
    const QVariant back = grid.Cell(platform::grid::CellBackColor, row, 1, row, grid.Cols() - 1);
    return back.toUInt() == platform::grid::ColorInfoBackground;
}

double ColumnSum(const GridControl& grid, const QString& key, bool leaveNodesOut)
{
    const int col = grid.ColIndex(key);
    if (col < 0)
        return 0;
    double sum = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (leaveNodesOut && grid.IsSubtotal(r))
            continue;
        sum += core::LeadingNumber(grid.TextMatrix(r, col));
    }
    return sum;
}

QString RowLine(const GridControl& grid, int row, int displayCol)
{
    if (displayCol != 0)
        return grid.TextMatrix(row, displayCol);
    QStringList cells;
    for (int c = 1; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells.join(QLatin1Char('\t'));
}

const QPixmap& RowMark()
{
    static const QPixmap mark = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 120, 215));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 6), QPoint(3, 11)}));
        return pixmap;
    }();
    return mark;
}

} // namespace

namespace mdlGridEx {

QList<int> SelectedRowList(const GridControl& grid)
{
    QList<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        rows << grid.SelectedRow(i);
    // Top first, whatever order the user picked them in: callers that remove
    // rows go from the bottom up so none moves before its turn.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SelectAll(QWidget* focused)
{
    // A control that refuses the selection keeps the one it had.
    PassOver([&] {
        QWidget* control = mdlControl::EditTarget(focused);
        if (control == nullptr)
            return;
        if (auto* grid = qobject_cast<GridControl*>(control)) {
            if (grid->AllowSelection() && grid->AllowBigSelection() && grid->Rows() > grid->FixedRows())
                grid->Select(grid->FixedRows(), grid->FixedCols(), grid->Rows() - 1, grid->Cols() - 1);
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            line->selectAll();
        } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
            rich->selectAll();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
            plain->selectAll();
        }
    });
}

void GridSelChildRows(GridControl& grid, bool selected)
{
    // A node whose children cannot be reached keeps them as they were selected.
    PassOver([&] {
        if (grid.SelectedRows() <= 0)
            return;
        for (int row : SelectedRowList(grid))
            GridSelChildRow(grid, row, selected);
    });
}

void GridSelChildRow(GridControl& grid, int nodeRow, bool selected)
{
    // A node whose children cannot be reached keeps them as they were selected.
    PassOver([&] {
        if (!grid.IsSubtotal(nodeRow))
            return;
        const platform::grid::GridNode node = grid.GetNode(nodeRow);
        if (!node.IsValid() || node.Children() == 0)
            return;
        for (int child = grid.GetNodeRow(nodeRow, platform::grid::NodeFirstChild); child > 0;
             child = grid.GetNodeRow(child, platform::grid::NodeNextSibling)) {
            grid.SetIsSelected(child, selected);
            GridSelChildRow(grid, child, selected);
        }
    });
}

void SelectGridByCol(GridControl& grid, const QString& command, const QString& key)
{
    try {
        const int col = grid.ColIndex(key);
        const QString cmd = command.toLower();
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (cmd == QLatin1String("selall"))
                grid.SetTextMatrix(r, col, grid::BoolText(true));
            else if (cmd == QLatin1String("unselall"))
                grid.SetTextMatrix(r, col, grid::BoolText(false));
            else if (cmd == QLatin1String("unsel"))
                grid.SetTextMatrix(r, col, grid::BoolText(!grid::FlagText(grid.TextMatrix(r, col))));
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("SelectGridByCol"));
    }
}

double GetGridColSum(const GridControl& grid, const QString& key)
{
    return ColumnSum(grid, key, false);
}

double GetGridColSumVisible(const GridControl& grid, const QString& key)
{
    return ColumnSum(grid, key, true);
}

void GridKeyPressEdit(QWidget* control, int keyCode, int shift)
{
    auto* grid = qobject_cast<GridControl*>(control);
    if (grid == nullptr)
        return;
    if (keyCode == kKeyBack || (keyCode == kKeyDelete && shift == 0)) {
        // The window's before-edit rule may refuse the editor; the cell then
        // keeps its text (without an editor, setting the edit text would
        // write the cell itself).
        grid->EditCell();
        if (grid->EditWindow() != nullptr)
            grid->SetEditText(QString());
    }
}

int GridInsertRow(GridControl* grid, bool after)
{
    if (grid == nullptr)
        return 0;
    int position = 0;
    // Each step the grid refuses is left out: the caller gets the position
    // reached so far, and a height or current row not set leaves the default.
    PassOver([&] {
        if (grid->Row() < 0)
            grid->SetRow(0);
    });
    int height = 0;
    PassOver([&] { height = HeightToCopy(*grid); });
    PassOver([&] {
        if (HasDataRows(*grid) && grid->Row() >= grid->FixedRows()) {
            position = after ? grid->Row() + 1 : grid->Row();
        } else {
            position = grid->FixedRows();
            if (HasDataRows(*grid) && IsMappingRow(*grid, grid->FixedRows()))
                position = grid->FixedRows() + 1;
        }
    });
    PassOver([&] { grid->AddItem(QString(), position); });
    PassOver([&] { grid->SetRow(position); });
    PassOver([&] {
        if (height != 0)
            grid->SetRowHeight(position, height);
    });
    return position;
}

void SetGridColHidden(GridControl& grid, const QString& key, bool hidden)
{
    // A column the grid cannot hide or show stays as it is.
    PassOver([&] {
        const int col = grid.ColIndex(key);
        if (col > 0)
            grid.SetColHidden(col, hidden);
    });
}

int GridAddNode(GridControl& grid, int relation, int parentRow)
{
    int row = 0;
    // Each step the grid refuses is left out: the caller gets the row reached
    // so far, and a height not copied leaves the default.
    PassOver([&] {
        if (grid.Row() < 0)
            grid.SetRow(grid.FixedRows());
    });
    PassOver([&] {
        if (parentRow == 0)
            parentRow = grid.Row();
    });
    int height = 0;
    PassOver([&] { height = HeightToCopy(grid); });
    PassOver([&] {
        if (HasDataRows(grid) && grid.Row() >= grid.FixedRows()) {
            row = grid.GetNode(parentRow).AddNode(relation, QString()).Row();
        } else {
            grid.AddItem(QString(), grid.FixedRows());
            grid.SetIsSubtotal(grid.FixedRows(), true);
            grid.SetRowOutlineLevel(grid.FixedRows(), 0);
            row = grid.FixedRows();
        }
    });
    PassOver([&] {
        if (height != 0)
            grid.SetRowHeight(row, height);
    });
    return row;
}

bool GridDelSelRows(GridControl& grid, const QString& prompt, int displayCol)
{
    bool removed = false;
    try {
        if (grid.Editable() == 0 || grid.SelectedRows() == 0)
            return false;
        if (grid.Row() < grid.FixedRows()) {
            platform::ui::MsgBox(QStringLiteral("请选定要删除的行！"), platform::ui::vbExclamation);
            return false;
        }
        QString list;
        const QList<int> chosen = SelectedRowList(grid);
        for (int i = 0; i < chosen.size() && i < kListedRows; ++i)
            list += RowLine(grid, chosen[i], displayCol) + QLatin1Char('\r');
        if (chosen.size() > kListedRows)
            list += QStringLiteral("...\r");
        const QString heading = prompt.isEmpty() ? QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' '))
                                                 : prompt + QString(9, QLatin1Char(' '));
        GridSelChildRows(grid, true);
        const QList<int> doomed = SelectedRowList(grid);
        if (platform::ui::MsgBox(heading + QStringLiteral("\r\r") + list,
                                 platform::ui::vbYesNo + platform::ui::vbQuestion)
            == platform::ui::vbYes) {
            // A row the grid will not remove stays; the others still go.
            for (auto it = doomed.crbegin(); it != doomed.crend(); ++it)
                PassOver([&] { grid.RemoveItem(*it); });
            removed = true;
        }
    } catch (...) {
        // A grid that fails while listing or removing keeps its rows; nothing is stored.
    }
    // Collapsing the selection and taking the focus are courtesies the user can redo.
    PassOver([&] { grid.SetRowSel(grid.Row()); });
    PassOver([&] { grid.setFocus(); });
    return removed;
}

void GridSetMarkPic(GridControl& grid, int row, int mode)
{
    // A mark picture the cell refuses only leaves the row unmarked on screen.
    PassOver([&] {
        grid.SetCell(platform::grid::CellPicture, row, 0, mode == 1 ? QVariant(RowMark()) : QVariant());
    });
}

} // namespace mdlGridEx
