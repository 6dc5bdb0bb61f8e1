#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace platform::db {
class Recordset;
}

// WHERE conditions built from what a user chose or typed: a column, an
// operator and a value. Every search of the program that filters by user
// input builds its conditions here, so that a value can never change the
// statement it goes into:
//  - a value is written by its column's type: numbers in the invariant form
//    (whatever the regional settings; from 1E+15 up in the general form when
//    it is the exact value), dates as literals of the statement's
//    form, texts between single quotes with their quotes doubled;
//  - each condition is parenthesised, so an Or inside one cannot escape the
//    conditions it is joined to;
//  - column names must be plain names (optionally qualified or bracketed):
//    anything else raises an invalid-argument error instead of reaching the
//    statement.
// Values that cannot be read in their column's type (a text for a date
// column that is no date) raise a type-mismatch error when added; the
// conditions added before stay.
namespace controls {

// The form a statement is written in: the file engine's (Access) form with
// #yyyy-MM-dd# dates, or the server's form with quoted dates. The connection
// turns either into what its engine reads.
enum class SqlForm { Access, Server };

// The form for a connection kind (DbGate11::DBType): 1 the server, any
// other the file engine.
SqlForm SqlFormOf(long dbType);

// How a column's values are written.
enum class ColumnType { Text, Number, Date };

// The type of a column of rs (numbers and dates as their field types say,
// everything else text); text when rs lacks the column.
ColumnType ColumnTypeOf(const platform::db::Recordset& rs, const QString& column);

// The type of a grid column's DataType code: 3 (whole number) and 5
// (floating point) numbers, 7 dates, every other code text.
ColumnType ColumnTypeOfDataType(int dataType);

// Comparisons of one column with one value.
//  - Like: the value is a pattern in which "%" stands for any run of
//    characters and "_" for one character, as the program writes it;
//  - Contains: the value is a text the user typed, matched anywhere in the
//    column character for character: its "%", "_", "*", "?", "#", "[" and
//    "\" match themselves, never as wildcards.
// Both read the value as text whatever the column's type.
enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Like, Contains };

// Conditions with "?" in place of every value, for DbGate11::OpenRsParams
// and ExecSqlParams: params holds the values in order (numbers as integers
// or doubles, dates as QDateTime, texts as QString).
struct BoundConditions {
    QString sql;
    QVariantList params;
};

class WhereConditions {
public:
    explicit WhereConditions(SqlForm form = SqlForm::Access);

    // column op value; a number column reads a text by the leading-number
    // rule ("12kg" is 12, "abc" 0), a date column takes a QDate, QDateTime
    // or a text in the ISO form (yyyy-MM-dd, optionally with the time).
    WhereConditions& Add(const QString& column, Compare op, ColumnType type, const QVariant& value);
    // column between low and high, both included.
    WhereConditions& AddBetween(const QString& column, ColumnType type, const QVariant& low, const QVariant& high);
    // column in the values; no values match no row.
    WhereConditions& AddIn(const QString& column, ColumnType type, const QVariantList& values);
    // column not in the values; no values leave the rows as they are.
    WhereConditions& AddNotIn(const QString& column, ColumnType type, const QVariantList& values);
    WhereConditions& AddNull(const QString& column);
    WhereConditions& AddNotNull(const QString& column);
    // The whole days from first to last: from the start of the first day up
    // to, not including, the start of the day after the last, so a time late
    // on the last day still counts.
    WhereConditions& AddDays(const QString& column, const QDate& first, const QDate& last);
    // A condition the program writes itself ("CheckFlag>0",
    // "(TotalPrice-YSFMoney)>0"), parenthesised like the others. Never a
    // text that holds anything the user typed: that goes through Add.
    WhereConditions& AddFixed(const QString& condition);

    bool IsEmpty() const { return mParts.empty(); }

    // Every condition as " and (<condition>)", in the order added, ready to
    // be appended to a WHERE clause; the empty text without conditions.
    QString Text() const;
    // Every condition as " and <condition>" where it is one comparison
    // (Add), which AND binds the same with or without brackets; the others
    // keep theirs. The form query panels show and hand on.
    QString PlainText() const;
    // The same as Text with "?" for every value.
    BoundConditions Bound() const;

private:
    // One piece of a condition: statement text, or a value as it was read in
    // its column's type.
    struct Piece {
        enum class Kind { Sql, Number, Date, Text, ContainedText };
        Kind kind = Kind::Sql;
        QVariant value; // the statement text for Kind::Sql
    };
    using Kind = Piece::Kind;

    static Piece ValuePiece(ColumnType type, const QVariant& value);
    static std::vector<Piece> ListPieces(const QString& head, ColumnType type, const QVariantList& values);
    WhereConditions& AddPart(std::vector<Piece> pieces, bool comparison = false);
    QString Joined(bool bracketComparisons) const;

    SqlForm mForm;
    std::vector<std::vector<Piece>> mParts;
    std::vector<bool> mComparison; // per part: a single comparison made by Add
};

} // namespace controls
