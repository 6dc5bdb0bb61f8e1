#pragma once

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace frontdesktest {

// The template account set as core::gDbAdo: the file (parameter 0) or a
// database on the PostgreSQL test server (1), with a few rooms, a stay and
// technicians of the test's own; the dialogs scripted.
class FrontDeskDbTest : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override;
    void TearDown() override;

    void Exec(const QString& sql);
    // The first column of each row, as text.
    QStringList Column(const QString& sql);
    QString Value(const QString& sql);
    QString ErrorLogText() const;
    // Runs the writes as another station would: through a connection of its
    // own to the same account set, this station's connection untouched.
    void AtOtherStation(const std::function<void()>& writes);
    // A room row of the Hotel table.
    void AddRoom(const QString& code, const QString& group, long state = 0, const QString& billCode = QString(),
                 double priceDay = 200);

    testsupport::TestProgramFolder folder;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<testsupport::PgTestDatabase> serverDb;
};

std::string EngineName(const ::testing::TestParamInfo<long>& info);

} // namespace frontdesktest

#define FRONTDESK_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(0L, 1L), frontdesktest::EngineName)
