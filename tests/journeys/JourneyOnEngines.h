#pragma once

#include "support/PgTestServer.h"
#include "support/journeys/JourneySession.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Texts in failure messages as the user reads them.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace testsupport::journeys {

// A journey on each engine; the server's run is skipped, visibly, where no
// test server was set up.
class JourneyOnEngines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Network)
            QV_SKIP_WITHOUT_PG_SERVER();
        session.emplace(GetParam());
        ASSERT_TRUE(session->IsReady());
    }

    std::optional<JourneySession> session;
};

} // namespace testsupport::journeys
