// The picture gallery on a fresh account set of either engine: pictures
// added with their names, renamed, made the owner's picture, deleted only
// when they are still the owner's, opened (brought back from the server's
// copy when missing), and never written outside the attachment folder.
#include "exchange/AccountSetFixture.h"

#include "core/UserOptions.h"
#include "attachments/PictureGallery.h"
#include "attachments/mdlDraw.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>

namespace picture_gallery_test {

using platform::ui::DialogKind;

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

class PictureGalleryTest : public exchangetest::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedRoot = core::gDftPathPhoto;
        root = folder.filePath("附件");
        core::gDftPathPhoto = root;
        picked = folder.filePath("picked");
        ASSERT_TRUE(QDir().mkpath(picked));
        QImage red(20, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(picked + "/现场.png"));
        ASSERT_TRUE(Write(picked + "/合同.pdf", "contract text"));
        gallery.list = &list;
        gallery.db = &Db();
        gallery.table = "HT_File";
        gallery.ownerID = 1;
        // The template's contract 1 comes with attachments of its own.
        ASSERT_TRUE(Db().ExecSql("Delete From HT_File Where ObjID=1"));
    }
    void TearDown() override { core::gDftPathPhoto = savedRoot; }

    // Adds the files through the gallery, each named by the answer given
    // (an empty answer cancels the name prompt).
    void Add(const QStringList& files, const QStringList& names) {
        ui.AnswerOpenFiles(files);
        for (const QString& name : names)
            name.isEmpty() ? ui.CancelInput() : ui.AnswerInput(name);
        ASSERT_TRUE(mdlDraw::ListViewAddPic(gallery)) << ui.Messages().join('|').toStdString();
    }
    QStringList Opened() const {
        QStringList paths;
        for (const auto& shown : ui.ShownOf(DialogKind::ShellOpen))
            paths << shown.text;
        return paths;
    }
    long IdOf(int row) const { return mdlDraw::GalleryRowID(*list.item(row)); }

    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped{ui};
    QListWidget list;
    mdlDraw::Gallery gallery;
    QString savedRoot, root, picked;
};
QV_EXCHANGE_ON_BOTH_ENGINES(PictureGalleryTest);

TEST_P(PictureGalleryTest, PicturesAreAddedNamedRenamedMadeTheOwnersAndDeleted) {
    Add({picked + "/现场.png", picked + "/合同.pdf"}, {"现场照片", ""});
    // The files are asked for as the system's picture kind that opens where
    // the dialog opens by itself, several at a time.
    const auto asked = ui.ShownOf(DialogKind::OpenFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().caption, "选用图片文件");
    EXPECT_EQ(asked.back().filter, "所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*");
    EXPECT_EQ(asked.back().initialFolder, QString());
    EXPECT_TRUE(asked.back().multiSelect);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(Texts(list), (QStringList{"现场照片", "合同"})) << "a cancelled name prompt names the file after itself";
    const QStringList prompts = [&] {
        QStringList texts;
        for (const auto& shown : ui.ShownOf(DialogKind::InputBox))
            texts << shown.text + "/" + shown.defaultText;
        return texts;
    }();
    EXPECT_EQ(prompts, (QStringList{"请输入图片名称/现场", "请输入图片名称/合同"}));
    EXPECT_EQ(Scalar("Select FileName From HT_File Where ID=?", {qlonglong(IdOf(0))}).toString(), "现场照片");
    EXPECT_EQ(list.item(0)->data(mdlDraw::kPathRole).toString(), root + "/现场.png");
    EXPECT_TRUE(QFile::exists(root + "/合同.pdf"));
    EXPECT_EQ(Scalar("Select Count(*) From HT_File Where ObjID=1").toLongLong(), 2);

    // A reload shows the same rows with the thumbnails drawn before.
    const qint64 thumbnail = list.item(0)->icon().cacheKey();
    // A file that is no picture: the blank white square.
    const QImage blank = list.item(1)->icon().pixmap(128, 128).toImage();
    EXPECT_EQ(blank.size(), QSize(128, 128));
    for (const QPoint at : {QPoint(0, 0), QPoint(64, 64), QPoint(127, 127)})
        EXPECT_EQ(blank.pixelColor(at), QColor(Qt::white)) << at.x();
    // Pending events run after each loaded row, so one waiting already sees
    // the first row in the list.
    int seenRows = -1;
    QMetaObject::invokeMethod(&list, [&] { seenRows = list.count(); }, Qt::QueuedConnection);
    mdlDraw::LoadOwnerPictures(gallery);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seenRows, 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->icon().cacheKey(), thumbnail);
    ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set FileName=Null Where ID=?", {qlonglong(IdOf(1))}));
    mdlDraw::LoadOwnerPictures(gallery);
    EXPECT_EQ(list.item(1)->text(), "合同") << "an unnamed row shows its file's base name";

    // A name is stored as typed, quotes and blanks and all; an empty
    // answer keeps it.
    list.setCurrentRow(0);
    ui.AnswerInput("签字页'; Drop Table HTB -- ");
    ASSERT_TRUE(mdlDraw::ListViewRenamePic(gallery));
    EXPECT_EQ(list.item(0)->text(), "签字页'; Drop Table HTB -- ");
    EXPECT_EQ(Scalar("Select FileName From HT_File Where ID=?", {qlonglong(IdOf(0))}).toString(),
              "签字页'; Drop Table HTB -- ");
    ui.AnswerInput("");
    EXPECT_FALSE(mdlDraw::ListViewRenamePic(gallery));
    EXPECT_EQ(list.item(0)->text(), "签字页'; Drop Table HTB -- ");

    ASSERT_TRUE(mdlDraw::ListViewSetImgUrl(gallery, "HTB"));
    EXPECT_EQ(Scalar("Select ImgUrl From HTB Where ID=1").toString(), root + "/现场.png");

    // No keeps row and item; a row gone meanwhile deletes nothing; Yes
    // deletes the row and the item, the copy stays.
    list.setCurrentRow(1);
    const long pdf = IdOf(1);
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(mdlDraw::ListViewDelPic(gallery));
    EXPECT_EQ(list.count(), 2);
    ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set ObjID=2 Where ID=?", {qlonglong(pdf)}));
    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_FALSE(mdlDraw::ListViewDelPic(gallery));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(Scalar("Select Count(*) From HT_File Where ID=?", {qlonglong(pdf)}).toLongLong(), 1)
        << "another owner's row is left alone";
    ASSERT_TRUE(Db().ExecSqlParams("Update HT_File Set ObjID=1 Where ID=?", {qlonglong(pdf)}));
    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_TRUE(mdlDraw::ListViewDelPic(gallery));
    EXPECT_EQ(Texts(list), QStringList{"签字页'; Drop Table HTB -- "});
    EXPECT_EQ(Scalar("Select Count(*) From HT_File Where ID=?", {qlonglong(pdf)}).toLongLong(), 0);
    EXPECT_TRUE(QFile::exists(root + "/合同.pdf"));

    // Without an owner nothing is asked for and nothing added.
    ui.Reset();
    gallery.ownerID = 0;
    EXPECT_FALSE(mdlDraw::ListViewAddPic(gallery));
    EXPECT_EQ(ui.Messages(), QStringList{"无主项目或者主属性，无法增加图片"});
    EXPECT_TRUE(ui.ShownOf(DialogKind::OpenFile).empty());
    gallery.table = "HT_File; Drop Table HTB";
    gallery.ownerID = 1;
    EXPECT_FALSE(mdlDraw::ListViewAddPic(gallery)) << "a table name from outside the definitions is refused";
    EXPECT_TRUE(ui.ShownOf(DialogKind::OpenFile).empty());
}

