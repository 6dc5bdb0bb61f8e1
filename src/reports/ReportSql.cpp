/*
 * Builds the SQL text an analysis runs, from plain values and without touching a window or running
 * a statement. PanelCondition turns the parameter panel into a date condition, with DateLiteral
 * writing dates in the engine's form. MergeStatement cuts the stored SELECT into clauses with
 * SplitStatement, adds the condition and the group restriction to WHERE, and puts the clauses back
 * in order. Keywords are found on tokens rather than by text search, so words inside literals and
 * sub-queries don't mislead the cuts. The functions keep no state between calls.
 */
#include "ReportSql.h"

#include "platform/db/dialect/SqlTokenizer.h"
#include "security/DataScope.h"

#include <QStringList>

namespace reports {

namespace {

using platform::db::dialect::Token;
using platform::db::dialect::TokenKind;
using platform::db::dialect::Tokens;

QString Blank(const QString& text) { return QLatin1Char(' ') + text; }

// Quoted names come as another token kind (TokenKind::Name), so a column quoted as a keyword does
// not match.
bool IsWord(const Token& token, const char* word) {
    return token.kind == TokenKind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The first offset of a level-0 keyword (a pair such as GROUP BY when
// `second` is given) at or after token `from`; -1 when there is none.
int FindLevelZero(const Tokens& tokens, const char* first, const char* second, size_t from = 0) {
    int depth = 0;
    // The scan begins at token 0 even when `from` is larger, because the nesting depth at `from`
    // depends on the parentheses before it.
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::OpenParen)
            ++depth;
        else if (token.kind == TokenKind::CloseParen)
            --depth;
        else if (i >= from && depth == 0 && IsWord(token, first) &&
                 (!second || (i + 1 < tokens.size() && IsWord(tokens[i + 1], second))))
            return token.offset;
    }
    return -1;
}

// The condition `condition` of a period [begin, next): begin included, next
// excluded.
QString HalfOpen(const QString& code, const QDateTime& begin, const QDateTime& next, long dbType) {
    return Blank(code) + QStringLiteral(">= ") + DateLiteral(begin, dbType) + QStringLiteral(" And ") + code +
           QStringLiteral("< ") + DateLiteral(next, dbType) + QLatin1Char(' ');
}

QString Between(const QString& code, const QDateTime& begin, const QDateTime& end, long dbType) {
    // Both ends are included, because the end is a moment picked by the user and not the start of
    // a next period.
    return Blank(code) + QStringLiteral(">= ") + DateLiteral(begin, dbType) + QStringLiteral(" And ") + code +
           QStringLiteral("<= ") + DateLiteral(end, dbType) + QLatin1Char(' ');
}

bool IsAnniversaryColumn(const QString& lower) {
    return lower == QLatin1String("birthday") || lower == QLatin1String("comday");
}

bool IsDueDateColumn(const QString& lower) {
    return lower == QLatin1String("enddate") || lower == QLatin1String("bydaten") ||
           lower == QLatin1String("wxdaten") || lower == QLatin1String("yjghdate");
}

// Month and day as one number that sorts within a year: 5 March gives 305, 31 December 1231.
int MonthDay(const QDate& date) { return date.month() * 100 + date.day(); }

// now() and date() read GetDate() on the server; literals stay as written.
QString ServerNow(const QString& sql) {
    const Tokens tokens = platform::db::dialect::Tokenize(sql);
    QString out;
    int copied = 0;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        // The empty parentheses are required, so a column named date or a call with an argument
        // stays as written.
        if ((IsWord(tokens[i], "now") || IsWord(tokens[i], "date")) && tokens[i + 1].kind == TokenKind::OpenParen &&
            tokens[i + 2].kind == TokenKind::CloseParen) {
            const int begin = tokens[i].offset;
            const int end = tokens[i + 2].offset + 1;
            // Text between two matches is copied from the source unchanged; `copied` marks where
            // the next piece starts.
            out += sql.mid(copied, begin - copied) + QStringLiteral("GetDate()");
            copied = end;
        }
    }
    return out + sql.mid(copied);
}

} // namespace

