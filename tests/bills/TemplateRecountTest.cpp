// The demonstration bills of the template account set are stored as posting
// computes them: every recount over the built template changes nothing.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/mdlJxc.h"
#include "core/Numbers.h"
#include "core/StructureVersions.h"
#include "platform/db/Recordset.h"
#include "startup/AccountSetParameters.h"

namespace templaterecounttests {

namespace {

class TemplateRecountTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gDBVer = 18;
        startup::gGoodsPriceCalcType = 1; // the template's cost method
        startup::gTHAutoCalcDD = 1;
        // A new account set receives the goods library's goods and costs.
        Exec("Delete From Pub_CJB");
        Exec("Insert Into Pub_CJB (ID, Code, Name, CostPrice) Values (1, '010001', 'A4复印纸', 18.5), "
             "(2, '010002', '中性笔', 1.2), (3, '020001', '激光打印机硒鼓', 120), (4, '020002', 'U盘', 35), "
             "(5, '090001', '办公文具套装', 38.5)");
    }
    void TearDown() override
    {
        core::gDBVer = 0;
        startup::gGoodsPriceCalcType = 0;
        startup::gTHAutoCalcDD = 0;
        BillsDbTest::TearDown();
    }

    QString Rows(const char* sql) { return Column(QString::fromUtf8(sql)).join(QLatin1Char(' ')); }

    // Every stored figure a recount writes (the actual delivery date, a stamp
    // of the day, aside).
    QString Snapshot()
    {
        return Rows("Select BillCode || ':' || CLCode || '=' || AmountExec From JXC_OrderCJB Order By ID") + "\n"
               + Rows("Select Code || ':' || FlagF From JXC_Order Order By ID") + "\n"
               + Rows("Select BillCode || ':' || CLCode || '=' || AmountExec From JXC_IOCKCJB Order By ID") + "\n"
               + Rows("Select Code || ':' || FlagF || '/' || YTMoney || '/' || YSFMoney From JXC_IOCK Order By ID") + "\n"
               + Rows("Select CKName || ':' || CLCode || '=' || Amount From JXC_CKCJB Order By ID") + "\n"
               + Rows("Select Code || '=' || CostPrice From Pub_CJB Order By ID") + "\n"
               + Rows("Select Code || ':' || TotalJE || '/' || TotalYSFMoney || '/' || TotalWSFMoney From Pub_Vender Order By ID")
               + "\n"
               + Rows("Select Code || ':' || TotalJE || '/' || TotalYSFMoney || '/' || TotalWSFMoney From Pub_Customer Order By ID");
    }

    clsOrder Header(const QString& table, const QString& code)
    {
        clsOrder bill;
        const auto rs = core::gDbAdo->OpenRsParams("Select * From " + table + " Where Code = ?", {code});
        EXPECT_TRUE(rs && !rs->Eof()) << code.toStdString();
        if (rs && !rs->Eof())
            bill.Serial(true, rs.get());
        return bill;
    }
};

} // namespace

BILLS_ENGINES(TemplateRecountTest);

TEST_P(TemplateRecountTest, EveryRecountOverTheTemplateFindsNothingToChange)
{
    const QString before = Snapshot();
    ASSERT_FALSE(before.contains("<failed>")) << before.toStdString();
    // Each bill's sources, as its lines name them.
    const auto links = core::gDbAdo->OpenRs(
        "Select Distinct L.BillCode, L.RelBillCode, L.RelOrderType From JXC_IOCKCJB L Where L.RelBillCode Is Not Null");
    ASSERT_TRUE(links);
    int sources = 0;
    for (; !links->Eof(); links->MoveNext()) {
        const clsOrder bill = Header("JXC_IOCK", bills::ValueText(links->Value(0)));
        const QString source = bills::ValueText(links->Value(1));
        const long sourceType = core::LeadingNumber(bills::ValueText(links->Value(2)));
        EXPECT_TRUE(mdlJxc::UpdateRelOrderExec(source, bill.OrderType(), sourceType, &bill));
        EXPECT_TRUE(mdlJxc::UpdateRelOrderFlag(source, sourceType));
        ++sources;
    }
    // Receipt and order, issue and sales order, and the returns of three
    // receipts and one issue.
    EXPECT_EQ(sources, 6);
    const auto fees = core::gDbAdo->OpenRs(
        "Select D.RelBillCode, S.OrderType, D.RelOrderType From JXC_SFDetail D Inner Join JXC_SFB S On S.Code = D.BillCode");
    for (; !fees->Eof(); fees->MoveNext())
        EXPECT_TRUE(mdlJxc::UpdateRelOrderByFee(bills::ValueText(fees->Value(0)),
                                                core::LeadingNumber(bills::ValueText(fees->Value(1))),
                                                core::LeadingNumber(bills::ValueText(fees->Value(2))), QString()));
    // Stock of every warehouse and goods that has a row or a movement.
    const auto stock = core::gDbAdo->OpenRs(
        "Select CKName, CLCode From JXC_CKCJB Union Select CKName, CLCode From v_cjkc");
    for (; !stock->Eof(); stock->MoveNext()) {
        clsMtl goods;
        goods.Code = bills::ValueText(stock->Value(1));
        EXPECT_NO_THROW(mdlMtl::UpdateCKKCByMtl(bills::ValueText(stock->Value(0)), goods));
    }
    for (const QString& code : Column("Select Code From Pub_CJB"))
        EXPECT_TRUE(mdlJxc::RecalcCostPrice(code));
    for (const char* table : {"JXC_IOCK", "JXC_SFB"})
        for (const QString& code : Column(QStringLiteral("Select Code From %1").arg(QString::fromLatin1(table))))
            EXPECT_TRUE(mdlJxc::UpdateCrmInfoByOrder(Header(QString::fromLatin1(table), code)));

    EXPECT_EQ(Snapshot().toStdString(), before.toStdString());
    EXPECT_EQ(ErrorLogText(), "");
}

// Posting does not keep the batch rows: they are stored as the bills' batch
// movements sum up, and no stock, of a goods or of one of its batches, is
// issued before it came in.
TEST_P(TemplateRecountTest, BatchRowsHoldTheBillsAndNoStockGoesBelowZero) {
    const QString booked =
        Rows("Select CKName || ':' || CLCode || ':' || PiHao || '=' || Sum(IOType * Amount) From v_cjkc "
             "Where PiHao <> '' Group By CKName, CLCode, PiHao Order By CKName, CLCode, PiHao");
    EXPECT_FALSE(booked.isEmpty());
    EXPECT_EQ(Rows("Select CKName || ':' || CLCode || ':' || PiHao || '=' || Amount From JXC_CKCJBPH "
                   "Order By CKName, CLCode, PiHao")
                  .toStdString(),
              booked.toStdString());
    EXPECT_EQ(Rows("Select A.BillCode || ':' || A.CKName || ':' || A.CLCode From v_cjkc A Where (Select Sum(B.IOType * "
                   "B.Amount) From v_cjkc B Where B.CKName = A.CKName And B.CLCode = A.CLCode And B.BillDate <= "
                   "A.BillDate) < 0"),
              "");
    EXPECT_EQ(Rows("Select A.BillCode || ':' || A.CKName || ':' || A.PiHao From v_cjkc A Where A.PiHao <> '' And "
                   "(Select Sum(B.IOType * B.Amount) From v_cjkc B Where B.CKName = A.CKName And B.CLCode = A.CLCode "
                   "And B.PiHao = A.PiHao And B.BillDate <= A.BillDate) < 0"),
              "");
}

} // namespace templaterecounttests
