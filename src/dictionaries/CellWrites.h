#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// One accepted cell edit of a dictionary grid written to its row at once:
// the column comes from the grid's definition and must be a column of the
// table, the value is read by the column's kind and bound, never spliced
// into the statement. A value that cannot be stored is refused with the
// reason, and the cell shows the stored value again.
namespace dictionaries {

// How a column's typed text becomes the stored value.
enum class CellKind {
    Text,    // as typed
    Number,  // long or double: the whole text must be a number (empty is 0)
    Coded,   // a numeric column with a coded drop-down: the chosen code
    Boolean, // a check box: 1 or 0
};

CellKind KindOfColumn(const platform::grid::GridControl& grid, int col);

// The value to store for the typed (or chosen) text; nothing, with the
// refusal text, when the text is no value of the column.
std::optional<QVariant> StoredValueOf(CellKind kind, const QString& text, QString& refusal);

// "Update <table> Set <column>=? Where ID=?" (and the extra condition with
// its value when given) on db; false with the refusal text when the column
// is not one of the table's or the database refused.
bool WriteCellValue(platform::db::DbGate11& db, const QString& table, const QString& key, const QVariant& value,
                    long id, QString& refusal, const QString& extraCondition = QString(),
                    const QVariant& extraValue = QVariant());

// The text of a data row's cell in the column of the key; empty for a
// missing column or a row outside the data rows.
QString CellText(const platform::grid::GridControl& grid, int row, const char* key);

// The number a cell shows for a stored number: no trailing zeros.
QString NumberText(double value);

// Tells the user an edit was not stored, and why (exclamation).
void TellNotStored(const QString& why);

// Puts a refused cell back once the grid has closed its editor: the grid
// writes the typed text after the validation, so the stored text is put
// back in the after-edit step.
class CellRestore {
public:
    void Remember(platform::grid::GridControl& grid, int row, int col, const QString& text);
    // True when the cell was put back (the edit was refused).
    bool PutBack(platform::grid::GridControl& grid, int row, int col);

private:
    platform::grid::GridControl* mGrid = nullptr;
    int mRow = -1;
    int mCol = -1;
    QString mText;
};

} // namespace dictionaries
