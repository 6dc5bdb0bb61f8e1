#pragma once

#include "platform/grid/GridColor.h"
#include "platform/grid/GridNode.h"
#include "platform/grid/GridTypes.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <memory>

class QTableView;

namespace platform::grid {

// The grid control every window uses. Rows and columns count from 0; rows
// below FixedRows and columns below FixedCols are headers drawn inside the
// grid (row 0 is the first fixed row). Cells keep their raw text: TextMatrix
// never returns the formatted text. Sizes and positions are in twips.
// A row or column outside the grid raises platform::AppError 381.
// Writes made by code raise no edit events; events carry a by-reference
// cancel and are delivered by direct connection.
class GridControl : public QWidget {
    Q_OBJECT

public:
    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    // ---- size and position ------------------------------------------------
    int Rows() const;
    void SetRows(int rows);            // adds or drops rows at the end
    int Cols() const;
    void SetCols(int cols);            // adds or drops columns at the end
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);
    int Row() const;                   // current cell; -1 when the grid has none
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    int RowSel() const;                // other corner of the selected range
    void SetRowSel(int row);
    int ColSel() const;
    void SetColSel(int col);
    int TopRow() const;                // first scrollable row shown
    void SetTopRow(int row);
    int BottomRow() const;             // last row shown (partly or whole)
    int LeftCol() const;
    int MouseRow() const;              // cell under the mouse, -1 when none
    int MouseCol() const;

    // ---- behaviour ----------------------------------------------------------
    bool Redraw() const;
    void SetRedraw(bool redraw);       // off: no drawing, no layout, no model signals
    int Editable() const;              // EditMode
    void SetEditable(int mode);
    bool AllowSelection() const;       // extend the selection with the mouse/shift
    void SetAllowSelection(bool allow);
    bool AllowBigSelection() const;    // header clicks select whole rows/columns
    void SetAllowBigSelection(bool allow);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    // Which scroll bars the grid may show: 0 none, 1 horizontal, 2 vertical,
    // 3 both (each one only while the contents overflow).
    int ScrollBars() const;
    void SetScrollBars(int setting);
    int RowHeightMin() const;          // twips
    void SetRowHeightMin(int twips);
    int MergeCells() const;            // MergeMode
    void SetMergeCells(int mode);
    OleColor BackColor() const;        // cell background
    void SetBackColor(OleColor color);
    OleColor ForeColor() const;
    void SetForeColor(OleColor color);
    OleColor BackColorFixed() const;
    void SetBackColorFixed(OleColor color);
    OleColor BackColorBkg() const;     // area outside the cells
    void SetBackColorBkg(OleColor color);
    QString Tag() const;
    void SetTag(const QString& tag);
    int OutlineCol() const;            // column that draws the tree
    void SetOutlineCol(int col);
    int OutlineBar() const;            // 0 none; other values draw expand buttons
    void SetOutlineBar(int style);

    // ---- cells --------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Fast path for loaders: every text of a row at once, texts[c] in column c;
    // columns past the list become empty, entries past the last column are
    // dropped. Raises no edit events.
    void SetRowTexts(int row, const QVector<QString>& texts);
    QString Text() const;              // text of the current cell
    void SetText(const QString& text);
    // A cell property (CellSetting) of the range's first cell; row/col -1 = current.
    QVariant Cell(int setting, int row1 = -1, int col1 = -1, int row2 = -1, int col2 = -1) const;
    // Writes a cell property over the range row1..row2 x col1..col2.
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    void SetCell(int setting, int row, int col, const QVariant& value);
    int CellChecked(int row, int col) const;   // 1 checked, 2 unchecked, 0 none

