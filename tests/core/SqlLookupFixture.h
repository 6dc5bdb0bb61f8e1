#pragma once

#include "platform/db/DbGate11.h"
#include "support/PgTestDatabase.h"
#include "support/TestProgramFolder.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// A fresh account set as core::gDbAdo for each test, on the engine the test is
// instantiated for: a copy of the built template account set qvtmp.sys (0),
// or a database made from data/qvtmp on the PostgreSQL test server (1). The
// program folder is a fresh one with a Log folder, so error-log lines can be
// read back; the run and user globals start from their reset values.
class LookupAccountSetTest : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Server() const { return GetParam() == 1; }
    platform::db::DbGate11& Db();
    // Runs a statement on the account set and fails the test with the engine's reason.
    void Exec(const QString& sql);
    // The first field of the first row of a query, or an invalid value without one.
    QVariant Scalar(const QString& sql);
    // The text of the error log so far.
    QString ErrorLogText() const;

    std::unique_ptr<testsupport::TestProgramFolder> folder;

private:
    std::unique_ptr<testsupport::PgTestDatabase> mServerDb;
};

std::string LookupEngineName(const ::testing::TestParamInfo<long>& info);

#define QV_LOOKUP_ON_BOTH_ENGINES(Fixture)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(0L, 1L), LookupEngineName)
