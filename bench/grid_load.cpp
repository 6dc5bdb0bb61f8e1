// Loading 100,000 rows x 10 columns into the grid control with drawing off
// (cell by cell into rows made at once, row by row, and whole rows at once),
// against filling a plain QStandardItemModel with the same texts; prints the
// ratios.
#include "RatioReporter.h"

#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using platform::grid::GridControl;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;

// The texts both sides load, made once so neither pays for them.
const std::vector<QString>& Texts() {
    static const std::vector<QString> texts = [] {
        std::vector<QString> all;
        all.reserve(static_cast<size_t>(kRows) * kCols);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                all.push_back(c == 1 ? QStringLiteral("商品名称%1").arg(r) : QString::number(r * kCols + c));
        return all;
    }();
    return texts;
}

// Times one way of filling a grid of kRows data rows under a header row with
// drawing off: `fill` gets the empty grid and the texts.
template <typename Fill>
void TimeGridLoad(benchmark::State& state, Fill fill) {
    const std::vector<QString>& texts = Texts();
    for (auto _ : state) {
        GridControl grid;
        grid.SetRedraw(false);
        grid.SetCols(kCols + 1);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        fill(grid, texts);
        grid.SetRedraw(true);
        benchmark::DoNotOptimize(grid.TextMatrix(kRows, kCols));
    }
}

void GridControlLoad(benchmark::State& state) {
    TimeGridLoad(state, [](GridControl& grid, const std::vector<QString>& texts) {
        grid.SetRows(kRows + 1);
        size_t i = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                grid.SetTextMatrix(r, c, texts[i++]);
    });
}

// The way row-by-row loaders fill a grid: one AddItem per record.
void GridControlAddItemLoad(benchmark::State& state) {
    TimeGridLoad(state, [](GridControl& grid, const std::vector<QString>& texts) {
        size_t i = 0;
        for (int r = 1; r <= kRows; ++r) {
            grid.AddItem(QString());
            for (int c = 1; c <= kCols; ++c)
                grid.SetTextMatrix(r, c, texts[i++]);
        }
    });
}

// The loaders' fast path: every text of a row at once.
void GridControlRowTextsLoad(benchmark::State& state) {
    TimeGridLoad(state, [](GridControl& grid, const std::vector<QString>& texts) {
        grid.SetRows(kRows + 1);
        QVector<QString> row(kCols + 1);
        size_t i = 0;
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c)
                row[c] = texts[i++];
            grid.SetRowTexts(r, row);
        }
    });
}

void StandardModelFill(benchmark::State& state) {
    const std::vector<QString>& texts = Texts();
    for (auto _ : state) {
        QStandardItemModel model(kRows, kCols);
        size_t i = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                model.setItem(r, c, new QStandardItem(texts[i++]));   // the model owns its items
        benchmark::DoNotOptimize(model.item(kRows - 1, kCols - 1));
    }
}

BENCHMARK(StandardModelFill)->Unit(benchmark::kMillisecond);
BENCHMARK(GridControlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(GridControlAddItemLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(GridControlRowTextsLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Texts();
    auto times = bench::RunBenchmarks(argc, argv);
    const double model = times["StandardModelFill"];
    const double grid = times["GridControlLoad"];
    const double rowByRow = times["GridControlAddItemLoad"];
    const double wholeRows = times["GridControlRowTextsLoad"];
    if (model > 0) {
        std::printf("grid control / plain model: %.2fx (target at most 1.5x)\n", grid / model);
        std::printf("grid control row by row / plain model: %.2fx\n", rowByRow / model);
        std::printf("grid control whole rows at once / plain model: %.2fx\n", wholeRows / model);
    }
    return 0;
}
