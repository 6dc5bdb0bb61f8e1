/*
 * Exercises the shell helpers for web addresses, help, pictures and font lists without touching
 * the real desktop. Calls that would show a message or open a program are recorded by ScriptedUi,
 * which also supplies the scripted answers, while files and the error log live in a temporary
 * program folder. Picture tests go further: one set writes file bytes through a recordset into a
 * database, another loads images from disk and from a small web server inside the test process.
 */
#include "core/ShellFontLists.h"
#include "core/ShellHelpers.h"
#include "core/ShellPictures.h"

#include "platform/db/DbGate11.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using platform::ui::DialogKind;
using platform::ui::ScriptedUi;

// A program folder of its own (with its Log folder) and a message script.
class ShellHelpersTest : public ::testing::Test {
protected:
    // The title is set here because the help file's name and the message caption are both built
    // from it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Log")));
        qputenv("QV_PROGRAM_DIR", dir.path().toUtf8());
        platform::ui::SetApplicationTitle(QStringLiteral("沐岚进销存"));
    }
    void TearDown() override {
        qunsetenv("QV_PROGRAM_DIR");
        // Any problem the script recorded fails the test, even if its own checks passed.
        EXPECT_EQ(ui.ScriptProblems(), QString());
    }

    // The QFile closes when the function returns, so the caller gets the path of a completely
    // written file.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A log that does not exist yet reads as empty text.
    QString ErrorLogText() {
        QFile file(dir.filePath(QStringLiteral("Log/ErrorOper.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    ScriptedUi ui;
};

TEST_F(ShellHelpersTest, GoWebUrlOpensTheTrimmedTextAndKeepsItTrimmed) {
    // The address is passed by reference: the outer blanks are removed in the caller's own
    // variable, and the Chinese path stays unescaped.
    QString address = QStringLiteral("  http://www.example.cn/帮助  ");
    mdlSystem::GoWebURL(address);
    EXPECT_EQ(address, QStringLiteral("http://www.example.cn/帮助"));
    ASSERT_EQ(ui.ShownOf(DialogKind::ShellOpen).size(), 1u);
    EXPECT_EQ(ui.ShownOf(DialogKind::ShellOpen).front().text, address);
}

// Three states are played in turn: file missing, file present, and file present but not openable.
// Reset between them clears the record, so a count of one refers to the latest call.
TEST_F(ShellHelpersTest, HelpNamesTheMissingFileAndOpensAPresentOne) {
    const QString expected = dir.path() + QStringLiteral("/沐岚进销存软件操作手册.CHM");
    EXPECT_EQ(mdlSystem::HelpFilePath(), expected);

    // The answer has to be queued before the call that shows the message.
    ui.AnswerMsgBox(platform::ui::vbOK);
    mdlSystem::ShowHelp();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown().front().text, QStringLiteral("无法显示帮助文件[") + expected + QStringLiteral("]，该工程没有相关联的帮助。"));
    EXPECT_EQ(ui.Shown().front().caption, QStringLiteral("沐岚进销存"));
    EXPECT_EQ(ui.Shown().front().style, platform::ui::vbInformation);

    WriteFile(QStringLiteral("沐岚进销存软件操作手册.CHM"), "help");
    ui.Reset();
    mdlSystem::ShowHelp();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown().front().kind, DialogKind::ShellOpen);
    EXPECT_EQ(ui.Shown().front().text, expected);

    ui.Reset();
    // The file still exists here; the failing shell action alone leads to the message.
    ui.SetShellActionsSucceed(false).AnswerMsgBox(platform::ui::vbOK);
    mdlSystem::ShowHelp();
    EXPECT_EQ(ui.Messages().size(), 1) << "a help file no program opens is reported";
}

// Adds a database with one row whose picture field is Null, and keeps a recordset open on that row
// for the helper to write into.
class SavePicToFieldTest : public ShellHelpersTest {
protected:
    void SetUp() override {
        ShellHelpersTest::SetUp();
        const QString file = dir.filePath(QStringLiteral("att.sys"));
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
        db.DataSource = file;
        ASSERT_TRUE(db.OpenDB());
        ASSERT_TRUE(db.ExecSql(QStringLiteral("Create Table Att (ID int NOT NULL PRIMARY KEY, ContB image)")));
        ASSERT_TRUE(db.ExecSql(QStringLiteral("Insert Into Att (ID, ContB) Values (1, Null)")));
        rs = db.OpenRs(QStringLiteral("Select * From Att Where ID=1"));
        ASSERT_TRUE(rs);
    }

    // Reads through a second recordset, so the result comes from the database and not from values
    // still pending in rs.
    QVariant StoredBytes() {
        const auto again = db.OpenRs(QStringLiteral("Select ContB From Att Where ID=1"));
        return again ? again->Value(QStringLiteral("ContB")) : QVariant();
    }

    platform::db::DbGate11 db;
    // Declared after db, so the recordset is released before the connection it came from.
    platform::db::RecordsetPtr rs;
};

TEST_F(SavePicToFieldTest, TheFieldHoldsExactlyTheFilesBytes) {
    // The sizes fall while the same row is reused, so bytes left over from a longer picture would
    // show up in the next comparison.
    for (const int size : {2500, 2048, 1}) {
        QByteArray bytes(size, '\0');
        // The pattern starts with a zero byte and reaches values above 127 (i = 19 gives 133), so
        // handling the content as text would damage it.
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 256);
        const QString path = WriteFile(QStringLiteral("pic%1.bin").arg(size), bytes);
        ASSERT_TRUE(mdlSystem::SavePicToField(rs->Fields(QStringLiteral("ContB")), path));
        // SavePicToField fills the field of the current row; Update then stores it.
        rs->Update();
        EXPECT_EQ(StoredBytes().toByteArray(), bytes) << size;
    }
}

