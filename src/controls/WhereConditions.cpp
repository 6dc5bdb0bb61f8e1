/*
 * Collects search conditions as lists of typed pieces and turns them into SQL only on request. The
 * Add methods check the column name and convert the value at once, so bad input raises before
 * anything is stored. Text and PlainText write the values as literals in the form given to the
 * constructor, while Bound puts a question mark for each value and returns the values beside the
 * statement. Both paths start from the same converted pieces, so a condition means the same either
 * way. Each condition begins with " and ", so the caller's WHERE clause must already hold one.
 */
#include "WhereConditions.h"

#include "core/Numbers.h"
#include "core/SqlText.h"
#include "platform/base/AppError.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace controls {

namespace {

// A name, a bracketed name, or either qualified by a table: Sales.Amount,
// [Key], GridDisp.[Key].
bool IsPlainColumn(const QString& column) {
    // At most one dot is accepted, so "a.b.c" is refused. Blanks are allowed only inside brackets,
    // which may be neither empty nor nested.
    static const QRegularExpression name(QStringLiteral(
        R"(^(?:\[[^\[\]]+\]|[\p{L}_][\p{L}\p{N}_]*)(?:\.(?:\[[^\[\]]+\]|[\p{L}_][\p{L}\p{N}_]*))?$)"));
    return name.match(column).hasMatch();
}

// Hands back its own argument so that the check can stand inside an expression; the reference
// lives no longer than the caller's string.
const QString& CheckedColumn(const QString& column) {
    if (!IsPlainColumn(column))
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("查询字段名无效：") + column);
    return column;
}

[[noreturn]] void RaiseTypeMismatch(const QVariant& value) {
    throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配：") + value.toString());
}

bool IsMissing(const QVariant& value) { return !value.isValid() || value.isNull(); }

// A number as an integer when it is a whole number an integer holds, else as
// a double; never infinite or not a number.
QVariant NumberValue(const QVariant& value) {
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True becomes 1, not the -1 that some engines store for it.
        return qlonglong(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::QString:
        number = core::LeadingNumber(value.toString());
        break;
    default: {
        bool ok = false;
        // Types not listed above, unsigned 64-bit numbers among them, go through double.
        number = value.toDouble(&ok);
        if (!ok)
            RaiseTypeMismatch(value);
    }
    }
    // Infinity and NaN have no SQL literal, and the whole-number test below needs a finite value.
    if (!std::isfinite(number))
        RaiseTypeMismatch(value);
    constexpr double kIntegerLimit = 9007199254740992.0; // 2^53: every whole double below it is exact
    // 12.0 becomes the integer 12, while 12.5 and 1E+16 stay doubles. The bound also keeps the
    // cast within range.
    if (number == std::trunc(number) && std::fabs(number) < kIntegerLimit)
        return static_cast<qlonglong>(number);
    return number;
}

QDateTime DateValue(const QVariant& value) {
    QDateTime date;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        date = value.toDateTime();
        break;
    case QMetaType::QDate:
        date = value.toDate().startOfDay();
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // Each format must match the whole text, so "2024-03-05 08:30" fails the first and is read
        // by the second. A text with "T" between date and time fails all three and is left to the
        // ISO reading below.
        for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            date = QDateTime::fromString(text, QString::fromLatin1(format));
            if (date.isValid())
                break;
        }
        if (!date.isValid())
            date = QDateTime::fromString(text, Qt::ISODate);
        break;
    }
    // Any other type, a number for instance, leaves the date invalid and so raises the mismatch
    // below.
    default:
        break;
    }
    if (!date.isValid())
        RaiseTypeMismatch(value);
    // Literals carry whole seconds; a bound value the same.
    date.setTime(QTime(date.time().hour(), date.time().minute(), date.time().second()));
    return date;
}

QString Quoted(const QString& text) { return QLatin1Char('\'') + core::SqlLiteralText(text) + QLatin1Char('\''); }

