#pragma once

#include "platform/db/DbGate11.h"
#include "support/PgTestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace dbtest {

// One empty database per test on the engine the test is instantiated for:
// a fresh SQLite file (0), or a fresh database on the PostgreSQL test server (1).
class EngineTest : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override;

    bool Server() const { return GetParam() == 1; }
    // Runs a statement and fails the test with the engine's reason.
    void Exec(const QString& sql);
    platform::db::RecordsetPtr Open(const QString& sql);
    // A second connection to the same database, as another workstation has.
    std::unique_ptr<platform::db::DbGate11> Other();

    platform::db::DbGate11* db = nullptr;
    QTemporaryDir dir;

private:
    std::unique_ptr<testsupport::PgTestDatabase> mServerDb;
    platform::db::DbGate11 mFileDb;
};

std::string EngineName(const ::testing::TestParamInfo<long>& info);

} // namespace dbtest
