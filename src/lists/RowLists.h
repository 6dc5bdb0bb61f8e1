#pragma once

#include <QString>
#include <QVariantList>

namespace platform::db {
class DbGate11;
}

// Filling a combo box or list box from the rows of a query: one item per row
// with the text column's value (Null as empty text) and the row's ID as item
// data, added after the items already there. With `remember` the index last
// remembered for the control is selected afterwards: the user option named
// after the control's window and the control (0 when none, a negative value
// taken as 0, capped at the last item). A query without rows adds and selects
// nothing. Failures are logged (mdlControl / LoadComboListBySql).
namespace lists {

class ListControl;

void AddRowsToList(ListControl& control, platform::db::DbGate11* db, const QString& sql, const QVariantList& params,
                   const QString& textColumn, bool remember);

// The same over "Select * From <table> Order By OrderNo".
void AddTableToList(ListControl& control, platform::db::DbGate11* db, const QString& table,
                    const QString& textColumn, bool remember);

} // namespace lists
