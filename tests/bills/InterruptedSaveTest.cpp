// The program ended in the middle of saving a long bill: this test binary is
// run again as a child that saves a 200-line purchase receipt, and is killed
// while the save's transaction is open. Afterwards the receipt is stored
// whole or not at all, the stock equals the stored lines, and the SQLite
// file passes its own integrity check.
#include "BillsDbTest.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"
#include "support/ChildCutOff.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace interruptedsavetests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

constexpr int kSavedGoods = 20;
constexpr int kBillLines = 200;
const char* const kInterruptedDb = "QV_INTERRUPTED_SAVE_DB";
const char* const kInterruptedBill = "QV_INTERRUPTED_SAVE_BILL";
const char* const kSavedMark = "saved=";

QString SavedGoodsCode(int i) { return QStringLiteral("KG%1").arg(i, 2, 10, QLatin1Char('0')); }

// Line n: goods n mod 20, an amount of 1 to 7.
double LineAmount(int line) { return line % 7 + 1; }

void SavingGlobals()
{
    core::gDBVer = 18;
    startup::gGoodsPriceCalcType = 1;
}

// Whether the account set has a write transaction open by another
// connection: SQLite keeps its rollback journal beside the file while one is
// open; the server lists the session.
bool SaveUnderWay(const QString& sqliteFile)
{
    if (!sqliteFile.isEmpty())
        return QFileInfo::exists(sqliteFile + QStringLiteral("-journal"));
    const auto rs = core::gDbAdo->OpenRs(QStringLiteral(
        "Select Count(*) From pg_stat_activity Where datname = current_database() And pid <> pg_backend_pid() "
        "And backend_xid Is Not Null"));
    return rs && !rs->Eof() && rs->Value(0).toLongLong() > 0;
}

} // namespace

// The child's part: run only when the parent names the account set.
TEST(InterruptedSaveChild, SavesALongReceipt)
{
    const QString target = qEnvironmentVariable(kInterruptedDb);
    if (target.isEmpty())
        GTEST_SKIP() << "run by InterruptedSaveTest as a child";
    auto db = std::make_unique<platform::db::DbGate11>();
    if (QFileInfo(target).isFile()) {
        db->DBType = 0;
        db->DataSource = target;
    } else {
        db->DBType = 1;
        db->DataSource = qEnvironmentVariable("QV_PG_HOST") + QLatin1Char(',') + qEnvironmentVariable("QV_PG_PORT");
        db->UserID = qEnvironmentVariable("QV_PG_USER");
        db->DBName = target;
    }
    ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    core::gDbAdo = std::move(db);
    SavingGlobals();
    startup::gMoneyLen = 2;

    GridControl grid;
    BuildGrid(grid, {QStringLiteral("CLCode")}, kBillLines);
    clsOrder receipt;
    receipt.SetOrderType(31);
    receipt.Code = qEnvironmentVariable(kInterruptedBill);
    receipt.CustomerCode = QStringLiteral("V001");
    receipt.Vender = QStringLiteral("宏达钢铁贸易公司");
    receipt.BillDate = QStringLiteral("2026-06-01");
    receipt.OrderCaption = QStringLiteral("采购入库单");
    receipt.InCK = QStringLiteral("总仓");
    receipt.InOutType = 1;
    double total = 0;
    for (int n = 1; n <= kBillLines; ++n) {
        clsMtlPtr line = clsMtl::New();
        line->Code = SavedGoodsCode(n % kSavedGoods);
        line->name = line->Code;
        line->ID = -1;
        line->SetAmount(LineAmount(n));
        line->SetAgio(1);
        line->SetOriginPrice(10);
        line->SetCJPrice(10);
        total += LineAmount(n) * 10;
        grid.SetRowData(n, QVariant::fromValue(line));
        grid.SetTextMatrix(n, 1, line->Code);
    }
    receipt.TotalPrice = total;
    platform::ui::ScriptedUi ui;
    // What the save answered and told the user, for the parent to read.
    const bool saved = mdlJxc::SaveGoodsBill(receipt, grid);
    std::printf("%s%d\n%s\n", kSavedMark, saved ? 1 : 0, ui.Messages().join(QLatin1Char('|')).toUtf8().constData());
    std::fflush(stdout);
    core::ResetConnections();
}