// Midnight is written as the day alone: 2024-03-05 00:00 gives #2024-03-05# in the Access form,
// and 08:30 that day gives '2024-03-05 08:30:00' in the server form.
QString DateLiteral(const QDateTime& value, SqlForm form) {
    const QString format =
        value.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QChar quote = form == SqlForm::Server ? QLatin1Char('\'') : QLatin1Char('#');
    return quote + value.toString(format) + quote;
}

// Very large numbers go in the general form, 15 significant digits and an
// exponent ("1E+15", "1.23456789012346E+16"), but only when that text is the
// very same value: a long whole number (an ID) that 15 digits would round is
// written in full. Empty for every other number.
QString LargeNumberText(const QVariant& number) {
    constexpr double kLarge = 1e15;
    const double value = number.toDouble();
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // leaves here.
    if (!(std::fabs(value) >= kLarge))
        return QString();
    const QString general = QString::number(value, 'G', 15);
    const double read = general.toDouble();
    // A double qualifies when its 15-digit text reads back as the same double; otherwise
    // NumberLiteral writes the shortest text that does.
    if (number.typeId() != QMetaType::LongLong)
        return read == value ? general : QString();
    constexpr double kLongLongLimit = 9223372036854775808.0; // 2^63
    // 1234567890123456 gives 1.23456789012346E+15, which reads back as 1234567890123460, so the ID
    // is written in full. The range test has to come first, because casting a double of 2^63 or
    // more to a 64-bit integer is undefined.
    if (std::fabs(read) >= kLongLongLimit || static_cast<qlonglong>(read) != number.toLongLong())
        return QString();
    return general;
}

QString NumberLiteral(const QVariant& number) {
    const QString large = LargeNumberText(number);
    if (!large.isEmpty())
        return large;
    if (number.typeId() == QMetaType::LongLong)
        return QString::number(number.toLongLong());
    // The fewest digits that read back as the same double, with a point as decimal sign whatever
    // the locale: 0.1 is written "0.1".
    return QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
}

// The characters that the escape character makes literal in every form.
constexpr QChar kEscape = u'\\';
bool NeedsEscape(QChar c) { return c == u'%' || c == u'_' || c == u'[' || c == kEscape; }

// Tells Add whether the pattern will contain the escape character, and so whether the condition
// needs an escape clause.
bool HasEscapes(const QString& text) {
    for (const QChar c : text)
        if (NeedsEscape(c))
            return true;
    return false;
}

// A typed text as a pattern that finds it anywhere. The file engine's form
// also reads "*", "?" and "#" as wildcards unless bracketed.
QString ContainsPattern(const QString& text, bool accessWildcards) {
    // A typed "5*%" becomes "%5[*]\%%" with Access wildcards and "%5*\%%" without. The outer
    // percent signs and the added brackets are not escaped, so they keep their special meaning.
    QString pattern(QLatin1Char('%'));
    for (const QChar c : text) {
        if (NeedsEscape(c))
            pattern += kEscape;
        if (accessWildcards && (c == u'*' || c == u'?' || c == u'#'))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('%');
}

QString Operator(Compare op) {
    switch (op) {
    case Compare::Equal:
        return QStringLiteral("=");
    case Compare::NotEqual:
        return QStringLiteral("<>");
    case Compare::Less:
        return QStringLiteral("<");
    case Compare::LessOrEqual:
        return QStringLiteral("<=");
    case Compare::Greater:
        return QStringLiteral(">");
    case Compare::GreaterOrEqual:
        return QStringLiteral(">=");
    case Compare::Like:
    case Compare::Contains:
        // The blanks belong to the operator because it is appended directly to the column name;
        // the symbols need none.
        return QStringLiteral(" like ");
    }
    return QString();
}

} // namespace

SqlForm SqlFormOf(long dbType) { return dbType == 1 ? SqlForm::Server : SqlForm::Access; }

// A column that rs lacks must be caught before FieldAt, which needs a valid index.
ColumnType ColumnTypeOf(const platform::db::Recordset& rs, const QString& column) {
    const int index = rs.FieldIndex(column);
    if (index < 0)
        return ColumnType::Text;
    const int type = rs.FieldAt(index).type;
    if (platform::db::adtype::IsNumber(type))
        return ColumnType::Number;
    if (platform::db::adtype::IsDate(type))
        return ColumnType::Date;
    return ColumnType::Text;
}

