#pragma once
#include "clsGridCol.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QListWidget;
class QTreeWidget;
namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The definition of one grid type: its columns (GridDisp rows, in OrderNo
// order, unique keys without regard to letter case) and the layout values of
// its GridList row. It lays itself onto a grid, a list box or a list view.
class clsGridDisp {
public:
    // The error numbers a caller of Item or a loader meets.
    static constexpr long kErrDuplicateKey = 457;
    static constexpr long kErrInvalidKey = 5;       // no column under that key
    static constexpr long kErrSubscriptRange = 9;   // no column at that position

    clsGridDisp();
    ~clsGridDisp();
    clsGridDisp(const clsGridDisp&) = delete;
    clsGridDisp& operator=(const clsGridDisp&) = delete;

    // Loads FuncList and the columns of the type from the configuration
    // database (core::gDbSys); false when the type has no GridList row or no
    // GridDisp rows, or a read failed. Columns are appended to those present.
    bool CreatePage(long lGridType);
    // Loads only the columns of the type, from the given connection.
    bool CreatePageEx(platform::db::DbGate11* db, long lGridType);

    void SetFixRows(int lFixRows);
    int GetFixRows() const;
    void SetFuncList(const QString& sFunc);
    QString GetFuncList() const;
    // 0 stores 300 (twips).
    void SetRowHeightMin(int lRowHeighMin);
    void SetFixColWidth(int lFixColWidth);
    // A stored value below 270 is replaced by 300 first, and stays replaced.
    int GetRowHeightMin();
    int FixColWidth() const;
    void SetWordWrap(int lWordWrap);
    int GetWordWrap() const;

    // Lays the definition onto the grid, creating its columns; with bCaption
    // the grid keeps only its header rows and gets the captions.
    void LoadToGrid(platform::grid::GridControl& GridIn, bool bCaption) const;
    // Adds "key|caption" per column; the list is not cleared first.
    void LoadToListBox(QListWidget& lstBox) const;
    // Replaces the list view's headers by one per column (key kept as the
    // header's data, Qt::UserRole).
    void LoadToListView(QTreeWidget& lstView) const;
    // Re-applies the definition to a grid whose columns stand in definition order.
    void UpdateGridDisp(platform::grid::GridControl& GridIn) const;
    // Re-applies the definition to a grid whose columns stand in any order,
    // moving them into definition order; takes the grid's header-row count.
    // Stops at the first key the grid lacks. A null grid does nothing.
    void UpdateGridDispEx(platform::grid::GridControl* GridIn);

    QString SearchSqlString() const;
    void SetSearchSqlString(const QString& strSql);

    // Position from 1, or key (letter case ignored). A missing one raises
    // platform::AppError (kErrSubscriptRange / kErrInvalidKey).
    clsGridCol& Item(int position) const;
    clsGridCol& Item(const QString& key) const;
    // A QVariant holding a number is a position, anything else a key.
    clsGridCol& Item(const QVariant& vntIndexKey) const;
    bool Exists(const QString& key) const;
    int Count() const;
    // Empties the columns; the other members stay.
    void Clear();

    // Enumeration over the columns in collection order (the NewEnum of loops).
    using Columns = std::vector<std::unique_ptr<clsGridCol>>;
    Columns::const_iterator begin() const { return mColumns.begin(); }
    Columns::const_iterator end() const { return mColumns.end(); }

private:
    struct RowValues;
    void AddCol(const RowValues& row);
    bool LoadColumns(platform::db::DbGate11* db, long lGridType, const QString& procedure, bool skipUnreadableRows);
    void ApplyColumn(platform::grid::GridControl& grid, int gridCol, const clsGridCol& col) const;
    void ApplyHeaderRows(platform::grid::GridControl& grid) const;

    Columns mColumns;
    QHash<QString, int> mIndexByKey; // lower-cased key -> index into mColumns
    int mFixRows = 0;
    int mRowHeightMin = 0;
    int mWordWrap = 0;
    int mFixColWidth = 0;
    QString mFuncList;
    QString mSearchSqlString;
};
