#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

// Reading the current row of a list query the forgiving way the list code
// needs: a column the table lacks reads as if it were empty, a Null as
// empty text or 0.
namespace lists {

QVariant ValueOrEmpty(const platform::db::Recordset& rs, const QString& field);
QString TextOf(const platform::db::Recordset& rs, const QString& field);
int IntegerOf(const platform::db::Recordset& rs, const QString& field);

} // namespace lists
