/*
 * Gives each test an open, empty database behind the db pointer, whichever engine the parameter
 * names. The pointer is borrowed from a member of the fixture, so tests must not delete it.
 */
#include "EngineFixture.h"

namespace dbtest {

void EngineTest::SetUp() {
    if (Server()) {
        QV_SKIP_WITHOUT_PG_SERVER();
        mServerDb = std::make_unique<testsupport::PgTestDatabase>();
        ASSERT_TRUE(mServerDb->IsReady()) << mServerDb->ErrorText().toStdString();
        db = &mServerDb->Db();
        return;
    }
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("test.sys"));
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
    mFileDb.DBType = 0;
    mFileDb.DataSource = file;
    ASSERT_TRUE(mFileDb.OpenDB()) << mFileDb.ErrorText().toStdString();
    db = &mFileDb;
}

void EngineTest::Exec(const QString& sql) {
    // A fatal failure here leaves this helper but not the test that called it, which runs on.
    ASSERT_TRUE(db->ExecSql(sql)) << sql.toStdString() << "\n" << db->ErrorText().toStdString();
}

platform::db::RecordsetPtr EngineTest::Open(const QString& sql) {
    auto rs = db->OpenRs(sql);
    // Not fatal, so a null recordset can reach the caller, which has to check it before use.
    EXPECT_TRUE(rs) << sql.toStdString() << "\n" << db->ErrorText().toStdString();
    return rs;
}

std::string EngineName(const ::testing::TestParamInfo<long>& info) { return info.param == 1 ? "Server" : "File"; }

std::unique_ptr<platform::db::DbGate11> EngineTest::Other() {
    auto other = std::make_unique<platform::db::DbGate11>();
    // Copies the settings of whichever database db points at.
    other->DBType = db->DBType;
    other->DataSource = db->DataSource;
    other->DBName = db->DBName;
    other->UserID = db->UserID;
    other->Password = db->Password;
    EXPECT_TRUE(other->OpenDB()) << other->ErrorText().toStdString();
    return other;
}

} // namespace dbtest
