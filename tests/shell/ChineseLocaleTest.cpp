/*
 * Checks the Chinese texts of file lists, file sizes and calendars on real Qt widgets. The fixture
 * switches the locale before each test body runs, so the widgets are built with it already in
 * force. For the file dialog, a temporary folder is filled with one folder and one file of known
 * size and time, ListedRows reads back what the detail view shows, and the cells are compared with
 * exact texts and searched for English words. File sizes and calendar names are checked directly,
 * without a dialog.
 */
#include "shell/ChineseLocale.h"

#include "platform/ui/FileListTexts.h"
#include "platform/ui/QtDialogs.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

#include <map>
#include <memory>

// What the program writes by itself about dates, sizes and file types reads
// as Chinese: no English month or unit anywhere.
namespace chineselocale {

const QRegularExpression& EnglishMonthOrUnit() {
    // The word boundaries keep the short month stems from matching inside longer words, while
    // [a-z]* lets "Dec" also catch "December". Only KiB-style units count as English, so "1,221
    // KB" passes.
    static const QRegularExpression kEnglish(
        QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\\b|\\b[KMGT]iB\\b|\\bbytes?\\b|"
                       "\\bFolder\\b|\\bDrive\\b|\\bAM\\b|\\bPM\\b|\\bfile\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return kEnglish;
}

// The rows of the dialog's list once it has read the folder: name → the texts
// of every column.
std::map<QString, QStringList> ListedRows(QFileDialog& dialog) {
    std::map<QString, QStringList> rows;
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->model())
        return rows;
    QAbstractItemModel* model = list->model();
    QElapsedTimer waited;
    waited.start();
    // The file system model fills its rows in the background, so events must run before anything
    // is listed. After five seconds the loop gives up and whatever was read is returned, which the
    // caller's check for both names then reports.
    while (waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QModelIndex root = list->rootIndex();
        // Two rows are expected, the folder and the file. The date in column 3 is awaited as well,
        // because a row can be there before its details are.
        if (model->rowCount(root) >= 2 && !model->index(0, 3, root).data().toString().isEmpty())
            break;
    }
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(root); ++column)
            texts << model->index(row, column, root).data().toString();
        rows[texts.value(0)] = texts;
    }
    return rows;
}

class ChineseLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { shell::UseChineseLocale(); }
};

TEST_F(ChineseLocaleTest, TheFileDialogListsSizesDatesAndTypesInChinese) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("备份")));
    QFile backup(folder.filePath(QStringLiteral("qvbizData.bak")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write(QByteArray(1250000, 'x'));
    const QDateTime stamp(QDate(2026, 12, 14), QTime(23, 17));
    // setFileTime works only on an open file, so it comes before close().
    ASSERT_TRUE(backup.setFileTime(stamp, QFileDevice::FileModificationTime));
    backup.close();

    platform::ui::FileDialogRequest request;
    request.title = QStringLiteral("打开");
    request.filter = QStringLiteral("所有文件(*.*)|*.*");
    request.initialFolder = folder.path();
    const auto dialog = platform::ui::BuildFileDialog(request);
    dialog->setViewMode(QFileDialog::Detail);
    const auto rows = ListedRows(*dialog);
    ASSERT_TRUE(rows.count(QStringLiteral("备份")) && rows.count(QStringLiteral("qvbizData.bak")))
        << "listed: " << rows.size();

    const QStringList folderRow = rows.at(QStringLiteral("备份"));
    const QStringList fileRow = rows.at(QStringLiteral("qvbizData.bak"));
    EXPECT_EQ(folderRow.value(2), QStringLiteral("文件夹"));
    EXPECT_EQ(folderRow.value(1), QString()) << "a folder has no size";
    EXPECT_EQ(fileRow.value(1), QStringLiteral("1,221 KB"));
    EXPECT_EQ(fileRow.value(3), QStringLiteral("2026-12-14 23:17"));
    // mid(1) leaves out column 0, the file's own name, which is not a text the program words.
    for (const auto& [name, texts] : rows)
        for (const QString& text : texts.mid(1))
            EXPECT_FALSE(EnglishMonthOrUnit().match(text).hasMatch()) << name.toStdString() << ": " << text.toStdString();

    const auto folders = platform::ui::BuildFolderDialog({QStringLiteral("选择文件夹"), folder.path()});
    EXPECT_NE(qobject_cast<platform::ui::FileListTexts*>(folders->proxyModel()), nullptr)
        << "the folder dialog lists the same way";
}

TEST_F(ChineseLocaleTest, FileSizesAreWholeKilobytesRoundedUp) {
    struct Case {
        qint64 bytes;
        const char* shown;
    } cases[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1250000, "1,221 KB"},
                 {5LL * 1024 * 1024 * 1024, "5,242,880 KB"}};
    // 1250000 bytes are 1220.7 KB and show as 1,221, and 1025 bytes already need a second
    // kilobyte. Zero stays 0 KB, and the 5 GB case goes past 32 bits without changing to a larger
    // unit.
    for (const Case& c : cases)
        EXPECT_EQ(platform::ui::FileSizeText(c.bytes), QString::fromUtf8(c.shown)) << c.bytes;
}

TEST_F(ChineseLocaleTest, ACalendarNamesItsMonthsAndDaysInChinese) {
    QDateEdit date(QDate(2026, 12, 14));
    // Without the popup setting a QDateEdit has no calendar widget to hand out.
    date.setCalendarPopup(true);
    QCalendarWidget* calendar = date.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().monthName(12), QStringLiteral("十二月"));
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
}

} // namespace chineselocale
