/*
 * Checks how attachments are copied, recorded, found again, drawn and listed on a web page, by
 * calling the mdlDraw functions and then looking at the disk, the database and the dialogs they
 * left behind. The plain tests need only a temporary directory or no files, while the
 * parameterised ones run against an account set of either engine. Dialogs and file opens go to a
 * scripted UI: answers are queued before the call that asks, and its list of shown items is read
 * afterwards. The attachment root, the share settings and the switch for database copies are
 * process-wide, so tests that change them belong to the fixture, which puts them back.
 */
#include "exchange/AccountSetFixture.h"

#include "core/UserOptions.h"
#include "attachments/AttachmentWebPage.h"
#include "attachments/mdlDraw.h"
#include "platform/grid/GridControl.h"
#include "support/ScopedEnv.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/AccountSetParameters.h"

#include <QDir>
#include <QTextBrowser>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace attachmentstests {

namespace {

// Succeeds only if the file opens and every byte is accepted, so a short write counts as failure.
// It creates no directories, which is why callers run mkpath first. The file is flushed and closed
// when the local QFile goes out of scope, so the content can be read as soon as this returns.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Adds source files and a private attachment root to the account set. The root itself is not
// created here: a test that places a file there first must create it, while the others rely on
// AddPic to do so.
class AttachmentsTest : public exchangetest::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the fixture's folder is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedRoot = core::gDftPathPhoto;
        root = folder.filePath("附件");
        core::gDftPathPhoto = root;
        picked = folder.filePath("picked");
        ASSERT_TRUE(QDir().mkpath(picked));
        // Later checks depend on these exact bytes: "second" gives the stored length of 6, and
        // "first picture" is compared with the copy kept in the database.
        ASSERT_TRUE(Write(picked + "/a.jpg", "first picture"));
        ASSERT_TRUE(Write(picked + "/b.png", "second"));
    }
    // These globals outlive the test object. Tests count on the values set here as their starting
    // state; the missing-file test, for one, makes its first open with database copies still off.
    void TearDown() override {
        core::gDftPathPhoto = savedRoot;
        startup::gFileSaveToDB = 0;
        startup::gUseServerShare.clear();
        startup::gServerSharePath.clear();
    }
    QString savedRoot, root, picked;
};
QV_EXCHANGE_ON_BOTH_ENGINES(AttachmentsTest);

