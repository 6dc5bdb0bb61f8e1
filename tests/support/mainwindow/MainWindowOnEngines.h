#pragma once

#include "support/PgTestServer.h"
#include "support/mainwindow/MainWindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace testsupport {

// The engine's part of a parameterised test's name.
inline std::string EngineTestName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::StandAlone ? "StandAlone" : "Network";
}

// A test run through the started main window on each engine; the server's
// run is skipped, visibly, where no test server was set up. A fixture that
// does more at set-up calls this SetUp first and stops when it did not start.
class MainWindowOnEngines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Network)
            QV_SKIP_WITHOUT_PG_SERVER();
        session.emplace(GetParam());
        ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
    }
    bool Started() const { return session && session->IsReady() && !IsSkipped(); }

    std::optional<MainWindowSession> session;
};

} // namespace testsupport

// Runs a fixture's tests on both engines.
#define QV_ON_BOTH_ENGINES(prefix, fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(prefix, fixture,                                                                          \
                             ::testing::Values(::testsupport::Engine::StandAlone, ::testsupport::Engine::Network),     \
                             ::testsupport::EngineTestName)
