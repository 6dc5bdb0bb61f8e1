#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The statement an SQL analysis runs: the stored SELECT merged with the
// period of the analysis' parameter panel, the condition controls and the
// user's group restriction. Pure text work, so every shape can be checked
// without a window; the report window feeds it from its controls.
namespace reports {

// A date-time as the engine reads it: #yyyy-MM-dd HH:mm:ss# on the file
// engine (dbType 0), 'yyyy-MM-dd HH:mm:ss' on the server.
QString DateLiteral(const QDateTime& value, long dbType);

// What the current parameter panel holds.
struct PanelValues {
    long conType = -1;   // SqlConType: the panel shown, -1 none
    QString dateCode;    // DateCode of the analysis
    long isTip = 0;      // the analysis is a reminder
    long tipDays = 30;   // days ahead of a reminder
    QDateTime start;     // the panel's pickers (panels 0 to 4)
    QDateTime end;
    int year = 0;        // the panel's year box (panels 1, 5 and 6); 0 when it holds no year
    int period = 0;      // the month (panel 1) or quarter (panel 6) chosen; 0 none
    QDate today;
    long dbType = 0;     // 0 file engine, 1 server
};

// The year box's text as a year: whole digits from 1 to 9999 (blanks around
// them allowed); nothing for an empty box or any other text.
std::optional<int> YearOfBox(const QString& text);

// Whether the panel's condition is made from its year box: the year panel
// (5), the quarter panel (6) and the month panel (1) once a month is chosen.
bool PanelReadsYear(const PanelValues& panel);

// The period a print of the analysis names (the print dictionary's
// "begindate"/"enddate" and the header row's BeginDate/EndDate): the pickers
// of panels 0, 2, 3 and 4; for panels 1, 5 and 6, which have none, the
// chosen month (panel 1; the year without one), year (5) or quarter (6, the
// current one when none is chosen), from its first moment to one second
// before the next period. Invalid dates when the panel gives no period.
struct PrintPeriod {
    QDateTime begin;
    QDateTime end;
    QString beginText; // the start as text, "yyyy-MM-dd HH:mm:ss"; empty without a start
};
PrintPeriod PanelPrintPeriod(const PanelValues& panel);

// The condition of the panel, beginning with a blank; empty when it makes
// none. Nothing at all for panel 1 without a month: the analysis then runs
// without any condition, the condition controls' included. Periods end
// before the first moment of the next period, so rows stamped on the last
// day keep their time of day.
std::optional<QString> PanelCondition(const PanelValues& panel);

// An anniversary column (birthday, comday) falling within the next `days`
// days from today, in this year or, at the turn of the year, the next one.
// A 29 February anniversary counts as 28 February in other years.
QString AnniversaryCondition(const QString& dateCode, long days, const QDate& today);

// The clauses of a statement found at nesting level 0, as written (keywords
// inside literals and sub-queries do not count).
struct StatementClauses {
    QString select;   // everything before WHERE (or before GROUP BY / ORDER BY)
    QString where;    // from WHERE on, up to GROUP BY / ORDER BY; empty when none
    QString groupBy;  // from GROUP BY on, up to ORDER BY; empty when none
    QString orderBy;  // from ORDER BY to the end; empty when none
    QString table;    // the name after the first FROM, unquoted
};
StatementClauses SplitStatement(const QString& sql);

// The group restriction of a table (the name after FROM); empty for none.
using GroupRestriction = std::function<QString(const QString& table)>;

// The statement to run: `condition` (the panel's and the controls', as
// GetDateCond gives it) and the table's group restriction joined to the
// WHERE part, the stored ORDER BY replaced by gridOrderBy when that is not
// empty, and on the server now() and date() read GetDate().
QString MergeStatement(const QString& stored, const QString& condition, const GroupRestriction& restriction,
                       const QString& gridOrderBy, long dbType);

// The group table behind a grid type's "groupid" condition; empty for none.
QString GroupTableOfGridType(long gridType);

// Whether the text is one SELECT statement and nothing else (a trailing
// semicolon allowed): the only text the statement box may store.
bool IsSingleSelect(const QString& sql);

} // namespace reports

namespace mdlRpt {

// The user's group restriction of a table whose rows carry groups
// (pub_customer, equipment, member, htb, rs_employee, pub_cjb); empty for
// any other table or when the user sees every group.
QString GetTableGroupCond(const QString& table);

// The quarter of a month: 1 for months 1 to 3, ... 4 for 10 to 12; an empty
// value for any other number.
QVariant GetSeasonByMonth(long lngMonth);

} // namespace mdlRpt
