#pragma once

#include "clsPerm.h"

#include <QString>

#include <optional>
#include <vector>

// The role grid of the permission editor as data: one row per command role
// with a tick cell per operation column, the select-column row above them,
// and the editing rules (row 1 switches a column, column "全选" a row, the
// "全选" cell of row 1 the whole grid). The window shows it in a grid widget;
// tests drive it directly.
namespace security {

struct RoleGridColumn {
    QString key;
    QString header;
    int widthTwips = 0;
    int operation = 0; // the letter position a permission column ("R" + n) stands for; 0 otherwise
};

// The eleven columns of the role grid, in order.
const std::vector<RoleGridColumn>& RoleGridColumns();

class RoleGridModel {
public:
    static constexpr int kFixedRows = 1;
    static constexpr int kSelectRow = 1;
    static constexpr int kRowSwitchColumn = 2;
    static constexpr int kFirstSwitchedColumn = 3;

    RoleGridModel();

    // Rows and columns as the grid counts them (row 0 is the header).
    int Rows() const { return kFixedRows + static_cast<int>(mRows.size()); }
    int Cols() const { return static_cast<int>(RoleGridColumns().size()); }
    int ColumnByKey(const QString& key) const; // -1 when absent
    bool IsPermissionColumn(int col) const;

    // Cuts the grid back to its header row.
    void Clear();
    // Appends a role row: column 0 the command id, "Name" the role's name.
    int AppendRole(const clsPerm& perm, const QString& name);
    // Appends the select-column row and moves it to row 1.
    void InsertSelectRow();
    bool HasSelectRow() const;

    // Texts of columns 0 and 1; the cell values of the permission columns.
    QString Text(int row, int col) const;
    std::optional<bool> Cell(int row, int col) const; // no value: never given one
    bool IsTicked(int row, int col) const;
    void SetCell(int row, int col, std::optional<bool> value);
    bool IsRed(int row, int col) const;
    // The role row's entry; nullptr for the header and the select-column row.
    clsPerm* RowData(int row);
    const clsPerm* RowData(int row) const;

    // Editing rules: BeforeEdit answers cancel for a cell that may not change.
    bool BeforeEdit(int row, int col) const;
    void AfterEdit(int row, int col);

    enum class Selection { Done, NoCurrentRow, UnknownWord };
    // "selall", "unselall", "unsel" on every permission cell of every row;
    // "selrow", "unselrow" on the current row (lower-cased).
    Selection Select(const QString& word, int currentRow);

    // Shows a stored string in a role row: "A" ticked, "S" unticked and red,
    // anything else unticked; the entry keeps the string.
    void ShowStored(int row, const QString& stored);
    // The fifteen letters a save writes for a role row: "A" or "X" by the
    // tick, "S" kept wherever the row's string held it, "X" where no column
    // is. A cell without value becomes unticked.
    QString LettersToSave(int row);

private:
    struct Row {
        QString idText;
        QString name;
        std::vector<std::optional<bool>> cells;
        std::vector<bool> red;
        std::optional<clsPerm> perm;
    };
    Row* RowAt(int row);
    const Row* RowAt(int row) const;
    Row NewRow() const;

    std::vector<Row> mRows;
};

} // namespace security