TEST(AttachmentPaths, CopiesTakeTheFirstFreeNameAndStayInsideTheRoot) {
    QTemporaryDir dir;
    ASSERT_TRUE(Write(dir.filePath("a.jpg"), "x"));
    ASSERT_TRUE(Write(dir.filePath("a_1.jpg"), "x"));
    // Both a.jpg and a_1.jpg exist, so the counter moves on to 2. Only the file name of the source
    // matters; its directory does not exist and is not needed.
    EXPECT_EQ(mdlDraw::FreeCopyTarget(dir.path(), "/elsewhere/a.jpg"), dir.filePath("a_2.jpg"));
    EXPECT_EQ(mdlDraw::FreeCopyTarget(dir.path(), "/elsewhere/new.jpg"), dir.filePath("new.jpg"));
    ASSERT_TRUE(Write(dir.filePath("noext"), "x"));
    // The counter goes between the base name and the dot, and the dot is written even when there
    // is no extension.
    EXPECT_EQ(mdlDraw::FreeCopyTarget(dir.path(), "/elsewhere/noext"), dir.filePath("noext_1."));

    const QString base = "/data/附件";
    // Backslashes count as separators, and the joined path is resolved before it is compared with
    // the base. "../附件2/a.jpg" resolves to /data/附件2/a.jpg, which begins with the same characters
    // as the base but is a sibling folder, so a bare prefix comparison would wrongly accept it. An
    // absolute name is taken as it is and accepted only when it lies below the base.
    struct Case {
        const char* folder;
        const char* name;
        std::optional<QString> expected;
    } const cases[] = {
        {"2024\\合同", "a.jpg", QString("/data/附件/2024/合同/a.jpg")},
        {"", "a.jpg", QString("/data/附件/a.jpg")},
        {"..\\..\\etc", "passwd", std::nullopt},
        {"", "../附件2/a.jpg", std::nullopt},
        {"", "/data/附件/sub/a.jpg", QString("/data/附件/sub/a.jpg")},
        {"", "/etc/passwd", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlDraw::ConfinedPath(base, c.folder, c.name), c.expected) << c.folder << c.name;
}

TEST(AttachmentPaths, RunnableFilesAreAskedAboutAndMissingOnesNamed) {
    QTemporaryDir dir;
    platform::ui::ScriptedUi ui;
    // Declared after the scripted UI it refers to, so it is destroyed first and the UI outlives
    // its registration.
    const platform::ui::ScopedUiService scoped(ui);
    // None of these files exist, so the answer comes from the name alone; run.BAT shows that the
    // case of the extension does not matter.
    for (const char* name : {"setup.exe", "run.BAT", "x.sh", "y.js", "z.desktop"})
        EXPECT_TRUE(mdlDraw::IsRunnable(dir.filePath(name))) << name;
    for (const char* name : {"a.jpg", "合同.pdf", "b.xlsx"})
        EXPECT_FALSE(mdlDraw::IsRunnable(dir.filePath(name))) << name;

    ASSERT_TRUE(Write(dir.filePath("tool.sh"), "echo hi"));
    // Only the script leads to a question, so one queued answer is enough for the three opens that
    // follow.
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(mdlDraw::OpenAttachmentFile(dir.filePath("tool.sh")));
    ASSERT_TRUE(Write(dir.filePath("photo.jpg"), "x"));
    EXPECT_TRUE(mdlDraw::OpenAttachmentFile(dir.filePath("photo.jpg")));
    EXPECT_FALSE(mdlDraw::OpenAttachmentFile(dir.filePath("gone.jpg")));
    // Separates real opens from everything said to the user. The refused script must appear only
    // among the messages, as the first one, followed by the notice about the missing file.
    QStringList opened, said;
    for (const auto& shown : ui.Shown())
        (shown.kind == platform::ui::DialogKind::ShellOpen ? opened : said) << shown.text;
    EXPECT_EQ(opened, QStringList{dir.filePath("photo.jpg")});
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].contains("tool.sh") && said[0].contains("可执行"));
    EXPECT_TRUE(said[1].contains("gone.jpg") && said[1].contains("不存在"));
}

// A picture is drawn stretched over the rectangle asked for, over what the
// box showed; a file that is missing or no picture draws nothing.
TEST(AttachmentPictures, APictureIsDrawnStretchedOverTheRectangle) {
    QTemporaryDir dir;
    // Twice as wide as high, red on the left and white on the right, so that stretching can be
    // told from scaling that keeps the proportions.
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            wide.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(wide.save(dir.filePath("wide.png")));
    QLabel box;
    QPixmap shown(60, 60);
    shown.fill(Qt::blue);
    box.setPixmap(shown);
    // Drawn at 40 by 40, the 20 source rows double in height while the columns keep their width.
    // Point (5, 35) then comes from about source row 17 and is red; with proportions kept, the
    // picture would end at row 20 and that point would still be blue.
    EXPECT_EQ(mdlDraw::DrawPicFile(box, dir.filePath("wide.png"), 40, 40), 0);
    const QImage drawn = box.pixmap().toImage();
    EXPECT_EQ(drawn.pixelColor(5, 35), QColor(Qt::red)) << "the left half fills the square's whole height";
    EXPECT_EQ(drawn.pixelColor(35, 35), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(50, 50), QColor(Qt::blue)) << "outside the rectangle the box keeps its picture";

    ASSERT_TRUE(Write(dir.filePath("text.png"), "no picture"));
    // The result tells the failures apart: 2 for a file that exists but holds no picture, 10 for
    // one that is not there, against 0 for success.
    EXPECT_EQ(mdlDraw::DrawPicFile(box, dir.filePath("text.png"), 40, 40), 2);
    EXPECT_EQ(mdlDraw::DrawPicFile(box, dir.filePath("gone.png"), 40, 40), 10);
    EXPECT_EQ(box.pixmap().toImage().pixelColor(5, 35), QColor(Qt::red)) << "nothing drawn";
}

