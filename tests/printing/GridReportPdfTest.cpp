#include "PrintFixture.h"

#include "printing/frmPreview.h"

#include "core/Connections.h"
#include "core/Twips.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "support/PdfText.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <memory>

namespace gridreportpdftests {

namespace {

using platform::db::MakeDetachedRecordset;
using platform::db::RecordsetPtr;

struct Column {
    QString caption;
    int twips;
};

// A result grid as the report window shows it: one caption row above `rows`
// rows of made-up values, no fixed column.
std::unique_ptr<platform::grid::GridControl> Grid(const std::vector<Column>& columns, int rows) {
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(int(columns.size()));
    grid->SetRows(rows + 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid->SetColWidth(c, columns[size_t(c)].twips);
        grid->SetTextMatrix(0, c, columns[size_t(c)].caption);
        for (int r = 1; r <= rows; ++r)
            grid->SetTextMatrix(r, c, c == 0 ? QStringLiteral("记录%1").arg(r) : QStringLiteral("值%1").arg(r));
    }
    return grid;
}

const std::vector<Column> kOperationLog{{QStringLiteral("操作时间"), 2000},
                                        {QStringLiteral("操作人"), 1200},
                                        {QStringLiteral("操作内容"), 3000},
                                        {QStringLiteral("窗口"), 1500},
                                        {QStringLiteral("说明"), 2400}};

// The stock statistics' columns as its grid definition lays them out: four
// captions are wider than their columns.
const std::vector<Column> kStockStatistics{
    {QStringLiteral("商品编号"), 1100},     {QStringLiteral("商品名称"), 1600},     {QStringLiteral("规格型号"), 1200},
    {QStringLiteral("单位"), 600},          {QStringLiteral("颜色"), 700},          {QStringLiteral("尺码"), 700},
    {QStringLiteral("期初数量"), 1100},     {QStringLiteral("期初金额"), 1100},     {QStringLiteral("本期入库数量"), 1100},
    {QStringLiteral("本期入库金额"), 1100}, {QStringLiteral("本期出库数量"), 1100}, {QStringLiteral("本期出库金额"), 1100},
    {QStringLiteral("期末数量"), 1100},     {QStringLiteral("期末金额"), 1100}};

RecordsetPtr AnalysisHeader() {
    return MakeDetachedRecordset({QStringLiteral("BeginDate"), QStringLiteral("EndDate"), QStringLiteral("BillMan")},
                                 {{QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("Admin")}});
}

// A word of the PDF where poppler finds it, in points.
struct Word {
    int page = 0;
    QString text;
    double left = 0, right = 0;
};

std::vector<Word> Words(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    std::vector<Word> words;
    int page = 0;
    QXmlStreamReader reader(process.readAllStandardOutput());
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("page")) {
            ++page;
        } else if (reader.name() == QLatin1String("word")) {
            const auto a = reader.attributes();
            const double left = a.value(QStringLiteral("xMin")).toDouble();
            const double right = a.value(QStringLiteral("xMax")).toDouble();
            words.push_back({page, reader.readElementText(), left, right});
        }
    }
    return words;
}

// Where the sheet stands on the paper, in points: the left margin, and the
// scale that fits a wider sheet to the paper's printable width.
struct Placement {
    double left = 0;
    double scale = 1;
    double Column(const std::vector<Column>& columns, int index) const {
        double twips = 0;
        for (int c = 0; c < index; ++c)
            twips += columns[size_t(c)].twips;
        return left + scale * core::TwipsToPixels(int(twips)) * 72.0 / 96.0;
    }
};

Placement PlacementOf(const std::vector<Column>& columns, double paperWidthMm, double marginMm) {
    double pixels = 0;
    for (const Column& c : columns)
        pixels += core::TwipsToPixels(c.twips);
    const double printable = (paperWidthMm - 2 * marginMm) / 25.4 * 96.0;
    return {marginMm / 25.4 * 72.0, pixels > printable ? printable / pixels : 1.0};
}

class GridReportPdfTest : public PrintTest {
protected:
    testsupport::PdfText Print(const QString& path, const QString& title, platform::grid::GridControl& grid,
                               const QVariantMap& parms = {}) {
        QFile::remove(pdf);
        {
            frmPreview window;
            window.Init(0, path, core::gDbAdo.get(), AnalysisHeader(), nullptr);
            window.SetDirectToPrint(1);
            window.SetParms(parms, title, &grid);
            window.Form_Load();
            EXPECT_TRUE(window.Printed());
            window.Form_Unload();
        }
        return testsupport::ReadPdf(pdf);
    }
};

