/*
 * Builds the WHERE text of a list load in two stages. QueryBarCondition turns the bar's inputs
 * into condition parts and appends the group filter; ListLoadCondition then joins a condition with
 * the fixed condition and the data scope. Text that should be a number and is not leaves by
 * exception, so no partial condition is returned.
 */
#include "QueryConditionText.h"

#include "platform/base/AppError.h"

#include <QStringList>

namespace objlist {

namespace {

using controls::ColumnType;
using controls::Compare;
using controls::WhereConditions;

constexpr long kTypeMismatch = 13;

bool IsNumberColumn(int dataType) { return dataType == 3 || dataType == 5; }

// A typed number as the builder reads it; a text that is no number is refused.
QVariant TypedNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::AppError(kTypeMismatch, QStringLiteral("类型不匹配"));
    return value;
}

void AddValueCondition(WhereConditions& where, const QueryBarInput& input) {
    const QString text = input.valueText;
    if (input.valueListShown) {
        if (text == QStringLiteral("所有") || text.isEmpty())
            return;
        // Card types are chosen from their list: the entry's data is the type.
        if (input.key.toLower() == QLatin1String("memcardtype")) {
            if (!input.pickedData.isValid())
                throw platform::AppError(kTypeMismatch, QStringLiteral("类型不匹配"));
            where.Add(input.key, Compare::Equal, ColumnType::Number, input.pickedData);
            return;
        }
        // A picked entry's data goes in unparsed, so its shown text need not be a number; only
        // typed text must be one.
        if (IsNumberColumn(input.columnDataType)) {
            where.Add(input.key, Compare::Equal, ColumnType::Number,
                      input.pickedData.isValid() ? input.pickedData : TypedNumber(text));
            return;
        }
        where.Add(input.key, Compare::Contains, ColumnType::Text, text);
        return;
    }
    // The text box path does not look at columnDataType: number columns are searched for contained
    // text too.
    if (!text.isEmpty())
        where.Add(input.key, Compare::Contains, ColumnType::Text, text);
}

QVariantList GroupIDs(const QString& nodeIndexs) {
    QVariantList ids;
    // Empty parts are skipped, so "3,,5," gives 3 and 5; a part that is no number throws.
    for (const QString& part : nodeIndexs.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.push_back(TypedNumber(part));
    return ids;
}

} // namespace

QString QueryBarCondition(const QueryBarInput& input) {
    WhereConditions where(input.form);
    if (input.queryKind == 0) {
        // Without a chosen column there is nothing to search, not even the group.
        if (input.key.isEmpty())
            return QString();
        where.AddDays(input.key, input.start, input.end);
    } else if (input.queryKind == 1) {
        AddValueCondition(where, input);
    }
    QString text = where.Text();
    // Appended even when the value gave no condition, so an empty search can still narrow to the
    // group.
    if (input.showSelGroup == 1)
        text += GroupFilter(input.parentKey, input.nodeIndexs, input.form);
    return text;
}

QString SameValuesCondition(const QString& field, const QString& source) {
    // Field "Code" and source "Items" give "((([Code]) In (SELECT [Code] FROM [Items] As Tmp GROUP
    // BY [Code] HAVING Count(*)>1 )))". Rows with Null in the field are not matched by In.
    const QString column = QLatin1Char('[') + field + QLatin1Char(']');
    return QStringLiteral("(((") + column + QStringLiteral(") In (SELECT ") + column + QStringLiteral(" FROM [") + source +
           QStringLiteral("] As Tmp GROUP BY ") + column + QStringLiteral(" HAVING Count(*)>1 )))");
}

QString RefusedValueMessage() { return QStringLiteral("数据加载失败：类型不匹配"); }

QString GroupFilter(const QString& parentKey, const QString& nodeIndexs, controls::SqlForm form) {
    if (nodeIndexs.trimmed().isEmpty())
        return QString();
    WhereConditions where(form);
    where.AddIn(parentKey, ColumnType::Number, GroupIDs(nodeIndexs));
    return where.Text();
}

QString ListLoadCondition(const QString& condition, const QString& groupFilter, const QString& fixedCondition,
                          const QString& dataScope) {
    QString head = condition.trimmed();
    // The group filter is used only when the condition is empty; otherwise the condition must
    // already carry it.
    if (head.isEmpty()) {
        head = groupFilter.trimmed();
        // The joint has nothing before it here, so "and (a=1)" is cut to "(a=1)".
        if (head.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
            head = head.mid(4).trimmed();
    } else if (head.startsWith(QLatin1String("and"))) {
        // Only the query bar's own lower-case joint takes a head; any other
        // spelling is the caller's text as written.
        head = QStringLiteral("1=1 ") + head;
    }
    if (head.isEmpty())
        head = QStringLiteral("1=1");
    // The parentheses keep an Or inside one part from reaching the next: " and (a=1)" with scope
    // "b=2 Or c=3" gives "(1=1 and (a=1)) And (b=2 Or c=3)".
    QString text = QLatin1Char('(') + head + QLatin1Char(')');
    for (const QString& part : {fixedCondition.trimmed(), dataScope.trimmed()})
        if (!part.isEmpty())
            text += QStringLiteral(" And (") + part + QLatin1Char(')');
    return text;
}

} // namespace objlist