// The parent's side: the goods of the receipt, a child saving it, and what
// is stored afterwards.
class InterruptedSave : public billstest::BillsDbTest {
protected:
    void AddGoods() {
        SavingGlobals();
        for (int i = 0; i < kSavedGoods; ++i)
            Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, CostPrice) Values ('%1', '%1', 1)").arg(SavedGoodsCode(i)));
    }

    QString SqliteFile() const { return GetParam() == 0 ? core::gDbAdo->DataSource : QString(); }

    void StartSaving(QProcess& child, const QString& bill) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kInterruptedDb), GetParam() == 0 ? SqliteFile() : serverDb->Name());
        env.insert(QString::fromLatin1(kInterruptedBill), bill);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InterruptedSaveChild.*")});
        ASSERT_TRUE(child.waitForStarted());
    }

    // Waits until the child's save has its transaction open; false when the
    // child ended first.

    // The receipt stored whole or not at all, and the stock of every goods
    // equal to its stored lines. Whether the receipt is there.
    bool ExpectWholeOrAbsent(const QString& bill) {
        const QStringList lines = Column(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = '%1'").arg(bill));
        const QStringList headers = Column(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = '%1'").arg(bill));
        const bool stored = lines == QStringList{QString::number(kBillLines)};
        EXPECT_TRUE(stored || lines == QStringList{QStringLiteral("0")}) << lines.join(' ').toStdString();
        EXPECT_EQ(headers, QStringList{stored ? QStringLiteral("1") : QStringLiteral("0")}) << lines.join(' ').toStdString();
        for (int i = 0; i < kSavedGoods; ++i) {
            const QString goods = SavedGoodsCode(i);
            const QString inLines = Column(QStringLiteral("Select Coalesce(Sum(L.Amount), 0) From JXC_IOCKCJB L Inner Join "
                                                          "JXC_IOCK H On H.Code = L.BillCode Where L.CLCode = '%1'")
                                               .arg(goods))
                                        .value(0);
            const QString stock = Column(QStringLiteral("Select Coalesce(Sum(Amount), 0) From JXC_CKCJB "
                                                        "Where CKName = '总仓' And CLCode = '%1'")
                                             .arg(goods))
                                      .value(0);
            EXPECT_EQ(stock.toDouble(), inLines.toDouble()) << goods.toStdString();
        }
        if (GetParam() == 0) {
            EXPECT_EQ(Column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        }
        return stored;
    }

    void TearDown() override {
        core::gDBVer = 0;
        startup::gGoodsPriceCalcType = 0;
        billstest::BillsDbTest::TearDown();
    }
};

BILLS_ENGINES(InterruptedSave);

// Killed at moments of the save's transaction (as soon as it is seen open,
// and some way into it): each receipt is whole or absent, and the stock of
// every goods equals its stored lines.
TEST_P(InterruptedSave, AKilledSaveLeavesTheBillWholeOrAbsent)
{
    AddGoods();
    int cutOff = 0;
    for (const int delayMs : {0, 5, 40}) {
        SCOPED_TRACE(delayMs);
        const QString bill = QStringLiteral("CUT-%1").arg(delayMs, 3, 10, QLatin1Char('0'));
        QProcess child;
        StartSaving(child, bill);
        const QString file = SqliteFile();
        const bool killed = testsupport::CutOffWhenUnderWay(child, [this, &file] { return SaveUnderWay(file); }, delayMs);
        ASSERT_TRUE(testsupport::HasEnded(child, 60000));
        const QString output = QString::fromUtf8(child.readAll());
        cutOff += killed ? 1 : 0;
        // Opened again: the file engine rolls the cut-off transaction back.
        const bool stored = ExpectWholeOrAbsent(bill);
        if (!killed) {
            EXPECT_TRUE(stored) << "a save left to finish is stored: " << output.toStdString();
        }
    }
    EXPECT_GT(cutOff, 0) << "no save was cut off: the test did not test";
}

} // namespace interruptedsavetests
