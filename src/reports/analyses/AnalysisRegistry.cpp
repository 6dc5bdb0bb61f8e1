// The analysis numbers of the stock and finance analyses, as the report
// window passes its values to each.
#include "StockAnalyses.h"
#include "contracts/ContractAnalyses.h"
#include "trade/TradeAnalyses.h"

#include "reports/AnalysisDispatch.h"

namespace mdlRpt {

namespace {

using reports::AnalysisArgs;
using reports::DateRange;

// A name that is absent from the options gives a default value, which toInt turns into 0, so a
// missing checkbox reads as off. Any non-zero number, -1 included, reads as on.
bool Option(const AnalysisArgs& args, const char* name) {
    return args.options.value(QString::fromLatin1(name)).toInt() != 0;
}

// Puts one procedure under each number given. A call that leaves out dates declares
// DateRange::Unused, so an analysis that needs the window's period must pass DateRange::Read
// itself. To set refusedYear a call must also write out dates, as 72 does.
void Register(std::initializer_list<long> numbers, const reports::AnalysisProcedure& procedure,
              DateRange dates = DateRange::Unused, reports::RefusedYear refusedYear = reports::RefusedYear::KeepsRows) {
    for (long number : numbers)
        reports::RegisterAnalysis(number, procedure, dates, refusedYear);
}

// The three parameters are fixed at registration, while the checkboxes are read from the arguments
// at each run. The lambda must capture by value: it is kept after this function returns, when
// references to the parameters would dangle.
reports::AnalysisProcedure StockStatistics(bool perWarehouse, bool baseUnits, StockForm form) {
    return [=](AnalysisArgs& a) {
        StockStatisticsOptions o;
        o.perWarehouse = perWarehouse;
        o.showSubtotals = Option(a, "chkShowXJ");
        o.showTotal = Option(a, "chkShowZJ");
        o.colorSize = Option(a, "chkShowSizeColor");
        o.baseUnits = baseUnits;
        o.form = form;
        o.hideZeroClosing = Option(a, "chkQMShowZero");
        o.batch = Option(a, "chkShowPiHao");
        // AnlyCKCJB takes the condition by non-const reference and may rewrite it, so it gets a
        // copy and the window's queryCondition stays as it was.
        QString condition = a.queryCondition;
        AnlyCKCJB(o, a.rs, a.grid, a.start, a.end, condition, a.grouping);
    };
}

// Unlike the statistics, the ledger hands back a SELECT in a.statement for the window to page.
// That text is empty when AnlyCJBMX gets no work copy, so there is then nothing to open.
reports::AnalysisProcedure StockLedger(bool perWarehouse) {
    return [=](AnalysisArgs& a) {
        QString condition = a.queryCondition;
        a.statement = AnlyCJBMX(perWarehouse, a.rs, a.grid, a.start, a.end, a.grouping, condition,
                                Option(a, "chkShowZero"), Option(a, "chkShowSizeColor"), Option(a, "chkShowPiHao"));
    };
}

} // namespace

// No number appears in two groups here; a new one should be checked against all of them. The
// lambdas do no work now, they run when their number is asked for.
void RegisterStockFinanceAnalyses() {
    Register({71, 181}, [](AnalysisArgs& a) { AnlyCKKCJG(a.rs, a.grid, a.year, a.grouping); });
    // AnlyCKKCByMonth clears the grid when it refuses the year but does not touch rs. This
    // registration therefore asks for EmptiesRows, where the others keep the default KeepsRows.
    Register({72, 182}, [](AnalysisArgs& a) { AnlyCKKCByMonth(a.rs, a.grid, a.year, a.grouping); }, DateRange::Unused,
             reports::RefusedYear::EmptiesRows);
    // This group and the next four share one factory and differ only in its arguments: 74 splits
    // by warehouse, 76 uses base units, 420 and 423 change the form.
    Register({73, 75, 183, 185}, StockStatistics(false, false, StockForm::Rows), DateRange::Read);
    Register({74, 184}, StockStatistics(true, false, StockForm::Rows), DateRange::Read);
    Register({76, 186}, StockStatistics(false, true, StockForm::Rows), DateRange::Read);
    Register({420}, StockStatistics(false, false, StockForm::WithGoodsGroup), DateRange::Read);
    Register({423}, StockStatistics(false, false, StockForm::GroupTotals), DateRange::Read);
    // The ageing counts to today: it runs from any panel, dates or not.
    Register({81, 191}, [](AnalysisArgs& a) { AnlySFB(1, a.rs, a.grid, a.start, a.end); });
    Register({82, 192}, [](AnalysisArgs& a) { AnlySFB(-1, a.rs, a.grid, a.start, a.end); });
    Register({83}, [](AnalysisArgs& a) {
        // AnlyYSF trims the condition in place, so it works on a copy. It gets dateCondition, not
        // the queryCondition that the stock analyses use.
        QString condition = a.dateCondition;
        AnlyYSF(1, a.rs, a.grid, a.start, a.end, condition);
    }, DateRange::Read);
    Register({84}, [](AnalysisArgs& a) {
        QString condition = a.dateCondition;
        AnlyYSF(-1, a.rs, a.grid, a.start, a.end, condition);
    }, DateRange::Read);
    // True adds CKName to the ledger's groups and puts it first in the sort order; 413 and 415
    // leave it out of both.
    Register({405}, StockLedger(true), DateRange::Read);
    Register({413, 415}, StockLedger(false), DateRange::Read);
    Register({505}, [](AnalysisArgs& a) { AnlyBankIO(a.rs, a.grid, a.start, a.end); }, DateRange::Read);
    // 5026, 5035 and 5074 differ only in the flag 0, 1 or 2. AnlyEmpty1 has an empty body, so
    // running them leaves rs and the grid as they were.
    Register({5026}, [](AnalysisArgs& a) {
        AnlyEmpty1(a.rs, a.grid, a.start, a.end, a.queryCondition, 0, Option(a, "chkHideBF") ? 1 : 0);
    });
    Register({5035}, [](AnalysisArgs& a) {
        AnlyEmpty1(a.rs, a.grid, a.start, a.end, a.queryCondition, 1, Option(a, "chkHideBF") ? 1 : 0);
    });
    Register({5074}, [](AnalysisArgs& a) {
        AnlyEmpty1(a.rs, a.grid, a.start, a.end, a.queryCondition, 2, Option(a, "chkHideBF") ? 1 : 0);
    });
    Register({5029}, [](AnalysisArgs& a) { AnlyEmpty2(a.rs, a.grid, a.today, a.tipDays); });

    // Purchase (side 1) and sales (side -1) analyses.
    Register({51, 161}, [](AnalysisArgs& a) { AnlyIOPrice(1, a.rs, a.grid, a.start, a.end, a.grouping); },
             DateRange::Read);
    Register({61, 171}, [](AnalysisArgs& a) { AnlyIOPrice(-1, a.rs, a.grid, a.start, a.end, a.grouping); },
             DateRange::Read);
    Register({52, 162}, [](AnalysisArgs& a) { AnlyIOAmountByMonth(1, a.rs, a.grid, a.year, a.grouping); });
    Register({62, 172}, [](AnalysisArgs& a) { AnlyIOAmountByMonth(-1, a.rs, a.grid, a.year, a.grouping); });
    Register({53, 163}, [](AnalysisArgs& a) {
        AnlyIOAmountByPeriod(1, a.periodBox, a.rs, a.grid, a.year, a.grouping);
    });
    // Same call as for purchases but with side -1. The sales side has a third number, 519.
    Register({63, 173, 519}, [](AnalysisArgs& a) {
        AnlyIOAmountByPeriod(-1, a.periodBox, a.rs, a.grid, a.year, a.grouping);
    });
    Register({64, 174}, [](AnalysisArgs& a) { AnlySalesByMonthInYear(-1, a.rs, a.grid, a.year); });
    Register({65, 175}, [](AnalysisArgs& a) {
        QString condition = a.dateCondition;
        AnlyJXCByPeriod(a.rs, a.grid, a.start, a.end, condition, Option(a, "chkShowSizeColor"), a.total, a.grouping);
    }, DateRange::Read);
    Register({210}, [](AnalysisArgs& a) {
        // runStatement may be unset and must be tested before it is called; without it the
        // analysis gets an empty text.
        AnlyIOMoneyType(1, a.rs, a.grid, a.runStatement ? a.runStatement() : QString());
    });
    Register({313}, [](AnalysisArgs& a) {
        AnlyIOMoneyType(-1, a.rs, a.grid, a.runStatement ? a.runStatement() : QString());
    });

    // After-sales reminders by service schedule, and the contract analyses.
    Register({2073}, [](AnalysisArgs& a) {
        // The date column and the period column belong together: 2073 reads the pair ending in 1,
        // 2074 the pair ending in 2.
        AnlyCrmWX(a.rs, a.grid, QStringLiteral("BYDate1"), QStringLiteral("BYPeriod1"), a.today, a.tipDays);
    });
    Register({2074}, [](AnalysisArgs& a) {
        AnlyCrmWX(a.rs, a.grid, QStringLiteral("BYDate2"), QStringLiteral("BYPeriod2"), a.today, a.tipDays);
    });
    // One procedure serves seven numbers, so analysisNumber is passed on to tell the callee which
    // one was asked for.
    Register({4140, 4141, 4142, 4143, 4144, 4145, 4146}, [](AnalysisArgs& a) {
        AnlyHTSFJH(a.analysisNumber, a.project, a.rsHead, a.rs, a.grid, a.start, a.end, a.queryCondition, a.subtotals,
                   a.total);
    }, DateRange::Read);
    Register({4172, 4173}, [](AnalysisArgs& a) {
        AnlyHTSFByMonth(a.analysisNumber, a.project, a.rsHead, a.rs, a.grid, a.start, a.end, a.queryCondition,
                        a.subtotals, a.total);
    }, DateRange::Read);
}

} // namespace mdlRpt