TEST_P(AttachmentsTest, FilesAreCopiedAndRecordedTogetherOrNotAtAll) {
    ASSERT_TRUE(QDir().mkpath(root));
    // Occupies the name a.jpg, which forces the first copy to a_1.jpg while b.png keeps its own
    // name.
    ASSERT_TRUE(Write(root + "/a.jpg", "already there"));
    const auto added =
        mdlDraw::AddPic(Db(), "HT_File", "ObjID", 1, 0, {picked + "/a.jpg", picked + "/b.png"}, "Admin");
    ASSERT_TRUE(added.ok) << added.error.toStdString();
    // Fatal because the ids are indexed below. Ids and copies follow the order of the files passed
    // in.
    ASSERT_EQ(added.ids.size(), 2u);
    EXPECT_EQ(added.copies, (QStringList{root + "/a_1.jpg", root + "/b.png"}));
    // The recorded name is that of the copy, without extension, and not that of the picked file.
    EXPECT_EQ(Scalar("Select FileName From HT_File Where ID=?", {added.ids[0]}).toString(), "a_1");
    EXPECT_EQ(Scalar("Select FilePath From HT_File Where ID=?", {added.ids[0]}).toString(), root + "/a_1.jpg");
    EXPECT_EQ(Scalar("Select FileLength From HT_File Where ID=?", {added.ids[1]}).toLongLong(), 6);
    const QVariant bytes = Scalar("Select ContB From HT_File Where ID=?", {added.ids[0]});
    // The file's content is stored in the row only on the network engine; on the other one the
    // column stays null or empty.
    if (GetParam() == exchangetest::Engine::Network)
        EXPECT_EQ(bytes.toByteArray(), QByteArray("first picture"));
    else
        EXPECT_TRUE(bytes.isNull() || bytes.toByteArray().isEmpty());

    const qlonglong rowsBefore = Scalar("Select Count(*) From HT_File").toLongLong();
    // The good file comes first so that there is something to undo. Its copy would be b_1.png, as
    // b.png is taken by the first call, and both the row and that copy must be gone afterwards.
    const auto failed = mdlDraw::AddPic(Db(), "HT_File", "ObjID", 1, 0, {picked + "/b.png", picked + "/missing.jpg"});
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains("missing.jpg"));
    EXPECT_EQ(Scalar("Select Count(*) From HT_File").toLongLong(), rowsBefore);
    EXPECT_FALSE(QFile::exists(root + "/b_1.png")) << "the copy made before the failure is removed";
}

// A file picked from the attachment folder itself (where the picker opens)
// is recorded in place; replacing a record's picture still copies it.
TEST_P(AttachmentsTest, AFileAlreadyInTheAttachmentFolderIsRecordedWhereItLies) {
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(Write(root + "/c.jpg", "in the folder"));
    // One file already below the root and one from outside, so a single call covers both recording
    // in place and copying.
    const auto added = mdlDraw::AddPic(Db(), "HT_File", "ObjID", 5, 0, {root + "/c.jpg", picked + "/a.jpg"});
    ASSERT_TRUE(added.ok) << added.error.toStdString();
    EXPECT_EQ(added.copies, (QStringList{root + "/c.jpg", root + "/a.jpg"}));
    EXPECT_EQ(Scalar("Select FilePath From HT_File Where ID=?", {added.ids.at(0)}).toString(), root + "/c.jpg");
    EXPECT_EQ(Scalar("Select FileName From HT_File Where ID=?", {added.ids.at(0)}).toString(), "c");
    EXPECT_FALSE(QFile::exists(root + "/c_1.jpg")) << "nothing copied";

    // Undoing a failed run has to distinguish copies it made from files it merely recorded;
    // removing every path in the list would delete c.jpg.
    const auto failed = mdlDraw::AddPic(Db(), "HT_File", "ObjID", 5, 0, {root + "/c.jpg", picked + "/missing.jpg"});
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(QFile::exists(root + "/c.jpg")) << "a failed run never removes the user's own file";

    const auto replaced = mdlDraw::SetObjPic(Db(), "HT_File", 5, root + "/c.jpg");
    ASSERT_TRUE(replaced.ok) << replaced.error.toStdString();
    // c.jpg is taken by the source itself, so the copy gets the next free name.
    EXPECT_EQ(replaced.copies, QStringList{root + "/c_1.jpg"});
    EXPECT_TRUE(QFile::exists(root + "/c_1.jpg"));
}

