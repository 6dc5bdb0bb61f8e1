/*
 * Checks how a column's declared type is read back as an ADO type number and a size. Rows of one
 * table become separate tests, each passing its text and engine to AdoTypeOfDeclared and comparing
 * both outputs. The engine matters, since one spelling can have two readings: varchar(50) gives
 * type 202 for SQLite but 200 for PostgreSQL. A separate test covers text that must be refused.
 */
#include "platform/db/SqlDialect.h"

#include <gtest/gtest.h>

namespace declaredtypetests {

using platform::db::AdoTypeOfDeclared;
using platform::db::Engine;

namespace {

// The table fills these fields by position, so their order must match the braces there.
struct TypeCase {
    const char* declared;
    Engine engine;
    int adoType;
    // For sized texts this is the declared length, for plain integers a byte count and for
    // decimals the precision: decimal(18,8) gives 18, and the 8 is not reported.
    long size;
};

class DeclaredTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(DeclaredTypeTest, ReadsAdoTypeAndSize) {
    const TypeCase& c = GetParam();
    int type = 0;
    long size = 0;
    // Stops the row here on a refusal, because comparing the zeros set above would only add two
    // misleading failures.
    ASSERT_TRUE(AdoTypeOfDeclared(QString::fromUtf8(c.declared), c.engine, &type, &size)) << c.declared;
    EXPECT_EQ(type, c.adoType) << c.declared;
    EXPECT_EQ(size, c.size) << c.declared;
}

// The file engine reads back the canonical texts the DDL writes; the server
// reads the declared types its column comments keep, with SQL Server's
// meanings (and Access's for Access names).
INSTANTIATE_TEST_SUITE_P(
    Canonical, DeclaredTypeTest,
    testing::Values(TypeCase{"VARCHAR(50) COLLATE NOCASE", Engine::Sqlite, 202, 50},
                    TypeCase{"CHAR(10) COLLATE NOCASE", Engine::Sqlite, 130, 10},
                    TypeCase{"TEXT COLLATE NOCASE", Engine::Sqlite, 203, 536870910},
                    TypeCase{"INTEGER PRIMARY KEY AUTOINCREMENT", Engine::Sqlite, 3, 4},
                    TypeCase{"SMALLINT", Engine::Sqlite, 2, 2}, TypeCase{"TINYINT", Engine::Sqlite, 17, 1},
                    TypeCase{"BIGINT", Engine::Sqlite, 20, 8}, TypeCase{"REAL", Engine::Sqlite, 4, 4},
                    TypeCase{"DOUBLE", Engine::Sqlite, 5, 8}, TypeCase{"MONEY", Engine::Sqlite, 6, 8},
                    TypeCase{"DECIMAL(18,4)", Engine::Sqlite, 131, 18}, TypeCase{"DATETIME", Engine::Sqlite, 7, 8},
                    TypeCase{"BIT", Engine::Sqlite, 11, 2}, TypeCase{"BLOB", Engine::Sqlite, 205, 2147483647},
                    TypeCase{"GUID", Engine::Sqlite, 72, 16}, TypeCase{"varchar(50)", Engine::Postgres, 200, 50},
                    TypeCase{"nvarchar(50)", Engine::Postgres, 202, 50}, TypeCase{"char(4)", Engine::Postgres, 129, 4},
                    TypeCase{"nchar(4)", Engine::Postgres, 130, 4},
                    TypeCase{"text", Engine::Postgres, 201, 2147483647},
                    TypeCase{"ntext", Engine::Postgres, 203, 1073741823},
                    TypeCase{"nvarchar(max)", Engine::Postgres, 203, 1073741823},
                    TypeCase{"int", Engine::Postgres, 3, 4}, TypeCase{"tinyint", Engine::Postgres, 17, 1},
                    TypeCase{"float", Engine::Postgres, 5, 8}, TypeCase{"smallmoney", Engine::Postgres, 6, 4},
                    TypeCase{"decimal(18,8)", Engine::Postgres, 131, 18},
                    TypeCase{"datetime", Engine::Postgres, 135, 16}, TypeCase{"date", Engine::Postgres, 133, 3},
                    TypeCase{"bit", Engine::Postgres, 11, 2}, TypeCase{"image", Engine::Postgres, 205, 2147483647},
                    TypeCase{"varbinary(16)", Engine::Postgres, 204, 16},
                    TypeCase{"uniqueidentifier", Engine::Postgres, 72, 16},
                    TypeCase{"text(50)", Engine::Postgres, 202, 50}, TypeCase{"memo", Engine::Postgres, 203, 536870910},
                    TypeCase{"counter", Engine::Postgres, 3, 4}, TypeCase{"yesno", Engine::Postgres, 11, 2}));

// Shares just the suite name with the fixture above. GoogleTest lists the table's rows under
// Canonical/DeclaredTypeTest, so the two do not clash.
TEST(DeclaredTypeTest, UnknownTypesAreRefused) {
    int type = -1;
    long size = -1;
    EXPECT_FALSE(AdoTypeOfDeclared(QStringLiteral("geometry"), Engine::Sqlite, &type, &size));
    EXPECT_FALSE(AdoTypeOfDeclared(QString(), Engine::Postgres, &type, &size));
    // A refusal must leave the caller's type untouched; no row above expects -1, so a write would
    // show.
    EXPECT_EQ(type, -1);
}

} // namespace

} // namespace declaredtypetests
