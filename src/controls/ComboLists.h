#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace platform::db {
class DbGate11;
class Recordset;
} // namespace platform::db

// Filling a combo box (QComboBox) or list box (QListWidget) with the rows of
// a query; any other widget, or none, gets nothing. Each row adds one item
// whose text is the column vField and whose item data (Qt::UserRole) is the
// row's ID. Items are appended to those the box already holds. With bRestore
// the box then selects the index saved under the user option sRegKey (an
// empty key becomes the name of the form holding the box, a document and not
// the main window around it, followed by the box's name, written back into
// the caller's variable); the owning window saves it. Without bRestore
// nothing is chosen: the box keeps the choice it had.
namespace mdlControl {

// Every row of the table, in OrderNo order.
void LoadComboListByTable(QWidget* cmb, platform::db::DbGate11* db, const QString& strTable, const QVariant& vField,
                          QString& sRegKey, bool bRestore);
// The rows of the caller's query, in its order. A query without rows leaves
// the box as it was.
void LoadComboListBySql(QWidget* cmb, platform::db::DbGate11* db, const QString& strSql, const QVariant& vField,
                        QString& sRegKey, bool bRestore);
// The shared filling step over an open recordset, from its current row.
void LoadComboListByRs(QWidget* cmb, platform::db::Recordset& rs, const QVariant& vField, QString& sRegKey,
                       bool bRestore);

} // namespace mdlControl