TEST_P(AttachmentsTest, AReplacedPictureGoesInBeforeTheOldRowsGo) {
    ASSERT_TRUE(mdlDraw::AddPic(Db(), "HT_File", "ObjID", 2, 0, {picked + "/a.jpg", picked + "/b.png"}).ok);
    const auto replaced = mdlDraw::SetObjPic(Db(), "HT_File", 2, picked + "/b.png");
    ASSERT_TRUE(replaced.ok) << replaced.error.toStdString();
    // A count of one shows that both earlier rows went, and the id below shows that the survivor
    // is the new row.
    EXPECT_EQ(Scalar("Select Count(*) From HT_File Where ObjID=2").toLongLong(), 1);
    EXPECT_EQ(Scalar("Select ID From HT_File Where ObjID=2").toLongLong(), replaced.ids.at(0));

    // A file that cannot be copied leaves the old row in place.
    const auto failed = mdlDraw::SetObjPic(Db(), "HT_File", 2, picked + "/missing.jpg");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(Scalar("Select ID From HT_File Where ObjID=2").toLongLong(), replaced.ids.at(0));

    // A table name cannot be bound as a parameter and ends up in the statement text, so anything
    // other than a plain name must be refused.
    EXPECT_FALSE(mdlDraw::AddPic(Db(), "HT_File; Drop Table HTB", "ObjID", 2, 0, {picked + "/a.jpg"}).ok);
    EXPECT_TRUE(mdlDraw::SetOwnerPicture(Db(), "HTB", 1, root + "/b.png"));
    EXPECT_EQ(Scalar("Select ImgUrl From HTB Where ID=1").toString(), root + "/b.png");
}