ColumnType ColumnTypeOfDataType(int dataType) {
    if (dataType == 3 || dataType == 5)
        return ColumnType::Number;
    if (dataType == 7)
        return ColumnType::Date;
    return ColumnType::Text;
}

WhereConditions::WhereConditions(SqlForm form) : mForm(form) {}

// A missing value raises here even for a text column; a search for Null has to go through AddNull
// or AddNotNull.
WhereConditions::Piece WhereConditions::ValuePiece(ColumnType type, const QVariant& value) {
    if (IsMissing(value))
        RaiseTypeMismatch(value);
    switch (type) {
    case ColumnType::Number:
        return {Kind::Number, NumberValue(value)};
    case ColumnType::Date:
        return {Kind::Date, DateValue(value)};
    case ColumnType::Text:
        break;
    }
    return {Kind::Text, value.toString()};
}

// Both vectors grow together, since Joined reads them with the same index; parts must not be added
// anywhere else.
WhereConditions& WhereConditions::AddPart(std::vector<Piece> pieces, bool comparison) {
    mParts.push_back(std::move(pieces));
    mComparison.push_back(comparison);
    return *this;
}

WhereConditions& WhereConditions::Add(const QString& column, Compare op, ColumnType type, const QVariant& value) {
    const Piece head{Kind::Sql, CheckedColumn(column) + Operator(op)};
    // The typed text is stored unchanged, because its pattern depends on the output: Joined
    // brackets the Access wildcards and Bound does not.
    if (op == Compare::Contains) {
        if (IsMissing(value))
            RaiseTypeMismatch(value);
        const QString text = value.toString();
        std::vector<Piece> pieces{head, {Kind::ContainedText, text}};
        // The clause is added only when an escape character will appear in the pattern. A typed
        // "a*" gets none, since the star is bracketed or left as it is.
        if (HasEscapes(text))
            pieces.push_back({Kind::Sql, QStringLiteral(" escape '\\'")});
        return AddPart(std::move(pieces), true);
    }
    // A Like value stays text even for a number column, so that "12%" is not cut down to 12. Its
    // wildcards are not escaped.
    return AddPart({head, ValuePiece(op == Compare::Like ? ColumnType::Text : type, value)}, true);
}

WhereConditions& WhereConditions::AddBetween(const QString& column, ColumnType type, const QVariant& low,
                                             const QVariant& high) {
    // The bounds keep the order given; a low above the high matches no row in engines that follow
    // standard SQL. The part is not marked as a comparison, so PlainText keeps its brackets around
    // the inner "and".
    return AddPart({{Kind::Sql, CheckedColumn(column) + QStringLiteral(" between ")},
                    ValuePiece(type, low),
                    {Kind::Sql, QStringLiteral(" and ")},
                    ValuePiece(type, high)});
}

std::vector<WhereConditions::Piece> WhereConditions::ListPieces(const QString& head, ColumnType type,
                                                               const QVariantList& values) {
    std::vector<Piece> pieces{{Kind::Sql, head + QStringLiteral(" (")}};
    for (const QVariant& value : values) {
        // The head is already in the list, so the comma starts with the second value: 3 and 5 for
        // ID give "ID in (3,5)".
        if (pieces.size() > 1)
            pieces.push_back({Kind::Sql, QStringLiteral(",")});
        pieces.push_back(ValuePiece(type, value));
    }
    pieces.push_back({Kind::Sql, QStringLiteral(")")});
    return pieces;
}

WhereConditions& WhereConditions::AddIn(const QString& column, ColumnType type, const QVariantList& values) {
    // Checked before the empty-list case, so a bad column name raises whether or not there are
    // values.
    CheckedColumn(column);
    // An empty "in ()" is not valid SQL; a condition that is false for every row gives the same
    // answer.
    if (values.isEmpty())
        return AddPart({{Kind::Sql, QStringLiteral("1=0")}});
    return AddPart(ListPieces(column + QStringLiteral(" in"), type, values));
}

