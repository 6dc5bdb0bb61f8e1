/*
 * Builds and removes the account set that the lookup tests share through core::gDbAdo. SetUp
 * clears the global state, makes a program folder, opens either a file or a server database and
 * then publishes the connection; TearDown goes the opposite way. Helpers run SQL on that
 * connection, so they need a completed SetUp.
 */
#include "SqlLookupFixture.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/UserOptions.h"

#include <QDir>
#include <QFile>

void LookupAccountSetTest::SetUp() {
    core::ResetConnections();
    core::ResetRunGlobals();
    core::ResetStructureVersions();
    core::ResetUserOptions();
    // The server check comes before anything is created, so a skipped test leaves nothing to undo.
    if (Server())
        QV_SKIP_WITHOUT_PG_SERVER();
    folder = std::make_unique<testsupport::TestProgramFolder>();
    ASSERT_TRUE(folder->IsValid()) << folder->ErrorText().toStdString();
    ASSERT_TRUE(QDir(folder->Path()).mkpath(QStringLiteral("Log")));

    auto db = std::make_unique<platform::db::DbGate11>();
    if (Server()) {
        mServerDb = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
        ASSERT_TRUE(mServerDb->IsReady()) << mServerDb->ErrorText().toStdString();
        db->DBType = 1;
        db->DataSource = mServerDb->Server().DataSource();
        db->DBName = mServerDb->Name();
        db->UserID = mServerDb->Server().user;
    } else {
        db->DBType = 0;
        db->DataSource = folder->DataFile(QStringLiteral("qvtmp.sys"));
    }
    ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    // Published after a successful open, so a failed SetUp leaves no half-open connection behind
    // the global.
    core::gDbAdo = std::move(db);
}

void LookupAccountSetTest::TearDown() {
    core::ResetConnections(); // before the server database is dropped
    core::ResetRunGlobals();
    core::ResetStructureVersions();
    core::ResetUserOptions();
    mServerDb.reset();
    // The file database lies in this folder, so it goes after the connections were reset.
    folder.reset();
}

platform::db::DbGate11& LookupAccountSetTest::Db() { return *core::gDbAdo; }

void LookupAccountSetTest::Exec(const QString& sql) {
    // A failure here leaves this helper, not the calling test, which goes on with its next
    // statement.
    ASSERT_TRUE(Db().ExecSql(sql)) << sql.toStdString() << "\n" << Db().ErrorText().toStdString();
}

QVariant LookupAccountSetTest::Scalar(const QString& sql) {
    const platform::db::RecordsetPtr rs = Db().OpenRs(sql);
    // ASSERT macros need a void function, so the failure is recorded here and the null case is
    // handled below.
    EXPECT_TRUE(rs) << sql.toStdString() << "\n" << Db().ErrorText().toStdString();
    if (!rs || rs->Eof())
        return QVariant();
    return rs->Value(0);
}

QString LookupAccountSetTest::ErrorLogText() const {
    QFile log(folder->Path() + QStringLiteral("/Log/ErrorOper.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Gives the test names a readable suffix, which must differ between the parameter values.
std::string LookupEngineName(const ::testing::TestParamInfo<long>& info) {
    return info.param == 1 ? "Server" : "File";
}
