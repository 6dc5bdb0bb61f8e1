/*
 * Checks the file and folder dialogs of mdlFile: what they ask for and what they make of the
 * answer. ScriptedUi takes the place of the real dialogs, so a test first queues the answers, then
 * makes the call, and then reads from Shown or Messages what the user would have seen. The default
 * folders are global options; the fixture sets them before each test and resets them afterwards.
 */
#include "core/FileDialogs.h"
#include "core/UserOptions.h"

#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::ui::DialogKind;
using platform::ui::ScriptedUi;

// The text begins with the separator, so it can be appended directly to a filter made of a
// description and a pattern.
const QString kAllFiles = QStringLiteral("|所有文件(*.*)|*.*");

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The six folders differ, so the folder a dialog opens in shows which option its kind was
        // mapped to.
        core::gDftPathWork = QStringLiteral("/work");
        core::gDftPathOutput = QStringLiteral("/work/Output");
        core::gDftPathBackup = QStringLiteral("/work/Backup");
        core::gDftPathRpt = QStringLiteral("/prog/Report");
        core::gDftPathPhoto = QStringLiteral("/work/Image");
        core::gDftPathMtl = QStringLiteral("/work/Price");
    }
    void TearDown() override {
        core::ResetUserOptions();
        // Checking the script in TearDown applies it to each test of the fixture, whatever that
        // test checks itself.
        EXPECT_EQ(ui.ScriptProblems(), QString());
    }

    ScriptedUi ui;
};

TEST_F(FileDialogsTest, SaveDialogTakesFolderAndNameFromTheInitialPathElseTheKind) {
    // A folder in the initial path wins over the folder of the kind: C:\A\b.bak splits into C:\A
    // and b.bak, and /d/out/ into /d/out and no name. A bare name such as style.grd is proposed in
    // the kind's folder. mdf and pdf have no folder and no filter. An empty title becomes 另存为....
    const struct {
        const char* initialPath;
        const char* kind;
        const char* title;
        const char* shownTitle;
        const char* folder;
        const char* fileName;
        QString filter;
    } cases[] = {
        {"style.grd", "grd", "", "另存为...", "/work", "style.grd", QStringLiteral("设计样式文件(*.grd)|*.grd") + kAllFiles},
        {"", "XLS", "导出", "导出", "/work/Output", "", QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles},
        {"报表.tab", "tab", "", "另存为...", "/prog/Report", "报表.tab",
         QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAllFiles},
        {"C:\\A\\b.bak", "bak", "", "另存为...", "C:\\A", "b.bak", QStringLiteral("备份文件(*.bak)|*.bak") + kAllFiles},
        {"/d/out/", "csv", "", "另存为...", "/d/out", "", QStringLiteral("电子表格文件(*.csv)|*.csv") + kAllFiles},
        {"a.mdf", "mdf", "", "另存为...", "", "a.mdf", QString()},
        {"报表.pdf", "pdf", "", "另存为...", "", "报表.pdf", QString()},
    };
    for (const auto& c : cases) {
        // Without the reset, Shown would still hold the dialog of the previous case and the size
        // check would fail.
        ui.Reset();
        ui.AnswerSaveFile(QStringLiteral("/tmp/chosen"));
        EXPECT_EQ(mdlFile::ShowSaveDialog(QString::fromUtf8(c.initialPath), QString::fromUtf8(c.kind),
                                          QString::fromUtf8(c.title)),
                  QStringLiteral("/tmp/chosen"));
        ASSERT_EQ(ui.Shown().size(), 1u);
        const platform::ui::ShownDialog& shown = ui.Shown().front();
        EXPECT_EQ(shown.kind, DialogKind::SaveFile);
        EXPECT_EQ(shown.caption, QString::fromUtf8(c.shownTitle)) << c.kind;
        EXPECT_EQ(shown.initialFolder, QString::fromUtf8(c.folder)) << c.kind;
        EXPECT_EQ(shown.defaultText, QString::fromUtf8(c.fileName)) << c.kind;
        // XLS gets the same filter as xls would, so the kind is matched without regard to letter
        // case.
        EXPECT_EQ(shown.filter, c.filter) << c.kind;
        EXPECT_EQ(shown.defaultExtension, QString::fromUtf8(c.kind)) << "the key as the caller gave it";
    }
}