// Several files at once: one that cannot be copied is named and left out,
// the others before and after it are added.
TEST_P(PictureGalleryTest, AFileThatCannotBeAddedLeavesTheOthersAdded) {
    ui.AnswerOpenFiles({picked + "/现场.png", picked + "/已删除.png", picked + "/合同.pdf"});
    // The missing file is not asked for a name: it never reaches the folder.
    ui.AnswerInput("现场").AnswerInput("合同");
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_TRUE(mdlDraw::ListViewAddPic(gallery));
    EXPECT_EQ(Texts(list), (QStringList{"现场", "合同"}));
    EXPECT_EQ(Scalar("Select Count(*) From HT_File Where ObjID=1").toLongLong(), 2);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().first().contains("已删除.png")) << ui.Messages().first().toStdString();
    EXPECT_TRUE(ui.ScriptProblems().isEmpty()) << ui.ScriptProblems().toStdString();
}

TEST_P(PictureGalleryTest, AFileOpensFromTheGalleryAndIsNeverWrittenOutsideTheRoot) {
    Add({picked + "/现场.png"}, {""});
    list.setCurrentRow(0);
    ASSERT_TRUE(mdlDraw::ListViewOpenPic(gallery));
    EXPECT_EQ(Opened(), QStringList{root + "/现场.png"});

    // The copy is gone: the server writes it back from the row, a file
    // account set names the missing file.
    ASSERT_TRUE(QFile::remove(root + "/现场.png"));
    const bool server = GetParam() == exchangetest::Engine::Network;
    EXPECT_EQ(mdlDraw::ListViewOpenPic(gallery), server);
    if (server) {
        EXPECT_EQ(Opened().size(), 2);
        EXPECT_TRUE(QFileInfo(Opened().last()).isFile());
        EXPECT_TRUE(Opened().last().startsWith(root + "/"));
    } else {
        EXPECT_EQ(Opened().size(), 1);
        EXPECT_TRUE(ui.Messages().last().contains("不存在"));
    }

    // A name that tries to leave the attachment folder writes nothing.
    const QString gone = Opened().last();
    QFile::remove(gone);
    ui.AnswerInput("../../逃出");
    ASSERT_TRUE(mdlDraw::ListViewRenamePic(gallery));
    const int opens = Opened().size();
    EXPECT_FALSE(mdlDraw::ListViewOpenPic(gallery));
    EXPECT_EQ(Opened().size(), opens);
    EXPECT_FALSE(QFile::exists(QDir(root).filePath("../../逃出.png")));

    // A script is opened only when the user agrees.
    ASSERT_TRUE(Write(picked + "/run.sh", "#!/bin/sh\n"));
    Add({picked + "/run.sh"}, {""});
    list.setCurrentRow(1);
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(mdlDraw::ListViewOpenPic(gallery));
    EXPECT_EQ(Opened().size(), opens);
}

} // namespace picture_gallery_test