// A record's file opened from the record: missing where it was stored, it is
// brought back from the copy in the database (on the server) into the
// attachment folder, once; a shared folder is looked in first.
TEST_P(AttachmentsTest, AMissingFileIsBroughtBackFromItsCopyInTheDatabase) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    const auto added = mdlDraw::AddPic(Db(), "HT_File", "ObjID", 3, 0, {picked + "/a.jpg"});
    ASSERT_TRUE(added.ok) << added.error.toStdString();
    const qlonglong id = added.ids.at(0);
    // The stored folder uses backslashes, yet has to become nested directories below the root:
    // 合同/HT001/a.jpg.
    ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set RelPath=? Where ID=?", {"合同\\HT001", id}));
    ASSERT_TRUE(QFile::remove(root + "/a.jpg"));
    // Leaves out ContB on purpose, so the content can only reach the caller's recordset if the row
    // is read again. Each call gives a fresh recordset without it.
    const auto record = [&] {
        return Db().OpenRsParams("Select ID, FilePath, FileName, FileExt, RelPath From HT_File Where ID=?", {id});
    };
    // Collects the opens of the whole test, since the UI is not reset here. The expected sizes
    // below are therefore running totals.
    const auto opened = [&] {
        QStringList paths;
        for (const auto& shown : ui.Shown())
            if (shown.kind == platform::ui::DialogKind::ShellOpen)
                paths << shown.text;
        return paths;
    };

    auto rs = record();
    mdlDraw::OpenRsFile(rs, "HT_File", &Db());
    EXPECT_TRUE(ui.Shown().empty()) << "without copies in the database a missing file opens nothing";

    startup::gFileSaveToDB = 1;
    const QString copy = root + "/合同/HT001/a.jpg";
    if (GetParam() == exchangetest::Engine::Network) {
        mdlDraw::OpenRsFile(rs, "HT_File", &Db());
        EXPECT_EQ(opened(), QStringList{copy});
        QFile written(copy);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("first picture"));
        written.close();
        EXPECT_FALSE(rs->Value("ContB").isNull()) << "the caller's record is the one read again";
        // Different content makes a second write visible: had the file been restored again, it
        // would read "first picture".
        ASSERT_TRUE(Write(copy, "edited copy"));
        rs = record();
        mdlDraw::OpenRsFile(rs, "HT_File", &Db());
        EXPECT_EQ(opened().size(), 2);
        QFile again(copy);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), QByteArray("edited copy")) << "an existing copy is not written again";

        ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set RelPath=? Where ID=?", {"..\\..\\outside", id}));
        rs = record();
        mdlDraw::OpenRsFile(rs, "HT_File", &Db());
        // Still two, because a folder that climbs out of the root is refused before anything is
        // written or opened.
        EXPECT_EQ(opened().size(), 2);
        EXPECT_FALSE(QFile::exists(QDir(root).filePath("../../outside/a.jpg")));
    } else {
        mdlDraw::OpenRsFile(rs, "HT_File", &Db());
        EXPECT_TRUE(opened().isEmpty());
        EXPECT_FALSE(QFile::exists(copy)) << "a file account set keeps no copies";
        // Exactly one message, as the earlier open with copies switched off said nothing.
        ASSERT_EQ(ui.Messages().size(), 1);
        EXPECT_TRUE(ui.Messages().at(0).contains("不存在"));
    }

    // The shared folder: RelPath below the share, the stored file's name.
    startup::gUseServerShare = "1";
    startup::gServerSharePath = folder.filePath("share");
    ASSERT_TRUE(QDir().mkpath(startup::gServerSharePath + "/合同/HT001"));
    ASSERT_TRUE(Write(startup::gServerSharePath + "/合同/HT001/a.jpg", "shared"));
    // The stored path is a Windows one that does not exist here. Only its last part, a.jpg, is
    // used, joined to the share and RelPath.
    ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set RelPath=?, FilePath=? Where ID=?",
                                   {"合同\\HT001", "D:\\Docs\\a.jpg", id}));
    rs = record();
    mdlDraw::OpenRsFile(rs, "HT_File", &Db());
    EXPECT_EQ(opened().last(), startup::gServerSharePath + "/合同/HT001/a.jpg");
}

