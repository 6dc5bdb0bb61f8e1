#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

class QComboBox;

namespace platform::grid {
class GridControl;
}

// The stock and finance analyses of the report window, the bill editor's
// stock-take fill and the entries that do nothing. Each traps its own
// failures (error log, owner "mdlRpt") and never raises to the caller.
namespace mdlRpt {

using platform::db::RecordsetPtr;
using platform::grid::GridControl;

// The five forms of the stock statistics, as the report window calls them.
enum class StockForm { Rows = 0, WithGoodsGroup = 1, GroupTotals = 2 };

struct StockStatisticsOptions {
    bool perWarehouse = false;
    bool showSubtotals = false;
    bool showTotal = false;
    bool colorSize = false;     // match rows on Color and SizeEx too
    bool baseUnits = false;     // convert quantities to base units and regroup
    StockForm form = StockForm::Rows;
    bool hideZeroClosing = false;
    bool batch = false;         // match rows on PiHao too
};

// Opening, receipts, issues, net movement and closing stock per goods group
// for the period start..end (both days included), into Anly_CKCJB's work
// copy, loaded into the grid; rs holds the rows shown. The condition is
// normalised in place.
void AnlyCKCJB(const StockStatisticsOptions& options, RecordsetPtr& rs, GridControl& grid, const QString& start,
               const QString& end, QString& condition, const QString& fieldList);

// The work tables of one run (the result T1, the period's receipts T2 and issues T3).
struct StockTables {
    QString t1;
    QString t2;
    QString t3;
};
// The action statements of a run in their order, in the Access form: opening,
// receipts and issues grouped by groups, the sides merged onto T1, net and
// closing stock, the zero closings removed when asked. filter is the
// normalised condition with the transfer filter; from and to date literals.
QStringList StockStatisticsStatements(const StockStatisticsOptions& options, const StockTables& tables,
                                      const QString& from, const QString& to, const QString& filter,
                                      const QString& groups);

// The bill editor's stock-take fill: one line per goods group of the book
// stock up to now (with the condition, usually the warehouse), counted
// quantity equal to the book quantity, quantity 0 and unsaved (ID -1).
void AnlyPDCKCJB(bool perWarehouse, RecordsetPtr& rs, GridControl& grid, QString& condition,
                 const QString& fieldList);
// The condition of one warehouse for the stock-take fill, its name quoted.
QString WarehouseCondition(const QString& warehouse);

// The stock ledger: opening, movement and closing lines per goods group in
// the user's copy of Anly_CJMX; returns the SELECT the window pages.
QString AnlyCJBMX(bool perWarehouse, RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
                  const QString& fieldList, QString& condition, bool hideWithoutMovement, bool colorSize, bool batch);
// The view's optional columns that go into movement lines: ",Name,..." or empty.
QString GetMxOptFields(const QString& fieldList, platform::db::Recordset* result, platform::db::Recordset* view);

// A year's stock movement per goods code, cumulated month by month.
void AnlyCKKCByMonth(RecordsetPtr& rs, GridControl& grid, const QString& year, const QString& fieldList);

// Each goods group's share of the stock quantity and value within a year.
void AnlyCKKCJG(RecordsetPtr& rs, GridControl& grid, const QString& year, const QString& fieldList);

// Opening, in, out and closing per bank account.
void AnlyBankIO(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end);

// Receivables (side 1) or payables (any other side) by party.
void AnlyYSF(long side, RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
             QString& condition);

// Open bill amounts of customers (any side but -1) or vendors (-1) spread
// over the nine ageing buckets by days past due.
void AnlySFB(long side, RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end);
// The bucket (1 to 9) of an age in days past due; every age has exactly one:
// up to 30 (not yet due included), 31-35, 36-40, 41-90, 91-180, 181-270,
// 271-365, 366-730, 731 and more.
int AgeingBucket(long days);

// Entries that do nothing, whatever they are given.
void ProcZCJT(const QString& dateText, const QString& text);
void AnlyEmpty1(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
                const QString& condition, long flag, long hideFlag);
void AnlyEmpty2(RecordsetPtr& rs, GridControl& grid, const QString& dateText, long windowValue);

// Registers the analyses above with the report window by analysis number.
void RegisterStockFinanceAnalyses();

} // namespace mdlRpt
