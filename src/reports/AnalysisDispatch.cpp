#include "AnalysisDispatch.h"

#include <map>
#include <set>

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

bool NeedsDateRange(long number) {
    static const std::set<long> dated{51,   61,   65,   73,   74,   75,   76,   81,   82,   83,   84,   161,  171,
                                      175,  183,  184,  185,  186,  191,  192,  405,  413,  415,  420,  423,  505,
                                      2146, 2147, 2156, 4140, 4141, 4142, 4143, 4144, 4145, 4146, 4172, 4173, 5026,
                                      5035, 5074, 5117, 6097, 6122};
    return dated.count(number) != 0;
}

bool RunAnalysis(AnalysisArgs& args) {
    const auto it = Procedures().find(args.analysisNumber);
    if (it == Procedures().end() || !it->second)
        return false;
    it->second(args);
    return true;
}

} // namespace reports
