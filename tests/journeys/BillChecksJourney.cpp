#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

// What a bill holds before 保存 stores it: a warehouse that is one of the
// warehouses, and goods on every line that has a quantity. A refusal names
// the field or the row, leaves the bill open and stores nothing.
namespace testsupport::journeys {
namespace billchecks {

class BillChecksJourney : public JourneyOnEngines {};

// A goods line typed by code into the row with that number, then its quantity.
void TypeLine(User& user, const QString& row, const QString& code, const QString& amount) {
    user.ClickCell(QString(), row, QStringLiteral("商品编码"));
    user.Type(code);
    user.Key(Qt::Key_Return);
    user.ClickCell(QStringLiteral("商品编码"), code, QStringLiteral("数量"));
    user.Type(amount);
    user.Key(Qt::Key_Return);
}

QString NextRow(User& user) { return QString::number(user.ReadGrid(QStringLiteral("商品编码")).DataRowCount()); }

// A mistyped warehouse is refused by the field's caption on a receipt and on
// either side of a transfer; a warehouse typed as it is named is stored with
// the goods' stock.
TEST_P(BillChecksJourney, AWarehouseThatIsNoneIsRefusedByItsField) {
    const auto stock = [&](const char* warehouse, const char* goods) {
        return session->Value(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='%1' And CLCode='%2'")
                                  .arg(QString::fromUtf8(warehouse), QString::fromUtf8(goods)))
            .toDouble();
    };
    session->Run([&](User& user) {
        const double pens = stock("门市仓", "010002");
        const double paperHere = stock("总仓", "010001");
        const double paperThere = stock("门市仓", "010001");
        const QString receipt = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        TypeLine(user, NextRow(user), QStringLiteral("010002"), QStringLiteral("5"));
        user.Fill(QStringLiteral("入库仓库"), QStringLiteral("总仓库"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("入库仓库[总仓库]不存在，请重新选择！"));
        EXPECT_EQ(user.WindowTitle(), QStringLiteral("采购入库单"));
        EXPECT_EQ(user.FieldText(QStringLiteral("入库仓库")), QStringLiteral("总仓库")) << "what was typed stays";
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From JXC_IOCK Where Code='%1'").arg(receipt)),
                  QStringLiteral("0"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From JXC_CKCJB Where CKName='总仓库'")), QStringLiteral("0"));
        user.Fill(QStringLiteral("入库仓库"), QStringLiteral("门市仓"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Value(QStringLiteral("Select InCK From JXC_IOCK Where Code='%1'").arg(receipt)),
                  QStringLiteral("门市仓"));
        EXPECT_EQ(stock("门市仓", "010002"), pens + 5);
        user.Click(QStringLiteral("退出"));

        user.Menu(QStringLiteral("单据/仓库/调拨单"));
        user.WaitForWindow(QStringLiteral("调拨单"));
        const QString transfer = user.FieldText(QStringLiteral("单据编号"));
        TypeLine(user, NextRow(user), QStringLiteral("010001"), QStringLiteral("10"));
        const QString stored = QStringLiteral("Select Count(*) From JXC_IOCK Where Code='%1'").arg(transfer);
        const struct {
            const char* out;
            const char* in;
            const char* message;
        } mistakes[] = {
            {"总 仓", "门市仓", "调出仓库[总 仓]不存在，请重新选择！"},
            {"总仓", "门市", "调入仓库[门市]不存在，请重新选择！"},
        };
        for (const auto& mistake : mistakes) {
            user.Fill(QStringLiteral("调出仓库"), QString::fromUtf8(mistake.out));
            user.Fill(QStringLiteral("调入仓库"), QString::fromUtf8(mistake.in));
            user.Click(QStringLiteral("保存"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), QString::fromUtf8(mistake.message));
            EXPECT_EQ(user.WindowTitle(), QStringLiteral("调拨单"));
            EXPECT_EQ(session->Value(stored), QStringLiteral("0")) << mistake.message;
        }
        user.Fill(QStringLiteral("调入仓库"), QStringLiteral("门市仓"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select OutCK, InCK From JXC_IOCK Where Code='%1'").arg(transfer)),
                  (QList<QStringList>{{QStringLiteral("总仓"), QStringLiteral("门市仓")}}));
        EXPECT_EQ(stock("总仓", "010001"), paperHere - 10);
        EXPECT_EQ(stock("门市仓", "010001"), paperThere + 10);
    });
}

// A quantity typed on a row without goods is refused by the row's number at
// 保存, with nothing stored; the row given its goods, the bill saves whole.
TEST_P(BillChecksJourney, AQuantityWithoutGoodsIsRefusedByItsRow) {
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        const QString row = NextRow(user);
        user.ClickCell(QString(), row, QStringLiteral("数量"));
        user.Type(QStringLiteral("7.5"));
        user.Key(Qt::Key_Return);
        TypeLine(user, NextRow(user), QStringLiteral("010001"), QStringLiteral("10"));
        const QString header = QStringLiteral("Select Count(*) From JXC_IOCK Where Code='%1'").arg(code);
        const QString lines = QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode='%1' Order By OrderNo").arg(code);
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                  QStringLiteral("第%1行有数量但没有商品，请输入商品编码或者删除该行！").arg(row));
        EXPECT_EQ(user.WindowTitle(), QStringLiteral("采购入库单"));
        EXPECT_EQ(user.ReadGrid(QStringLiteral("商品编码")).Cell(QString(), row, QStringLiteral("数量")), QStringLiteral("7.5"))
            << "the row stays as typed";
        EXPECT_EQ(session->Value(header), QStringLiteral("0"));
        EXPECT_EQ(session->Rows(lines), QList<QStringList>{});

        TypeLine(user, row, QStringLiteral("010002"), QStringLiteral("7.5"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Rows(lines), (QList<QStringList>{{QStringLiteral("010002"), QStringLiteral("7.5")},
                                                            {QStringLiteral("010001"), QStringLiteral("10")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, BillChecksJourney);

} // namespace billchecks
} // namespace testsupport::journeys
