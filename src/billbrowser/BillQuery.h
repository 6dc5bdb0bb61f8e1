#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

// The statements of the bill browser and the source-bill picker, built as
// values: every typed value is bound ("?"), table and column names come only
// from the definitions (and must be plain names), date bounds are parameters
// and inclusive at both ends. The same text runs on both engines.
namespace billbrowser {

struct Statement {
    QString sql;
    QVariantList params;

    Statement& Append(const QString& text, const QVariantList& values = {});
    Statement& Append(const Statement& other);
    bool operator==(const Statement&) const = default;
};

// A table or column name the statements may carry: letters, digits and "_",
// not starting with a digit, optionally after one "X." qualifier.
bool IsPlainName(const QString& name);

// The first and last instant of a day.
QDateTime DayStart(const QDate& day);
QDateTime DayEnd(const QDate& day);

// ---- Bill browser --------------------------------------------------------------

// The fields of the condition panel compared by value rather than by text.
bool IsCodedField(const QString& field);

enum class ConditionKind { TextBox, ComboBox, Other };

// One control of the condition panel as the user left it.
struct ConditionValue {
    QString field;
    ConditionKind kind = ConditionKind::TextBox;
    QString text;
    bool selected = false; // combo box: an item is chosen
    QVariant itemData;     // combo box: the chosen item's data
};

struct ListFilter {
    int auditIndex = 0; // 0 all, 1 audited, 2 not audited
    QString maker;      // empty or "所有": any
    QString code;       // bill number, matched exactly after trimming
    QString table;      // the listed table (outstanding only applies to JXC_IOCK)
    bool outstandingOnly = false; // "仅显示未收付" ticked and shown
    bool voidOnly = false;        // "显示作废" ticked: voided bills only, else none
    bool useConditions = false;   // the condition panel is shown
    std::vector<ConditionValue> conditions;
};

// The filter text, each piece starting with " And ". A coded field whose
// text is no number finds nothing rather than the code of its leading digits.
Statement GetSqlContent(const ListFilter& filter);

// The first coded text-box field of the panel whose text is no number (the
// search refuses it); empty when there is none or the panel is not used.
QString UnreadableCodedCondition(const ListFilter& filter);

// The bill list of one bill type in a date range; a command id orders the
// rows by party and date.
Statement ListStatement(const QString& table, long orderType, const QDateTime& start, const QDateTime& end,
                        const ListFilter& filter, long msgID);

// The approval items of a date range, newest first.
Statement ApprovalListStatement(const QDateTime& start, const QDateTime& end);
// Every review template of the approval list with the project's approval
// items (or once with empty item columns).
Statement ApprovalItemsStatement(long projectID, const QString& projectCode);

// ---- Source-bill picker --------------------------------------------------------

// The table listed for a calling bill type and source kind, its condition and
// the source type it records. supported is false for calling types that take
// no source bills.
struct SourceChoice {
    bool supported = false;
    QString table;
    Statement condition;
    long sourceType = 0;
    bool relTypeBecomes31 = false; // calling type 71 with a kind other than 101
};
SourceChoice SourceOf(long callingType, long relKind, const QString& vender, const QString& customer,
                      const QString& tableRel = {});

struct RelListing {
    Statement statement;
    QString tableProp;     // line table of the listed bills; empty: no lines
    long gridTypeProp = 0; // 120 goods lines, 37 requisition lines, 0 none
    QString qualifier;     // "M." or "C." on the joined statements
};
// The picker's statement: the source's rows narrowed by the search condition
// (already qualified), the account set's audit rule and, for bill tables, not
// void and by the maker.
RelListing RelListStatement(const SourceChoice& choice, long callingType, const Statement& searchCondition,
                            bool auditedOnly, long dbVer, const QString& maker);
// The qualifier the picker's conditions need for the table listed.
QString QualifierOf(const SourceChoice& choice, long callingType);

// One condition slot of the picker.
struct FieldSlot {
    bool hidden = true;
    QString key;       // the bill list's column key
    QString text;
    QVariant itemData; // the chosen item's data
    int dataType = 0;  // the column's grid data type
};
struct FieldOptions {
    bool sqlLike = false;        // "模糊查询"
    bool barcodeRange = false;   // gAutoCalcCMtlAmount is 1
    bool allDepartments = true;  // the user may see every department
    QString ownDepartment;       // gCurDept
    QString qualifier;           // "M." etc. on joined statements
};
// The field conditions of the fieldSlots; departmentRefused is set when a
// department other than the user's own was asked for and refused.
Statement GetSqlFieldCondition(const std::vector<FieldSlot>& fieldSlots, const FieldOptions& options,
                               bool* departmentRefused = nullptr);
// The date range (when there is a date field) followed by the field
// conditions; empty without a date field.
Statement GetSqlCondition(const QString& dateField, const QDateTime& start, const QDateTime& end,
                          const Statement& fieldCondition, const QString& qualifier = {});

} // namespace billbrowser
