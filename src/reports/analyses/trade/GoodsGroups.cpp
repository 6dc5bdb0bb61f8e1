/*
 * Turns a field list into the columns that identify a goods group, and builds from them the keys
 * and SQL that find or add its row. The constructor checks the names once, since every statement
 * later takes them as text, while the row's values are bound as parameters. Null is kept as a
 * value of its own throughout, so Key and Match tell the same groups apart.
 */
#include "GoodsGroups.h"

#include "../AnalysisFrame.h"

#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

#include <QRegularExpression>

namespace mdlRpt::trade {

// "CLCode,Unit" passes, while "a.Unit" or "2Unit" raises. An empty list raises too, as Match would
// otherwise end in a bare Where.
GoodsGroups::GoodsGroups(const QString& fieldList) : mColumns(frame::GroupColumns(fieldList)) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& column : mColumns) {
        if (!plain.match(column).hasMatch())
            throw platform::AppError(platform::errnum::InvalidArgument,
                                     QStringLiteral("统计字段不正确：") + column);
    }
    if (mColumns.isEmpty())
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("没有统计字段"));
}

QString GoodsGroups::Key(const platform::db::Recordset& row) const {
    QStringList parts;
    for (const QString& column : mColumns) {
        const QVariant& value = row.Value(column);
        // The mark \x01 stands for Null, and the separator 0x1f keeps "ab","c" apart from
        // "a","bc".
        parts << (platform::IsNull(value) || !value.isValid() ? QStringLiteral("\x01") : value.toString());
    }
    return parts.join(QChar(0x1f));
}

QString GoodsGroups::Match(const platform::db::Recordset& row, QVariantList& params) const {
    QStringList terms;
    for (const QString& column : mColumns) {
        const QVariant& value = row.Value(column);
        if (platform::IsNull(value) || !value.isValid()) {
            // In SQL a comparison with Null is never true, so a Null column needs its own term and
            // binds no value.
            terms << column + QStringLiteral(" Is Null");
        } else {
            terms << column + QStringLiteral("=?");
            // Appended behind whatever params already holds, so values for marks earlier in the
            // statement must be in the list before the call.
            params << value;
        }
    }
    return QStringLiteral(" Where ") + terms.join(QStringLiteral(" And "));
}

void GoodsGroups::Insert(const QString& table, const platform::db::Recordset& row, const QStringList& columns,
                         const QVariantList& values) const {
    QVariantList params;
    for (const QString& column : mColumns) {
        const QVariant& value = row.Value(column);
        params << (value.isValid() ? value : platform::Null());
    }
    // The further values follow the group's own, in the same order as columns, since marks and
    // values pair up by position.
    params << values;
    const QStringList marks(params.size(), QStringLiteral("?"));
    frame::ExecOrRaise(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                           .arg(table, (mColumns + columns).join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       params);
}

QString GoodsGroups::SameGroup(const QString& left, const QString& right) const {
    QStringList terms;
    for (const QString& column : mColumns)
        terms << frame::SameGroup(left, right, column);
    return terms.join(QStringLiteral(" And "));
}

} // namespace mdlRpt::trade
