#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::db {
class DbGate11;
}

// What the definition designers share: the administrator test, the names a
// statement may carry and the numbers a typed text may stand for.
namespace designers {

// The refusal the designers show to a user who is not an administrator.
inline const QString kAdministratorOnly =
    QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");

// True for an administrator (both user-management rights held, not merely
// absent); otherwise the refusal is shown and the answer is false.
bool PassesAdministratorTest();

// The table's own spelling of a column named like key (letter case ignored);
// empty when the table has no such column or cannot be read. Statements take
// column names only from here, never from what a user typed.
QString TableColumn(platform::db::DbGate11& db, const QString& table, const QString& key);
QStringList TableColumns(platform::db::DbGate11& db, const QString& table);

// Letters, digits and underscores only: a name that can go into a statement.
bool IsPlainName(const QString& name);

// The number a whole typed text stands for (blanks around it ignored; an
// empty text is 0); nothing when the text is not a number.
std::optional<double> TypedNumber(const QString& text);

// A number as the designers write it back into a cell: no trailing zeros.
QString NumberCellText(double value);

// A field value as a cell shows it: Null and empty values as the empty text.
QString FieldText(const QVariant& value);

// Shows why an edit was not stored (exclamation).
void TellNotStored(const QString& why);

} // namespace designers
