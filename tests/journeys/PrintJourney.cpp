#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

#include "support/PdfText.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace testsupport::journeys {
namespace {

class PrintJourney : public JourneyOnEngines {};

// Saves what the preview in front shows as a PDF file, through the
// preview's own command and the save dialog, then closes the preview.
void SavePreviewAsPdf(User& user, const QString& path) {
    user.WaitForWindow(QStringLiteral("报表预览"));
    user.Click(QStringLiteral("输出PDF"));
    user.WaitForWindow(QStringLiteral("另存为"));
    user.Fill(QStringLiteral("文件名"), QDir::toNativeSeparators(path));
    user.Click(QStringLiteral("保存"));
    user.WaitForWindow(QStringLiteral("报表预览"));
    user.Key(Qt::Key_Escape);
}

// What a printed PDF must show: the texts, the page count and the point size
// of some of its texts.
void ExpectPdf(const QString& path, int pages, const QStringList& texts,
               const std::vector<std::pair<QString, double>>& sizes) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo::exists(path));
    const PdfText pdf = ReadPdf(path);
    ASSERT_TRUE(pdf.read) << pdf.error.toStdString();
    EXPECT_EQ(pdf.pages.size(), pages) << pdf.All().toStdString();
    for (const QString& text : texts)
        EXPECT_TRUE(pdf.Has(text)) << text.toStdString() << " in\n" << pdf.All().toStdString();
    EXPECT_FALSE(pdf.All().contains(QLatin1Char('@'))) << pdf.All().toStdString();
    for (const auto& [text, points] : sizes) {
        const QList<double> found = pdf.SizesOf(text);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString() << " in\n" << pdf.All().toStdString();
        for (double size : found)
            EXPECT_NEAR(size, points, 0.5) << text.toStdString();
    }
}

// An office user prints the contract list to a PDF file from its preview:
// the file carries the list's figures, its captions and the page numbers
// the preview shows, at the template's point sizes.
TEST_P(PrintJourney, TheContractListPrintedToPdf) {
    QTemporaryDir out;
    const QString listPdf = out.filePath(QStringLiteral("contracts.pdf"));
    QString company;
    session->Run([&](User& user) {
        company = session->Value(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        user.Menu(QStringLiteral("文件/打印"));
        SavePreviewAsPdf(user, listPdf);
        user.WaitForWindow(QStringLiteral("合同管理"));
    });
    ExpectPdf(listPdf, 1,
              {QStringLiteral("合同管理"), QStringLiteral("合同编号"), QStringLiteral("合同金额"), QStringLiteral("HT2026001"),
               QStringLiteral("580000.00"),
               QStringLiteral("办公楼装修工程合同"), QStringLiteral("滨江花园二期机电安装合同"), QStringLiteral("制表人：Admin"),
               company, QStringLiteral("第1页共1页")},
              {{QStringLiteral("合同管理"), 16}, {QStringLiteral("HT2026703"), 10}});
}

// After printing the list, the same user prints the analysis of the
// contracts signed this year from the analysis window: the file carries the
// contracts the analysis shows, at the amounts the template formats, with
// its title, company, period and page number.
TEST_P(PrintJourney, TheListThenAnAnalysisPrintedToPdf) {
    QTemporaryDir out;
    const QString listPdf = out.filePath(QStringLiteral("contracts.pdf"));
    const QString analysisPdf = out.filePath(QStringLiteral("analysis.pdf"));
    QString company;
    QStringList codes;
    session->Run([&](User& user) {
        company = session->Value(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        user.Menu(QStringLiteral("文件/打印"));
        SavePreviewAsPdf(user, listPdf);
        user.WaitForWindow(QStringLiteral("合同管理"));

        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));
        user.Click(QStringLiteral("合同登记明细"));
        user.Fill(QStringLiteral("起始日期"), QStringLiteral("2026-01-01 00:00:00"));
        user.Click(QStringLiteral("查询"));
        const Grid report = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), QStringLiteral("HT2026001")).isEmpty();
        });
        for (const QString& code : report.ColumnTexts(QStringLiteral("合同编号")))
            if (code.startsWith(QStringLiteral("HT")))
                codes << code;
        user.Click(QStringLiteral("打印"));
        SavePreviewAsPdf(user, analysisPdf);
        user.WaitForWindow(QStringLiteral("报表统计"));
    });
    ASSERT_TRUE(QFileInfo::exists(listPdf));
    ExpectPdf(analysisPdf, 1,
              QStringList{QStringLiteral("合同登记明细"), QStringLiteral("合同编号"), QStringLiteral("办公楼装修工程合同"),
                          QStringLiteral("580,000.00"), QStringLiteral("华信建设有限公司"), QStringLiteral("2026-01-01"),
                          QStringLiteral("Admin"), company, QStringLiteral("第1页共1页")} +
                  codes,
              {{QStringLiteral("合同登记明细"), 16}, {QStringLiteral("HT2026001"), 10}});
}

