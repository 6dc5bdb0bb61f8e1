#pragma once

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace platform::grid {
class GridControl;
}

namespace billstest {

// The template account set as core::gDbAdo: the file (parameter 0) or a
// database on the PostgreSQL test server (1); an error log of its own, the
// dialogs scripted, the goods services' caches and options put back.
class BillsDbTest : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override;
    void TearDown() override;

    void Exec(const QString& sql);
    // The first column of each row, as text.
    QStringList Column(const QString& sql);
    QString ErrorLogText() const;

    testsupport::TestProgramFolder folder;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<testsupport::PgTestDatabase> serverDb;
};

std::string EngineName(const ::testing::TestParamInfo<long>& info);

// A line grid with one fixed row and these column keys from column 1.
void BuildGrid(platform::grid::GridControl& grid, const QStringList& keys, int dataRows);
QString Cell(const platform::grid::GridControl& grid, int row, const char* key);

} // namespace billstest

#define BILLS_ENGINES(Suite) INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(0L, 1L), billstest::EngineName)