QString DateLiteral(const QDateTime& value, long dbType) {
    const QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dbType == 0 ? QLatin1Char('#') + text + QLatin1Char('#') : QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString AnniversaryCondition(const QString& dateCode, long days, const QDate& today) {
    const QString md = QStringLiteral("(Month(%1)*100+Day(%1))").arg(dateCode);
    // From 365 days on the window is treated as the whole year, so a filled date is enough.
    if (days >= 365)
        return QStringLiteral(" (%1 Is Not Null) ").arg(dateCode);
    // A negative number of days counts as 0, which leaves today alone.
    const QDate last = today.addDays(std::max(0L, days));
    QString within;
    // Within one year a single range does: 10 March plus 30 days gives Between 310 And 409. Across
    // the year's end the range splits in two: 20 December plus 30 days gives >= 1220 Or <= 119.
    if (last.year() == today.year())
        within = QStringLiteral("%1 Between %2 And %3").arg(md).arg(MonthDay(today)).arg(MonthDay(last));
    else
        within = QStringLiteral("%1 >= %2 Or %1 <= %3").arg(md).arg(MonthDay(today)).arg(MonthDay(last));
    // 29 February is kept on 28 February in the years without one.
    for (int year = today.year(); year <= last.year(); ++year) {
        const QDate feb28(year, 2, 28);
        // 229 lies outside a range that ends on 228. With today 20 February 2025 and 8 days the
        // range is 220 to 228, and this extra part brings in the 29 February dates.
        if (!QDate::isLeapYear(year) && feb28 >= today && feb28 <= last) {
            within += QStringLiteral(" Or (Month(%1)=2 And Day(%1)=29)").arg(dateCode);
            break;
        }
    }
    // The outer parentheses hold the Or parts together when further conditions are joined with
    // And.
    return QStringLiteral(" (%1) ").arg(within);
}

std::optional<int> YearOfBox(const QString& text) {
    const QString digits = text.trimmed();
    // Four digits at most, so toInt below cannot overflow.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    // Checked digit by digit because toInt would also take a sign, such as "+12".
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int year = digits.toInt();
    return year >= 1 ? std::optional<int>(year) : std::nullopt;
}

// The cases must match those in which PanelCondition reads panel.year; a change in one needs the
// same change in the other.
bool PanelReadsYear(const PanelValues& panel) {
    switch (panel.conType) {
    case 1: return panel.period >= 1 && panel.period <= 12;
    case 5:
    case 6: return true;
    default: return false;
    }
}

// An empty string means that the panel adds no condition, while nullopt means that the analysis
// runs without conditions altogether; callers must keep the two apart.
std::optional<QString> PanelCondition(const PanelValues& panel) {
    const QString& code = panel.dateCode;
    const long n = panel.tipDays;
    switch (panel.conType) {
    case 0:
    case 2:
    case 4: {
        const QString lower = code.toLower();
        // The column's name decides before the pickers do: anniversary columns count from today
        // and ignore both pickers.
        if (IsAnniversaryColumn(lower))
            return AnniversaryCondition(code, n, panel.today);
        // Due dates have no lower bound, so overdue rows stay in. An end of 10 May with 30 days
        // reads everything due up to 9 June.
        if (IsDueDateColumn(lower))
            return Blank(code) + QStringLiteral("<= ") + DateLiteral(panel.end.addDays(n), panel.dbType) +
                   QLatin1Char(' ');
        if (code.isEmpty())
            return QString();
        // A reminder moves the end by its days ahead; the start stays as picked.
        const QDateTime end = panel.isTip == 1 ? panel.end.addDays(n) : panel.end;
        return Between(code, panel.start, end, panel.dbType);
    }
    case 1: {
        if (panel.period < 1 || panel.period > 12)
            return std::nullopt;
        // Needs a real year in panel.year, since QDate has no year 0. Month 12 of 2024 runs from
        // 2024-12-01 to before 2025-01-01.
        const QDate first(panel.year, panel.period, 1);
        return HalfOpen(code, QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0)),
                        panel.dbType);
    }
    case 3: {
        // The column is compared as a number made of year and month: March 2024 is 202403. The
        // pickers' days play no part.
        const int a = panel.start.date().year() * 100 + panel.start.date().month();
        const int b = panel.end.date().year() * 100 + panel.end.date().month();
        return code + QStringLiteral(" >= ") + QString::number(a) + QStringLiteral(" And ") + code +
               QStringLiteral("<=") + QString::number(b) + QStringLiteral("  ");
    }
    case 5:
        return Blank(code) + QStringLiteral("= ") + QString::number(panel.year) + QStringLiteral("   ");
    case 6: {
        // Without a chosen quarter the current one is taken, from panel.today.
        const int quarter = panel.period >= 1 && panel.period <= 4 ? panel.period
                                                                   : mdlRpt::GetSeasonByMonth(panel.today.month()).toInt();
        // The quarter's first month: quarter 3 gives 3 * 3 - 2 = 7, so July up to before 1
        // October.
        const QDate first(panel.year, quarter * 3 - 2, 1);
        return HalfOpen(code, QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(3), QTime(0, 0)),
                        panel.dbType);
    }
    default:
        return QString();
    }
}

