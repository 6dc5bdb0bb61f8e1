/*
 * Turns the record a recordset stands on into caption-and-value lines, with the columns supplied
 * by a registered lookup. The lookup sits in a function-local static, so it exists whenever the
 * first registration happens. GetTextFromRs asks it for the columns, filters them through Shown,
 * HasField and leftOut, and formats each value by its column type.
 */
#include "RecordText.h"

#include "ErrorLog.h"
#include "SqlLookupSupport.h"
#include "platform/base/Variant.h"

#include <QDateTime>

namespace core {

namespace {

GridColumnsLookup& Lookup() {
    static GridColumnsLookup lookup;
    return lookup;
}

} // namespace

void SetGridColumnsLookup(GridColumnsLookup lookup) { Lookup() = std::move(lookup); }

void ResetGridColumnsLookup() { Lookup() = nullptr; }

} // namespace core

namespace mdlJxc {

namespace {

constexpr int kDateColumn = 7;

QString DateText(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QString();
    const QDate date = value.toDate();
    // A value that does not convert to a date is shown as stored rather than dropped.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
}

bool Shown(const core::GridColumnText& column, int flag) {
    if (column.Hidden && flag != 1)
        return false;
    return column.Key.toLower() != QLatin1String("groupname") && column.Key != QLatin1String("Age");
}

} // namespace

QVariant GetTextFromRs(int gridType, platform::db::Recordset* rs, int flag, const QStringList& leftOut) {
    try {
        const core::GridColumnsLookup& lookup = core::Lookup();
        const std::vector<core::GridColumnText> columns =
            lookup ? lookup(gridType) : std::vector<core::GridColumnText>();
        if (!rs)
            core::RaiseNoObject();
        if (rs->RecordCount() < 1)
            return QVariant();
        QString text;
        // The last column is left out. Writing i + 1 < size() rather than i < size() - 1 keeps an
        // empty list from wrapping the unsigned size: 0 columns give no pass, 3 columns visit
        // indexes 0 and 1.
        for (size_t i = 0; i + 1 < columns.size(); ++i) {
            const core::GridColumnText& column = columns[i];
            if (!Shown(column, flag) || !rs->HasField(column.Key) || leftOut.contains(column.Key, Qt::CaseInsensitive))
                continue;
            const QVariant value = rs->Value(column.Key);
            text += column.Caption + QStringLiteral(": ") +
                    (column.DataType == kDateColumn ? DateText(value) : core::ValueText(value)) +
                    QStringLiteral("\r\n");
        }
        return text;
    } catch (...) {
        mdlFile::WriteErrorLog("", "GetTextFromRs");
        return QVariant();
    }
}

} // namespace mdlJxc
