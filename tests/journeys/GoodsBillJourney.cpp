/*
 * Enters goods bills through their windows and checks the results on the screen and, by SQL
 * through the session, in the database. A purchase receipt, a sales issue, a sales issue with
 * typing mistakes and a stock count are covered. TypeLine enters a goods line and LineAmounts
 * turns the grid into rows of text, so one expected list can be compared before saving, after
 * saving and after opening the bill again. The expected stock figures build on the quantities the
 * database starts with, so a change to that data changes them too.
 */
#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace goodsbills {

// Adds nothing to its base; it gives these tests a suite name of their own, which TEST_P and the
// instantiation at the end both use.
class GoodsBillJourney : public JourneyOnEngines {};

// A goods line typed by code into the entry row, then its quantity.
void TypeLine(User& user, const QString& code, const QString& amount) {
    // The row to click is found by its number, which is the count of data rows. This relies on the
    // last counted row being the empty entry row; on a new bill that is row 1, the row other tests
    // here click directly.
    user.ClickCell(QString(), QStringLiteral("%1").arg(user.ReadGrid(QStringLiteral("商品编码")).DataRowCount()),
                   QStringLiteral("商品编码"));
    user.Type(code);
    user.Key(Qt::Key_Return);
    // The quantity cell is found by the code just typed, so Return must have entered the code
    // first, and a code should be on the bill once.
    user.ClickCell(QStringLiteral("商品编码"), code, QStringLiteral("数量"));
    user.Type(amount);
    user.Key(Qt::Key_Return);
}

// Per goods line: code, tax rate, goods value, tax and total, as shown.
QList<QStringList> LineAmounts(const Grid& lines) {
    QList<QStringList> amounts;
    // The first row holds the captions, so the goods lines start at the second.
    for (const QStringList& row : lines.Rows().mid(1)) {
        const QString code = row.value(lines.Column(QStringLiteral("商品编码")));
        // The entry row has no code yet. Leaving such rows out gives the list one entry per goods
        // line, whatever empty rows the grid shows.
        if (code.isEmpty())
            continue;
        QStringList line{code};
        // value() gives an empty string where a row has no such cell, so a missing amount shows up
        // as a difference in the comparison instead of stopping the test.
        for (const char* caption : {"税率", "货款", "税款", "价税合计"})
            line << row.value(lines.Column(QString::fromUtf8(caption)));
        amounts << line;
    }
    return amounts;
}

