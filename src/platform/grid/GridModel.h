#pragma once

#include "platform/grid/GridStore.h"

#include <QAbstractTableModel>

namespace platform::grid {

// What the model needs from the grid beyond the store: header counts and
// grid-wide colours.
struct GridLook {
    int fixedRows = 1;
    int fixedCols = 1;
    OleColor backColor = 0x80000005u;
    OleColor foreColor = 0x80000008u;
    OleColor backColorFixed = 0x8000000Fu;
    OleColor foreColorFixed = 0x80000012u;
    bool wordWrap = false;
};

// The Qt model over a GridStore. Fixed rows and columns are ordinary model
// rows and columns. While detached (drawing off) it emits nothing; Attach
// resets the view once.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { RawTextRole = Qt::UserRole + 1, IsFixedRole, PictureAlignmentRole };

    GridModel(GridStore& store, const GridLook& look, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const GridStore& Store() const { return mStore; }
    const GridLook& Look() const { return mLook; }
    bool IsFixed(int row, int col) const;
    QString DisplayText(int row, int col) const;

    bool IsDetached() const { return mDetached; }
    void Detach();
    void Attach();   // one reset when detached; nothing otherwise

    // Structural changes: the store changes between Begin and End.
    void BeginRowsInserted(int first, int last);
    void EndRowsInserted();
    void BeginRowsRemoved(int first, int last);
    void EndRowsRemoved();
    void BeginColsInserted(int first, int last);
    void EndColsInserted();
    void BeginColsRemoved(int first, int last);
    void EndColsRemoved();
    void BeginRowsMoved(int first, int last, int destination);
    void EndRowsMoved();
    void BeginColsMoved(int first, int last, int destination);
    void EndColsMoved();
    // Inline: a grid written cell by cell with drawing off comes here for
    // every cell and must not pay a call for it.
    void CellsChanged(int row1, int col1, int row2, int col2) {
        if (Live())
            EmitCellsChanged(row1, col1, row2, col2);
    }
    void AllChanged();

private:
    bool Live() const { return !mDetached; }
    void EmitCellsChanged(int row1, int col1, int row2, int col2);

    GridStore& mStore;
    const GridLook& mLook;
    bool mDetached = false;
};

} // namespace platform::grid