// Cuts from the back: ORDER BY, then GROUP BY, then WHERE. The head remains a prefix of the
// statement, so offsets found in the full text still fit it. The four text parts joined in order
// give the statement back.
StatementClauses SplitStatement(const QString& sql) {
    const Tokens tokens = platform::db::dialect::Tokenize(sql);
    StatementClauses parts;

    const int from = FindLevelZero(tokens, "from", nullptr);
    if (from >= 0) {
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (tokens[i].offset == from) {
                const Token& name = tokens[i + 1];
                // A sub-query after FROM starts with a parenthesis and leaves the table name
                // empty.
                if (name.kind == TokenKind::Word || name.kind == TokenKind::Name)
                    parts.table = name.ident;
                break;
            }
        }
    }

    QString head = sql;
    const int order = FindLevelZero(tokens, "order", "by");
    if (order >= 0) {
        head = sql.left(order);
        parts.orderBy = sql.mid(order);
    }
    const int group = FindLevelZero(tokens, "group", "by");
    // A GROUP BY behind the ORDER BY lies in the part already cut off and is left there. HAVING
    // stays with the GROUP BY text.
    if (group >= 0 && (order < 0 || group < order)) {
        parts.groupBy = head.mid(group);
        head = head.left(group);
    }
    const int where = FindLevelZero(tokens, "where", nullptr);
    // Guards against a WHERE offset that lies in the tail already cut off.
    if (where >= 0 && where < head.size()) {
        parts.select = head.left(where);
        parts.where = head.mid(where);
    } else {
        parts.select = head;
    }
    return parts;
}

QString MergeStatement(const QString& stored, const QString& condition, const GroupRestriction& restriction,
                       const QString& gridOrderBy, long dbType) {
    StatementClauses parts = SplitStatement(stored);
    QString cond = condition;
    // A default-constructed function means that no restriction is asked for.
    if (restriction) {
        const QString restricted = restriction(parts.table);
        // The And is added even to an empty condition; the leadingAnd test below deals with that.
        if (!restricted.isEmpty())
            cond += QStringLiteral(" And ") + restricted;
    }
    QString sort = parts.orderBy.isEmpty() ? QString() : Blank(parts.orderBy);
    if (!gridOrderBy.trimmed().isEmpty())
        sort = Blank(gridOrderBy.trimmed());
    const QString grp = parts.groupBy.isEmpty() ? QString() : Blank(parts.groupBy);

    cond = cond.trimmed();
    QString whr = parts.where;
    if (!cond.isEmpty()) {
        // Conditions may arrive with or without a leading And. "And A=1" on a statement without
        // WHERE becomes "Where 1=1 And A=1"; "A=1" becomes "Where  A=1".
        const bool leadingAnd = cond.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0;
        if (!whr.isEmpty())
            whr += leadingAnd ? Blank(cond) : QStringLiteral(" And ") + cond;
        else
            whr = leadingAnd ? QStringLiteral(" Where 1=1 ") + cond : QStringLiteral(" Where  ") + cond;
    }
    const QString result = parts.select + whr + grp + sort;
    return dbType == 1 ? ServerNow(result) : result;
}

QString GroupTableOfGridType(long gridType) {
    // Grid types between the ranges, such as 2999 or 7000 to 7000's lower neighbour 4000, belong
    // to no group table.
    if (gridType >= 2001 && gridType <= 2998)
        return QStringLiteral("Pub_CusGroup");
    if (gridType >= 3001 && gridType <= 3998)
        return QStringLiteral("Mem_Group");
    if (gridType >= 4001 && gridType <= 4999)
        return QStringLiteral("HT_Group");
    if (gridType >= 5001 && gridType <= 6999)
        return QStringLiteral("Equip_Group");
    if (gridType >= 7001 && gridType <= 7998)
        return QStringLiteral("RS_EmpGroup");
    return QString();
}

bool IsSingleSelect(const QString& sql) {
    const Tokens tokens = platform::db::dialect::Tokenize(sql);
    if (tokens.empty() || !IsWord(tokens.front(), "select"))
        return false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Needs the token list to close with an End token, which makes the look at i + 1 valid.
        // "Select 1;" passes, "Select 1; Select 2" does not.
        if (tokens[i].kind == TokenKind::Semicolon && tokens[i + 1].kind != TokenKind::End)
            return false;
    }
    return true;
}

} // namespace reports

namespace mdlRpt {

QString GetTableGroupCond(const QString& table) {
    static const QStringList restricted{QStringLiteral("pub_customer"), QStringLiteral("equipment"),
                                        QStringLiteral("member"),       QStringLiteral("htb"),
                                        QStringLiteral("rs_employee"),  QStringLiteral("pub_cjb")};
    // Names are compared in lower case, but the filter receives the name as the caller wrote it.
    if (!restricted.contains(table.toLower()))
        return QString();
    return mdlSystem::GetPermGroupFilter(table, QStringLiteral("GroupID"), 0, 0, 0);
}

QVariant GetSeasonByMonth(long lngMonth) {
    if (lngMonth < 1 || lngMonth > 12)
        return QVariant();
    // Integer division does the grouping: 3 gives 5 / 3 = 1, 4 gives 6 / 3 = 2, 12 gives 14 / 3 =
    // 4.
    return int((lngMonth + 2) / 3);
}

} // namespace mdlRpt
