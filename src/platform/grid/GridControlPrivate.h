#pragma once

// The grid's inner state, shared by the files that implement GridControl.

#include "platform/grid/CellEditor.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridMerge.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridView.h"

#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

namespace platform::grid {

struct GridControl::Private : public GridViewInput, public GridPaintState {
    explicit Private(GridControl* owner);

    GridControl* q;
    GridStore store;
    GridLook look;
    GridModel* model = nullptr;        // owned by q
    GridView* view = nullptr;          // owned by q
    GridDelegate* delegate = nullptr;  // owned by q

    // current cell and selected range
    int row = -1;
    int col = -1;
    int rowSel = -1;
    int colSel = -1;

    // behaviour
    bool redraw = true;
    int editable = EditNone;
    bool allowSelection = true;
    bool allowBigSelection = true;
    int rowHeightMinTwips = 0;
    int mergeMode = MergeNever;
    OleColor backColorBkg = 0x8000000Cu;
    QString tag;
    int outlineCol = 0;
    int outlineBar = 0;
    bool outlineInUse = false;

    // derived state, refreshed when drawing is on
    std::vector<MergeRange> merges;
    bool mergesDirty = false;
    bool mergeRefreshQueued = false;
    mutable std::vector<int> selectedRows;     // in selection order
    mutable bool selectedDirty = true;
    unsigned lastSelectedOrder = 0;
    bool pendingShow = false;
    int pendingShowRow = -1;
    int pendingShowCol = -1;

    // editing and mouse
    QPointer<CellEditor> editor;
    int editRow = -1;
    int editCol = -1;
    bool committing = false;
    int mouseRow = -1;
    int mouseCol = -1;
    QPoint pressPos;
    bool dragArmed = false;
    bool selecting = false;
    int resizingCol = -1;     // a header edge being dragged
    int resizeStartX = 0;
    int resizeStartWidth = 0;
    // The view's position as last accepted: scrolls are asked about first.
    int shownTopRow = -1;
    int shownLeftCol = -1;
    int shownScrollV = 0;
    int shownScrollH = 0;
    bool restoringScroll = false;
    void OnScrollBarMoved();

    // ---- view synchronisation (GridControlPrivate.cpp) ----
    int DefaultRowHeightTwips() const;
    int RowHeightTwips(int r) const;
    int ColWidthTwips(int c) const;
    void SyncAll();
    void SyncRow(int r);
    void SyncRows(int first, int last);
    void SyncCol(int c);
    void SyncCurrentIndex();
    void SyncFrozenHeight();
    // The view that draws a row: the header strip for header rows.
    GridView* ViewOfRow(int r) const;
    std::vector<GridView*> Views() const;
    void RefreshOutline();
    void InvalidateMerges();
    void RefreshMerges();
    const MergeRange* MergeAt(int r, int c) const;
    void Repaint();
    bool Live() const { return redraw; }
    // Runs a change that reorders rows wholesale: the view is reset once.
    void Bulk(const std::function<void()>& change);

    // ---- structure (GridControlPrivate.cpp) ----
    void InsertRows(int at, int count);
    void RemoveRows(int first, int count);
    void MoveRows(int from, int count, int to);
    void AfterRowsChanged(bool added);
    int FirstDataRow() const { return look.fixedRows < store.RowCount() ? look.fixedRows : -1; }
    int FirstDataCol() const { return look.fixedCols < store.ColCount() ? look.fixedCols : -1; }
    bool IsDataCell(int r, int c) const;

    // ---- selection (GridControlSelection.cpp) ----
    void SetCurrent(int r, int c, bool byUser, bool extend, bool keepMarks = false);
    void SelectRange(int r1, int c1, int r2, int c2);
    void ClearSelectedFlags();
    void MarkSelected(int r);
    void MarkRange();
    const std::vector<int>& SelectedList() const;

    // ---- editing (GridControlEditing.cpp) ----
    bool IsCheckCell(int r, int c) const;
    bool BeginEdit(bool byUser, const QString& typed = QString());
    bool CommitEdit();
    void CancelEdit();
    void CloseEditor();
    void ToggleCheck(int r, int c);
    void SetCollapsed(int r, int state);

    // ---- input (GridControlInput.cpp) ----
    bool OnKeyPress(QKeyEvent* event) override;
    void OnKeyRelease(QKeyEvent* event) override;
    bool OnMousePress(GridView* source, QMouseEvent* event) override;
    void OnMouseMove(GridView* source, QMouseEvent* event) override;
    void OnMouseRelease(GridView* source, QMouseEvent* event) override;
    void OnDoubleClick(GridView* source, QMouseEvent* event) override;
    QPoint ToTwips(GridView* source, const QPoint& viewportPos) const;
    // The column whose right edge lies under a point of a header row, -1 when none.
    int ColumnEdgeAt(GridView* source, const QPoint& viewportPos) const;

    // ---- drawing queries ----
    bool IsCellHighlighted(int r, int c) const override;
    bool IsCurrentCell(int r, int c) const override;
    bool ShowsCellButton(int r, int c) const override;
    bool OutlineOf(int r, int c, int& level, bool& hasButton, bool& collapsed) const override;
};

} // namespace platform::grid