// A purchase receipt typed in the bill editor, saved and printed from the
// editor's own print command: the file names the supplier in full, the
// whole date, each line's goods at the template's formats and the total.
TEST_P(PrintJourney, APurchaseReceiptPrintedToPdf) {
    QTemporaryDir out;
    const QString billPdf = out.filePath(QStringLiteral("receipt.pdf"));
    QString code;
    QStringList goodsNames;
    session->Run([&](User& user) {
        code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        for (const auto& [goods, amount] : {std::pair{QStringLiteral("010001"), QStringLiteral("10")},
                                            std::pair{QStringLiteral("020001"), QStringLiteral("2")}}) {
            user.ClickCell(QString(), QString::number(user.ReadGrid(QStringLiteral("商品编码")).DataRowCount()),
                           QStringLiteral("商品编码"));
            user.Type(goods);
            user.Key(Qt::Key_Return);
            user.ClickCell(QStringLiteral("商品编码"), goods, QStringLiteral("数量"));
            user.Type(amount);
            user.Key(Qt::Key_Return);
        }
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        for (const QStringList& row : session->Rows(
                 QStringLiteral("Select CLName From JXC_IOCKCJB Where BillCode='%1' Order By OrderNo").arg(code)))
            goodsNames << row.value(0);
        user.ClickOnBar(QStringLiteral("打印"), QStringLiteral("首项"));
        SavePreviewAsPdf(user, billPdf);
        user.WaitForWindow(QStringLiteral("采购入库单"));
    });
    ASSERT_EQ(goodsNames.size(), 2);
    ExpectPdf(billPdf, 1,
              QStringList{QStringLiteral("采购入库单"), code, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                          QStringLiteral("往来单位"), QStringLiteral("宏达钢铁贸易公司"), QStringLiteral("010001"),
                          QStringLiteral("10.00"), QStringLiteral("18.50"), QStringLiteral("185.00"),
                          QStringLiteral("020001"), QStringLiteral("240.00"), QStringLiteral("425.00"),
                          QStringLiteral("制单人"), QStringLiteral("Admin"), QStringLiteral("第1页共1页")} +
                  goodsNames,
              {{QStringLiteral("采购入库单"), 16}, {QStringLiteral("宏达钢铁贸易公司"), 10}, {goodsNames.value(0), 10}});
}

// An account set from an older version may hold two goods rows with one
// code. A purchase receipt of that goods still prints each of its lines
// once, at the total the screen and the stored bill show.
TEST_P(PrintJourney, AReceiptOfGoodsSharingACodePrintsEachLineOnce) {
    QTemporaryDir out;
    const QString billPdf = out.filePath(QStringLiteral("receipt.pdf"));
    QString code;
    session->Run([&](User& user) {
        session->Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit, BuyPrice, SalePrice) "
                                        "Values (9001, '010001', 'A4复印纸（旧）', 3, '包', 18.5, 22)"));
        code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        for (const auto& [goods, amount] : {std::pair{QStringLiteral("010001"), QStringLiteral("10")},
                                            std::pair{QStringLiteral("020001"), QStringLiteral("2")}}) {
            user.ClickCell(QString(), QString::number(user.ReadGrid(QStringLiteral("商品编码")).DataRowCount()),
                           QStringLiteral("商品编码"));
            user.Type(goods);
            user.Key(Qt::Key_Return);
            user.ClickCell(QStringLiteral("商品编码"), goods, QStringLiteral("数量"));
            user.Type(amount);
            user.Key(Qt::Key_Return);
        }
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        const Grid lines = user.ReadGrid(QStringLiteral("价税合计"));
        EXPECT_EQ(lines.RowsWhere(QStringLiteral("商品编码"), QStringLiteral("010001")).size(), 1) << lines.Text().toStdString();
        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode, Round(SumP, 2) From JXC_IOCKCJB Where BillCode='%1' "
                                               "Order By OrderNo").arg(code)),
                  (QList<QStringList>{{QStringLiteral("010001"), QStringLiteral("185")},
                                      {QStringLiteral("020001"), QStringLiteral("240")}}));
        EXPECT_EQ(session->Value(QStringLiteral("Select Round(TotalPrice, 2) From JXC_IOCK Where Code='%1'").arg(code)),
                  QStringLiteral("425"));
        user.ClickOnBar(QStringLiteral("打印"), QStringLiteral("首项"));
        SavePreviewAsPdf(user, billPdf);
        user.WaitForWindow(QStringLiteral("采购入库单"));
    });
    ExpectPdf(billPdf, 1, {code, QStringLiteral("010001"), QStringLiteral("185.00"), QStringLiteral("020001"),
                           QStringLiteral("240.00"), QStringLiteral("425.00")}, {});
    const PdfText pdf = ReadPdf(billPdf);
    EXPECT_EQ(pdf.All().count(QStringLiteral("010001")), 1) << pdf.All().toStdString();
    EXPECT_FALSE(pdf.Has(QStringLiteral("610.00"))) << "the first line counted twice";
}

