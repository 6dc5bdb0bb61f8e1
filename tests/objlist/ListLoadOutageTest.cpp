// The server goes away while a list is on screen: a load or a page asked for
// then says so in Chinese and keeps the rows already shown; once the server
// is back, the next load reads again without a word of failure.
#include "ListTestWindows.h"

#include "core/Connections.h"
#include "core/FailureCause.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "support/PgOwnServer.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using objlist::dlgCustomer;

// Stops and starts a database server of its own, which a server shared with other tests would not
// allow.
class ListLoadOutage : public ::testing::Test {
protected:
    // The order matters: the own server is made the test server first, and only then is the
    // network session opened. Without a ready server the test is skipped, not failed.
    void SetUp() override {
        if (!ownServer.IsReady())
            GTEST_SKIP() << ownServer.ErrorText().toStdString();
        ownServer.MakeTheTestServer();
        session.emplace(testsupport::Engine::Network);
        ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
    }

    // Adds customers P00, P01 and so on, the number padded to two digits, and returns a list
    // filtered to them with its first page loaded. EXPECT is used because ASSERT cannot return
    // from a function with a result.
    std::unique_ptr<dlgCustomer> PagedCustomers(int count) {
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(core::gDbAdo->ExecSql(
                QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('P%1', '页%1')").arg(i, 2, 10, QLatin1Char('0'))));
        auto window = std::make_unique<dlgCustomer>();
        window->Init(2);
        window->SetShowNav(false);
        window->SetSqlCont(QStringLiteral("Code Like 'P%'"));
        window->Form_Load();
        // Ten rows a page, set before the load that uses it: 25 customers make pages of 10, 10 and
        // 5.
        window->txtPageSize()->setText(QStringLiteral("10"));
        EXPECT_TRUE(window->LoadMainRSToGrid(QString(), 0));
        return window;
    }

    QStringList Codes(const dlgCustomer& window) { return listtest::GridColumn(*window.grdPage(), "Code"); }

    // Members are destroyed in reverse order, so the session closes before its server goes away.
    testsupport::PgOwnServer ownServer;
    std::optional<testsupport::MainWindowSession> session;
};

TEST_F(ListLoadOutage, TheRowsShownStayAndTheNextLoadAfterTheServerIsBackWorks) {
    std::unique_ptr<dlgCustomer> list = PagedCustomers(25);
    dlgCustomer& window = *list;
    const QStringList firstPage = Codes(window);
    ASSERT_EQ(firstPage.size(), 10);
    const QString pageInfo = window.lblPageInfo()->text();
    const QString lost = QStringLiteral("数据加载失败：") + QString::fromUtf16(core::kConnectionLostCause);
    session->Ui().Reset();

    ASSERT_TRUE(ownServer.Stop());
    EXPECT_FALSE(window.LoadMainRSToGrid(QString(), 0));
    window.tbrPage_ButtonClick(QStringLiteral("Next"));
    // One message for the failed load and one for the failed page, both with the same text.
    EXPECT_EQ(session->Ui().Messages(), QStringList(2, lost));
    EXPECT_EQ(Codes(window), firstPage) << "the rows shown stay";
    EXPECT_EQ(window.lblPageInfo()->text(), pageInfo);

    ASSERT_TRUE(ownServer.Start());
    session->Ui().Reset();
    // The failed Next must not have moved the page. From page 1 this one shows rows 11 to 20, so
    // the first row is numbered 11; had the failure counted, it would be 21.
    window.tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(window.grdPage()->TextMatrix(window.grdPage()->FixedRows(), 0), QStringLiteral("11"))
        << "the next page after the one still shown";
    EXPECT_TRUE(window.LoadMainRSToGrid(QString(), 0));
    EXPECT_EQ(Codes(window), firstPage);
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

// Nothing is asked of the server between Stop and Start, so this load is the first to meet the
// dead connection and must recover without a message.
TEST_F(ListLoadOutage, TheFirstLoadAfterAQuietRestartReadsWithoutAFailure) {
    std::unique_ptr<dlgCustomer> list = PagedCustomers(3);
    dlgCustomer& window = *list;
    session->Ui().Reset();
    // Restarted while the program was idle: its connection is dead, though
    // nothing has told it yet.
    ASSERT_TRUE(ownServer.Stop());
    ASSERT_TRUE(ownServer.Start());
    EXPECT_TRUE(window.LoadMainRSToGrid(QString(), 0));
    EXPECT_EQ(Codes(window).size(), 3);
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

} // namespace
