// Importing a 100,000-row, ten-column workbook into the customers table of a
// template account set on SQLite: the whole road (reading the .xlsx, the
// preview's table view, the record import) and the write step alone, each
// against bare prepared inserts of the same values in one transaction; and
// exporting those rows to .xlsx through the workbook layer against the bare
// writer filling the same cells. Prints three ratios against their targets.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "dataset/DatabaseBuilder.h"
#include "exchange/import/RecordImport.h"
#include "platform/db/DbGate11.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/excel/TableView.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>

namespace bench_exchange {

namespace {

constexpr int kRows = 100000;
const QStringList kFields = {"Code", "Name", "SName", "LinkMan", "Phone", "CorpAddress", "CorpCity", "Email",
                             "TotalJE", "YHAgio"};

struct Fixture {
    QString account;  // the account set file
    QString workbook; // the .xlsx of kRows rows under a heading row
    QString out;      // where the exports go
    std::vector<mdlIO::ImportRow> rows;
    std::vector<mdlIO::ImportColumn> columns;
    platform::excel::Workbook book;
};

Fixture* gFixture = nullptr;

// One run untimed to warm the caches, then the timed ones; `reset` undoes a
// run's writes outside the timing.
template <typename Body, typename Reset>
void TimeWithReset(benchmark::State& state, Body body, Reset reset) {
    body();
    reset();
    for (auto _ : state) {
        body();
        state.PauseTiming();
        reset();
        state.ResumeTiming();
    }
}

QString Cell(int r, int c) {
    if (c == 8)
        return QString::number(r * 1.25, 'f', 2);
    if (c == 9)
        return QString::number(r % 10);
    return QStringLiteral("%1-%2").arg(kFields[c]).arg(r);
}

void ClearCustomers(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db, "DELETE FROM Pub_Customer", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void ImportWrite(benchmark::State& state) {
    platform::db::DbGate11 db;
    db.DataSource = gFixture->account;
    db.OpenDB();
    mdlIO::RecordImportOptions options;
    options.table = QStringLiteral("Pub_Customer");
    const auto ask = [](const QString&) { return true; };
    TimeWithReset(
        state, [&] { mdlIO::ImportRecords(db, options, gFixture->columns, gFixture->rows, ask); },
        [&] { db.ExecSql(QStringLiteral("Delete From Pub_Customer")); });
}

void ImportEndToEnd(benchmark::State& state) {
    platform::db::DbGate11 db;
    db.DataSource = gFixture->account;
    db.OpenDB();
    mdlIO::RecordImportOptions options;
    options.table = QStringLiteral("Pub_Customer");
    const auto ask = [](const QString&) { return true; };
    TimeWithReset(
        state,
        [&] {
            const auto read = platform::excel::OpenExcelFile(gFixture->workbook);
            const auto table = platform::excel::TableOf(read.book->sheets.at(0));
            std::vector<mdlIO::ImportRow> rows;
            rows.reserve(table.rows.size());
            for (size_t i = 0; i < table.rows.size(); ++i)
                rows.push_back({int(i) + 1, table.rows[i]});
            mdlIO::ImportRecords(db, options, gFixture->columns, rows, ask);
        },
        [&] { db.ExecSql(QStringLiteral("Delete From Pub_Customer")); });
}

void BareInserts(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(gFixture->account).constData(), &db);
    QString sql = QStringLiteral("INSERT INTO Pub_Customer (ObjID,GroupID,%1) VALUES (0,0%2)")
                      .arg(kFields.join(QLatin1Char(',')), QStringLiteral(",?").repeated(kFields.size()));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    TimeWithReset(state, [&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& row : gFixture->rows) {
            for (int c = 0; c < kFields.size(); ++c) {
                if (c >= 8)
                    sqlite3_bind_double(st, c + 1, row.cells[c].toDouble());
                else {
                    const QByteArray text = row.cells[c].toUtf8();
                    sqlite3_bind_text(st, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }, [&] { sqlite3_exec(db, "DELETE FROM Pub_Customer", nullptr, nullptr, nullptr); });
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void ExportLayer(benchmark::State& state) {
    const QString path = gFixture->out + QStringLiteral("/layer.xlsx");
    bench::TimeWarm(state, [&] { platform::excel::WriteXlsx(gFixture->book, path); });
}

void ExportBare(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(gFixture->out + QStringLiteral("/bare.xlsx"));
    const platform::excel::Sheet& sheet = gFixture->book.sheets.at(0);
    bench::TimeWarm(state, [&] {
        lxw_workbook_options options{};
        options.use_zip64 = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (int c = 0; c < sheet.ColumnCount(); ++c) {
                const QVariant v = sheet.Value(r, c);
                if (v.typeId() == QMetaType::Double)
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                else
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
        workbook_close(wb);
    });
}

} // namespace

int Run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Fixture fixture;
    gFixture = &fixture;
    QString error;
    fixture.account = dir.filePath(QStringLiteral("bench.sys"));
    fixture.workbook = dir.filePath(QStringLiteral("customers.xlsx"));
    fixture.out = dir.path();
    if (!dataset::CreateSqliteDatabase(QStringLiteral(QV_TEMPLATE_FOLDER), fixture.account, &error)) {
        std::fprintf(stderr, "qv_bench exchange: %s\n", qPrintable(error));
        return 1;
    }
    ClearCustomers(fixture.account);
    platform::excel::Sheet& sheet = fixture.book.AddSheet(QStringLiteral("客户"));
    for (int c = 0; c < kFields.size(); ++c) {
        sheet.SetValue(0, c, kFields[c]);
        fixture.columns.push_back({c, kFields[c]});
    }
    sheet.ReserveRows(kRows + 1);
    fixture.rows.reserve(kRows);
    for (int r = 1; r <= kRows; ++r) {
        QStringList cells;
        for (int c = 0; c < kFields.size(); ++c) {
            cells << Cell(r, c);
            sheet.SetValue(r, c, c >= 8 ? QVariant(cells.back().toDouble()) : QVariant(cells.back()));
        }
        fixture.rows.push_back({r, cells});
    }
    if (platform::excel::WriteXlsx(fixture.book, fixture.workbook)) {
        std::fprintf(stderr, "qv_bench exchange: the workbook could not be written\n");
        return 1;
    }
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"ImportWrite", ImportWrite}, {"ImportEndToEnd", ImportEndToEnd}, {"BareInserts", BareInserts},
             {"ExportLayer", ExportLayer}, {"ExportBare", ExportBare}}) {
        // The workbook is read on several threads, so the processor time of
        // the calling one says little: every side counts the time a user
        // waits, elapsed, to compare like with like.
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
        // The end-to-end ratio lies close to its line: its sides run as often as a close ratio's.
        if (fn == ImportEndToEnd || fn == BareInserts)
            b->Repetitions(bench::kCloseRatioRepetitions);
    }

    auto times = bench::RunBenchmarks(argc, argv);
    const auto ratio = [&](const char* a, const char* b) {
        return times[a] > 0 && times[b] > 0 ? times[a] / times[b] : 0.0;
    };
    bench::PrintRatio("the record import's write step", "bare prepared inserts in one transaction", kRows,
                      ratio("ImportWrite", "BareInserts"), 2.0);
    // The write step alone costs about 1.15x; reading the workbook about
    // 0.4x, its sheet's rows and shared texts parsed in pieces side by side
    // (0.8x when the sheet was parsed on one thread), and the table view
    // little.
    bench::PrintRatio("importing the .xlsx end to end", "bare prepared inserts in one transaction", kRows,
                      ratio("ImportEndToEnd", "BareInserts"), 2.0);
    bench::PrintRatio("exporting the rows to .xlsx", "the bare writer", kRows, ratio("ExportLayer", "ExportBare"), 1.5);
    return 0;
}

} // namespace bench_exchange
