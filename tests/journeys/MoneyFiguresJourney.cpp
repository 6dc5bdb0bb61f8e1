#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace money_figures {

class MoneyFiguresJourney : public JourneyOnEngines {};

// A goods line typed by code into the entry row, then its quantity and list
// price, each cell's editor opened with a double click as a user does.
void TypeLine(User& user, const QString& code, const QString& amount, const QString& price) {
    user.ClickCell(QString(), QStringLiteral("%1").arg(user.ReadGrid(QStringLiteral("商品编码")).DataRowCount()),
                   QStringLiteral("商品编码"));
    user.Type(code);
    user.Key(Qt::Key_Return);
    const std::pair<QString, QString> cells[] = {{QStringLiteral("数量"), amount}, {QStringLiteral("原始单价"), price}};
    for (const auto& [caption, text] : cells) {
        user.DoubleClickCell(QStringLiteral("商品编码"), code, caption);
        user.Key(Qt::Key_A, Qt::ControlModifier);
        user.Type(text);
        user.Key(Qt::Key_Return);
    }
}

// Per goods line: code, loose count, goods value, tax and total, as shown.
QList<QStringList> LineFigures(const Grid& lines) {
    QList<QStringList> figures;
    for (const QStringList& row : lines.Rows().mid(1)) {
        const QString code = row.value(lines.Column(QStringLiteral("商品编码")));
        if (code.isEmpty())
            continue;
        QStringList line{code};
        for (const char* caption : {"散数", "货款", "税款", "价税合计"})
            line << row.value(lines.Column(QString::fromUtf8(caption)));
        figures << line;
    }
    return figures;
}

// The totals row of a report grid (labelled 合计：), by column caption.
QString TotalUnder(const Grid& report, const QString& caption) {
    for (const QStringList& row : report.Rows())
        if (row.contains(QStringLiteral("合计：")))
            return row.value(report.Column(caption));
    ADD_FAILURE() << "no totals row: " << report.Text().toStdString();
    return QString();
}

// A receipt whose products fall on half cents and on binary rests: each
// line's goods value and tax are shown and stored to the cent and add up to
// its total, the bill's total is the sum of its lines, and the loose count
// and the stock carry no binary rest, on either engine.
TEST_P(MoneyFiguresJourney, ReceiptAmountsAreShownAndStoredToTheCent) {
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        TypeLine(user, QStringLiteral("010002"), QStringLiteral("12345.6"), QStringLiteral("8.51"));
        TypeLine(user, QStringLiteral("020001"), QStringLiteral("2.5"), QStringLiteral("8.51"));
        TypeLine(user, QStringLiteral("010001"), QStringLiteral("5"), QStringLiteral("102.49"));
        user.Fill(QStringLiteral("税率"), QStringLiteral("13"));
        user.Key(Qt::Key_Return);
        // 12345.6 pens are 85 big and 8 middle packs and 9.6 loose (12345.6 -
        // 12345 is 0.600000000000364 in binary); 12345.6 x 8.51 = 105061.056;
        // 2.5 x 8.51 = 21.275, a half cent, to the even cent; 5 x 102.49 is
        // 512.4499999999999 in binary.
        const QList<QStringList> figures{
            {QStringLiteral("010002"), QStringLiteral("9.6"), QStringLiteral("105061.06"), QStringLiteral("13657.94"),
             QStringLiteral("118719")},
            {QStringLiteral("020001"), QStringLiteral("0"), QStringLiteral("21.28"), QStringLiteral("2.77"),
             QStringLiteral("24.05")},
            {QStringLiteral("010001"), QStringLiteral("0"), QStringLiteral("512.45"), QStringLiteral("66.62"),
             QStringLiteral("579.07")},
        };
        EXPECT_EQ(LineFigures(user.ReadGrid(QStringLiteral("价税合计"))), figures);
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));

        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode, Amount, UBAmount, SumCess, SumP From JXC_IOCKCJB "
                                               "Where BillCode='%1' Order By OrderNo").arg(code)),
                  (QList<QStringList>{
                      {QStringLiteral("010002"), QStringLiteral("12345.6"), QStringLiteral("9.6"), QStringLiteral("13657.94"),
                       QStringLiteral("118719")},
                      {QStringLiteral("020001"), QStringLiteral("2.5"), QStringLiteral("0"), QStringLiteral("2.77"),
                       QStringLiteral("24.05")},
                      {QStringLiteral("010001"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("66.62"),
                       QStringLiteral("579.07")}}))
            << "stored exactly as shown";
        EXPECT_EQ(session->Rows(QStringLiteral("Select TotalSumHK, TotalPrice From JXC_IOCK Where Code='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("105594.79"), QStringLiteral("119322.12")}}))
            << "the bill's totals are the sums of its lines";
        EXPECT_EQ(session->Value(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='010002'")),
                  QStringLiteral("12725.6"));
    });
}

// The report window's totals row adds up quantities and amounts and leaves
// the prices empty; the stock structure shows its shares to two places.
TEST_P(MoneyFiguresJourney, ReportTotalsLeaveUnitPricesEmpty) {
    session->Run([&](User& user) {
        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));

        user.Click(QStringLiteral("进销存报表"));
        user.Click(QStringLiteral("单据明细查询"));
        user.Fill(QStringLiteral("起始日期"), QStringLiteral("2026-01-01 00:00:00"));
        user.Click(QStringLiteral("查询"));
        const Grid bills = user.WaitForGrid(QStringLiteral("单价"), [](const Grid& g) {
            return g.Text().contains(QStringLiteral("合计："));
        });
        EXPECT_EQ(TotalUnder(bills, QStringLiteral("单价")), QString()) << bills.Text().toStdString();
        double amounts = 0;
        for (const QString& amount : bills.ColumnTexts(QStringLiteral("金额")))
            amounts += amount.toDouble();
        EXPECT_NEAR(TotalUnder(bills, QStringLiteral("金额")).toDouble(), amounts / 2, 0.005)
            << "the column holds the lines and their total";

        user.Click(QStringLiteral("库存统计（含商品类别）"));
        user.Click(QStringLiteral("查询"));
        const Grid stock = user.WaitForGrid(QStringLiteral("成本价"), [](const Grid& g) {
            return g.Text().contains(QStringLiteral("合计："));
        });
        EXPECT_EQ(TotalUnder(stock, QStringLiteral("成本价")), QString()) << stock.Text().toStdString();
        EXPECT_EQ(TotalUnder(stock, QStringLiteral("销售价")), QString());
        EXPECT_NE(TotalUnder(stock, QStringLiteral("期末数量")), QString());

        user.Click(QStringLiteral("库存结构分析"));
        user.Click(QStringLiteral("查询"));
        const Grid shares = user.WaitForGrid(QStringLiteral("数量占比%"), [](const Grid& g) {
            return g.Text().contains(QStringLiteral("合计："));
        });
        for (const char* caption : {"数量占比%", "金额占比%"})
            for (const QString& share : shares.ColumnTexts(QString::fromUtf8(caption))) {
                const qsizetype point = share.indexOf(QLatin1Char('.'));
                EXPECT_TRUE(share.isEmpty() || (point > 0 && share.size() - point - 1 == 2))
                    << caption << " " << share.toStdString() << "\n" << shares.Text().toStdString();
            }
    });
}

QV_ON_BOTH_ENGINES(Journey, MoneyFiguresJourney);

} // namespace money_figures
} // namespace testsupport::journeys
