/*
 * Test fixture that gives each parameterized test a freshly opened database behind core::gDbAdo,
 * on a file in the test folder or on a PostgreSQL server. SetUp opens the gate, sets the globals
 * and empties the tables the tests fill; the helpers then read and write through that same global
 * connection. TearDown puts the shared state back, so SetUp has to succeed before a helper is
 * used.
 */
#include "FrontDeskDbTest.h"
#include "OtherStation.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "core/RunGlobals.h"
#include "platform/db/Recordset.h"
#include "platform/sys/CodePage.h"
#include "startup/AccountSetParameters.h"

#include <QDir>
#include <QFile>

namespace frontdesktest {

void FrontDeskDbTest::SetUp()
{
    core::ResetConnections();
    mdlMtl::ResetCKInfo();
    ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log")));
    auto db = std::make_unique<platform::db::DbGate11>();
    if (GetParam() == 1) {
        QV_SKIP_WITHOUT_PG_SERVER();
        serverDb = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
        ASSERT_TRUE(serverDb->IsReady()) << serverDb->ErrorText().toStdString();
        db->DBType = 1;
        db->DataSource = serverDb->Server().DataSource();
        db->DBName = serverDb->Name();
        db->UserID = serverDb->Server().user;
    } else {
        db->DBType = 0;
        db->DataSource = folder.DataFile(QStringLiteral("qvtmp.sys"));
    }
    ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    // Handed over only once open, so a failed OpenDB ends SetUp before the global is set here.
    core::gDbAdo = std::move(db);
    startup::gMoneyLen = 2;
    core::gUserName = QStringLiteral("Admin");
    // The test's own resources, clear of the template's demonstration rows.
    Exec(QStringLiteral("Delete From Hotel"));
    Exec(QStringLiteral("Delete From YL_SP"));
    Exec(QStringLiteral("Delete From YL_JS"));
    Exec(QStringLiteral("Delete From Hotel_BKKD"));
    Exec(QStringLiteral("Delete From Hotel_XFMX"));
    Exec(QStringLiteral("Delete From Hotel_SFB"));
    Exec(QStringLiteral("Delete From Hotel_YJGL"));
}

void FrontDeskDbTest::TearDown()
{
    mdlMtl::ResetCKInfo();
    core::ResetConnections();
    // Released after ResetConnections, so the server database object outlives the connections to
    // it.
    serverDb.reset();
    startup::gMoneyLen = 0;
    core::gUserName.clear();
}

void FrontDeskDbTest::Exec(const QString& sql)
{
    // A failed assertion returns from this helper only; the calling test records the failure and
    // runs on.
    ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
}

QStringList FrontDeskDbTest::Column(const QString& sql)
{
    QStringList values;
    const auto rs = core::gDbAdo->OpenRs(sql);
    // The error comes back as a single row, so a comparison with expected values fails and shows
    // the reason.
    if (!rs)
        return {QStringLiteral("<failed> ") + core::gDbAdo->ErrorText()};
    for (; !rs->Eof(); rs->MoveNext())
        values << bills::ValueText(rs->Value(0));
    return values;
}

// Without rows the result is an empty string, the default of QStringList::value.
QString FrontDeskDbTest::Value(const QString& sql) { return Column(sql).value(0); }

// The namespace qualifier selects the free function; an unqualified name would find this member
// and recurse.
void FrontDeskDbTest::AtOtherStation(const std::function<void()>& writes) { frontdesktest::AtOtherStation(writes); }

QString FrontDeskDbTest::ErrorLogText() const
{
    QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
    // A log that cannot be opened, for instance because nothing was written, reads as empty text.
    return file.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(file.readAll()) : QString();
}

void FrontDeskDbTest::AddRoom(const QString& code, const QString& group, long state, const QString& billCode,
                              double priceDay)
{
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into Hotel (Code, Name, GroupName, State, BillCode, PriceDay, PriceHour, ParentID, "
                       "ParentCode) Values (?, ?, ?, ?, ?, ?, 50, 0, '')"),
        {code, code, group, qlonglong(state), billCode, priceDay}))
        << core::gDbAdo->ErrorText().toStdString();
}

std::string EngineName(const ::testing::TestParamInfo<long>& info)
{
    return info.param == 1 ? "Postgres" : "Sqlite";
}

} // namespace frontdesktest
