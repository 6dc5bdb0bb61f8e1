#include "JourneyOnEngines.h"

#include "support/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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
               QStringLiteral("办公楼装修工程合同"), QStringLiteral("滨江花园二期机电安装合同"), QStringLiteral("制表人：Admin"),
               company, QStringLiteral("第1页共1页")},
              {{QStringLiteral("合同管理"), 16}, {QStringLiteral("HT2026703"), 10}});
}

QV_ON_BOTH_ENGINES(Journey, PrintJourney);

} // namespace
} // namespace testsupport::journeys