TEST_F(SavePicToFieldTest, AnEmptyFileIsReportedAndAMissingOneLogged) {
    const QString empty = WriteFile(QStringLiteral("empty.jpg"), QByteArray());
    ui.AnswerMsgBox(platform::ui::vbOK);
    // An empty file still returns true after its message, while a missing file returns false and
    // leaves a log line.
    EXPECT_TRUE(mdlSystem::SavePicToField(rs->Fields(QStringLiteral("ContB")), empty));
    EXPECT_EQ(ui.Messages(), QStringList{empty + QStringLiteral(" 无 内 容 或 不 存 在 !")});
    EXPECT_TRUE(rs->Value(QStringLiteral("ContB")).isNull()) << "the field is left alone";

    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    EXPECT_FALSE(mdlSystem::SavePicToField(rs->Fields(QStringLiteral("ContB")), missing));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral(" mdlSystemSavePicToField() Err(53):文件未找到\"")))
        << ErrorLogText().toStdString();
}

TEST_F(ShellHelpersTest, PicturesLoadFromPathsAndFileAddresses) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("图.png"));
    ASSERT_TRUE(image.save(png));
    const QString text = WriteFile(QStringLiteral("not-a-picture.jpg"), "hello");

    // ok is reset to false before each call, so a true value must have been set by that call and
    // not left from an earlier one.
    bool ok = false;
    const std::optional<QImage> loaded = mdlSystem::LoadPicturePath(png, ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), QSize(3, 2));

    ok = false;
    EXPECT_TRUE(mdlSystem::LoadPicturePath(QUrl::fromLocalFile(png).toString(), ok));
    EXPECT_TRUE(ok);

    // An existing file that is no image, a path without a file, and a web address on a port where
    // no server is expected.
    const QString noPictures[] = {text, dir.filePath(QStringLiteral("missing.png")),
                                  QStringLiteral("http://127.0.0.1:1/a.png")};
    for (const QString& nothing : noPictures) {
        ok = false;
        EXPECT_FALSE(mdlSystem::LoadPicturePath(nothing, ok)) << nothing.toStdString();
        EXPECT_TRUE(ok) << "a path that gives no picture is no failure";
    }
}

