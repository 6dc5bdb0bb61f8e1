#pragma once

#include "controls/WhereConditions.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The condition texts of the list window: what the query bar's inputs ask
// for, and how a load joins it to the window's fixed condition and the
// user's data scope. Every value the user typed or picked goes through the
// condition builder, so it is quoted or read as a number by its column and
// can never reach the statement as SQL.
namespace objlist {

// What the query bar holds when the user searches.
struct QueryBarInput {
    long queryKind = 0;        // 0 a date column (range), 1 any other column (value)
    QString key;               // the chosen column's field; empty: none chosen yet
    QDate start;               // the date range of a date column
    QDate end;
    bool valueListShown = true; // the drop-down value box (else the text box)
    QString valueText;          // the drop-down box's text, or the text box's
    // The data of the chosen list entry when the user picked one other than
    // the first ("所有"); invalid when the text was typed.
    QVariant pickedData;
    int columnDataType = 0;     // the grid column's data type (3, 5 numbers; 7 dates)
    // The group filter: "仅显示选定组" with the selected group's subtree.
    QString parentKey;
    QString nodeIndexs;
    long showSelGroup = 0;
    controls::SqlForm form = controls::SqlForm::Access;
};

// The query bar's condition as " and (<condition>)" parts, the empty text
// for none. A typed value that is not a number for a number column raises a
// type-mismatch error (platform::AppError 13) instead of matching rows.
QString QueryBarCondition(const QueryBarInput& input);

// What the user is told of a typed value the column cannot take, in the
// words the list loading uses for a condition it cannot read; the list
// stays as it was.
QString RefusedValueMessage();

// The condition of the duplicate look-ups: the records whose value in the
// field occurs more than once in the source (a table or view name). The
// field and the source come from the window's commands and definition.
QString SameValuesCondition(const QString& field, const QString& source);

// The group filter "parentKey In (ids)" for a comma list of group IDs, as a
// condition part; the empty text for an empty list.
QString GroupFilter(const QString& parentKey, const QString& nodeIndexs, controls::SqlForm form);

// The WHERE text of a list load: the caller's condition (trimmed; "1=1" put
// in front of one that begins with "and"; the group filter, or "1=1", when it
// is empty), the fixed condition and the data scope, each in parentheses and
// joined by And, so that no part can widen another.
QString ListLoadCondition(const QString& condition, const QString& groupFilter, const QString& fixedCondition,
                          const QString& dataScope);

} // namespace objlist
