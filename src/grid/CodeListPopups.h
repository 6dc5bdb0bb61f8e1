#pragma once
#include <QString>
#include <QVariant>

class QWidget;
namespace platform::grid {
class GridControl;
}

// The code lists that open when a typed code does not exist: every record
// whose code, name or short name contains the typed text, picked with the
// keyboard or a double click. The typed text is bound as a value, never
// spliced into the statement.
namespace mdlGridEx {

// The grid type of a table's code list (3001 member, 2013 customer, 1001
// vendor, 12 type details, 7001 employee); Empty for any other table.
QVariant GetPopGridType(const QString& tableName);

// Goods list under the grid's current cell. True with `code` = the picked
// goods code; False after a cancel with `code` = restoreText; False with
// `code` unchanged when nothing matches or a failure occurs.
bool ShowPopCodeList(platform::grid::GridControl& grid, QString& code, const QString& restoreText);
// The same under a text box.
bool ShowPopCodeListByTextBox(QWidget& box, QString& code, const QString& restoreText);
// Rows of `table` meeting `condition` (an SQL condition made by the program,
// " 1=1" for none), under a box. True with `code`/`name` = the picked row's
// Code and Name; False after a cancel with `code` = the `name` passed in.
bool ShowPopTableListByTextBox(QWidget& box, QString& code, const QString& table, QString& name,
                               const QString& condition);

} // namespace mdlGridEx
