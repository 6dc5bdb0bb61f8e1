/*
 * Gives each grid test two new database files, reset global state and helpers to fill tables and
 * grids. SetUp clears the state, points the program folder at a temporary directory, opens both
 * databases into core::gDbSys and core::gDbAdo and creates the basic tables. The Exec helpers and
 * OpenAdo work on these two globals, so a derived fixture must call this SetUp before using them.
 * TearDown clears the state again before it lets go of the program folder setting.
 */
#include "GridExFixture.h"

#include "grid/GridDispCache.h"
#include "grid/mdlGridExState.h"

#include "core/Connections.h"
#include "lists/TypeLists.h"
#include "security/UserPermissions.h"

#include <QDir>
#include <QFile>

namespace gridextests {

// The caller owns the returned connection. A failure is recorded but does not stop the function,
// because a fatal assertion cannot be used where a value is returned; the result is therefore
// never null, even if opening failed.
std::unique_ptr<platform::db::DbGate11> OpenFile(const QString& path) {
    EXPECT_TRUE(platform::db::DbGate11::CreateFileDB(path));
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 0;
    db->DataSource = path;
    EXPECT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    return db;
}

// Connections, grid layouts, permissions and type lists are global and would otherwise carry over
// to the next test in the same process.
void ResetState() {
    core::ResetConnections();
    mdlGridEx::ResetGridEx();
    grid::ResetGridDispCache();
    security::ResetPermissions();
    lists::ResetTypeLists();
}

} // namespace gridextests

void GridExTest::SetUp() {
    gridextests::ResetState();
    // A fatal failure in SetUp also keeps the test body from running, so no test works without its
    // folder.
    ASSERT_TRUE(mDir.isValid());
    // ErrorLogText reads the log from this subfolder.
    QDir(mDir.path()).mkpath(QStringLiteral("Log"));
    mProgramDir = std::make_unique<testsupport::ScopedEnv>("QV_PROGRAM_DIR", mDir.path());
    core::gDbSys = gridextests::OpenFile(mDir.filePath(QStringLiteral("qvcfg.sys")));
    core::gDbAdo = gridextests::OpenFile(mDir.filePath(QStringLiteral("account.sys")));
    // The column defaults let a test insert just the fields it is about. Key stands in brackets
    // because it is an SQL keyword.
    ExecSys({QStringLiteral("CREATE TABLE GridList (ID int DEFAULT 0, GridType int NOT NULL PRIMARY KEY, SoftID int "
                            "DEFAULT 0, RowHeight int DEFAULT 0, FixRows int DEFAULT 1, WordWrap int DEFAULT 0, "
                            "FuncList varchar(255))"),
             QStringLiteral("CREATE TABLE GridDisp (ID INTEGER PRIMARY KEY AUTOINCREMENT, GridType int DEFAULT 0, "
                            "OrderNo int DEFAULT 0, [Key] varchar(100), Caption varchar(250), Width int DEFAULT 0, "
                            "DataType int DEFAULT 0, Alignment int DEFAULT 0, Format varchar(50), IsHidden int "
                            "DEFAULT 0, SqlNo int DEFAULT 0, SortMode varchar(10), SQLFlag int DEFAULT 0, FlagC int "
                            "DEFAULT 0)")});
    ExecAdo({QStringLiteral("CREATE TABLE Pub_ParmSet (ParmID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID int "
                            "DEFAULT 0, ID int DEFAULT 0, Code varchar(50), Name varchar(50), OrderNo int DEFAULT 0, "
                            "[Value] text, IsSys int DEFAULT 0)")});
}

void GridExTest::TearDown() {
    gridextests::ResetState();
    mProgramDir.reset();
}

// The assertion leaves this function only: the remaining statements are skipped and the test is
// marked as failed, but the calling test goes on.
void GridExTest::Exec(platform::db::DbGate11& db, const QStringList& statements) {
    for (const QString& sql : statements)
        ASSERT_TRUE(db.ExecSql(sql)) << sql.toStdString() << ": " << db.ErrorText().toStdString();
}

void GridExTest::ExecSys(const QStringList& statements) {
    Exec(*core::gDbSys, statements);
}

void GridExTest::ExecAdo(const QStringList& statements) {
    Exec(*core::gDbAdo, statements);
}

// A failed query marks the test as failed and still returns the empty pointer, so callers that go
// on must check it.
platform::db::RecordsetPtr GridExTest::OpenAdo(const QString& sql) {
    platform::db::RecordsetPtr rs = core::gDbAdo->OpenRs(sql);
    EXPECT_TRUE(rs) << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    return rs;
}

// Column 0 is the fixed one, so entry i describes column i + 1 and two entries make a grid of
// three columns. Rows and fixed rows start out equal, which means there is no data row until
// AddRow is called.
std::unique_ptr<platform::grid::GridControl> GridExTest::MakeGrid(const std::vector<Column>& columns,
                                                                  int fixedRows) {
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(static_cast<int>(columns.size()) + 1);
    grid->SetRows(fixedRows);
    grid->SetFixedRows(fixedRows);
    grid->SetFixedCols(1);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int col = static_cast<int>(i) + 1;
        grid->SetColKey(col, columns[i].key);
        grid->SetColDataType(col, columns[i].dataType);
        grid->SetColHidden(col, columns[i].hidden);
    }
    return grid;
}

// Returns the new row's index, 1 for the first call on a grid with one header row. A list shorter
// than the grid leaves the other cells unset, and an empty list appends a blank line.
int GridExTest::AddRow(platform::grid::GridControl& grid, const QStringList& cells) {
    grid.SetRows(grid.Rows() + 1);
    const int row = grid.Rows() - 1;
    for (int i = 0; i < cells.size(); ++i)
        grid.SetTextMatrix(row, i + 1, cells[i]);
    return row;
}

QStringList GridExTest::RowTexts(const platform::grid::GridControl& grid, int row) {
    QStringList texts;
    for (int col = 1; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// A log that does not exist or cannot be opened reads as an empty text.
QString GridExTest::ErrorLogText() const {
    QFile file(mDir.filePath(QStringLiteral("Log/ErrorOper.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The permission string has five characters and thus none for operation 6. It is filed under the
// user ID held in gPermUserID at this moment, so that ID must not change before the check.
void GridExTest::RefuseRestrictedColumns(long commandID) {
    security::clsPerm entry;
    entry.PermString = QStringLiteral("AAAAA");
    security::gDicPerm.insert(security::PermKey(security::gPermUserID, commandID), entry);
}
