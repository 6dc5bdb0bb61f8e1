/*
 * Turns the content of Access date literals and LIKE patterns into the text the SQL engine reads.
 */
#include "AccessLiteral.h"

#include "VbDate.h"

namespace platform::db::dialect {

QString AccessDateLiteralToIso(const QString& inner) {
    QDateTime value;
    if (!ParseDateValue(inner, &value))
        return QString();
    return DateValueText(value);
}

QString AccessLikePatternToSql(const QString& pattern) {
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Only a single wildcard between brackets is unwrapped, so "a[*]b*" becomes "a*b%"; other
        // brackets are copied as they stand.
        if (c == u'[' && i + 2 < pattern.size() && pattern[i + 2] == u']' &&
            (pattern[i + 1] == u'*' || pattern[i + 1] == u'?' || pattern[i + 1] == u'#')) {
            out += pattern[i + 1];
            // Skips two of the three characters; the loop's own step takes the third.
            i += 2;
        } else if (c == u'*') {
            out += u'%';
        } else if (c == u'?') {
            out += u'_';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace platform::db::dialect
