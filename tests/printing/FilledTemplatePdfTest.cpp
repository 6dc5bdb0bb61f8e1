/*
 * Prints filled templates through frmPreview and reads the PDFs back to check their texts, page
 * numbers and point sizes. Cases() describes the prints as data, and one test body takes them all
 * along the same path: build the recordsets and the grid, load the window in direct-print mode,
 * unload it, then read the file. The expected texts repeat values from the recordset and grid
 * builders, so a value changed there has to be changed in Cases() too. The cases share one output
 * path, so each starts by deleting what the one before it wrote.
 */
#include "PrintFixture.h"

#include "printing/frmPreview.h"

#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "support/PdfText.h"

#include <QDate>
#include <QFile>

#include <memory>

namespace filledtemplatepdftests {

namespace {

using platform::db::MakeDetachedRecordset;
using platform::db::RecordsetPtr;

// One print: a shipped template with its data, and what its PDF must show.
struct PdfCase {
    const char* name;
    const char* folder; // under the report folder; empty: the folder itself
    const char* file;
    // An empty function means the print has no such recordset; the test then hands Init a null
    // pointer instead of calling it.
    std::function<RecordsetPtr()> main;
    std::function<RecordsetPtr()> lines;
    QVariantMap parms;
    QString title;
    // When false, the window gets a null grid, and the data comes from the recordsets alone.
    bool withGrid = false;
    int pages = 1;
    QStringList texts;                         // anywhere in the PDF
    std::vector<std::pair<int, QString>> onPage; // (page from 1, text)
    std::vector<std::pair<QString, double>> sizes; // a text and its point size
};

RecordsetPtr ContractHeader() {
    return MakeDetachedRecordset({QStringLiteral("BeginDate"), QStringLiteral("EndDate"), QStringLiteral("BillMan")},
                                 {{QDate(2026, 11, 1), QDate(2026, 12, 31), QStringLiteral("Admin")}});
}

// The two TotalPrice values add up to 1200000 + 480000 = 1680000, which the analysis case expects
// as 1,680,000.00.
RecordsetPtr ContractRows() {
    return MakeDetachedRecordset(
        {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("BillDate"), QStringLiteral("EndDate"),
         QStringLiteral("Vender"), QStringLiteral("GCType"), QStringLiteral("TotalPrice")},
        {{QStringLiteral("HT2026702"), QStringLiteral("滨江花园二期机电安装合同"), QDate(2026, 12, 2), QDate(2027, 6, 30),
          QStringLiteral("东方电子科技公司"), QStringLiteral("施工合同"), 1200000.0},
         {QStringLiteral("HT2026703"), QStringLiteral("滨江花园二期园林绿化合同"), QDate(2026, 12, 10),
          QDate(2027, 5, 31), QStringLiteral("华信建设有限公司"), QStringLiteral("施工合同"), 480000.0}});
}

RecordsetPtr BillHeader() {
    return MakeDetachedRecordset({QStringLiteral("Code"), QStringLiteral("BillDate"), QStringLiteral("Remark"),
                                  QStringLiteral("BillMan")},
                                 {{QStringLiteral("RK20261215001"), QDate(2026, 12, 15), QStringLiteral("月底到货"),
                                   QStringLiteral("Admin")}});
}

// Twelve lines: ten on the first page, two on the second.
RecordsetPtr BillLines() {
    std::vector<QVariantList> rows;
    // Line i has the amount i at a price of 4000, so SumP totals 4000 * (1 + ... + 12) = 4000 * 78
    // = 312000, the 312,000.00 the bill case looks for. The codes are padded to three digits, from
    // G001 to G012.
    for (int i = 1; i <= 12; ++i)
        rows.push_back({i, QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("螺纹钢%1号").arg(i),
                        QStringLiteral("Φ%1").arg(10 + i), QStringLiteral("吨"), double(i), 4000.0, 4000.0 * i});
    return MakeDetachedRecordset({QStringLiteral("OrderNo"), QStringLiteral("CLCode"), QStringLiteral("CLName"),
                                  QStringLiteral("XHType"), QStringLiteral("Unit"), QStringLiteral("Amount"),
                                  QStringLiteral("Price"), QStringLiteral("SumP")},
                                 rows);
}

const QVariantMap kCompany{{QStringLiteral("l_corpname"), QStringLiteral("青禾示范商贸有限公司")}};

// The map is taken by value, so the insert changes a copy and kCompany stays as it is for the
// other cases. A key already present gets the new value.
QVariantMap With(QVariantMap parms, const QString& key, const QString& value) {
    parms.insert(key, value);
    return parms;
}

// A list grid as the list window shows it: one caption row, two contracts,
// their amounts kept raw and shown under the column's format.
std::unique_ptr<platform::grid::GridControl> ListGrid() {
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(4);
    // The count includes the caption row: 1 + 2 contracts. The four columns likewise include the
    // fixed column 0, which stays blank.
    grid->SetRows(3);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    const QStringList captions{QString(), QStringLiteral("合同编号"), QStringLiteral("合同名称"), QStringLiteral("合同金额")};
    const QList<QStringList> rows{{QString(), QStringLiteral("HT2026001"), QStringLiteral("办公楼装修工程合同"),
                                   QStringLiteral("580000")},
                                  {QString(), QStringLiteral("HT2026002"), QStringLiteral("数据机房设备供货合同"),
                                   QStringLiteral("1260000")}};
    for (int c = 0; c < 4; ++c) {
        grid->SetColWidth(c, 1800);
        grid->SetTextMatrix(0, c, captions[c]);
        // Grid rows count from 0 and the captions hold row 0, so contract r goes to row r + 1.
        for (int r = 0; r < rows.size(); ++r)
            grid->SetTextMatrix(r + 1, c, rows[r][c]);
    }
    // The cells hold 580000 and 1260000, while the list case expects 580000.00 and 1260000.00, so
    // a print that copied the raw text would fail.
    grid->SetColFormat(3, QStringLiteral("0.00"));
    return grid;
}

const std::vector<PdfCase>& Cases() {
    static const std::vector<PdfCase> cases = {
        {"analysis", "合同报表", "合同登记明细", ContractHeader, ContractRows, kCompany, QStringLiteral("合同登记明细"),
         false, 1,
         {QStringLiteral("合同编号"), QStringLiteral("HT2026702"), QStringLiteral("滨江花园二期机电安装合同"),
          QStringLiteral("1,200,000.00"), QStringLiteral("1,680,000.00"), QStringLiteral("青禾示范商贸有限公司"),
          QStringLiteral("2026-11-01"), QStringLiteral("Admin")},
         {{1, QStringLiteral("第1页  共1页")}},
         {{QStringLiteral("合同登记明细"), 16}, {QStringLiteral("HT2026703"), 10}, {QStringLiteral("本页小计"), 10}}},
        {"bill over two pages", "进销存", "采购入库单", BillHeader, BillLines,
         With(kCompany, QStringLiteral("v_corpname"), QStringLiteral("宏达钢铁贸易公司")), QString(), false, 2,
         {QStringLiteral("RK20261215001"), QStringLiteral("2026-12-15"), QStringLiteral("宏达钢铁贸易公司"),
          QStringLiteral("往来单位"), QStringLiteral("月底到货"), QStringLiteral("312,000.00")},
         {{1, QStringLiteral("第1页 共2页")},
          {1, QStringLiteral("螺纹钢10号")},
          {2, QStringLiteral("第2页 共2页")},
          {2, QStringLiteral("螺纹钢12号")},
          {2, QStringLiteral("RK20261215001")}},
         {{QStringLiteral("采购入库单"), 16}, {QStringLiteral("宏达钢铁贸易公司"), 10}, {QStringLiteral("螺纹钢1号"), 10}}},
        {"list", "", "合同列表", nullptr, nullptr,
         With(kCompany, QStringLiteral("billman"), QStringLiteral("Admin")),
         QStringLiteral("合同管理"), true, 1,
         {QStringLiteral("合同编号"), QStringLiteral("HT2026001"), QStringLiteral("数据机房设备供货合同"),
          QStringLiteral("580000.00"), QStringLiteral("1260000.00"), QStringLiteral("制表人： Admin"), QStringLiteral("青禾示范商贸有限公司")},
         {{1, QStringLiteral("第1页  共1页")}},
         {{QStringLiteral("合同管理"), 16}, {QStringLiteral("HT2026002"), 10}}},
    };
    return cases;
}

// The preview window prints the filled template straight to the printer
// (here a PDF file) without being shown; the PDF read back holds the data,
// the captions and the page numbers, each at its template's point size.
class FilledTemplatePdfTest : public PrintTest {};

TEST_P(FilledTemplatePdfTest, TheFilledTemplatePrintsItsDataCaptionsAndPageNumbersAtTheirPointSizes) {
    for (const PdfCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Without this, a print that wrote nothing would be judged by the PDF of the case before
        // it.
        QFile::remove(pdf);
        const QString folder = QString::fromUtf8(c.folder);
        // With no folder the path is put together here, extension included; otherwise the
        // fixture's Template finds the file from folder and name.
        const QString path = folder.isEmpty()
                                 ? core::gDftPathRpt + QLatin1Char('/') + QString::fromUtf8(c.file) + QStringLiteral(".tab")
                                 : Template(folder, QString::fromUtf8(c.file));
        // Created outside the inner block so that it outlives the window, which receives only a
        // raw pointer to it.
        const auto grid = c.withGrid ? ListGrid() : nullptr;
        {
            frmPreview window;
            window.Init(0, path, core::gDbAdo.get(), c.main ? c.main() : nullptr, c.lines ? c.lines() : nullptr);
            // Direct printing, the parameters and the grid must be set before Form_Load, because
            // the print is expected to be done when that call returns.
            window.SetDirectToPrint(1);
            window.SetParms(c.parms, c.title, grid.get());
            window.Form_Load();
            EXPECT_TRUE(window.Printed());
            EXPECT_FALSE(window.isVisible());
            window.Form_Unload();
        }
        const testsupport::PdfText read = testsupport::ReadPdf(pdf);
        // A failed ASSERT leaves the whole test, not just this round of the loop, so the cases
        // after it are not run.
        ASSERT_TRUE(read.read) << read.error.toStdString();
        EXPECT_EQ(read.pages.size(), c.pages) << read.All().toStdString();
        for (const QString& text : c.texts)
            EXPECT_TRUE(read.Has(text)) << text.toStdString() << " in\n" << read.All().toStdString();
        for (const auto& [page, text] : c.onPage)
            EXPECT_TRUE(read.Has(text, page))
                << text.toStdString() << " on page " << page << " of\n" << read.All().toStdString();
        // A template cell names its data field with a leading @, so an @ in the printed text would
        // be a field name that no value replaced.
        EXPECT_FALSE(read.All().contains(QLatin1Char('@'))) << "no data field is left unfilled";
        for (const auto& [text, points] : c.sizes) {
            const QList<double> sizes = read.SizesOf(text);
            // A text that is not found has no sizes, and the loop below would then check nothing
            // and pass.
            ASSERT_FALSE(sizes.isEmpty()) << text.toStdString();
            // The same text may be printed more than once; every occurrence must be within half a
            // point of the expected size.
            for (double size : sizes)
                EXPECT_NEAR(size, points, 0.5) << text.toStdString();
        }
    }
}

// TEST_P only defines the test; it runs once the suite is instantiated with its parameters.
QV_LOOKUP_ON_BOTH_ENGINES(FilledTemplatePdfTest);

} // namespace

} // namespace filledtemplatepdftests
