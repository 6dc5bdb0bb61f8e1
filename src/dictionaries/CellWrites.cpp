/*
 * Carries one edited grid cell to its database row. KindOfColumn classifies the column,
 * StoredValueOf turns the text into a value of that kind, and WriteCellValue binds it into an
 * Update. The last two report failure through a refusal text, which TellNotStored can show.
 * CellRestore spans two grid events: Remember notes the refused cell, and PutBack uses that note
 * once.
 */
#include "CellWrites.h"

#include "designers/DesignerSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

namespace dictionaries {

using platform::grid::GridControl;

CellKind KindOfColumn(const GridControl& grid, int col) {
    const int type = grid.ColDataType(col);
    if (type == platform::grid::DataBoolean)
        return CellKind::Boolean;
    // The drop-down list is looked at for numeric types only; a text column with a list stays Text
    // and stores what the cell shows.
    if (type == platform::grid::DataLong || type == platform::grid::DataDouble ||
        type == platform::grid::DataSingle || type == platform::grid::DataCurrency) {
        const platform::grid::ComboList list = platform::grid::ComboList::Parse(grid.ColComboList(col));
        return list.HasList() ? CellKind::Coded : CellKind::Number;
    }
    return CellKind::Text;
}

std::optional<QVariant> StoredValueOf(CellKind kind, const QString& text, QString& refusal) {
    switch (kind) {
    case CellKind::Text: return QVariant(text);
    // A check box text is never refused: "True", "1" and "-1" give 1, anything else, including
    // empty, gives 0.
    case CellKind::Boolean: {
        const QString t = text.trimmed().toLower();
        return QVariant(t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1") ? 1 : 0);
    }
    case CellKind::Number:
    case CellKind::Coded: break;
    }
    const std::optional<double> number = designers::TypedNumber(text);
    if (!number) {
        refusal = QStringLiteral("[") + text + QStringLiteral("]不是数字，修改没有保存！");
        return std::nullopt;
    }
    return QVariant(*number);
}

bool WriteCellValue(platform::db::DbGate11& db, const QString& table, const QString& key, const QVariant& value,
                    long id, QString& refusal, const QString& extraCondition, const QVariant& extraValue) {
    // Table and column names cannot be bound as parameters, so both are checked before they are
    // joined into the statement, and the column name used is the one TableColumn returned.
    const QString column = designers::TableColumn(db, table, key);
    if (column.isEmpty() || !designers::IsPlainName(table)) {
        refusal = QStringLiteral("[") + key + QStringLiteral("]不是表[") + table + QStringLiteral("]的字段，修改没有保存！");
        return false;
    }
    QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column + QStringLiteral("=? Where ID=?");
    QVariantList params{value, qlonglong(id)};
    // The condition must be a bare column name, since "=?" is appended to it: X gives "... Where
    // ID=? And X=?". Its value goes last to match the order of the placeholders.
    if (!extraCondition.isEmpty()) {
        sql += QStringLiteral(" And ") + extraCondition + QStringLiteral("=?");
        params.append(extraValue);
    }
    if (db.ExecSqlParams(sql, params))
        return true;
    refusal = QStringLiteral("修改没有保存：") + db.ErrorText();
    return false;
}

QString CellText(const GridControl& grid, int row, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col < 0 || row < grid.FixedRows() || row >= grid.Rows() ? QString() : grid.TextMatrix(row, col);
}

QString NumberText(double value) { return designers::NumberCellText(value); }

void TellNotStored(const QString& why) { designers::TellNotStored(why); }

void CellRestore::Remember(GridControl& grid, int row, int col, const QString& text) {
    mGrid = &grid;
    mRow = row;
    mCol = col;
    mText = text;
}

// Grid, row and column must all match the remembered cell. The note is cleared either way, so an
// old refusal cannot overwrite a later edit. The stored pointer is only compared, never followed.
bool CellRestore::PutBack(GridControl& grid, int row, int col) {
    const bool refused = mGrid == &grid && mRow == row && mCol == col;
    if (refused)
        grid.SetTextMatrix(row, col, mText);
    mGrid = nullptr;
    mRow = mCol = -1;
    return refused;
}

} // namespace dictionaries