// A grid row's file (a list, a report or a bill's attachment tab): the
// share with the caller's folder for a row without its own, else where it
// was stored; a missing one from the local copy, else from the database.
TEST_P(AttachmentsTest, AGridRowOpensItsFileFromTheShareTheCopyOrTheDatabase) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    const auto added = mdlDraw::AddPic(Db(), "HT_File", "ObjID", 4, 0, {picked + "/a.jpg"});
    ASSERT_TRUE(added.ok) << added.error.toStdString();
    const QString id = QString::number(added.ids.at(0));
    // The copy brought back from the database goes to the record's own folder.
    ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set RelPath=? Where ID=?", {"回写", added.ids.at(0)}));
    const QString stored = root + "/a.jpg";
    const QString share = folder.filePath("share");
    const bool server = GetParam() == exchangetest::Engine::Network;

    platform::grid::GridControl grid;
    grid.SetCols(6);
    grid.SetFixedRows(1);
    grid.SetRows(2);
    const char* keys[] = {"ID", "FilePath", "FileName", "FileExt", "RelPath"};
    // Columns are found by key, not by position. Column 0 has no key, so the five keys start at 1.
    for (int c = 0; c < 5; ++c)
        grid.SetColKey(c + 1, QString::fromLatin1(keys[c]));
    const auto row = [&](const QString& relPath) {
        const QString cells[] = {id, stored, "a", "jpg", relPath};
        for (int c = 0; c < 5; ++c)
            grid.SetTextMatrix(1, c + 1, cells[c]);
        grid.SetRow(1);
    };
    // Unlike its namesake in the test above, this clears the UI after reading, so each case sees
    // only its own opens.
    const auto opened = [&] {
        QStringList paths;
        for (const auto& shown : ui.Shown())
            if (shown.kind == platform::ui::DialogKind::ShellOpen)
                paths << shown.text;
        ui.Reset();
        return paths;
    };

    // Each case sets the whole situation anew. With an empty relPath the caller's folder 合同\HT004
    // applies; a row's own folder, such as 图纸, takes precedence over it.
    struct Case {
        const char* what;
        bool keepStored;       // the file is still where it was stored
        const char* share;     // the shared folder's setting ("" off)
        int saveToDB;
        const char* relPath;   // the row's own folder
        const char* localCopy; // a copy under the attachment folder ("" none)
        QStringList expected;  // what is opened; "<db>" the copy written from the database
    } const cases[] = {
        {"stored file", true, "", 0, "", "", {stored}},
        {"share, the caller's folder", false, "1", 0, "", "", {share + "/合同/HT004/a.jpg"}},
        {"share, the row's folder", false, "1", 0, "图纸", "", {share + "/图纸/a.jpg"}},
        {"missing, no copies kept", false, "", 0, "图纸", "", {}},
        {"missing, the local copy", false, "", 1, "图纸", "图纸/a.jpg", {root + "/图纸/a.jpg"}},
        // A file account set keeps no copies: the stored path is named missing.
        {"missing, brought back", false, "", 1, "回写", "", server ? QStringList{root + "/回写/a.jpg"} : QStringList{}},
    };
    // The order matters, because files under the root stay from one case to the next. The case
    // without copies runs before the one that creates 图纸/a.jpg, and the last case uses a folder
    // nothing has written to, so a file found there can only come from the database.
    for (const Case& c : cases) {
        if (!c.keepStored) {
            // The result is ignored because an earlier case may already have removed the file.
            QFile::remove(stored);
        } else if (!QFile::exists(stored)) {
            ASSERT_TRUE(Write(stored, "first picture"));
        }
        startup::gUseServerShare = QString::fromUtf8(c.share);
        startup::gServerSharePath = share;
        startup::gFileSaveToDB = c.saveToDB;
        // The shared files exist in every case, even with the share switched off. That gives
        // "missing, no copies kept" its meaning: 图纸/a.jpg lies on the share, yet nothing may be
        // opened.
        ASSERT_TRUE(QDir().mkpath(share + "/合同/HT004") && QDir().mkpath(share + "/图纸"));
        ASSERT_TRUE(Write(share + "/合同/HT004/a.jpg", "shared") && Write(share + "/图纸/a.jpg", "shared"));
        if (*c.localCopy) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(root + "/" + c.localCopy).path()));
            ASSERT_TRUE(Write(root + "/" + c.localCopy, "copy"));
        }
        row(QString::fromUtf8(c.relPath));
        mdlDraw::OpenGridFile(grid, "合同\\HT004", "HT_File", &Db());
        EXPECT_EQ(opened(), c.expected) << c.what;
    }
    if (server) {
        EXPECT_TRUE(QFile::exists(root + "/回写/a.jpg")) << "written from the database";
    }

    // The caption row is no row to open; a table name that is no name reads nothing.
    startup::gUseServerShare.clear();
    grid.SetRow(0);
    mdlDraw::OpenGridFile(grid, QString(), "HT_File", &Db());
    EXPECT_TRUE(opened().isEmpty());
    // No copy exists in this folder and the stored file is gone, so only the database could supply
    // it, and the malformed table name must prevent that read.
    row("别处");
    mdlDraw::OpenGridFile(grid, QString(), "HT_File Where 1=1 --", &Db());
    EXPECT_TRUE(opened().isEmpty());
}

