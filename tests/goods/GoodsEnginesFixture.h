#pragma once

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace goodstest {

// The template account set as core::gDbAdo on the file engine (parameter 0)
// or as a database on the PostgreSQL test server (1), with a small goods
// catalogue: groups 办公用品 (1) with 纸张 (3) below it and 电脑耗材 (2);
// goods A01 (纸张), A02 (办公用品), B01 and B02 (电脑耗材); warehouses 总仓 and
// 门市仓 with a lower limit of A01 in 总仓 and an upper limit of B01 in 门市仓.
class GoodsEngines : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override {
        core::ResetConnections();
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
            db->DataSource = folder.DataFile(QStringLiteral("qvtmp.sys"));
        }
        ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        core::gDbAdo = std::move(db);
        for (const char* table : {"Pub_CJGroup", "Pub_CJB", "JXC_CKCJB", "SC_BOM", "Pub_CJPrice", "JXC_OrderCJB",
                                  "JXC_Order", "JXC_IOCKCJB", "JXC_IOCK"})
            Exec(QStringLiteral("Delete From %1").arg(QString::fromLatin1(table)));
        Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values "
                            "(1, 0, '01', '办公用品', 1), (2, 0, '02', '电脑耗材', 2), (3, 1, '0101', '纸张', 3)"));
        Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit, XHType, SalePrice) Values "
                            "(11, 'A01', '复印纸', 3, '包', '70克', 22), (12, 'A02', '中性笔', 1, '支', '0.5', 2), "
                            "(13, 'B01', '硒鼓', 2, '个', '通用', 158), (14, 'B02', 'U盘', 2, '个', '32G', 49)"));
        Exec(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values "
                            "(1, '总仓', 'A01', 70, 0, 5), (2, '门市仓', 'B01', 3, 9, 0), (3, '总仓', 'B02', 4, 0, 0)"));
    }
    void TearDown() override {
        core::ResetConnections(); // before the server database is dropped
        serverDb.reset();
    }

    platform::db::DbGate11& Db() { return *core::gDbAdo; }
    void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    // The rows as texts, columns joined by "|"; "<failed> ..." when the statement fails.
    QStringList Rows(const QString& sql, const QVariantList& params = {}) {
        QStringList rows;
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        if (!rs)
            return {QStringLiteral("<failed> ") + core::gDbAdo->ErrorText()};
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                // Numbers read alike on both engines (70, not 70.000000).
                const QString text = rs->Value(i).toString();
                bool number = false;
                const double value = text.toDouble(&number);
                cells << (number && text.contains(QLatin1Char('.')) ? QString::number(value) : text);
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    testsupport::TestProgramFolder folder;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<testsupport::PgTestDatabase> serverDb;
};

inline std::string EngineName(const ::testing::TestParamInfo<long>& info) {
    return info.param == 1 ? "Postgres" : "Sqlite";
}

} // namespace goodstest

#define GOODS_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(0L, 1L), goodstest::EngineName)
