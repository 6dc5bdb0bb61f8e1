// The hotel analyses' numbers, as the report window passes its values to each.
#include "HotelAnalyses.h"

#include "reports/AnalysisDispatch.h"

namespace mdlRpt {

void RegisterHotelAnalyses() {
    // The condition comes back to the window in its normalised form.
    reports::RegisterAnalysis(2146, [](reports::AnalysisArgs& a) {
        AnlyHotelBKLY(a.rs, a.grid, a.dicResult, a.start, a.end, a.queryCondition);
    }, reports::DateRange::Read);
    reports::RegisterAnalysis(2147, [](reports::AnalysisArgs& a) {
        AnlyHotelPHB(a.rs, a.grid, a.start, a.end, a.queryCondition);
    }, reports::DateRange::Read);
    reports::RegisterAnalysis(2150, [](reports::AnalysisArgs& a) { AnlyHotelYear(a.rs, a.grid); });
    reports::RegisterAnalysis(
        2156, [](reports::AnalysisArgs& a) { AnlyHotel(a.rs, a.grid, a.start, a.end, a.subtotals, a.total); },
        reports::DateRange::Read);
}

} // namespace mdlRpt