// One trailing slash is removed, so a setting that ends in two keeps one, and a scheme is put in
// front where none is recognised. The last argument of GetFileDirName picks the form: 0 gives the
// third argument alone, 1 the first and third joined by a slash, 2 the first with an underscore,
// and 3 an invalid value.
TEST(AttachmentWebPage, TheServerAddressAndTheFolderNameFollowTheirSettings) {
    const struct {
        const char* setting;
        const char* address;
    } addresses[] = {
        {"files.example.cn/", "http://files.example.cn"}, {"HTTP://files.example.cn", "http://HTTP://files.example.cn"},
        {"https://files.example.cn", "https://files.example.cn"}, {"", "http:/"},
        {"http://files.example.cn//", "http://files.example.cn/"},
    };
    for (const auto& c : addresses)
        EXPECT_EQ(mdlDraw::HttpServerAddress(c.setting), c.address) << c.setting;
    EXPECT_EQ(mdlDraw::GetFileDirName("张三", "", "照片", 0).toString(), "照片");
    EXPECT_EQ(mdlDraw::GetFileDirName("张三", "", "照片", 1).toString(), "张三/照片");
    EXPECT_EQ(mdlDraw::GetFileDirName("张三", "", "照片", 2).toString(), "张三_");
    EXPECT_FALSE(mdlDraw::GetFileDirName("张三", "", "照片", 3).isValid());
}

// The page: thumbnails by kind, names below, everything quoted, so a name
// with blanks or markup stays one name; it is written to index.html in the
// program folder and shown, and the grid gets the rows.
TEST_P(AttachmentsTest, TheWebPageLinksEachFileUnderItsThumbnail) {
    // Clears any rows this owner already has, since the page's ending and the grid's row count are
    // compared with exactly three files.
    ASSERT_TRUE(Db().ExecSql("Delete From HT_File Where ObjID=9"));
    const char* rows[][3] = {{"docs/2019", "plan", "PDF"}, {"img", "a b\"<i>", "JPG"}, {"v", "clip", "mp4"}};
    for (const auto& row : rows)
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into HT_File (ObjID, FilePath, FileName, FileExt) Values (9, ?, ?, ?)",
                                       {QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2])}));
    auto rs = Db().OpenRs("Select * From HT_File Where ObjID=9 Order By ID");
    ASSERT_TRUE(rs);
    const QString page = mdlDraw::HttpPicPage(*rs, "files.example.cn/");
    const QString s = "http://files.example.cn";
    // Here FilePath holds only a folder, so a link is built from server, folder, name and
    // extension. The thumbnail depends on the extension: a document gets word.jpg, a video
    // video.jpg, and a picture its own address.
    EXPECT_TRUE(page.contains("<a href=\"" + s + "/docs/2019/plan.PDF\" target=_blank><img width=100 height =100 src=\"" + s +
                              "/word.jpg\" border=0 alt=\"点击查看相应文档\" ></a>"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("src=\"" + s + "/img/a b&quot;&lt;i&gt;.JPG\"")) << "a picture shows itself, escaped";
    EXPECT_TRUE(page.contains("src=\"" + s + "/video.jpg\" border=0 alt=\"点击查看视频\" ></a>"));
    EXPECT_TRUE(page.endsWith("<tr><td>plan.PDF </td><td>a b&quot;&lt;i&gt;.JPG </td><td>clip.mp4 </td></tr></table>"));
    EXPECT_FALSE(page.contains("<i>")) << "a name adds no markup";

    // The condition is false for every row, which gives a valid but empty recordset; the page then
    // keeps its table with two empty rows.
    auto none = Db().OpenRs("Select * From HT_File Where 1=-1");
    EXPECT_EQ(mdlDraw::HttpPicPage(*none, "x"), "<table><tr></tr><tr></tr></table>");

    // Has to be in place before LoadHttpPic, which writes index.html to the program folder; this
    // points it at the fixture's temporary one.
    const testsupport::ScopedEnv programDir("QV_PROGRAM_DIR", folder.path());
    platform::grid::GridControl grid;
    grid.SetCols(3);
    grid.SetFixedRows(1);
    grid.SetColKey(1, "FileName");
    grid.SetColKey(2, "FileExt");
    QTextBrowser viewer;
    mdlDraw::LoadHttpPic(&viewer, grid, Db().OpenRs("Select * From HT_File Where ObjID=9 Order By ID"));
    // Counted without the fixed rows, so the caption row does not pass for a file.
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 3);
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), 1), "plan");
    EXPECT_TRUE(QFile::exists(folder.filePath("index.html")));
    EXPECT_EQ(viewer.source(), QUrl::fromLocalFile(folder.filePath("index.html")));
}

} // namespace

} // namespace attachmentstests
