#pragma once

#include "core/Connections.h"
#include "platform/db/DbGate11.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace frontdesktest {

// Runs the writes as another station would: through a connection of its own
// to the same account set, this station's connection untouched.
inline void AtOtherStation(const std::function<void()>& writes) {
    auto other = std::make_unique<platform::db::DbGate11>();
    other->DBType = core::gDbAdo->DBType;
    other->DataSource = core::gDbAdo->DataSource;
    other->DBName = core::gDbAdo->DBName;
    other->UserID = core::gDbAdo->UserID;
    other->Password = core::gDbAdo->Password;
    ASSERT_TRUE(other->OpenDB()) << other->ErrorText().toStdString();
    std::swap(core::gDbAdo, other);
    writes();
    std::swap(core::gDbAdo, other);
}

} // namespace frontdesktest
