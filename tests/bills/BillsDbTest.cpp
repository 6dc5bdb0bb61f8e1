/*
 * Puts a fresh account set behind core::gDbAdo for each test, so that Exec, Column and the code
 * under test share one connection. SetUp drops old connections and cached warehouse state before
 * it opens the file or the server database; TearDown drops them again and puts the option globals
 * back, so that one test cannot colour the next. The grid helpers build and read grids whose row 0
 * and column 0 are fixed.
 */
#include "BillsDbTest.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "core/UserOptions.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/CodePage.h"
#include "startup/AccountSetParameters.h"

namespace billstest {

// A failed assertion or a skip returns from this function only. A derived SetUp that goes on to
// use core::gDbAdo has to check for both first.
void BillsDbTest::SetUp()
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
    // Published only after OpenDB succeeded, so a failed start never leaves a half-opened gate
    // here.
    core::gDbAdo = std::move(db);
    startup::gMoneyLen = 2;
    startup::gAllowZeroKC = 0;
    startup::gCurMoney = QStringLiteral("人民币");
    core::gDftPriceType = 0;
}

void BillsDbTest::TearDown()
{
    mdlMtl::ResetCKInfo();
    core::ResetConnections(); // before the server database is dropped
    serverDb.reset();
    startup::gMoneyLen = 0;
    startup::gAllowZeroKC = 0;
    startup::gCurMoney.clear();
    core::gDftPriceType = 0;
}

void BillsDbTest::Exec(const QString& sql)
{
    ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
}

QStringList BillsDbTest::Column(const QString& sql)
{
    QStringList values;
    const auto rs = core::gDbAdo->OpenRs(sql);
    // A failed query gives one marked text instead of an empty list, so it cannot pass for a query
    // without rows.
    if (!rs)
        return {QStringLiteral("<failed> ") + core::gDbAdo->ErrorText()};
    for (; !rs->Eof(); rs->MoveNext())
        values << bills::ValueText(rs->Value(0));
    return values;
}

QString BillsDbTest::ErrorLogText() const
{
    QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
    return file.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(file.readAll()) : QString();
}

std::string EngineName(const ::testing::TestParamInfo<long>& info)
{
    return info.param == 1 ? "Postgres" : "Sqlite";
}

void BuildGrid(platform::grid::GridControl& grid, const QStringList& keys, int dataRows)
{
    // One extra column and row hold the fixed ones: 3 keys and 2 data rows give 4 by 3.
    grid.SetCols(static_cast<int>(keys.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetRows(dataRows + 1);
    grid.SetFixedRows(1);
    for (int c = 0; c < keys.size(); ++c)
        grid.SetColKey(c + 1, keys[c]);
}

QString Cell(const platform::grid::GridControl& grid, int row, const char* key)
{
    return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
}

} // namespace billstest
