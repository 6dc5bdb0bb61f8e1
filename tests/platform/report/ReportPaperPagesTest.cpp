#include "ReportTestSheets.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportRender.h"
#include "platform/report/ReportView.h"

#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QRawFont>
#include <gtest/gtest.h>

namespace reportpaperpagestests {

using namespace platform::report;

namespace {

// A report without a detail band as a grid copy makes it: a title, `body`
// rows of 24 pixels (every tenth pair merged down), the print time and the
// page numbers as its two footer rows.
Sheet GridCopy(int body) {
    Sheet s(1 + body + 2, 3);
    s.FooterRows = 2;
    s.SetRowHeight(1, 40);
    s.Edit(1, 1)->text = QStringLiteral("操作日志");
    s.AddMerge({1, 1, 1, 3});
    for (int r = 2; r <= body + 1; ++r) {
        s.SetRowHeight(r, 24);
        s.Edit(r, 1)->text = QStringLiteral("行%1").arg(r - 1);
    }
    for (int r = 10; r + 1 <= body + 1; r += 10)
        s.AddMerge({r, 2, r + 1, 2});
    const int foot = body + 2;
    s.Edit(foot, 1)->formula = QStringLiteral("\"打印时间：\"&\"今天\"");
    s.Edit(foot + 1, 1)->formula = QStringLiteral("\"第\"&Page()&\"页  共\"&MaxPage()&\"页\"");
    return s;
}

struct PaperCase {
    const char* name;
    int body;
    double paper; // sheet pixels a sheet of paper holds; 0 no limit
    int pages;
};

class ReportPaperPagesTest : public ::testing::TestWithParam<PaperCase> {};

// Each sheet of paper is a page of its own: every one ends with the footer
// rows and says its number and the count; no body row is lost or doubled and
// no merge is cut between two pages.
TEST_P(ReportPaperPagesTest, ABandlessReportTallerThanThePaperIsCutIntoPagesThatEachCarryTheFooter) {
    const PaperCase& c = GetParam();
    const Sheet t = GridCopy(c.body);
    const FillResult r = Fill(t, nullptr, nullptr, c.paper);
    ASSERT_EQ(int(r.pages.size()), c.pages);
    int expected = 1;
    for (int p = 0; p < c.pages; ++p) {
        const PageRange page = r.pages[size_t(p)];
        if (c.pages > 1) {
            EXPECT_LE(RowsHeight(r.sheet, page.firstRow, page.lastRow), c.paper) << "page " << p + 1;
        }
        EXPECT_EQ(r.sheet.At(page.lastRow, 1).text, QStringLiteral("第%1页  共%2页").arg(p + 1).arg(c.pages));
        EXPECT_EQ(r.sheet.At(page.lastRow - 1, 1).text, QStringLiteral("打印时间：今天"));
        for (int row = page.firstRow; row <= page.lastRow - 2; ++row) {
            const QString text = r.sheet.At(row, 1).text;
            if (text.startsWith(QStringLiteral("行"))) {
                EXPECT_EQ(text, QStringLiteral("行%1").arg(expected++));
            }
        }
        for (const Merge& m : r.sheet.Merges())
            EXPECT_FALSE(m.row1 <= page.lastRow && m.row2 > page.lastRow) << "a merge crosses page " << p + 1;
    }
    EXPECT_EQ(expected, c.body + 1) << "every body row once";
    EXPECT_EQ(r.sheet.At(r.pages.front().firstRow, 1).text, QStringLiteral("操作日志"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPaperPagesTest,
    ::testing::Values(PaperCase{"no limit", 100, 0, 1}, PaperCase{"fits", 10, 24 * 12 + 40, 1},
                      // The title, 20 rows and the footer on the first page.
                      PaperCase{"three pages", 50, 40 + 22 * 24 + 1, 3},
                      // A cut below row 20 would split the merge of rows 20 and 21.
                      PaperCase{"merge kept whole", 30, 40 + 21 * 24 + 1, 2},
                      PaperCase{"no room beside the footer", 30, 40, 1}),
    [](const auto& info) {
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

struct BandCase {
    const char* name;
    int lines;
    int rowBelowBand; // the height of a row below the band; 0 none
    std::vector<int> perPage; // lines on each page
};

class ReportBandPaperTest : public ::testing::TestWithParam<BandCase> {};

// A bill template without a number of lines a page: the lines go on as many
// sheets of paper as they need, ten beside the header and footers here, each
// with its subtotal and page number; a row below the band stays on the last
// page, which the last lines give up room for.
TEST_P(ReportBandPaperTest, LinesWithoutACountAPageAreSharedOutByThePaper) {
    const BandCase& c = GetParam();
    Sheet t = reporttest::BillTemplate(0);
    if (c.rowBelowBand) {
        t.InsertRows(4, 1);
        t.SetRowHeight(4, c.rowBelowBand);
        t.Edit(4, 1)->text = QStringLiteral("以下空白");
    }
    const RecordTable main = reporttest::Header();
    const RecordTable lines = reporttest::Lines(c.lines);
    const FillResult r = Fill(t, &main, &lines, 24 * 14 + 1);
    ASSERT_EQ(r.pages.size(), c.perPage.size());
    const int pages = int(r.pages.size());
    int line = 1;
    for (int p = 0; p < pages; ++p) {
        const PageRange page = r.pages[size_t(p)];
        double sum = 0;
        int onPage = 0;
        int below = 0;
        for (int row = page.firstRow; row <= page.lastRow; ++row) {
            const QString text = r.sheet.At(row, 1).text;
            if (text.startsWith(QStringLiteral("货品"))) {
                EXPECT_EQ(text, QStringLiteral("货品%1").arg(line));
                sum += line++;
                ++onPage;
            }
            below += text == QStringLiteral("以下空白");
        }
        EXPECT_EQ(onPage, c.perPage[size_t(p)]) << "page " << p + 1;
        EXPECT_EQ(below, c.rowBelowBand && p == pages - 1 ? 1 : 0) << "page " << p + 1;
        EXPECT_DOUBLE_EQ(r.sheet.At(page.lastRow - 1, 2).value.toDouble(), sum) << "page " << p + 1;
        EXPECT_EQ(r.sheet.At(page.lastRow, 1).text, QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages));
        EXPECT_LE(RowsHeight(r.sheet, page.firstRow, page.lastRow), 24 * 14 + 1) << "page " << p + 1;
    }
    EXPECT_EQ(line, c.lines + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportBandPaperTest,
                         ::testing::Values(BandCase{"fits", 10, 0, {10}}, BandCase{"three sheets", 25, 0, {10, 10, 5}},
                                           BandCase{"last lines make room", 20, 24, {10, 9, 1}},
                                           BandCase{"row below alone", 10, 240, {10, 0}}),
                         [](const auto& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

// The paper a report fills: an A4 portrait sheet holds its printable height;
// a sheet wider than the paper is scaled down, so the paper holds more of it.
TEST(ReportPaperHeightTest, ThePaperHoldsItsPrintableHeightScaledLikeThePrint) {
    Sheet narrow(1, 2);
    const double a4 = (297.0 - 20) / 25.4 * SheetDpi;
    EXPECT_NEAR(PaperHeight(narrow), a4, 1);
    Sheet wide(1, 2);
    const double width = (210.0 - 20) / 25.4 * SheetDpi;
    wide.SetColWidth(1, int(width));
    wide.SetColWidth(2, int(width));
    EXPECT_NEAR(PaperHeight(wide), a4 * 2, 4);
    wide.page.landscape = true;
    wide.page.paper = int(QPageSize::A3);
    EXPECT_NEAR(PaperHeight(wide), (297.0 - 20) / 25.4 * SheetDpi, 1) << "A3 landscape takes it unscaled";
}

// The preview draws the report on its own paper: a landscape A3 report shows
// pages wider than high, as the printed PDF is.
TEST(ReportPreviewPaperTest, ThePreviewDrawsTheReportsPaperAndOrientation) {
    ReportView view;
    ReportControl& c = view.Control();
    c.Template().page.landscape = true;
    c.Template().page.paper = int(QPageSize::A3);
    c.SetCellText(1, 1, QStringLiteral("合同列表"));
    c.FillData();
    QSizeF drawn;
    QObject::connect(view.Preview(), &QPrintPreviewWidget::paintRequested, view.Preview(), [&](QPrinter* printer) {
        drawn = printer->pageLayout().fullRectPoints().size();
    });
    view.ShowDesign(false);
    ASSERT_TRUE(drawn.isValid());
    EXPECT_NEAR(drawn.width(), 420 / 25.4 * 72, 2);
    EXPECT_NEAR(drawn.height(), 297 / 25.4 * 72, 2);
    const auto views = view.Preview()->findChildren<QGraphicsView*>();
    ASSERT_FALSE(views.isEmpty());
    QRectF page;
    for (QGraphicsItem* item : views.front()->scene()->items())
        if (item->boundingRect().width() * item->boundingRect().height() > page.width() * page.height())
            page = item->boundingRect();
    EXPECT_GT(page.width(), page.height()) << "the page on screen lies landscape";
}

// The face reports are drawn in keeps every glyph of an ideograph and leaves
// the radicals out of its character map, so that a PDF names the glyph by the
// ideograph; a face without radicals is used as it is.
TEST(ReportFontsTest, TheReportFaceMapsIdeographsButNoRadicals) {
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    const QRawFont original = QRawFont::fromFont(QFont(cjk));
    if (!original.isValid() || original.familyName() != cjk)
        GTEST_SKIP() << "the CJK font is not installed";
    const QRawFont copy(FaceWithoutRadicals(original, QStringLiteral("Report Test"), false), 12);
    ASSERT_TRUE(copy.isValid());
    const QString ideographs = QStringLiteral("人页日合同第共A1");
    EXPECT_EQ(copy.glyphIndexesForString(ideographs), original.glyphIndexesForString(ideographs));
    for (const QString& radical : {QStringLiteral("⼈"), QStringLiteral("⻚"), QStringLiteral("⽇")}) {
        EXPECT_NE(original.glyphIndexesForString(radical).value(0), 0u) << "the installed face maps the radical";
        EXPECT_EQ(copy.glyphIndexesForString(radical).value(0), 0u) << radical.toStdString();
    }
    const QString family = ReportFontFamily(cjk, false);
    EXPECT_NE(family, cjk);
    EXPECT_EQ(QRawFont::fromFont(QFont(family)).familyName(), family) << "the copy is registered";
    EXPECT_EQ(ReportFontFamily(cjk, false), family) << "made once";
    EXPECT_EQ(ReportFontFamily(QStringLiteral("DejaVu Sans"), false), QStringLiteral("DejaVu Sans"));
}

} // namespace

} // namespace reportpaperpagestests
