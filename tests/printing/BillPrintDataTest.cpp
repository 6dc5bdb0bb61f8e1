/*
 * Checks the data a bill is printed from against a real database: the header recordset, the
 * statement for the lines and the parameters about the parties and the company. A test changes the
 * stored rows, describes the bill with a clsOrder, and lets the mdlJxc functions build the query
 * or the parameter map. GetRptMainRs returns an open recordset, while GetRptDetailSql returns a
 * statement that OpenBound still has to run. Failures of the parameter step are read from the
 * error log.
 */
#include "PrintFixture.h"

#include "printing/BillPrintData.h"

#include "lists/QStringPrinting.h"
#include "platform/base/AppError.h"

namespace billprintdatatests {

namespace {

using printing::BillPrintSource;

// Adds two helpers to the print fixture: one describes a bill in memory, the other reads a column
// of a result.
class BillPrintDataTest : public PrintTest {
protected:
    // Fills only the fields given here and stores nothing; the rows of the bill have to be in the
    // database already.
    clsOrder Bill(const QString& code, long type, const QString& vender = {}, const QString& customer = {}) {
        clsOrder order;
        order.SetOrderType(type);
        order.Code = code;
        order.Vender = vender;
        order.Customer = customer;
        return order;
    }
    // Starts from the first row whatever the position was, and leaves the recordset at its end. A
    // caller that reads a value afterwards has to move back first.
    QStringList Column(const platform::db::RecordsetPtr& rs, const QString& field) {
        QStringList values;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            values << rs->Value(field).toString();
        return values;
    }
};

// Outer joins: a bill whose settlement types are unknown still prints its
// header; codes and names go into the statements as bound values.
TEST_P(BillPrintDataTest, TheHeaderPrintsWithUnknownSettlementTypesAndQuotedCodes) {
    Exec("Update JXC_IOCK Set SKType=901, FKType=902, TKType=903 Where Code='RK20260105001'");
    // The doubled quotes are SQL escapes, so the stored code holds one apostrophe, the same text
    // as the second entry of the loop below.
    Exec("Insert Into JXC_IOCK (OrderType, Code, Vender, SKType, FKType, TKType) "
         "Values (31, 'RK''01', 'O''Neil', 904, 905, 906)");
    for (const QString& code : {QStringLiteral("RK20260105001"), QStringLiteral("RK'01")}) {
        const auto rs = mdlJxc::GetRptMainRs(BillPrintSource(), Bill(code, 31), QStringLiteral("JXC_IOCK"), 31);
        ASSERT_TRUE(rs) << Db().ErrorText().toStdString();
        // Exactly one row: the joins on the settlement types must neither drop the header nor
        // repeat it.
        ASSERT_EQ(rs->RecordCount(), 1) << code.toStdString();
        EXPECT_EQ(rs->Value(QStringLiteral("Code")).toString(), code);
        // The column has to be there even without a match, with an empty text in it.
        EXPECT_TRUE(rs->HasField(QStringLiteral("SKTypeEx")));
        EXPECT_TRUE(rs->Value(QStringLiteral("SKTypeEx")).toString().isEmpty());
    }
    EXPECT_THROW(mdlJxc::GetRptMainRs(BillPrintSource(), Bill("x", 31), QStringLiteral("JXC_IOCK; Drop"), 31),
                 platform::AppError)
        << "a table name is a plain name or nothing is read";
}

TEST_P(BillPrintDataTest, LinesComeInTheirOrderOnTheBillOrSummedPerGoods) {
    // Moves the first line behind the second, so that the order by OrderNo differs from the order
    // by goods code.
    Exec("Update JXC_IOCKCJB Set OrderNo=3 Where BillCode='RK20260105001' And OrderNo=1");
    Exec("Insert Into JXC_IOCKCJB (BillCode, OrderNo, CLCode, CLName, CodeEx, XHType, Unit, OriginPrice, Price, "
         "CJPrice, Cess, Amount) Select BillCode, 4, CLCode, CLName, CodeEx, XHType, Unit, OriginPrice, Price, CJPrice, "
         "Cess, 5 From JXC_IOCKCJB Where BillCode='RK20260105001' And OrderNo=3");
    const clsOrder bill = Bill(QStringLiteral("RK20260105001"), 31);
    const auto lines = printing::OpenBound(
        mdlJxc::GetRptDetailSql(BillPrintSource(), bill, 31, QStringLiteral("JXC_IOCKCJB"), 0, 0, 0));
    ASSERT_TRUE(lines) << Db().ErrorText().toStdString();
    // By OrderNo the lines are 2, 3 and 4: first 010002, then 010001 twice.
    EXPECT_EQ(Column(lines, QStringLiteral("CLCode")), (QStringList{"010002", "010001", "010001"}));
    // The first amount belongs to 010002 and is skipped; the two of 010001 are 100 and 5.
    EXPECT_EQ(Column(lines, QStringLiteral("Amount")).mid(1), (QStringList{"100", "5"}));

    // A 1 as the first of the three closing numbers asks for one row per goods. These rows come by
    // code, and 010001 carries 100 + 5 = 105.
    const auto summed = printing::OpenBound(
        mdlJxc::GetRptDetailSql(BillPrintSource(), bill, 31, QStringLiteral("JXC_IOCKCJB"), 1, 0, 0));
    ASSERT_TRUE(summed) << Db().ErrorText().toStdString();
    EXPECT_EQ(Column(summed, QStringLiteral("CLCode")), (QStringList{"010001", "010002"}));
    // Column has run to the end, so the position must return to the first row before a value is
    // read.
    summed->MoveFirst();
    EXPECT_DOUBLE_EQ(summed->Value(QStringLiteral("Amount")).toDouble(), 105);
}

// Goods that share a code (an older account set may hold them) print each
// line of the bill once, not once for each of them.
TEST_P(BillPrintDataTest, GoodsSharingACodePrintEachLineOnce) {
    // Two more goods rows take the code 010001. A plain join on the code would repeat that line of
    // the bill for each matching row.
    Exec("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (9001, '010001', '复印纸（旧）', 1), "
         "(9002, '010001', '复印纸（新）', 2)");
    const auto lines = printing::OpenBound(mdlJxc::GetRptDetailSql(
        BillPrintSource(), Bill(QStringLiteral("RK20260105001"), 31), 31, QStringLiteral("JXC_IOCKCJB"), 0, 0, 0));
    ASSERT_TRUE(lines) << Db().ErrorText().toStdString();
    EXPECT_EQ(Column(lines, QStringLiteral("CLCode")), (QStringList{"010001", "010002"}));
}

// A transfer stores each line leaving (IOType < 0) and entering; an
// assembly stores its product as a row marked IsZZCX = 1 beside its
// components. Neither the line print nor the sums per goods take those rows.
TEST_P(BillPrintDataTest, OnlyTheBillsOwnLinesArePrintedOrSummed) {
    const struct {
        const char* bill;
        const char* code;
        int ioType;
        int isZZCX;
        double amount;
    } rows[] = {
        {"DB-01", "010001", -1, 0, 2}, {"DB-01", "010001", 1, 0, 2},   {"DB-01", "010002", -1, 0, 3},
        {"DB-01", "010002", 1, 0, 3},  {"ZZ-01", "090001", 1, 1, 1},   {"ZZ-01", "010001", -1, 0, 4},
        {"ZZ-01", "010001", -1, 0, 1},
    };
    // Numbers the rows across both bills, 1 to 4 for DB-01 and 5 to 7 for ZZ-01, which keeps the
    // order within each bill.
    int orderNo = 0;
    for (const auto& r : rows)
        Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, OrderNo, CLCode, IOType, IsZZCX, Amount, OriginPrice, "
                            "Price) Values ('%1', %2, '%3', %4, %5, %6, 2, 2)")
                 .arg(QString::fromLatin1(r.bill))
                 .arg(++orderNo)
                 .arg(QString::fromLatin1(r.code))
                 .arg(r.ioType)
                 .arg(r.isZZCX)
                 .arg(r.amount));
    // The transfer keeps its leaving rows, 2 and 3; counting both directions would sum to 4 and 6.
    // The assembly drops the marked product 090001 and keeps its components 4 and 1, which sum to
    // 5.
    const struct {
        const char* bill;
        long type;
        long summed;
        QStringList codes;
        QStringList amounts;
    } cases[] = {
        {"DB-01", 57, 0, {"010001", "010002"}, {"2", "3"}},
        {"DB-01", 57, 1, {"010001", "010002"}, {"2", "3"}},
        {"ZZ-01", 58, 0, {"010001", "010001"}, {"4", "1"}},
        {"ZZ-01", 58, 1, {"010001"}, {"5"}},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.bill) + (c.summed ? " summed" : "");
        const auto lines = printing::OpenBound(mdlJxc::GetRptDetailSql(
            BillPrintSource(), Bill(QString::fromLatin1(c.bill), c.type), c.type, QStringLiteral("JXC_IOCKCJB"), c.summed,
            0, 0));
        ASSERT_TRUE(lines) << label << ": " << Db().ErrorText().toStdString();
        EXPECT_EQ(Column(lines, QStringLiteral("CLCode")), c.codes) << label;
        // The amounts are formatted through a double, so that 2 and 2.00 read alike whichever way
        // the engine returns them.
        QStringList amounts;
        for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext())
            amounts << QString::number(lines->Value(QStringLiteral("Amount")).toDouble());
        EXPECT_EQ(amounts, c.amounts) << label;
    }
}