WhereConditions& WhereConditions::AddNotIn(const QString& column, ColumnType type, const QVariantList& values) {
    CheckedColumn(column);
    // Nothing is excluded, so no part is added and IsEmpty may still be true afterwards.
    if (values.isEmpty())
        return *this;
    return AddPart(ListPieces(column + QStringLiteral(" not in"), type, values));
}

WhereConditions& WhereConditions::AddNull(const QString& column) {
    return AddPart({{Kind::Sql, CheckedColumn(column) + QStringLiteral(" is null")}});
}

WhereConditions& WhereConditions::AddNotNull(const QString& column) {
    return AddPart({{Kind::Sql, CheckedColumn(column) + QStringLiteral(" is not null")}});
}

WhereConditions& WhereConditions::AddDays(const QString& column, const QDate& first, const QDate& last) {
    // Both days are checked before the first Add; otherwise a bad last day would leave half of the
    // range behind.
    if (!first.isValid())
        RaiseTypeMismatch(first);
    if (!last.isValid())
        RaiseTypeMismatch(last);
    // March 1 to March 3 becomes two parts, >= March 1 and < March 4, so 23:59 on March 3 is still
    // found.
    Add(column, Compare::GreaterOrEqual, ColumnType::Date, first.startOfDay());
    return Add(column, Compare::Less, ColumnType::Date, last.addDays(1).startOfDay());
}

// The text goes into the statement unchanged and unchecked; an empty one would produce " and ()".
WhereConditions& WhereConditions::AddFixed(const QString& condition) {
    return AddPart({{Kind::Sql, condition}});
}

QString WhereConditions::Text() const { return Joined(true); }

QString WhereConditions::PlainText() const { return Joined(false); }

// Amount greater than "12kg" as a number gives " and (Amount>12)" with brackets and " and
// Amount>12" without. Parts not made by Add keep theirs in both forms, since a fixed condition may
// contain an Or.
QString WhereConditions::Joined(bool bracketComparisons) const {
    QString sql;
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        const std::vector<Piece>& part = mParts[i];
        const bool bracket = bracketComparisons || !mComparison[i];
        sql += bracket ? QStringLiteral(" and (") : QStringLiteral(" and ");
        for (const Piece& piece : part) {
            switch (piece.kind) {
            case Kind::Sql:
                sql += piece.value.toString();
                break;
            case Kind::Number:
                sql += NumberLiteral(piece.value);
                break;
            case Kind::Date:
                sql += DateLiteral(piece.value.toDateTime(), mForm);
                break;
            case Kind::Text:
                sql += Quoted(piece.value.toString());
                break;
            case Kind::ContainedText:
                // The pattern is built first and quoted last, so quotes the user typed are treated
                // like those in any other text.
                sql += Quoted(ContainsPattern(piece.value.toString(), mForm == SqlForm::Access));
                break;
            }
        }
        if (bracket)
            sql += QLatin1Char(')');
    }
    return sql;
}

// Name containing "a" gives " and (Name like ?)" with "%a%" as the parameter. Pieces are visited
// in statement order, which keeps the parameters in step with their question marks. Column names,
// operators and the escape clause stay in the statement.
BoundConditions WhereConditions::Bound() const {
    BoundConditions bound;
    for (const std::vector<Piece>& part : mParts) {
        bound.sql += QStringLiteral(" and (");
        for (const Piece& piece : part) {
            if (piece.kind == Kind::Sql) {
                bound.sql += piece.value.toString();
                continue;
            }
            bound.sql += QLatin1Char('?');
            // A bound value reaches the engine unchanged: no form's own
            // wildcards to bracket.
            bound.params << (piece.kind == Kind::ContainedText ? QVariant(ContainsPattern(piece.value.toString(), false))
                                                               : piece.value);
        }
        bound.sql += QLatin1Char(')');
    }
    return bound;
}

} // namespace controls
