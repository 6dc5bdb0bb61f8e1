/*
 * Splits the edition's table list in two steps: first into captioned groups, then, on request, a
 * group's text into table names.
 */
#include "ClearTableGroups.h"

namespace startup {

std::vector<ClearTableGroup> ParseTableList(const QString& tableList) {
    QStringList entries = tableList.split(QLatin1Char(';'));
    // split gives at least one part even for empty text, so there is a last one to remove:
    // "A:X|Y;" gives "A:X|Y" and "", and the "" goes.
    entries.removeLast();
    std::vector<ClearTableGroup> groups;
    groups.reserve(size_t(entries.size()));
    for (const QString& entry : std::as_const(entries)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        groups.push_back(colon < 0 ? ClearTableGroup{QString(), entry}
                                   : ClearTableGroup{entry.left(colon), entry.mid(colon + 1)});
    }
    return groups;
}

QStringList TableNames(const QString& tables) { return tables.split(QLatin1Char('|'), Qt::SkipEmptyParts); }

} // namespace startup