// A result grid over several sheets of paper: each sheet says its own page
// number and the count, every record is printed once, and the text reads
// back with its ordinary characters (no radical code points), so a reader
// can search and copy it.
TEST_P(GridReportPdfTest, ALongResultPrintsPageNumbersOnEverySheetAndReadsBackAsWritten) {
    const auto grid = Grid(kOperationLog, 100);
    const testsupport::PdfText read = Print(Template(QStringLiteral("系统报表"), QStringLiteral("默认报表")),
                                            QStringLiteral("操作日志"), *grid);
    ASSERT_TRUE(read.read) << read.error.toStdString();
    const int pages = int(read.pages.size());
    ASSERT_GE(pages, 3) << read.All().toStdString();
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(read.Has(QStringLiteral("第%1页 共%2页").arg(p).arg(pages), p)) << "page " << p << ":\n"
                                                                                  << read.pages[p - 1].toStdString();
    EXPECT_TRUE(read.Has(QStringLiteral("操作日志"), 1));
    for (int r = 1; r <= 100; ++r)
        EXPECT_EQ(read.All().count(QRegularExpression(QStringLiteral("记录%1(?!\\d)").arg(r))), 1) << "记录" << r;

    for (const QString& text : {QStringLiteral("操作人"), QStringLiteral("页"), QStringLiteral("日志"),
                                QStringLiteral("打印时间")})
        EXPECT_TRUE(read.raw.contains(text)) << text.toStdString() << " as written in\n" << read.raw.toStdString();
    for (const QChar ch : read.raw)
        ASSERT_FALSE(ch.unicode() >= 0x2E80 && ch.unicode() <= 0x2FDF)
            << "a radical code point U+" << QString::number(ch.unicode(), 16).toStdString() << " in\n"
            << read.raw.toStdString();
}

// Captions wider than their columns break into lines and stay inside their
// columns; the title stands in the middle of the table, however many columns
// the grid has (the list on A3 landscape, an analysis on A4).
TEST_P(GridReportPdfTest, CaptionsStayInsideTheirColumnsAndTheTitleIsCentredOverTheTable) {
    struct Case {
        const char* name;
        QString path;
        QString title;
        std::vector<Column> columns;
        double paperWidthMm, marginMm;
    };
    std::vector<Column> list;
    for (int i = 1; i <= 12; ++i)
        list.push_back({QStringLiteral("合同字段%1").arg(i), 1500});
    const std::vector<Case> cases{
        {"stock statistics", Template(QStringLiteral("进销存报表"), QStringLiteral("默认报表")),
         QStringLiteral("库存统计"), kStockStatistics, 210, 10},
        {"contract list", core::gDftPathRpt + QStringLiteral("/合同列表.tab"), QStringLiteral("合同管理"), list, 420, 5},
        {"narrow analysis", Template(QStringLiteral("合同报表"), QStringLiteral("默认报表")),
         QStringLiteral("合同汇总"), std::vector<Column>(kOperationLog.begin(), kOperationLog.begin() + 3), 210, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = Grid(c.columns, 2);
        const testsupport::PdfText read = Print(c.path, c.title, *grid);
        ASSERT_TRUE(read.read) << read.error.toStdString();
        ASSERT_EQ(read.pages.size(), 1);
        const Placement at = PlacementOf(c.columns, c.paperWidthMm, c.marginMm);
        const std::vector<Word> words = Words(pdf);
        for (int k = 0; k < int(c.columns.size()); ++k) {
            // The pieces of the caption inside its column, line by line, make
            // the whole caption.
            const QString caption = c.columns[size_t(k)].caption;
            const double left = at.Column(c.columns, k), right = at.Column(c.columns, k + 1);
            QString inside;
            for (const Word& w : words)
                if (w.page == 1 && caption.contains(w.text) && w.left >= left - 0.5 && w.right <= right + 0.5)
                    inside += w.text;
            EXPECT_EQ(inside, caption) << "column " << k + 1 << " from " << left << " to " << right << " pt";
        }
        const auto title = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == c.title; });
        ASSERT_NE(title, words.end()) << c.title.toStdString();
        const double middle = (at.Column(c.columns, 0) + at.Column(c.columns, int(c.columns.size()))) / 2;
        EXPECT_NEAR((title->left + title->right) / 2, middle, 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GridReportPdfTest, ::testing::Values(0L), LookupEngineName);

} // namespace

} // namespace gridreportpdftests
