#pragma once

#include <QtGlobal>

#include <algorithm>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace platform::excel {

// Work over the rows of a large sheet cut into bands, each on a thread of
// its own: making a table of every cell's text, or completing every cell,
// is the better part of opening a large sheet.

// How many bands rows [first, end) of `cellsPerRow` cells are worth: one
// (the calling thread alone) below a hundred thousand cells, else one for
// each processor, at most four.
inline int RowBandCount(int first, int end, qint64 cellsPerRow) {
    constexpr qint64 kCellsForBands = 100'000;
    constexpr unsigned kMostBands = 4;
    if (qint64(std::max(end - first, 0)) * cellsPerRow < kCellsForBands)
        return 1;
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, kMostBands));
}

// Runs work(band, from, to) for each of `bands` bands of rows [first, end),
// the first band on the calling thread, and returns once all are done.
template <typename Work> void InRowBands(int first, int end, int bands, Work&& work) {
    const int size = std::max((end - first + bands - 1) / std::max(bands, 1), 0);
    const auto bandAt = [&](int band) {
        const int from = std::min(first + band * size, end);
        return std::pair{from, std::min(from + size, end)};
    };
    std::vector<std::future<void>> others;
    for (int band = 1; band < bands; ++band)
        others.push_back(std::async(std::launch::async, [&work, band, range = bandAt(band)] {
            work(band, range.first, range.second);
        }));
    const auto [from, to] = bandAt(0);
    work(0, from, to);
    for (auto& other : others)
        other.get();
}

} // namespace platform::excel
