/*
 * Keeps one table from analysis number to procedure and traits, which registration fills and the
 * report window's queries and runs look up.
 */
#include "AnalysisDispatch.h"

#include <map>

namespace reports {

namespace {

struct Registered {
    AnalysisProcedure procedure;
    DateRange dates = DateRange::Unused;
    RefusedYear refusedYear = RefusedYear::KeepsRows;
};

// The map is created on first use, so a module may register even while static objects are still
// being initialised.
std::map<long, Registered>& Procedures() {
    static std::map<long, Registered> procedures;
    return procedures;
}

} // namespace

void RegisterAnalysis(long number, AnalysisProcedure procedure, DateRange dates, RefusedYear refusedYear) {
    Procedures()[number] = {std::move(procedure), dates, refusedYear};
}

void UnregisterAnalysis(long number) { Procedures().erase(number); }

void ResetAnalyses() { Procedures().clear(); }

bool HasAnalysis(long number) { return Procedures().count(number) != 0; }

bool ReadsDateRange(long number) {
    const auto it = Procedures().find(number);
    return it != Procedures().end() && it->second.dates == DateRange::Read;
}

// An unregistered number answers false, the same as one that keeps its rows.
bool EmptiesRowsOnRefusedYear(long number) {
    const auto it = Procedures().find(number);
    return it != Procedures().end() && it->second.refusedYear == RefusedYear::EmptiesRows;
}

// An entry holding an empty function also returns false, since calling it would throw.
bool RunAnalysis(AnalysisArgs& args) {
    const auto it = Procedures().find(args.analysisNumber);
    if (it == Procedures().end() || !it->second.procedure)
        return false;
    it->second.procedure(args);
    return true;
}

} // namespace reports
