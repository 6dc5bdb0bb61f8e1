/*
 * Holds the role grid as rows of optional ticks and translates between those ticks and the
 * permission letters. Roles are appended first, ShowStored fills their cells from a string, and
 * InsertSelectRow then shifts them down by one. Edits reach the cells through SetCell, AfterEdit
 * and Select, and LettersToSave turns them back into a string. The column table drives it all: a
 * key beginning with "R" makes a permission column, and its operation number is the letter's
 * position, counted from 1.
 */
#include "RoleGrid.h"

namespace security {

namespace {

constexpr int kLetters = 15;

} // namespace

const std::vector<RoleGridColumn>& RoleGridColumns() {
    // Grid order differs from letter order: "R9" is the third column yet stands for the ninth
    // letter. No column stands for position 8 or for 11 to 15. Moving columns means adjusting
    // kRowSwitchColumn and kFirstSwitchedColumn.
    static const std::vector<RoleGridColumn> columns = {
        {QStringLiteral("ID"), QStringLiteral("MsgID"), 732, 0},  {QStringLiteral("Name"), QStringLiteral("功能"), 1440, 0},
        {QStringLiteral("R9"), QStringLiteral("全选"), 792, 9},   {QStringLiteral("R1"), QStringLiteral("浏览"), 612, 1},
        {QStringLiteral("R2"), QStringLiteral("新增"), 600, 2},   {QStringLiteral("R3"), QStringLiteral("修改"), 492, 3},
        {QStringLiteral("R4"), QStringLiteral("删除"), 552, 4},   {QStringLiteral("R5"), QStringLiteral("审核"), 480, 5},
        {QStringLiteral("R6"), QStringLiteral("执行"), 528, 6},   {QStringLiteral("R7"), QStringLiteral("打印"), 576, 7},
        {QStringLiteral("R10"), QStringLiteral("严管"), 624, 10},
    };
    return columns;
}

RoleGridModel::RoleGridModel() = default;

int RoleGridModel::ColumnByKey(const QString& key) const {
    const auto& columns = RoleGridColumns();
    for (int col = 0; col < Cols(); ++col)
        if (columns[static_cast<size_t>(col)].key.compare(key, Qt::CaseInsensitive) == 0)
            return col;
    return -1;
}

bool RoleGridModel::IsPermissionColumn(int col) const {
    return col >= 0 && col < Cols() && RoleGridColumns()[static_cast<size_t>(col)].key.startsWith(QLatin1Char('R'));
}

void RoleGridModel::Clear() { mRows.clear(); }

RoleGridModel::Row RoleGridModel::NewRow() const {
    Row row;
    row.cells.resize(static_cast<size_t>(Cols()));
    row.red.resize(static_cast<size_t>(Cols()), false);
    return row;
}

// The returned row number holds until InsertSelectRow moves the role down by one.
int RoleGridModel::AppendRole(const clsPerm& perm, const QString& name) {
    Row row = NewRow();
    row.idText = QString::number(perm.MsgID);
    row.name = name;
    row.perm = perm;
    mRows.push_back(std::move(row));
    return Rows() - 1;
}

// The row carries no entry, and that is how HasSelectRow, ShowStored and LettersToSave tell it
// from a role.
void RoleGridModel::InsertSelectRow() {
    Row row = NewRow();
    row.name = QStringLiteral("全选列");
    mRows.insert(mRows.begin(), std::move(row));
}

bool RoleGridModel::HasSelectRow() const { return !mRows.empty() && !mRows.front().perm; }

// The header has no stored row, so grid row 1 is mRows[0] and row 0 gives nullptr. The pointer is
// good only until rows are added or cleared.
RoleGridModel::Row* RoleGridModel::RowAt(int row) {
    const int index = row - kFixedRows;
    return index >= 0 && index < static_cast<int>(mRows.size()) ? &mRows[static_cast<size_t>(index)] : nullptr;
}

const RoleGridModel::Row* RoleGridModel::RowAt(int row) const { return const_cast<RoleGridModel*>(this)->RowAt(row); }

QString RoleGridModel::Text(int row, int col) const {
    if (row == 0 && col >= 0 && col < Cols())
        return RoleGridColumns()[static_cast<size_t>(col)].header;
    const Row* r = RowAt(row);
    if (!r)
        return {};
    if (col == 0)
        return r->idText;
    if (col == ColumnByKey(QStringLiteral("Name")))
        return r->name;
    return {};
}

std::optional<bool> RoleGridModel::Cell(int row, int col) const {
    const Row* r = RowAt(row);
    return r && IsPermissionColumn(col) ? r->cells[static_cast<size_t>(col)] : std::nullopt;
}

bool RoleGridModel::IsTicked(int row, int col) const { return Cell(row, col).value_or(false); }

// Writes outside the permission columns or rows are ignored, which lets AfterEdit pass any column.
void RoleGridModel::SetCell(int row, int col, std::optional<bool> value) {
    Row* r = RowAt(row);
    if (r && IsPermissionColumn(col))
        r->cells[static_cast<size_t>(col)] = value;
}

bool RoleGridModel::IsRed(int row, int col) const {
    const Row* r = RowAt(row);
    return r && col >= 0 && col < Cols() && r->red[static_cast<size_t>(col)];
}

clsPerm* RoleGridModel::RowData(int row) {
    Row* r = RowAt(row);
    return r && r->perm ? &*r->perm : nullptr;
}

const clsPerm* RoleGridModel::RowData(int row) const { return const_cast<RoleGridModel*>(this)->RowData(row); }

// True means cancel, so the permission columns are the editable ones, in the select-column row
// too.
bool RoleGridModel::BeforeEdit(int row, int col) const {
    Q_UNUSED(row);
    return !(IsPermissionColumn(col) || col == kRowSwitchColumn);
}

// Reads the edited cell's new value, so that must be set before the call. With five roles, ticking
// row 1 of column 2 first ticks column 2 in rows 2 to 6, then columns 3 to 10 in rows 1 to 6.
void RoleGridModel::AfterEdit(int row, int col) {
    if (row == kSelectRow) {
        const bool value = IsTicked(kSelectRow, col);
        for (int r = kSelectRow + 1; r < Rows(); ++r)
            SetCell(r, col, value);
    }
    if (col == kRowSwitchColumn) {
        const bool value = IsTicked(row, kRowSwitchColumn);
        const int firstRow = row == kSelectRow ? kSelectRow : row;
        const int lastRow = row == kSelectRow ? Rows() - 1 : row;
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = kFirstSwitchedColumn; c < Cols(); ++c)
                SetCell(r, c, value);
    }
}

