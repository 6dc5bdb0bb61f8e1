#pragma once

#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>

namespace platform::grid {
class GridControl;
}

// The after-sales reminder and the contract analyses of the report window.
// Each traps its own failures (error log, owner "mdlRpt", the statement that
// failed as context) and takes its progress caption down whichever way it
// ends.
namespace mdlRpt {

using platform::db::RecordsetPtr;
using platform::grid::GridControl;

// The service records of one schedule (service date column serviceDate,
// interval in months intervalMonths: "BYDate1"/"BYPeriod1" or
// "BYDate2"/"BYPeriod2") due on or before today + daysAhead, overdue ones
// included, each with its due date DQDate. First every record's service date
// of that schedule is brought up to its installation date: a lasting change
// of Crm_SaleSvc. rs receives the records; the grid is reloaded only when
// there is one.
void AnlyCrmWX(RecordsetPtr& rs, GridControl& grid, const QString& serviceDate, const QString& intervalMonths,
               const QString& today, long daysAhead);

// Every contract of v_HTB that meets the condition, with what falls into
// start..end when it is charged by the day at its Price: QJBeginDate,
// QJEndDate, their day count Amount, its amount CusVal1, the days from the
// contract's start CusVal2 and their amount SumYSFMoney. The six values are
// computed in the query; no contract row is written.
void AnlyHTSFByMonth(long gridType, const QString& project, RecordsetPtr& rsPrint, RecordsetPtr& rs, GridControl& grid,
                     const QString& start, const QString& end, const QString& condition, bool showSubtotals,
                     bool showTotal);

// The receivable and payable plan of contracts for start..end, per contract
// (4140) or per project, category and vendor group (4141 to 4146), into the
// user's copy of HT_SFJHEx: sums, instalments by month column (numbered by
// months from the start, across a year end), the start month's ten-day
// parts, received and signed figures, differences and area prices. 4141 and
// 4145 need a project and refuse without one; 4141 puts the project's
// HT_XMB row into rsPrint.
void AnlyHTSFJH(long gridType, const QString& project, RecordsetPtr& rsPrint, RecordsetPtr& rs, GridControl& grid,
                const QString& start, const QString& end, const QString& condition, bool showSubtotals, bool showTotal);

namespace contracts {

// The month column (1 to 12) of an instalment due in year/month for a
// period starting in startYear/startMonth; 0 when it has none.
int MonthColumn(int startYear, int startMonth, int year, int month);
// The number of month columns of a period: the months it touches, at most 12.
int MonthColumns(const QDate& start, const QDate& end);
// The two header rows' text of month column k: "付款计划", a carriage
// return, and the column's year and month ("2019年3月").
QString MonthHeader(int startYear, int startMonth, int k);

} // namespace contracts

} // namespace mdlRpt
