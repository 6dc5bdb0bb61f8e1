#pragma once

// What every data-path benchmark shares: the row counts each one is measured
// at, the growth of resident memory while something is built, and the report
// lines (one ratio a line against its target) scripts/bench reads.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The sizes of the scaling table; the ratios' targets hold at the middle one.
constexpr int kScaleRows[] = {10000, 100000, 1000000};
constexpr int kTargetRows = 100000;
// No step of the scaling table may cost more per row than this times the step before.
constexpr double kScaleTarget = 1.2;
// The sides of a ratio whose margin the load of a shared machine can cross
// run this many times whatever the command line says; the fastest counts,
// and the more runs, the likelier one falls in a quiet moment.
constexpr int kCloseRatioRepetitions = 15;

// Keeps the memory a run frees for the next run instead of handing it back to
// the system. A page touched for the first time costs a fault, which on a
// virtual machine can outweigh the work measured and varies with the host's
// load; with freed memory kept, every side of a ratio is timed on memory it
// already holds, and what a load keeps is measured apart (ResidentGrowth).
void KeepFreedMemory();

// The benchmark name Google Benchmark gives `name` run at `rows`.
std::string RunName(const char* name, int rows);

// Bytes of resident memory the process gains while `build` runs; whatever
// `build` leaves alive stays counted, so it hands its result to `keep`,
// which is destroyed after the reading. Free heap is returned first, so
// memory freed by earlier work is not reused unseen.
template <typename Build>
long long ResidentGrowth(Build build);
long long ResidentBytes();
void ReleaseFreeHeap();

template <typename Build>
long long ResidentGrowth(Build build) {
    ReleaseFreeHeap();
    const long long before = ResidentBytes();
    auto kept = build();
    const long long grown = ResidentBytes() - before;
    (void)kept;
    return grown;
}

// One line of the report: "<what> / <baseline>, <rows> rows: <ratio>x (target at most <target>x)".
// A ratio that could not be measured (zero, or made of a missing time)
// says "not measured" in place of its figure, and counts as a miss.
void PrintRatio(const std::string& what, const std::string& baseline, int rows, double ratio, double target);

// One subject of the scaling table: its time per run (ms) and resident
// memory (bytes) at each size of kScaleRows; 0 where not measured.
struct Scaling {
    std::string what;
    std::map<int, double> ms;
    std::map<int, long long> bytes;
};

// The scaling row of the benchmark `run`: its time at each size of
// kScaleRows that ran (from `times`, as RunBenchmarks returns them) and the
// resident memory `bytesAt(rows)` measures there.
template <typename BytesAt>
Scaling ScalingOf(std::string what, const char* run, const std::map<std::string, double>& times, BytesAt bytesAt) {
    Scaling scaling{std::move(what), {}, {}};
    for (const int rows : kScaleRows) {
        const auto found = times.find(RunName(run, rows));
        if (found == times.end())
            continue;
        scaling.ms[rows] = found->second;
        scaling.bytes[rows] = bytesAt(rows);
    }
    return scaling;
}

// Prints the table, then one ratio line per step for time and for memory
// (not measured where a size did not run).
void PrintScaling(const std::vector<Scaling>& subjects);

} // namespace bench
