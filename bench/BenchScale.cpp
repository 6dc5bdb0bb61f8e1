/*
 * Measures and reports for the data-path benchmarks. One part steers the C heap and reads the
 * process's resident memory, which ResidentGrowth in the header combines into the cost of a build;
 * the other prints ratios and the scaling table. PrintScaling sends its ratios through PrintRatio,
 * so a missing measurement is worded the same way everywhere.
 */
#include "BenchScale.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace bench {

std::string RunName(const char* name, int rows) {
    return std::string(name) + "/" + std::to_string(rows);
}

void KeepFreedMemory() {
    mallopt(M_MMAP_MAX, 0); // large blocks from the heap too, so they are kept as well
    // A threshold of -1 turns off automatic trimming; the explicit malloc_trim in ReleaseFreeHeap
    // still works.
    mallopt(M_TRIM_THRESHOLD, -1);
}

long long ResidentBytes() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages: 2500 pages of 4096 bytes make 10240000
        // bytes. An unreadable file gives 0.
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void ReleaseFreeHeap() {
    malloc_trim(0);
}

void PrintRatio(const std::string& what, const std::string& baseline, int rows, double ratio, double target) {
    // A missing baseline makes the ratio infinite or NaN and a missing subject makes it 0; this
    // test catches all three.
    if (std::isfinite(ratio) && ratio > 0)
        std::printf("%s / %s, %d rows: %.2fx (target at most %gx)\n", what.c_str(), baseline.c_str(), rows, ratio,
                    target);
    else
        std::printf("%s / %s, %d rows: not measured (target at most %gx)\n", what.c_str(), baseline.c_str(), rows,
                    target);
}

void PrintScaling(const std::vector<Scaling>& subjects) {
    std::printf("\n%-34s %10s %12s %14s %14s\n", "scaling", "rows", "time ms", "ns per row", "bytes per row");
    for (const Scaling& s : subjects) {
        for (const int rows : kScaleRows) {
            // The maps are const and at() throws on an absent size, hence the count() first.
            const double ms = s.ms.count(rows) ? s.ms.at(rows) : 0;
            const long long bytes = s.bytes.count(rows) ? s.bytes.at(rows) : 0;
            std::printf("%-34s %10d %12.1f %14.1f %14.1f\n", s.what.c_str(), rows, ms, ms * 1e6 / rows,
                        double(bytes) / rows);
        }
    }
    std::printf("\n");
    for (const Scaling& s : subjects) {
        for (size_t i = 1; i < std::size(kScaleRows); ++i) {
            const int before = kScaleRows[i - 1], rows = kScaleRows[i];
            const std::string previous = " per row at " + std::to_string(before) + " rows";
            const auto at = [](const auto& sizes, int n) { return sizes.count(n) ? double(sizes.at(n)) : 0.0; };
            // For example, 10 ms at 10000 rows and 110 ms at 100000 give 0.0011 / 0.001 = 1.10x,
            // within the target of 1.2.
            PrintRatio(s.what + " time per row", "time" + previous, rows,
                       (at(s.ms, rows) / rows) / (at(s.ms, before) / before), kScaleTarget);
            PrintRatio(s.what + " memory per row", "memory" + previous, rows,
                       (at(s.bytes, rows) / rows) / (at(s.bytes, before) / before), kScaleTarget);
        }
    }
}

} // namespace bench