    // ---- columns (col -1 in a setter = every column) -----------------------
    QString ColKey(int col) const;
    void SetColKey(int col, const QString& key);
    int ColIndex(const QString& key) const;    // letter case ignored; -1 when absent
    int ColWidth(int col) const;               // twips
    void SetColWidth(int col, int twips);
    // True once the user has dragged the column's edge.
    bool ColWidthByUser(int col) const;
    // The width (twips) each column needs to show whole the texts of the
    // header rows and of the data rows row1..row2 as they are drawn now:
    // formatted, in their font, with the room of pictures, outline indents
    // and cell buttons. A header text merged over several columns does not
    // count for any of them.
    QVector<int> ColFitWidths(int row1, int row2) const;
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString& format);
    int ColDataType(int col) const;
    void SetColDataType(int col, int dataType);
    // "a|b|c"; "#1;one|#2;two" stores 1 and shows one; a leading "|" lets the
    // user type; "..." shows a cell button (CellButtonClick); "" none.
    QString ColComboList(int col) const;
    void SetColComboList(int col, const QString& list);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    QVariant ColData(int col) const;
    void SetColData(int col, const QVariant& data);
    void SetColPosition(int col, int position); // moves the column with its cells
    int ColPos(int col) const;                  // left edge in twips

    // ---- rows ---------------------------------------------------------------
    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant& data);
    int RowHeight(int row) const;               // twips
    void SetRowHeight(int row, int twips);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    void SetRowPosition(int row, int position); // moves the row with its cells
    int RowPos(int row) const;                  // top edge in twips
    bool RowIsVisible(int row) const;

    // ---- outline ------------------------------------------------------------
    bool IsSubtotal(int row) const;
    void SetIsSubtotal(int row, bool subtotal);
    int RowOutlineLevel(int row) const;
    void SetRowOutlineLevel(int row, int level);
    int IsCollapsed(int row) const;             // OutlineState
    void SetIsCollapsed(int row, int state);    // raises the collapse events
    GridNode GetNode(int row = -1);             // -1 = current row; invalid when not a node
    int GetNodeRow(int row, int relation) const; // -1 when none

    // ---- selection ----------------------------------------------------------
    bool IsSelected(int row) const;
    void SetIsSelected(int row, bool selected);
    int SelectedRows() const;
    int SelectedRow(int index) const;           // in the order the rows were selected
    // Current cell := (row1, col1); selection to (row2, col2) (-1 = same).
    void Select(int row1, int col1, int row2 = -1, int col2 = -1);

    // ---- methods ------------------------------------------------------------
    // Inserts a row at `row` (-1 = at the end); tab-separated text fills its cells.
    void AddItem(const QString& text, int row = -1);
    void RemoveItem(int row = -1);
    // First row from startRow (-1 = first data row) whose cell in col equals text; -1 when none.
    int FindRow(const QString& text, int startRow = -1, int col = 0, bool caseSensitive = false) const;
    int FindRowByData(const QVariant& data, int startRow = -1) const;
    void ShowCell(int row, int col);
    // Opens the editor on the current cell (BeforeEdit/StartEdit may cancel).
    void EditCell();
    QWidget* EditWindow() const;                // the open editor, nullptr when none
    QString EditText() const;                   // editor text; current cell text without one
    QString EditValue() const;                  // what the editor would store; current cell text without one
    void SetEditText(const QString& text);
    void EditCut();                             // clipboard on the open editor
    void EditCopy();
    void EditPaste();
    void FinishEditing(bool cancel = false);
    // Clears text and cell properties of every row (fixed ones too); rows stay.
    void Clear();
    void Sort(int col, bool ascending = true);  // data rows by the column's text

    QTableView* View() const;                   // the inner view (focus, tests)

signals:
    void KeyDown(int& keyCode, int shift);      // keyCode := 0 swallows the key
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void BeforeMouseDown(int button, int shift, int x, int y, bool& cancel);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void Click();
    void DblClick();
    void CellButtonClick(int row, int col);
    void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    void BeforeEdit(int row, int col, bool& cancel);
    void StartEdit(int row, int col, bool& cancel);
    void ValidateEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    void ChangeEdit();
    void ComboCloseUp(int row, int col, bool& finishEdit);
    void BeforeCollapse(int row, int state, bool& cancel);
    void AfterCollapse(int row, int state);
    void StartDrag(int row, int col, bool& cancel);
    void AfterMoveColumn(int col, int& position);
    void AfterUserResize(int row, int col);
    // Before a column edge drag starts (row -1): cancel keeps the sizes.
    void BeforeUserResize(int row, int col, bool& cancel);
    // Before and after the first shown row or column changes; cancel keeps
    // the view where it was.
    void BeforeScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol, bool& cancel);
    void AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend class GridNode;
};

} // namespace platform::grid
