/*
 * Escapes values for quoting and rewrites Access-style statement text for SQL Server. Both
 * rewriters hand a pattern replacement to RewriteCode, which cuts the statement into code and
 * protected stretches and applies the replacement to the code alone. Each code stretch is
 * rewritten separately, so a match cannot span a quoted text.
 */
#include "SqlText.h"

#include <QRegularExpression>

#include <functional>

namespace core {

namespace {

// Rewrites the parts of a statement that are statement code, leaving quoted
// texts ('...' and "..."), bracketed names ([...]) as they are.
QString RewriteCode(const QString& sql, const std::function<QString(const QString&)>& rewrite) {
    QString result;
    result.reserve(sql.size());
    qsizetype codeStart = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar ch = sql.at(i);
        QChar close;
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            close = ch;
        else if (ch == QLatin1Char('['))
            close = QLatin1Char(']');
        else {
            ++i;
            continue;
        }
        result += rewrite(sql.mid(codeStart, i - codeStart));
        // A doubled closing character inside a quoted text is part of the text.
        qsizetype j = i + 1;
        while (j < n) {
            if (sql.at(j) == close) {
                // In 'O''Brien' the inner pair is stepped over and the last quote ends the text. A
                // bracketed name ends at its first closing bracket.
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // An unclosed quote or bracket protects the rest of the statement: end becomes n, the loop
        // stops and the final rewrite receives an empty text.
        const qsizetype end = j < n ? j + 1 : n;
        result += sql.mid(i, end - i);
        i = codeStart = end;
    }
    result += rewrite(sql.mid(codeStart));
    return result;
}

} // namespace

QString SqlLiteralText(const QString& value) {
    QString text = value;
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString DateLiteralsForServer(const QString& sql) {
    // Only the shape between the # signs is checked: a date, a date with a time, or a time alone.
    // #tmp never matches, while #99:99# would be quoted like a real time.
    static const QRegularExpression dateLiteral(QStringLiteral(
        "#(\\s*(?:\\d{1,4}[-/.]\\d{1,2}[-/.]\\d{1,4}(?:\\s+\\d{1,2}:\\d{1,2}(?::\\d{1,2})?(?:\\s*[AaPp][Mm])?)?"
        "|\\d{1,2}:\\d{1,2}(?::\\d{1,2})?(?:\\s*[AaPp][Mm])?)\\s*)#"));
    return RewriteCode(sql, [](const QString& code) {
        QString text = code;
        return text.replace(dateLiteral, QStringLiteral("'\\1'"));
    });
}

QString TimeFunctionsForServer(const QString& sql) {
    // The lookbehind refuses a word character or a dot in front, so the date() inside getdate()
    // and a call like dbo.date() stay. Matching is case-sensitive and needs empty parentheses.
    static const QRegularExpression call(QStringLiteral("(?<![\\w.])(?:time|now|date)\\(\\)"));
    return RewriteCode(sql, [](const QString& code) {
        QString text = code;
        return text.replace(call, QStringLiteral("getdate()"));
    });
}

} // namespace core
