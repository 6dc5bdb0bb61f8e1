#include "AnalysisDispatch.h"

#include <map>

namespace reports {

namespace {

std::map<long, AnalysisProcedure>& Procedures() {
    static std::map<long, AnalysisProcedure> procedures;
    return procedures;
}

} // namespace

void RegisterAnalysis(long number, AnalysisProcedure procedure) { Procedures()[number] = std::move(procedure); }

void UnregisterAnalysis(long number) { Procedures().erase(number); }

void ResetAnalyses() { Procedures().clear(); }

bool HasAnalysis(long number) { return Procedures().count(number) != 0; }

bool RunAnalysis(AnalysisArgs& args) {
    const auto it = Procedures().find(args.analysisNumber);
    if (it == Procedures().end() || !it->second)
        return false;
    it->second(args);
    return true;
}

} // namespace reports