// A web server on the loopback address: "/picture.png" answers with the
// body, any other path with "404 Not Found".
class PictureServer : public QObject {
public:
    // The server lives in the test's own thread and answers from Qt events, so the loader must let
    // events run while it waits. One newConnection signal can stand for several waiting sockets,
    // hence the loop.
    explicit PictureServer(QByteArray body) : mBody(std::move(body)) {
        QObject::connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        });
        // Without a port argument the system picks a free one; Address reads it back, so it is
        // valid after this call.
        mServer.listen(QHostAddress::LocalHost);
    }
    QString Address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(mServer.serverPort()).arg(path);
    }

private:
    // A request may arrive in pieces. They are collected per socket until the blank line that ends
    // the headers, and nothing is sent before that.
    void Answer(QTcpSocket* socket) {
        mRequest[socket] += socket->readAll();
        if (!mRequest[socket].contains("\r\n\r\n"))
            return;
        // The blank after the path makes it an exact match: "/picture.png2" would get the 404.
        const bool found = mRequest[socket].startsWith("GET /picture.png ");
        const QByteArray body = found ? mBody : QByteArray("missing");
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                      QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        // Closing waits until the written data has been sent, so the body is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer mServer;
    QByteArray mBody;
    QHash<QTcpSocket*, QByteArray> mRequest;
};

TEST_F(ShellHelpersTest, PicturesLoadFromWebAddresses) {
    QImage image(4, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        // A buffer has no file name to take the format from, so it is named here. The block closes
        // the buffer before png is used.
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    PictureServer server(png);

    bool ok = false;
    const std::optional<QImage> loaded = mdlSystem::LoadPicturePath(server.Address(QStringLiteral("/picture.png")), ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(loaded);
    // Width and height differ, so swapped values would be noticed.
    EXPECT_EQ(loaded->size(), QSize(4, 5));

    ok = false;
    EXPECT_FALSE(mdlSystem::LoadPicturePath(server.Address(QStringLiteral("/gone.png")), ok));
    EXPECT_TRUE(ok) << "an address that gives no picture is no failure";
}

TEST(ShellFontListsTest, FontSizesCarryQuarterPointsAndStartAtSmallFive) {
    QComboBox box;
    mdlSystem::LoadCmbFontSize(box);
    ASSERT_EQ(box.count(), 30);
    EXPECT_EQ(box.currentText(), QStringLiteral("小五"));
    // Item data is the size in quarter points: 36 / 4 = 9 points. Whole numbers can thus hold
    // fractions, such as 105 / 4 = 26.25 for 一号.
    EXPECT_EQ(box.currentData().toInt(), 36);
    const struct {
        int index;
        const char* text;
        int quarterPoints;
    } entries[] = {{0, "初号", 168}, {2, "一号", 105}, {13, "小六", 27}, {14, "8", 32},
                   {15, "9", 36},    {16, "10", 40},   {29, "36", 144}};
    for (const auto& e : entries) {
        EXPECT_EQ(box.itemText(e.index), QString::fromUtf8(e.text));
        EXPECT_EQ(box.itemData(e.index).toInt(), e.quarterPoints) << e.text;
    }
}

TEST(ShellFontListsTest, FontNamesListTheSystemFontsAndShowSongTi) {
    QComboBox box;
    // An editable box can show a text that is not in its list, so 宋体 can be expected even where
    // that font is not installed; the count shows that it was not added as an item.
    box.setEditable(true);
    mdlSystem::LoadCmbFont(box);
    EXPECT_EQ(box.count(), QFontDatabase::families().size());
    EXPECT_EQ(box.currentText(), QStringLiteral("宋体"));
}

} // namespace
