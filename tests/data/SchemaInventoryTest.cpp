/*
 * Compares the built databases of both engines with a tab-separated inventory of the tables, views
 * and columns the program uses. The inventory is read first, then each object is looked up by its
 * kind and opened without rows to compare column names. Missing columns are reported per object,
 * so one run lists many gaps.
 */
#include "BuiltDatabases.h"

#include "dataset/TsvFile.h"
#include "support/PgTestServer.h"
#include "support/SourceFolder.h"

#include <gtest/gtest.h>

namespace datatest::schemainventorytests {
namespace {

// Every table and view the program relies on, by database, with the columns
// it reads or writes by name: one line per object (Database, Object, Kind
// "table" or "view", Columns as a comma list).
const QString kInventory = testsupport::SourcePath(QStringLiteral("tests/data/inventory.tsv"));

struct InventoryRow {
    QString database;
    QString object;
    bool isView = false;
    QStringList columns;
};

// On a read error the list is empty and the reason is in error, which the caller must check.
std::vector<InventoryRow> ReadInventory(QString* error) {
    dataset::TsvTable table;
    std::vector<InventoryRow> rows;
    if (!dataset::ReadTsvFile(kInventory, &table, error))
        return rows;
    for (const dataset::TsvRow& row : table.rows) {
        // Short rows and null cells read as empty text instead of reaching past the end.
        const auto cell = [&row](size_t i) { return i < row.cells.size() && row.cells[i] ? *row.cells[i] : QString(); };
        rows.push_back({cell(0), cell(1), cell(2) == QLatin1String("view"),
                         cell(3).split(QLatin1Char(','), Qt::SkipEmptyParts)});
    }
    return rows;
}

class SchemaOnEngine : public ::testing::TestWithParam<EngineKind> {};

TEST_P(SchemaOnEngine, HoldsEveryTableAndViewOfTheInventoryWithItsColumns) {
    if (GetParam() == EngineKind::Postgres)
        QV_SKIP_WITHOUT_PG_SERVER();
    QString error;
    const std::vector<InventoryRow> inventory = ReadInventory(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Without this floor a truncated inventory would let the loop pass with little or nothing
    // compared.
    ASSERT_GT(inventory.size(), 250u);

    BuiltDatabases built(GetParam());
    for (const InventoryRow& row : inventory) {
        const std::string where = (row.database + QLatin1Char('.') + row.object).toStdString();
        platform::db::DbGate11* db = built.Db(row.database, &error);
        ASSERT_NE(db, nullptr) << row.database.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(row.isView ? db->IsViewExist(row.object) : db->IsTableExist(row.object))
            << where << (row.isView ? " is no view" : " is no table");
        // The false condition fetches the column list without reading a row.
        const auto rs = db->OpenRs(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(row.object));
        if (!rs) {
            ADD_FAILURE() << where << ": " << db->ErrorText().toStdString();
            // One unreadable object does not keep the rest of the inventory from being compared.
            continue;
        }
        QStringList missing;
        for (const QString& column : row.columns) {
            if (!rs->HasField(column))
                missing << column;
        }
        EXPECT_TRUE(missing.isEmpty()) << where << " lacks " << missing.join(QStringLiteral(", ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaOnEngine, ::testing::Values(EngineKind::Sqlite, EngineKind::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
} // namespace datatest::schemainventorytests