RoleGridModel::Selection RoleGridModel::Select(const QString& word, int currentRow) {
    const QString lowered = word.toLower();
    const bool all = lowered == QLatin1String("selall") || lowered == QLatin1String("unselall") ||
                     lowered == QLatin1String("unsel");
    const bool oneRow = lowered == QLatin1String("selrow") || lowered == QLatin1String("unselrow");
    if (!all && !oneRow)
        return Selection::UnknownWord;
    if (oneRow && (currentRow < kFixedRows || currentRow >= Rows()))
        return Selection::NoCurrentRow;
    // "All" starts at row 1 and so includes the select-column row.
    const int firstRow = all ? kFixedRows : currentRow;
    const int lastRow = all ? Rows() - 1 : currentRow;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < Cols(); ++c) {
            if (!IsPermissionColumn(c))
                continue;
            // Inverts each cell by itself; one without value counts as unticked and becomes
            // ticked.
            if (lowered == QLatin1String("unsel"))
                SetCell(r, c, !IsTicked(r, c));
            else
                SetCell(r, c, lowered == QLatin1String("selall") || lowered == QLatin1String("selrow"));
        }
    }
    return Selection::Done;
}

void RoleGridModel::ShowStored(int row, const QString& stored) {
    Row* r = RowAt(row);
    if (!r || !r->perm)
        return;
    r->perm->PermString = stored;
    const auto& columns = RoleGridColumns();
    for (int c = 0; c < Cols(); ++c) {
        const int position = columns[static_cast<size_t>(c)].operation;
        if (!IsPermissionColumn(c))
            continue;
        // A string shorter than the position gives a null character, which is neither "A" nor "S".
        // "AXS" ticks R1, turns R3 red and leaves the rest unticked.
        const QChar letter = position <= stored.size() ? stored.at(position - 1) : QChar();
        r->cells[static_cast<size_t>(c)] = letter == QLatin1Char('A');
        r->red[static_cast<size_t>(c)] = letter == QLatin1Char('S');
    }
}

// Builds the string afresh from the ticks and the old letters. With old "AXS", R1 now unticked and
// R2 the sole tick, the result is "XAS" followed by twelve "X".
QString RoleGridModel::LettersToSave(int row) {
    Row* r = RowAt(row);
    if (!r || !r->perm)
        return {};
    const QString old = r->perm->PermString;
    QString letters(kLetters, QLatin1Char('X'));
    const auto& columns = RoleGridColumns();
    for (int c = 0; c < Cols(); ++c) {
        if (!IsPermissionColumn(c))
            continue;
        const int position = columns[static_cast<size_t>(c)].operation;
        auto& cell = r->cells[static_cast<size_t>(c)];
        if (!cell)
            cell = false;
        // An old "S" outweighs the tick, so ticking a red cell does not change what is saved.
        // Positions without a column are not looked at and become "X".
        const bool wasS = position <= old.size() && old.at(position - 1) == QLatin1Char('S');
        letters[position - 1] = wasS ? QLatin1Char('S') : (*cell ? QLatin1Char('A') : QLatin1Char('X'));
    }
    // The entry takes the new string, so the next save starts from these letters.
    r->perm->PermString = letters;
    return letters;
}

} // namespace security
