// Loading 20,000 goods into a line grid as goods lines (LoadMtlRsToGrid: a
// line object per record, loaded by the line row format and written by the
// line grid row routine) against the same query written into the same grid
// cell by cell. Prints the ratio against its target.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "bills/mdlMtl.h"
#include "grid/mdlGridExSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace bench_goods_grid_load {

using platform::db::DbGate11;

namespace {

constexpr int kGoods = 20000;
// Key n of this list becomes grid column n, counted from 1. Pub_CJB has no column called Amount,
// CJPrice or Price, so the cell by cell side leaves those three empty and fills nine.
constexpr const char* kGridKeys[] = {"ID",       "CLCode",    "CLName",   "Unit",  "XHType",   "BarCode",
                                     "Amount",   "OriginPrice", "CJPrice", "Price", "SalePrice", "CostPrice"};
// Both sides run this same text, so they load the same records in the same order.
const QString kQuery = QStringLiteral("Select * From Pub_CJB Order By ID");

QString gFile;

bool MakeGoods(const QString& file)
{
    QString error;
    if (!DbGate11::CreateFileDB(file, &error))
        return false;
    DbGate11 db;
    db.DataSource = file;
    if (!db.OpenDB())
        return false;
    db.ExecSql("CREATE TABLE Pub_CJB (ID int NOT NULL PRIMARY KEY, Code varchar(50), Name varchar(100), "
               "Unit varchar(50), FZUnit varchar(50), XHType varchar(100), BarCode varchar(50), GroupID int, "
               "BuyPrice decimal(18,6), SalePrice decimal(18,6), CostPrice decimal(18,6), Price1 decimal(18,6), "
               "Price2 decimal(18,6), OriginPrice decimal(18,6), UpAmount decimal(18,6), AgioFlag int, "
               "Remark varchar(255), BillDate datetime)");
    // One transaction around all the inserts; otherwise SQLite would commit each row by itself.
    db.BeginTrans();
    for (int i = 1; i <= kGoods; ++i) {
        // No columns are named, so the 18 values must follow the order of the CREATE TABLE. Row 6,
        // for example, gets code G000006, an FZUnit text because 6 divides by 3, GroupID 6,
        // BuyPrice 3.0 and SalePrice 4.5.
        db.ExecSqlParams("INSERT INTO Pub_CJB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {i, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
                          QStringLiteral("个"), i % 3 == 0 ? QStringLiteral("箱=12=144") : QString(),
                          QStringLiteral("型号%1").arg(i % 97), QStringLiteral("690%1").arg(i), i % 20,
                          i * 0.5, i * 0.75, i * 0.6, i * 0.7, i * 0.65, i * 0.8, 100, 1,
                          QStringLiteral("备注"), QStringLiteral("2026-01-05")});
    }
    return db.CommitTrans();
}

// Twelve keyed columns plus the fixed column 0 make 13, and the one fixed row is the heading. Both
// sides start from a grid built here.
std::unique_ptr<platform::grid::GridControl> LineGrid()
{
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(static_cast<int>(std::size(kGridKeys)) + 1);
    grid->SetFixedCols(1);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    for (int col = 1; col <= static_cast<int>(std::size(kGridKeys)); ++col)
        grid->SetColKey(col, QString::fromLatin1(kGridKeys[col - 1]));
    return grid;
}

void Open(DbGate11& db)
{
    db.DataSource = gFile;
    db.OpenDB();
}

// The least a load does: the query, and each grid column's field written as
// its cell text into a new row.
void QueryCellByCell(benchmark::State& state)
{
    DbGate11 db;
    Open(db);
    auto grid = LineGrid();
    bench::TimeWarm(state, [&] {
        // Cuts the grid back to its heading row, as it is kept from run to run and would otherwise
        // grow by 20,000 rows each time.
        grid->SetRows(grid->FixedRows());
        // Redrawing stays off until the last row is in, so the fill is not slowed by repainting.
        grid->SetRedraw(false);
        auto rs = db.OpenRs(kQuery);
        // The field positions are looked up once per run, not once per cell; entry 0 belongs to
        // grid column 1.
        std::vector<int> fields;
        for (const char* key : kGridKeys) {
            QString name = QString::fromLatin1(key);
            // Drops the CL prefix to get the table's own name: CLCode becomes Code. CJPrice does
            // not start with CL and is looked up as it stands.
            if (name.startsWith(QLatin1String("CL")))
                name = name.mid(2);
            fields.push_back(rs->FieldIndex(name));
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            // The row count before growing is the index of the new row. With only the heading
            // there it is 1, so the first record goes into row 1 and column 0 shows 1.
            const int row = grid->Rows();
            grid->SetRows(row + 1);
            grid->SetTextMatrix(row, 0, QString::number(row));
            for (int col = 1; col <= static_cast<int>(fields.size()); ++col)
                if (fields[col - 1] >= 0)
                    grid->SetTextMatrix(row, col, mdlGridEx::support::CellText(rs->Value(fields[col - 1])));
        }
        grid->SetRedraw(true);
        benchmark::DoNotOptimize(grid->Rows());
    });
}

// The connection is opened and the grid built before the timing, as on the other side, so only the
// query and the load are measured.
void LoadMtlRsToGrid(benchmark::State& state)
{
    DbGate11 db;
    Open(db);
    auto grid = LineGrid();
    bench::TimeWarm(state, [&] {
        mdlMtl::LoadMtlRsToGrid(*grid, &db, kQuery);
        benchmark::DoNotOptimize(grid->Rows());
    });
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("QueryCellByCell", QueryCellByCell)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadMtlRsToGrid", LoadMtlRsToGrid)->Unit(benchmark::kMillisecond);
    // Has to come before QApplication, which reads it while being constructed; the grids are
    // widgets and need that application object to exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gFile = dir.filePath(QStringLiteral("goods.sys"));
    if (!MakeGoods(gFile)) {
        std::fprintf(stderr, "qv_bench goods_grid_load: the goods table could not be made\n");
        return 1;
    }
    auto times = bench::RunBenchmarks(argc, argv);
    const double cells = times["QueryCellByCell"];
    const double lines = times["LoadMtlRsToGrid"];
    // The goods line load is divided by the plain fill, so 300 ms against 200 ms would print as
    // 1.5, under the target of 2.0.
    bench::PrintRatio("LoadMtlRsToGrid", "the query written cell by cell", kGoods, lines / cells, 2.0);
    return 0;
}

} // namespace bench_goods_grid_load
