#pragma once

// Runs the benchmarks the command line picks, printing the usual table, and
// keeps each run's time so a benchmark's main can print ratios after it. The
// time is the processor time of the benchmark's thread, which other work on
// the machine inflates far less than the elapsed time; with repetitions the
// fastest counts. A benchmark that talks to a database server, or whose work
// spans threads, is registered with UseRealTime(): much of its work is done
// outside the calling thread, so its elapsed time counts instead. Times are
// kept under the benchmark's name and arguments, without the "/repeats:N"
// and "/real_time" Google Benchmark adds for those settings.

#include "BenchScale.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Processor time per iteration of each benchmark by name, the fastest
    // repetition (absent for one that did not run).
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = NameOf(run.run_name);
            const bool elapsed = !run.run_name.time_type.empty();
            const double time = elapsed ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            const auto it = times.find(name);
            if (it == times.end() || time < it->second)
                times[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static std::string NameOf(const benchmark::BenchmarkName& run) {
        std::string name = run.function_name;
        for (const std::string* part : {&run.args, &run.min_time, &run.iterations, &run.threads})
            if (!part->empty())
                name += "/" + *part;
        return name;
    }
};

// Times `body` at every iteration of `state` after one run untimed: the first
// run faults in the memory later runs reuse, and would otherwise mislead
// the estimate of how many iterations fit the benchmark's time.
template <typename Body>
void TimeWarm(benchmark::State& state, Body body) {
    body();
    for (auto _ : state)
        body();
}

// Initialize, run with a RatioReporter on memory kept from run to run, and
// hand back the times. The repetitions of all benchmarks run interleaved in
// random order, so a spell of load on a shared machine falls on both sides of
// a ratio rather than on one of them (the command line may say otherwise).
inline std::map<std::string, double> RunBenchmarks(int& argc, char** argv) {
    KeepFreedMemory();
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}

} // namespace bench
