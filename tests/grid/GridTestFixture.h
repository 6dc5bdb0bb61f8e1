#pragma once

#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// A fresh program folder whose configuration database is core::gDbSys and
// whose template account set is core::gDbAdo, a registry of its own, a
// scripted user interface, and the grid toolkit's caches emptied.
class GridDbTest : public ::testing::Test {
protected:
    // Set before SetUp: the account set is a database made from data/qvtmp on
    // the PostgreSQL test server instead of the file (skipped without a server).
    bool useServer = false;

    void SetUp() override;
    void TearDown() override;

    platform::db::DbGate11& Sys();
    platform::db::DbGate11& Ado();
    // Runs a statement and fails the test with the engine's reason.
    void Exec(platform::db::DbGate11& db, const QString& sql);
    // First field of the first row, or an invalid value.
    QVariant Scalar(platform::db::DbGate11& db, const QString& sql);
    QString ErrorLogText() const;
    // Plays every modal dialog with `play` (the dialog and how often one was shown so far).
    void PlayDialogs(std::function<void(QDialog&, int showing)> play);
    int Showings() const { return mShowings; }

    std::unique_ptr<testsupport::TestProgramFolder> folder;
    std::unique_ptr<platform::ui::ScriptedUi> ui;

private:
    std::unique_ptr<testsupport::PgTestDatabase> mServerDb;
    QTemporaryDir mRegistryDir;
    std::unique_ptr<testsupport::ScopedEnv> mRegistry;
    int mShowings = 0;
};

// GridDbTest on the engine its parameter names: the file (0) or the server
// (1). SetUpData fills the account set once the base set-up is ready; it does
// not run for a skipped or failed set-up.
class GridEngineTest : public GridDbTest, public ::testing::WithParamInterface<long> {
protected:
    void SetUp() override;
    virtual void SetUpData() {}
};

// Instantiates a fixture derived from GridDbTest and
// ::testing::WithParamInterface<long> on the file (0) and the server (1).
std::string GridEngineName(const ::testing::TestParamInfo<long>& info);
#define QV_GRID_ON_BOTH_ENGINES(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(0L, 1L), GridEngineName)

// A grid with the given keys as columns 1.., one header row and `dataRows`
// rows; cell (r, c) holds texts[r - 1][c - 1] where given.
void BuildGrid(platform::grid::GridControl& grid, const QStringList& keys, const QList<QStringList>& rows);