// A purchase receipt of three goods typed by code with a tax rate, saved and
// shown again with every line's amounts; audited, refused a change,
// un-audited, changed and audited again.
TEST_P(GoodsBillJourney, ReceiptTypedByCodeKeepsItsAmounts) {
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        TypeLine(user, QStringLiteral("010001"), QStringLiteral("10"));
        TypeLine(user, QStringLiteral("010002"), QStringLiteral("100"));
        TypeLine(user, QStringLiteral("020001"), QStringLiteral("2"));
        // The rate is filled in on the bill after its lines are typed, and the expected amounts
        // below show it reaching the lines already there.
        user.Fill(QStringLiteral("税率"), QStringLiteral("13"));
        user.Key(Qt::Key_Return);
        // Tax is 13% of the goods value and the total is their sum: 10 packs at 18.5 make 185, the
        // tax is 24.05 and the total 209.05.
        const QList<QStringList> amounts{
            {QStringLiteral("010001"), QStringLiteral("13"), QStringLiteral("185"), QStringLiteral("24.05"), QStringLiteral("209.05")},
            {QStringLiteral("010002"), QStringLiteral("13"), QStringLiteral("120"), QStringLiteral("15.6"), QStringLiteral("135.6")},
            {QStringLiteral("020001"), QStringLiteral("13"), QStringLiteral("240"), QStringLiteral("31.2"), QStringLiteral("271.2")},
        };
        EXPECT_EQ(LineAmounts(user.ReadGrid(QStringLiteral("价税合计"))), amounts);
        // 修改 changes stored bills only: this one is not stored yet.
        user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("首项"));
        // The count by bill number stays 0, so pressing 修改 must not have stored the new bill.
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From JXC_IOCK Where Code='%1'").arg(code)), QStringLiteral("0"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(LineAmounts(user.ReadGrid(QStringLiteral("价税合计"))), amounts) << "as saved";
        // Run once after the first save and again after the change. The amounts are rounded
        // because they are compared as text, and OrderNo keeps the lines in the order they were
        // typed.
        const QString storedLines = QStringLiteral("Select CLCode, Amount, Cess, Round(SumCess, 2), Round(SumP, 2) "
                                                   "From JXC_IOCKCJB Where BillCode='%1' Order By OrderNo").arg(code);
        EXPECT_EQ(session->Rows(storedLines),
                  (QList<QStringList>{
                      {QStringLiteral("010001"), QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("24.05"), QStringLiteral("209.05")},
                      {QStringLiteral("010002"), QStringLiteral("100"), QStringLiteral("13"), QStringLiteral("15.6"), QStringLiteral("135.6")},
                      {QStringLiteral("020001"), QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("31.2"), QStringLiteral("271.2")}}));
        // The bill's total is the sum of its lines: 209.05 + 135.6 + 271.2 = 615.85. CheckFlag is
        // 0 here and becomes 1 once the bill is audited.
        const QString header = QStringLiteral("Select Round(TotalPrice, 2), Agio, CheckFlag From JXC_IOCK Where Code='%1'").arg(code);
        EXPECT_EQ(session->Rows(header), (QList<QStringList>{{QStringLiteral("615.85"), QStringLiteral("1"), QStringLiteral("0")}}));
        // Stock moves when the bill is saved, before any audit: the 380 pens the stock count below
        // finds in this warehouse plus the 100 received make 480.
        const QString penStock = QStringLiteral("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='010002'");
        EXPECT_EQ(session->Value(penStock), QStringLiteral("480"));

        // Opened again: the last receipt of a new editor.
        user.Click(QStringLiteral("退出"));
        user.Menu(QStringLiteral("单据/采购入库单"));
        user.WaitForWindow(QStringLiteral("采购入库单"));
        user.Click(QStringLiteral("末项"));
        // Comparing the number first makes sure that 末项 led to the bill saved above, so the
        // amounts that follow are read from the right one.
        EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), code);
        EXPECT_EQ(LineAmounts(user.ReadGrid(QStringLiteral("价税合计"))), amounts) << "opened again";

        // Audited: no change until it is un-audited.
        user.Click(QStringLiteral("审核"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("单据审核成功！"));
        EXPECT_TRUE(user.Sees(QStringLiteral("已审核")));
        user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("首项"));
        // Only the start of the message is compared, so it may go on after these words.
        EXPECT_TRUE(user.Answer(QStringLiteral("确定")).startsWith(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！")));
        // The audit has to be taken back before the quantity is changed, since 修改 is refused while
        // it stands.
        user.Click(QStringLiteral("反审"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("单据反审核成功！"));

        // Changed: 120 pens, stored by 修改, and audited again.
        user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010002"), QStringLiteral("数量"));
        user.Type(QStringLiteral("120"));
        user.Key(Qt::Key_Return);
        // 120 pens at 1.2 make 144, and 13% tax of 18.72 brings the line to 162.72. This is read
        // before 修改 is pressed, so it is the screen's own calculation.
        const Grid changed = user.ReadGrid(QStringLiteral("价税合计"));
        EXPECT_EQ(changed.Cell(QStringLiteral("商品编码"), QStringLiteral("010002"), QStringLiteral("价税合计")),
                  QStringLiteral("162.72"));
        user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("首项"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("保存或修改单据成功！"));
        user.Click(QStringLiteral("审核"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("单据审核成功！"));
        // Index 1 is the second line, the pens. value() gives an empty list if that line is
        // missing, which fails the comparison without a crash.
        EXPECT_EQ(LineAmounts(user.ReadGrid(QStringLiteral("价税合计"))).value(1),
                  (QStringList{QStringLiteral("010002"), QStringLiteral("13"), QStringLiteral("144"), QStringLiteral("18.72"),
                               QStringLiteral("162.72")}));
        EXPECT_EQ(session->Rows(storedLines).value(1),
                  (QStringList{QStringLiteral("010002"), QStringLiteral("120"), QStringLiteral("13"), QStringLiteral("18.72"),
                               QStringLiteral("162.72")}));
        // Only the pens' line changed: 209.05 + 162.72 + 271.2 = 642.97. The last 1 is the flag of
        // the second audit.
        EXPECT_EQ(session->Rows(header), (QList<QStringList>{{QStringLiteral("642.97"), QStringLiteral("1"), QStringLiteral("1")}}));
        // The changed quantity replaces the first one: 380 + 120 = 500, not 480 + 120.
        EXPECT_EQ(session->Value(penStock), QStringLiteral("500"));
    });
}

// A sales issue to a customer without a discount rate of its own (C002):
// the goods keep their prices, on screen, when saved and opened again.
TEST_P(GoodsBillJourney, SalesIssueToACustomerWithoutDiscountKeepsItsPrices) {
    session->Run([&](User& user) {
        user.Menu(QStringLiteral("单据/采购与销售/销售出库单"));
        user.WaitForWindow(QStringLiteral("销售出库单"));
        const QString code = user.FieldText(QStringLiteral("单据编号"));
        EXPECT_EQ(user.FieldText(QStringLiteral("折扣")), QStringLiteral("1")) << "a new bill has no discount";
        // Kept from before the customer is chosen, to show that the choice leaves the employee as
        // it was. It must not be empty, or the later comparison would prove little.
        const QString employee = user.FieldText(QStringLiteral("经办人"));
        EXPECT_FALSE(employee.isEmpty());
        user.ClickFieldButton(QStringLiteral("客户"));
        user.DoubleClick(QStringLiteral("东方电子科技公司"));
        user.WaitForWindow(QStringLiteral("销售出库单"));
        EXPECT_EQ(user.FieldText(QStringLiteral("客户")), QStringLiteral("东方电子科技公司"));
        EXPECT_EQ(user.FieldText(QStringLiteral("折扣")), QStringLiteral("1")) << "C002 gives no discount";
        EXPECT_EQ(user.FieldText(QStringLiteral("经办人")), employee) << "C002 names no salesperson";
        user.Fill(QStringLiteral("出库仓库"), QStringLiteral("总仓"));
        TypeLine(user, QStringLiteral("010001"), QStringLiteral("5"));
        TypeLine(user, QStringLiteral("010002"), QStringLiteral("10"));
        // The sales prices work out at 22 and 2: 5 × 22 = 110 and 10 × 2 = 20. With a tax rate of
        // 0 the total equals the goods value.
        const QList<QStringList> amounts{
            {QStringLiteral("010001"), QStringLiteral("0"), QStringLiteral("110"), QStringLiteral("0"), QStringLiteral("110")},
            {QStringLiteral("010002"), QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("20")},
        };
        EXPECT_EQ(LineAmounts(user.ReadGrid(QStringLiteral("价税合计"))), amounts);
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(user.FieldText(QStringLiteral("折扣")), QStringLiteral("1"));
        // The header takes the sum of both lines, 110 + 20 = 130, and the employee shown on the
        // form.
        EXPECT_EQ(session->Rows(QStringLiteral("Select Customer, Agio, Round(TotalPrice, 2), EmpMan From JXC_IOCK "
                                               "Where Code='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("东方电子科技公司"), QStringLiteral("1"), QStringLiteral("130"), employee}}));
        // The discount is stored with the lines as well as with the bill, so it is checked in both
        // places.
        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode, Agio, Round(SumP, 2) From JXC_IOCKCJB Where BillCode='%1' "
                                               "Order By OrderNo").arg(code)),
                  (QList<QStringList>{{QStringLiteral("010001"), QStringLiteral("1"), QStringLiteral("110")},
                                      {QStringLiteral("010002"), QStringLiteral("1"), QStringLiteral("20")}}));
        // Saving takes the goods out of stock before the audit: 160 − 5 = 155, with 160 the
        // quantity the stock count below starts from.
        EXPECT_EQ(session->Value(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='010001'")),
                  QStringLiteral("155"));

        user.Click(QStringLiteral("退出"));
        user.Menu(QStringLiteral("单据/采购与销售/销售出库单"));
        user.WaitForWindow(QStringLiteral("销售出库单"));
        user.Click(QStringLiteral("末项"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), code);
        EXPECT_EQ(user.FieldText(QStringLiteral("折扣")), QStringLiteral("1"));
        EXPECT_EQ(LineAmounts(user.ReadGrid(QStringLiteral("价税合计"))), amounts) << "opened again";
        user.Click(QStringLiteral("审核"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("单据审核成功！"));
        EXPECT_EQ(session->Value(QStringLiteral("Select CheckFlag From JXC_IOCK Where Code='%1'").arg(code)), QStringLiteral("1"));
    });
}

// Typing mistakes on a sales issue: a goods code no goods has finds nothing
// in the goods list and its line stays empty; a discount or tax rate that is
// not a number is refused by its field's name and the bill stays open with
// what was typed; a number is then taken.
TEST_P(GoodsBillJourney, TypingMistakesAreToldAndTheBillStaysOpen) {
    session->Run([&](User& user) {
        user.Menu(QStringLiteral("单据/采购与销售/销售出库单"));
        user.WaitForWindow(QStringLiteral("销售出库单"));
        const QString code = user.FieldText(QStringLiteral("单据编号"));
        // The customer is typed and confirmed with Return here, not picked from the list as in the
        // test above.
        user.Fill(QStringLiteral("客户"), QStringLiteral("东方电子科技公司"));
        user.Key(Qt::Key_Return);
        user.Fill(QStringLiteral("出库仓库"), QStringLiteral("总仓"));
        user.ClickCell(QString(), QStringLiteral("1"), QStringLiteral("商品编码"));
        user.Type(QStringLiteral("ZZ9999"));
        user.Key(Qt::Key_Return);
        const Grid lines = user.ReadGrid(QStringLiteral("商品编码"));
        // An empty cell equals QString() whether its string is null or merely empty, so the check
        // holds for both.
        for (const QStringList& row : lines.Rows().mid(1))
            EXPECT_EQ(row.value(lines.Column(QStringLiteral("商品编码"))), QString()) << "no line for it";
        TypeLine(user, QStringLiteral("010001"), QStringLiteral("5"));
        const QString stored = QStringLiteral("Select Cess From JXC_IOCK Where Code='%1'").arg(code);
        // std::pair turns both literals into const char*, so the two pairs have one type despite
        // their different lengths. 12abc starts with digits, so it shows that a leading number is
        // not enough.
        for (const auto& [label, typed] : {std::pair{"折扣", "abc"}, std::pair{"税率", "12abc"}}) {
            user.Fill(QString::fromUtf8(label), QString::fromUtf8(typed));
            user.Click(QStringLiteral("保存"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), QString::fromUtf8(label) + QStringLiteral("必须是数字！"));
            // The title and the typed text are checked after the message is answered, to show that
            // the user is back on the same bill with the entry still there to correct.
            EXPECT_EQ(user.WindowTitle(), QStringLiteral("销售出库单"));
            EXPECT_EQ(user.FieldText(QString::fromUtf8(label)), QString::fromUtf8(typed));
            EXPECT_EQ(session->Rows(stored), QList<QStringList>{}) << "nothing stored";
            // A number goes back into the field before the next round. Otherwise the discount
            // would still be refused when it is the tax rate's turn, and the message would name
            // the wrong field.
            user.Fill(QString::fromUtf8(label), QStringLiteral("0"));
        }
        user.Fill(QStringLiteral("税率"), QStringLiteral("13"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Cess From JXC_IOCK Where Code='%1'").arg(code)), QStringLiteral("13"));
    });
}

// A stock count of the main warehouse: the book quantities come from
// 计算当前库存 on the lines' menu, the differences from what was counted.
TEST_P(GoodsBillJourney, StockCountFilledByTheCurrentStock) {
    session->Run([&](User& user) {
        user.Menu(QStringLiteral("单据/仓库/库存盘点单"));
        user.WaitForWindow(QStringLiteral("库存盘点单"));
        const QString code = user.FieldText(QStringLiteral("单据编号"));
        user.Fill(QStringLiteral("盘点仓库"), QStringLiteral("总仓"));
        // The codes are typed without TypeLine, which would go on to fill 数量; here the counted
        // quantity belongs in 盘点数量 and is entered later.
        user.ClickCell(QString(), QStringLiteral("1"), QStringLiteral("商品编码"));
        user.Type(QStringLiteral("010001"));
        user.Key(Qt::Key_Return);
        user.ClickCell(QString(), QStringLiteral("2"), QStringLiteral("商品编码"));
        user.Type(QStringLiteral("010002"));
        user.Key(Qt::Key_Return);
        // The menu is opened on the first line, yet the checks below expect the book quantity in
        // both lines.
        user.RightClickCell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("商品名称"));
        user.Click(QStringLiteral("计算当前库存"));
        Grid lines = user.ReadGrid(QStringLiteral("帐面数量"));
        EXPECT_EQ(lines.Cell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("帐面数量")), QStringLiteral("160"))
            << lines.Text().toStdString();
        EXPECT_EQ(lines.Cell(QStringLiteral("商品编码"), QStringLiteral("010002"), QStringLiteral("帐面数量")), QStringLiteral("380"));
        // The five cells from index 4 are book quantity, counted quantity, difference, price and
        // amount, so the check depends on the order of the columns. The counted quantity starts
        // out equal to the book quantity, 160, which makes the difference 0.
        EXPECT_EQ(lines.RowsWhere(QStringLiteral("商品编码"), QStringLiteral("010001")).value(0).mid(4, 5),
                  (QStringList{QStringLiteral("160"), QStringLiteral("160"), QStringLiteral("0"), QStringLiteral("18.5"),
                               QStringLiteral("0")}))
            << "nothing counted yet: no difference, no amount";

        // Ten packs of paper are missing.
        user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("盘点数量"));
        user.Type(QStringLiteral("150"));
        user.Key(Qt::Key_Return);
        // Read again after the typing, because the difference and the amount follow from the
        // counted quantity: 150 − 160 = −10, and −10 × 18.5 = −185.
        lines = user.ReadGrid(QStringLiteral("帐面数量"));
        EXPECT_EQ(lines.RowsWhere(QStringLiteral("商品编码"), QStringLiteral("010001")).value(0).mid(4, 5),
                  (QStringList{QStringLiteral("160"), QStringLiteral("150"), QStringLiteral("-10"), QStringLiteral("18.5"),
                               QStringLiteral("-185")}));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        // PDAmount holds what was counted and Amount the signed difference. The second goods was
        // left at its book quantity, so the query returns the first line alone.
        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode, PDAmount, Amount From JXC_IOCKCJB Where BillCode='%1' "
                                               "Order By OrderNo").arg(code)),
                  (QList<QStringList>{{QStringLiteral("010001"), QStringLiteral("150"), QStringLiteral("-10")}}))
            << "a line without a difference books nothing";
        // Saving books the difference: 160 − 10 brings the stock to the counted 150.
        EXPECT_EQ(session->Value(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='010001'")),
                  QStringLiteral("150"));
    });
}

// A TEST_P body runs only when its suite is instantiated, so the fixture named here must be the
// one the tests above use.
QV_ON_BOTH_ENGINES(Journey, GoodsBillJourney);

} // namespace goodsbills
} // namespace testsupport::journeys