TEST_P(BillPrintDataTest, ParametersHoldThePartiesAndTheCompany) {
    Exec("Update Sys_Info Set Cont='示范公司' Where Code='CorpName'");
    QVariantMap parms;
    mdlJxc::BuildRptParm(parms, Bill("RK20260105001", 31, QStringLiteral("宏达钢铁贸易公司")), 31,
                         QStringLiteral("JXC_IOCKCJB"));
    // The bill names the vendor by name only; the code and telephone come from the stored vendor.
    // Vendor values carry the prefix v_, those of the own company l_.
    EXPECT_EQ(parms.value("v_corpname").toString(), QStringLiteral("宏达钢铁贸易公司"));
    EXPECT_EQ(parms.value("v_corpcode").toString(), QStringLiteral("V001"));
    EXPECT_EQ(parms.value("v_corptel").toString(), QStringLiteral("022-23456789"));
    EXPECT_EQ(parms.value("l_corpname").toString(), QStringLiteral("示范公司"));
    // The bill has no customer, so no key with the customer prefix may appear.
    EXPECT_FALSE(parms.contains("c_corpname"));

    // One name with an apostrophe that matches no vendor, and one bill without a vendor. The map
    // still holds the v_ entries of the call above, so finding nothing but l_ keys also shows that
    // each call starts by emptying it.
    for (const clsOrder& bill : {Bill("x", 41, QStringLiteral("O'Neil")), Bill("x", 41)}) {
        mdlJxc::BuildRptParm(parms, bill, 41, QStringLiteral("JXC_IOCKCJB"));
        for (auto it = parms.cbegin(); it != parms.cend(); ++it)
            EXPECT_TRUE(it.key().startsWith(QLatin1String("l_"))) << it.key().toStdString();
        EXPECT_TRUE(parms.contains("l_corptel"));
    }
    // This has to be read before the next call, which does write to the log.
    EXPECT_FALSE(ErrorLogText().contains(QStringLiteral("BuildRptParm")));

    // The browser's call: an empty bill of an assembly type and no line table.
    mdlJxc::BuildRptParm(parms, Bill("", 58), 58, QString());
    // The missing line table is logged, yet the company and assembly values are still delivered.
    EXPECT_TRUE(parms.contains("l_corpname"));
    EXPECT_EQ(parms.value("zz_zzcxtype").toString(), QStringLiteral("组装单"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("BuildRptParm")));
}

