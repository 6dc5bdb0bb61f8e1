/*
 * Gives a grid test its own registry, program folder and pair of databases, and resets the
 * process-wide state around it. GridDbTest::SetUp fills core::gDbSys and core::gDbAdo, which Sys
 * and Ado hand to the tests; GridEngineTest picks the engine from its parameter before that runs.
 * TearDown goes in an order that closes the connections before the server database and the folder
 * are removed.
 */
#include "GridTestFixture.h"

#include "grid/GridDispCache.h"
#include "grid/GridTableRows.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridExState.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "support/CoreGlobalsReset.h"

#include <QDir>
#include <QFile>

namespace {

std::unique_ptr<platform::db::DbGate11> OpenFile(const QString& path)
{
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 0;
    db->DataSource = path;
    // The gate is returned even if opening failed: gtest's ASSERT macros cannot be used in a
    // function with a return value, so the failure is recorded and the set-up goes on.
    EXPECT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    return db;
}

void ResetAll()
{
    testsupport::ResetCoreGlobals();
    security::ResetPermissions();
    grid::ResetGridDispCache();
    mdlGridEx::ResetGridEx();
    mdlGridEx::ResetEquipmentRecalc();
    mdlColor::ResetGridColorCache();
    mdlColor::ResetColorChooser();
    controls::ResetModalRunner();
}

} // namespace

void GridDbTest::SetUp()
{
    mRegistry = std::make_unique<testsupport::ScopedEnv>("QV_REGISTRY_DIR", mRegistryDir.path());
    ResetAll();
    folder = std::make_unique<testsupport::TestProgramFolder>();
    ASSERT_TRUE(folder->IsValid()) << folder->ErrorText().toStdString();
    ASSERT_TRUE(QDir(folder->Path()).mkpath(QStringLiteral("Log")));
    core::gDbSys = OpenFile(folder->DataFile(QStringLiteral("qvcfg.sys")));
    if (useServer) {
        QV_SKIP_WITHOUT_PG_SERVER();
        mServerDb = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
        ASSERT_TRUE(mServerDb->IsReady()) << mServerDb->ErrorText().toStdString();
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DBType = 1;
        db->DataSource = mServerDb->Server().DataSource();
        db->DBName = mServerDb->Name();
        db->UserID = mServerDb->Server().user;
        ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        core::gDbAdo = std::move(db);
    } else {
        core::gDbAdo = OpenFile(folder->DataFile(QStringLiteral("qvtmp.sys")));
    }
    ui = std::make_unique<platform::ui::ScriptedUi>();
}

void GridDbTest::TearDown()
{
    ui.reset();
    ResetAll(); // closes the connections before the server database is dropped
    mServerDb.reset();
    folder.reset();
    mRegistry.reset();
}

void GridEngineTest::SetUp()
{
    useServer = GetParam() == 1;
    GridDbTest::SetUp();
    // A skip or a failed ASSERT leaves only the base function, so it is checked here; SetUpData
    // would otherwise use a core::gDbAdo that was not opened.
    if (IsSkipped() || HasFatalFailure())
        return;
    SetUpData();
}

platform::db::DbGate11& GridDbTest::Sys() { return *core::gDbSys; }
platform::db::DbGate11& GridDbTest::Ado() { return *core::gDbAdo; }

void GridDbTest::Exec(platform::db::DbGate11& db, const QString& sql)
{
    // A failed ASSERT ends this helper, not the calling test.
    ASSERT_TRUE(db.ExecSql(sql)) << sql.toStdString() << "\n" << db.ErrorText().toStdString();
}

QVariant GridDbTest::Scalar(platform::db::DbGate11& db, const QString& sql)
{
    const auto rs = db.OpenRs(sql);
    EXPECT_TRUE(rs) << sql.toStdString() << "\n" << db.ErrorText().toStdString();
    // No row gives an invalid QVariant, which toInt turns into 0.
    if (!rs || rs->Eof())
        return QVariant();
    return rs->Value(0);
}

QString GridDbTest::ErrorLogText() const
{
    QFile file(folder->Path() + QStringLiteral("/Log/ErrorOper.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void GridDbTest::PlayDialogs(std::function<void(QDialog&, int)> play)
{
    // The runner keeps `this`, so it must not outlive the fixture; ResetAll removes it in
    // TearDown. The first dialog gets 0, the next 1.
    controls::SetModalRunner([this, play = std::move(play)](QDialog& dialog) { play(dialog, mShowings++); });
}

std::string GridEngineName(const ::testing::TestParamInfo<long>& info)
{
    return info.param == 1 ? "Postgres" : "Sqlite";
}

void BuildGrid(platform::grid::GridControl& grid, const QStringList& keys, const QList<QStringList>& rows)
{
    // One extra column and row hold the margin and the header: two keys and three data rows make 3
    // columns by 4 rows, with the second key in column 2.
    grid.SetCols(static_cast<int>(keys.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetRows(static_cast<int>(rows.size()) + 1);
    grid.SetFixedRows(1);
    for (int c = 0; c < keys.size(); ++c) {
        grid.SetColKey(c + 1, keys[c]);
        grid.SetTextMatrix(0, c + 1, keys[c]);
    }
    for (int r = 0; r < rows.size(); ++r) {
        // A row shorter than the key list leaves its remaining cells untouched.
        for (int c = 0; c < rows[r].size(); ++c)
            grid.SetTextMatrix(r + 1, c + 1, rows[r][c]);
    }
}