TEST_F(FileDialogsTest, OpenDialogLowerCasesTheKindAndOpensInItsFolder) {
    // For tab, a report folder wins over the initial path, so /my/reports is used and not /other;
    // xls ignores it. Without one the folder of the initial path is used, and without a path the
    // default of the kind. picex shares the filter of pic but has no default folder, and csv,
    // which the save dialog knows, has neither folder nor filter here.
    const struct {
        const char* initialPath;
        const char* kind;
        const char* reportFolder;
        const char* title;
        const char* folder;
        QString filter;
    } cases[] = {
        {"", "TXT", "", "文本文件", "/work/Backup",
         QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles + kAllFiles},
        {"/other/x.tab", "tab", "/my/reports", "打开", "/my/reports",
         QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAllFiles},
        {"/other/x.rpt", "rpt", "", "打开", "/other", QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAllFiles},
        {"/other/x.xls", "xls", "/my/reports", "电子表格文件", "/other",
         QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles},
        {"", "picex", "", "选用图片文件", "",
         QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;") + kAllFiles},
        {"", "pic", "", "选用图片文件", "/work/Image",
         QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;") + kAllFiles},
        {"", "mtl", "", "商品价格文件", "/work/Price", QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAllFiles},
        {"", "lb_mdb", "", "鲁班算量接口", "/work/Output", QStringLiteral("鲁班算量接口(*.mdb)|*.mdb") + kAllFiles},
        {"", "xls_mdb", "", "打开", "/work", QStringLiteral("电子表格文件(*.xls)|*.xls|Access数据库(*.mdb)|*.mdb")},
        {"", "CSV", "", "打开", "", QString()},
    };
    for (const auto& c : cases) {
        ui.Reset();
        ui.AnswerOpenFile(QStringLiteral("/tmp/picked"));
        // ShowOpenDialog changes its kind argument in place, TXT coming back as txt, so it needs a
        // variable of its own and the caller sees the new value.
        QString kind = QString::fromUtf8(c.kind);
        const QString reportFolder = QString::fromUtf8(c.reportFolder);
        EXPECT_EQ(mdlFile::ShowOpenDialog(QString::fromUtf8(c.initialPath), kind, false, reportFolder),
                  QStringLiteral("/tmp/picked"));
        EXPECT_EQ(kind, QString::fromUtf8(c.kind).toLower());
        ASSERT_EQ(ui.Shown().size(), 1u);
        const platform::ui::ShownDialog& shown = ui.Shown().front();
        EXPECT_EQ(shown.caption, QString::fromUtf8(c.title)) << c.kind;
        EXPECT_EQ(shown.initialFolder, QString::fromUtf8(c.folder)) << c.kind;
        EXPECT_EQ(shown.filter, c.filter) << c.kind;
        EXPECT_EQ(shown.defaultExtension, kind);
        EXPECT_EQ(shown.defaultText, QString()) << "the Open dialog proposes no name";
        EXPECT_FALSE(shown.multiSelect);
    }
}

TEST_F(FileDialogsTest, SeveralChosenFilesComeBackAsFolderAndNamesBetweenNuls) {
    QString kind = QStringLiteral("jpg");
    // Several files come back as one text: the folder once, then the bare names, with a NUL before
    // each name. A caller has to split at the NULs and join the folder to each name. A single file
    // is a plain path even when several were allowed, so a text without NUL must be handled too.
    ui.AnswerOpenFiles({QStringLiteral("/pics/a.jpg"), QStringLiteral("/pics/b.jpg")});
    EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), kind, true),
              QStringLiteral("/pics") + QChar(0) + QStringLiteral("a.jpg") + QChar(0) + QStringLiteral("b.jpg"));
    EXPECT_TRUE(ui.Shown().back().multiSelect);

    ui.AnswerOpenFiles({QStringLiteral("/pics/only.jpg")});
    EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), kind, true), QStringLiteral("/pics/only.jpg"));
}

TEST_F(FileDialogsTest, CancelGivesTheEmptyText) {
    QString kind = QStringLiteral("bak");
    // The two folder answers serve BrowseForFolder and BrowseForFolderEx. None of the four
    // functions throws on cancel; the empty text is the one sign the caller gets.
    ui.CancelOpenFile().CancelSaveFile().CancelFolder().CancelFolder();
    EXPECT_EQ(mdlFile::ShowOpenDialog(QString(), kind), QString());
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), kind), QString());
    EXPECT_EQ(mdlFile::BrowseForFolder(QStringLiteral("选择备份目录")), QString());
    EXPECT_EQ(mdlFile::BrowseForFolderEx(QStringLiteral("/d")), QString());
}

TEST_F(FileDialogsTest, AReadOnlyFileIsReplacedOnlyWhenTheUserInsists) {
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("只读.xls"));
    const QString writable = dir.filePath(QStringLiteral("可写.xls"));
    // Both files have to exist beforehand, because the question concerns overwriting and
    // permissions can be set just on an existing file.
    for (const QString& path : {readOnly, writable}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    // The file is chosen before the question comes up, so its answer is queued first. No discards
    // the chosen path, and the caller sees the same empty text as after a cancel.
    ui.AnswerSaveFile(readOnly).AnswerMsgBox(platform::ui::vbNo);
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), QString());
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages().front(), QLatin1Char('[') + readOnly + QStringLiteral("]是一个只读文件,是否强行覆盖它?"));
    EXPECT_EQ(ui.ShownOf(DialogKind::MessageBox).front().style, platform::ui::vbYesNo + platform::ui::vbQuestion);

    ui.AnswerSaveFile(readOnly).AnswerMsgBox(platform::ui::vbYes);
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), readOnly);

    // The messages from the two calls above have to go, or the check that the writable file raises
    // no question would find them.
    ui.Reset();
    ui.AnswerSaveFile(writable);
    EXPECT_EQ(mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls")), writable);
    EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST_F(FileDialogsTest, FolderPickersOpenAtTheirFolder) {
    // Answers are used in the order they are queued, so the first goes to BrowseForFolderEx. The
    // two pickers differ in their argument: this one takes the folder to open in, BrowseForFolder
    // takes the caption.
    ui.AnswerFolder(QStringLiteral("/d/备份")).AnswerFolder(QStringLiteral("/e"));
    EXPECT_EQ(mdlFile::BrowseForFolderEx(QStringLiteral("/d/中文目录")), QStringLiteral("/d/备份"));
    EXPECT_EQ(ui.Shown().at(0).initialFolder, QStringLiteral("/d/中文目录"));
    EXPECT_EQ(mdlFile::BrowseForFolder(QStringLiteral("选择导出目录")), QStringLiteral("/e"));
    EXPECT_EQ(ui.Shown().at(1).caption, QStringLiteral("选择导出目录"));
}

} // namespace
