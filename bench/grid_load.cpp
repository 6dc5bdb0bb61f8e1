// Loading rows x 10 columns of texts into the grid control with drawing off
// (cell by cell into rows made at once, row by row, and whole rows at once),
// against the least a Qt table can do: a minimal QAbstractTableModel over one
// std::vector<QString> behind a QTableView, filled with the same texts inside
// one model reset. Also against a QStandardItemModel, for reference. Prints
// time and resident-memory ratios and the scaling table.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "platform/grid/GridControl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_grid_load {

using platform::grid::GridControl;

namespace {

constexpr int kCols = 10;

// The texts every side loads, made once so none pays for them: row r's texts
// start at r * kCols.
const std::vector<QString>& Texts() {
    static const std::vector<QString> texts = [] {
        const int rows = bench::kScaleRows[std::size(bench::kScaleRows) - 1];
        std::vector<QString> all;
        all.reserve(static_cast<size_t>(rows) * kCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                all.push_back(c == 1 ? QStringLiteral("商品名称%1").arg(r) : QString::number(r * kCols + c));
        return all;
    }();
    return texts;
}

// The baseline: every cell's text in one vector, row after row.
class TextTableModel : public QAbstractTableModel {
public:
    void Fill(int rows, const std::vector<QString>& texts) {
        beginResetModel();
        mRows = rows;
        mCells.assign(texts.begin(), texts.begin() + static_cast<ptrdiff_t>(rows) * kCols);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : mRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return mCells[static_cast<size_t>(index.row()) * kCols + static_cast<size_t>(index.column())];
    }

private:
    std::vector<QString> mCells;
    int mRows = 0;
};

struct TableViewFill {
    TextTableModel model;
    QTableView view;
};

std::unique_ptr<TableViewFill> FillTableView(int rows) {
    auto table = std::make_unique<TableViewFill>();
    table->view.setModel(&table->model);
    table->model.Fill(rows, Texts());
    return table;
}

// A grid of `rows` data rows under a header row filled cell by cell with
// drawing off, as the loaders that set single cells do.
std::unique_ptr<GridControl> FillGrid(int rows) {
    const std::vector<QString>& texts = Texts();
    auto grid = std::make_unique<GridControl>();
    grid->SetRedraw(false);
    grid->SetCols(kCols + 1);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    grid->SetRows(rows + 1);
    size_t i = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= kCols; ++c)
            grid->SetTextMatrix(r, c, texts[i++]);
    grid->SetRedraw(true);
    return grid;
}

// The same with `fill` doing the rows another way.
template <typename Fill>
void TimeGridLoad(benchmark::State& state, Fill fill) {
    const std::vector<QString>& texts = Texts();
    const int rows = static_cast<int>(state.range(0));
    bench::TimeWarm(state, [&] {
        GridControl grid;
        grid.SetRedraw(false);
        grid.SetCols(kCols + 1);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        fill(grid, rows, texts);
        grid.SetRedraw(true);
        benchmark::DoNotOptimize(grid.TextMatrix(rows, kCols));
    });
}

void TableViewModelFill(benchmark::State& state) {
    bench::TimeWarm(state, [&] { benchmark::DoNotOptimize(FillTableView(static_cast<int>(state.range(0)))); });
}

void GridControlLoad(benchmark::State& state) {
    bench::TimeWarm(state, [&] { benchmark::DoNotOptimize(FillGrid(static_cast<int>(state.range(0)))); });
}

// The way row-by-row loaders fill a grid: one AddItem per record.
void GridControlAddItemLoad(benchmark::State& state) {
    TimeGridLoad(state, [](GridControl& grid, int rows, const std::vector<QString>& texts) {
        size_t i = 0;
        for (int r = 1; r <= rows; ++r) {
            grid.AddItem(QString());
            for (int c = 1; c <= kCols; ++c)
                grid.SetTextMatrix(r, c, texts[i++]);
        }
    });
}

// The loaders' fast path: every text of a row at once.
void GridControlRowTextsLoad(benchmark::State& state) {
    TimeGridLoad(state, [](GridControl& grid, int rows, const std::vector<QString>& texts) {
        grid.SetRows(rows + 1);
        QVector<QString> row(kCols + 1);
        size_t i = 0;
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= kCols; ++c)
                row[c] = texts[i++];
            grid.SetRowTexts(r, row);
        }
    });
}

void StandardModelFill(benchmark::State& state) {
    const std::vector<QString>& texts = Texts();
    const int rows = static_cast<int>(state.range(0));
    bench::TimeWarm(state, [&] {
        QStandardItemModel model(rows, kCols);
        size_t i = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                model.setItem(r, c, new QStandardItem(texts[i++])); // the model owns its items
        benchmark::DoNotOptimize(model.item(rows - 1, kCols - 1));
    });
}

void AtEverySize(benchmark::internal::Benchmark* b) {
    for (const int rows : bench::kScaleRows)
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("TableViewModelFill", TableViewModelFill)->Apply(AtEverySize);
    benchmark::RegisterBenchmark("GridControlLoad", GridControlLoad)->Apply(AtEverySize);
    benchmark::RegisterBenchmark("GridControlAddItemLoad", GridControlAddItemLoad)
        ->Arg(bench::kTargetRows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridControlRowTextsLoad", GridControlRowTextsLoad)
        ->Arg(bench::kTargetRows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StandardModelFill", StandardModelFill)
        ->Arg(bench::kTargetRows)
        ->Unit(benchmark::kMillisecond);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Texts();
    auto times = bench::RunBenchmarks(argc, argv);

    bench::Scaling grid = bench::ScalingOf("grid control fill", "GridControlLoad", times, [](int rows) {
        return bench::ResidentGrowth([rows] { return FillGrid(rows); });
    });
    bench::Scaling baseline = bench::ScalingOf("table view model fill", "TableViewModelFill", times, [](int rows) {
        return bench::ResidentGrowth([rows] { return FillTableView(rows); });
    });
    bench::PrintScaling({grid, baseline});

    const int rows = bench::kTargetRows;
    const double model = baseline.ms.count(rows) ? baseline.ms[rows] : 0;
    bench::PrintRatio("grid control fill time", "table view model fill time", rows, grid.ms[rows] / model, 1.5);
    bench::PrintRatio("grid control fill memory", "table view model fill memory", rows,
                      double(grid.bytes[rows]) / double(baseline.bytes[rows]), 1.5);
    if (model > 0) {
        const auto info = [&](const char* name, const char* what) {
            if (times.count(bench::RunName(name, rows)))
                std::printf("  for reference: %s / table view model fill time, %d rows: %.2fx\n", what, rows,
                            times[bench::RunName(name, rows)] / model);
        };
        info("GridControlAddItemLoad", "grid control row by row");
        info("GridControlRowTextsLoad", "grid control whole rows at once");
        info("StandardModelFill", "QStandardItemModel fill");
    }
    return 0;
}

} // namespace bench_grid_load
