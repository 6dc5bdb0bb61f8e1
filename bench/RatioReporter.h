#pragma once

// Runs the benchmarks the command line picks, printing the usual table, and
// keeps each run's time so a benchmark's main can print ratios after it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Adjusted real time of each run by benchmark name (0 for one that did not run).
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Initialize, run with a RatioReporter, and hand back the times.
inline std::map<std::string, double> RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}

} // namespace bench