// A long contract list printed to PDF: every code and status is printed
// whole, a name longer than its column breaks into lines and is printed to
// its last character, the column captions head every page, and amounts
// stand right in their column.
TEST_P(PrintJourney, ALongContractListPrintsEveryTextWholeWithCaptionsOnEveryPage) {
    QTemporaryDir out;
    const QString listPdf = out.filePath(QStringLiteral("long-list.pdf"));
    const QString longName = QStringLiteral("合同") + QString(90, QChar(u'翠')) + QStringLiteral("末尾");
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        for (int i = 1; i <= 100; ++i)
            session->Execute(QStringLiteral("Insert Into HTB (Code, Name, TotalPrice, AuthStatus, BillDate) "
                                            "Values ('HT20261217-%1', '%2', %3, '审核通过', '2026-12-17')")
                                 .arg(i, 3, 10, QLatin1Char('0'))
                                 .arg(i == 1 ? longName : QStringLiteral("长列表合同%1").arg(i))
                                 .arg(i == 1 ? QStringLiteral("1234567.80") : i == 2 ? QStringLiteral("8.50")
                                                                                      : QString::number(i)));
        user.Click(QStringLiteral("查询"));
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), QStringLiteral("HT20261217-001")).isEmpty();
        });
        user.Menu(QStringLiteral("文件/打印"));
        SavePreviewAsPdf(user, listPdf);
        user.WaitForWindow(QStringLiteral("合同管理"));
    });
    ASSERT_TRUE(QFileInfo::exists(listPdf));
    const PdfText pdf = ReadPdf(listPdf);
    ASSERT_TRUE(pdf.read) << pdf.error.toStdString();
    ASSERT_GE(pdf.pages.size(), 2) << pdf.All().toStdString();
    for (int page = 1; page <= pdf.pages.size(); ++page)
        for (const QString& caption : {QStringLiteral("合同编号"), QStringLiteral("合同金额"), QStringLiteral("审核状态")})
            EXPECT_TRUE(pdf.Has(caption, page)) << caption.toStdString() << " on page " << page << "\n"
                                                << pdf.pages.value(page - 1).toStdString();
    for (const QString& code : {QStringLiteral("HT20261217-001"), QStringLiteral("HT20261217-002"),
                                QStringLiteral("HT20261217-100")})
        EXPECT_TRUE(pdf.Has(code)) << code.toStdString() << " in\n" << pdf.All().toStdString();
    EXPECT_TRUE(pdf.Has(QStringLiteral("审核通过")));
    EXPECT_EQ(pdf.All().count(QChar(u'翠')), 90) << "the long name printed whole";
    EXPECT_TRUE(pdf.Has(QStringLiteral("末尾")));

    auto runOf = [&](const QString& text) {
        for (const PdfRun& run : pdf.runs)
            if (run.text.trimmed() == text)
                return run;
        ADD_FAILURE() << text.toStdString() << " not printed as a run of its own";
        return PdfRun{};
    };
    // Each text ends inside its column: the first contract's code before its
    // name, which breaks into lines that each end before the date column.
    const PdfRun code = runOf(QStringLiteral("HT20261217-001"));
    double dateLeft = 1e9;
    QList<PdfRun> nameLines;
    for (const PdfRun& run : pdf.runs) {
        if (run.page == 1 && run.text.trimmed() == QStringLiteral("2026-12-17"))
            dateLeft = std::min(dateLeft, run.left);
        if (run.text.contains(QChar(u'翠')))
            nameLines.append(run);
    }
    EXPECT_GE(nameLines.size(), 2) << "the long name breaks into lines";
    for (const PdfRun& line : nameLines) {
        EXPECT_LE(code.left + code.width, line.left) << line.text.toStdString();
        EXPECT_LE(line.left + line.width, dateLeft) << line.text.toStdString();
    }

    // Amounts of different lengths end at the same right edge.
    const PdfRun large = runOf(QStringLiteral("1234567.80"));
    const PdfRun small = runOf(QStringLiteral("8.50"));
    EXPECT_NEAR(large.left + large.width, small.left + small.width, 1.5);
    EXPECT_GT(small.left, large.left + 10);
}

QV_ON_BOTH_ENGINES(Journey, PrintJourney);

} // namespace
} // namespace testsupport::journeys