// A party's values reach the template as the text a user reads: dates as
// the day (with the time when there is one), numbers plainly, Null empty.
TEST_P(BillPrintDataTest, PartyValuesReachTheTemplateAsReadableText) {
    // The midnight value must print as the day alone, while 10:20:30 has to keep its time.
    Exec("Update Pub_Vender Set LastRKDate='2026-01-05 00:00:00', BillDate='2026-01-05 10:20:30', TotalJE=12.5, "
         "LastGradeDate=Null Where Code='V001'");
    QVariantMap parms;
    mdlJxc::BuildRptParm(parms, Bill("RK20260105001", 31, QStringLiteral("宏达钢铁贸易公司")), 31,
                         QStringLiteral("JXC_IOCKCJB"));
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"v_lastrkdate", "2026-01-05"},
                 {"v_billdate", "2026-01-05 10:20:30"},
                 {"v_totalje", "12.5"},
                 {"v_lastgradedate", ""}};
    for (const auto& c : cases) {
        // value() of an absent key is an empty text too, so without this check the Null case would
        // pass even if the key were missing.
        ASSERT_TRUE(parms.contains(c.key)) << c.key;
        EXPECT_EQ(parms.value(c.key).toString(), QString::fromUtf8(c.text)) << c.key;
    }
}

// TEST_P cases run only once they are instantiated, so this line has to stay below the fixture and
// name it.
QV_LOOKUP_ON_BOTH_ENGINES(BillPrintDataTest);

} // namespace

} // namespace billprintdatatests
