/*
 * Gives each exchange test an account set of its own and runs it on two kinds of database. SetUp
 * fills one of two holders by the test parameter, and Db() hands out the filled one, so test
 * bodies and Scalar() work without knowing the engine. A test file derives its fixture from
 * AccountSetTest and names it in the macro at the end.
 */
#pragma once

#include "platform/db/DbGate11.h"
#include "support/BuiltDataFolder.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace exchangetest {

enum class Engine { StandAlone, Network };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::StandAlone ? "StandAlone" : "Network";
}

// A fresh account set made from the template on the engine of the test.
class AccountSetTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Network) {
            QV_SKIP_WITHOUT_PG_SERVER();
            pg.emplace(QStringLiteral("qvtmp"));
            ASSERT_TRUE(pg->IsReady()) << pg->ErrorText().toStdString();
            return;
        }
        QString error;
        const QString data = testsupport::BuiltDataFolder(&error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const QString path = folder.filePath(QStringLiteral("account.sys"));
        ASSERT_TRUE(QFile::copy(data + QStringLiteral("/qvtmp.sys"), path));
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // copy that can't be written.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        file = std::make_unique<platform::db::DbGate11>();
        file->DBType = 0;
        file->DataSource = path;
        ASSERT_TRUE(file->OpenDB()) << file->ErrorText().toStdString();
    }

    // Valid only after SetUp has succeeded: until then both holders are empty.
    platform::db::DbGate11& Db() { return pg ? pg->Db() : *file; }

    // No row and a failed query both give an invalid QVariant, which toLongLong() reads as 0.
    QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
        const auto rs = Db().OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }

    // Declared before file and so destroyed after it: the database object goes before its
    // directory is removed.
    QTemporaryDir folder;
    std::optional<testsupport::PgTestDatabase> pg;
    std::unique_ptr<platform::db::DbGate11> file;
};

} // namespace exchangetest

#define QV_EXCHANGE_ON_BOTH_ENGINES(fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(BothEngines, fixture,                                                                     \
                             ::testing::Values(exchangetest::Engine::StandAlone, exchangetest::Engine::Network),       \
                             exchangetest::EngineName)
