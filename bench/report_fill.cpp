// Filling and paginating a master/detail report template of 20,000 lines
// against copying the same values as texts into a plain cell array.
#include "RatioReporter.h"

#include "platform/report/ReportFill.h"

#include <QGuiApplication>

#include <cstdio>
#include <vector>

namespace bench_report_fill {

namespace {

using namespace platform::report;

constexpr int kLines = 20000;
// The template's fields, the detail row values in MakeData and the array size in PlainCellArray
// all count on this number, so they must change together.
constexpr int kCols = 8;

// MakeData builds these once before the timing starts, and both benchmarks read the same data, so
// building it is in neither time.
RecordTable gMain;
RecordTable gLines;
Sheet gTemplate;

// The shipped bill templates' shape: three header rows, one line band of
// eight columns, a page subtotal row and two footer rows; ten lines a page.
Sheet BillTemplate() {
    // Rows and columns count from 1 here. Of the seven rows, 1 to 3 are the header, 4 the line
    // band, 5 the page subtotal, 6 and 7 the footer; the row settings at the end must keep
    // matching that.
    Sheet s(7, kCols);
    s.Edit(1, 1)->text = QStringLiteral("采购入库单");
    s.AddMerge({1, 1, 1, kCols});
    s.Edit(2, 1)->text = QStringLiteral("单号");
    // Code is a field of gMain alone, so this cell takes the master row's value.
    s.Edit(2, 2)->text = QStringLiteral("@Code");
    const char* fields[kCols] = {"OrderNo", "CLCode", "CLName", "XHType", "Unit", "Amount", "Price", "SumP"};
    for (int c = 1; c <= kCols; ++c) {
        s.Edit(3, c)->text = QString::fromLatin1(fields[c - 1]);
        Cell* band = s.Edit(4, c);
        // The same name without the @ is the plain caption in the row above.
        band->text = QLatin1Char('@') + QString::fromLatin1(fields[c - 1]);
        band->format.borders = {Border{1, Qt::black}, Border{1, Qt::black}, Border{1, Qt::black}, Border{1, Qt::black}};
        // Columns 6 to 8 are Amount, Price and SumP.
        if (c >= 6) {
            band->format.numberKind = c == 8 ? NumberThousands : NumberFixed;
            band->format.decimals = 2;
        }
    }
    s.Edit(5, 1)->text = QStringLiteral("本页小计");
    s.Edit(5, 8)->formula = QStringLiteral("PageSum(@SumP)");
    s.Edit(6, 8)->formula = QStringLiteral("Sum(@SumP)");
    s.Edit(7, 6)->formula = QStringLiteral("\"第\"&Page()&\"页 共\"&MaxPage()&\"页\"");
    s.SetFixedHeaderRows(3);
    s.PreFooterRows = 1;
    s.FooterRows = 2;
    // 20,000 lines at ten a page come to 2,000 pages.
    s.DetailRowsPerPage = 10;
    return s;
}

void MakeData() {
    gMain.fields = {QStringLiteral("Code")};
    gMain.rows.push_back({QStringLiteral("RK2026000001")});
    gLines.fields = {QStringLiteral("OrderNo"), QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("XHType"),
                     QStringLiteral("Unit"),    QStringLiteral("Amount"), QStringLiteral("Price"),  QStringLiteral("SumP")};
    gLines.rows.reserve(kLines);
    for (int i = 1; i <= kLines; ++i)
        gLines.rows.push_back({i, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("货品%1").arg(i),
                               QStringLiteral("规格%1").arg(i % 17), QStringLiteral("个"), double(i % 50 + 1),
                               12.5 + i % 7, (i % 50 + 1) * (12.5 + i % 7)});
    gTemplate = BillTemplate();
}

void FillReport(benchmark::State& state) {
    bench::TimeWarm(state, [] {
        // The result dies inside the timed pass, so freeing the sheet is part of the time.
        FillResult r = Fill(gTemplate, &gMain, &gLines);
        benchmark::DoNotOptimize(r.sheet.Rows());
    });
}

// The bare copy: every line's values as texts in one array of cells.
void PlainCellArray(benchmark::State& state) {
    bench::TimeWarm(state, [] {
        // Allocated in each pass, as Fill makes a new sheet each time: 160,000 texts.
        std::vector<QString> cells(size_t(kLines) * kCols);
        size_t at = 0;
        for (const auto& row : gLines.rows)
            for (const QVariant& value : row)
                cells[at++] = value.toString();
        benchmark::DoNotOptimize(cells.data());
    });
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("FillReport", FillReport)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainCellArray", PlainCellArray)->Unit(benchmark::kMillisecond);
    // Qt picks its platform plugin when the application object is made, so this must come first;
    // the run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    MakeData();
    auto times = bench::RunBenchmarks(argc, argv);
    const double bare = times["PlainCellArray"];
    bench::PrintRatio("report fill and pagination", "plain cell array copy", kLines, times["FillReport"] / bare, 2.0);
    return 0;
}

} // namespace bench_report_fill
