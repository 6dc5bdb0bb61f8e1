#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The goods groups of the purchase and sales analyses: the columns of the
// report window's field list ("CLCode,Unit,CLName,XHType", with colour and
// size, with batch), the key of one group, and statements that find or add
// a group's row with its values bound, so a name with an apostrophe or an
// empty model matches like any other.
namespace mdlRpt::trade {

class GoodsGroups {
public:
    // Raises an invalid-argument error when an entry of the list is no plain column name: the
    // list goes into statements as it stands.
    explicit GoodsGroups(const QString& fieldList);

    const QStringList& Columns() const { return mColumns; }
    // "CLCode,Unit,CLName,XHType" as the list for SELECT and GROUP BY.
    QString List() const { return mColumns.join(QLatin1Char(',')); }

    // One text per group: every column's value, an empty one told apart from Null.
    QString Key(const platform::db::Recordset& row) const;

    // " Where CLCode=? And XHType Is Null ..." for the row's group; its values go into params.
    QString Match(const platform::db::Recordset& row, QVariantList& params) const;

    // Adds the row's group to table with the given further columns and values.
    void Insert(const QString& table, const platform::db::Recordset& row, const QStringList& columns,
                const QVariantList& values) const;

    // "(a.CLCode=b.CLCode Or (... Is Null ...)) And ..." over every column.
    QString SameGroup(const QString& left, const QString& right) const;

private:
    QStringList mColumns;
};

} // namespace mdlRpt::trade
