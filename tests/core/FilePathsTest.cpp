/*
 * Exercises path joining, parent lookup, folder creation and text file round trips on real
 * folders. Each test that touches the disk works in its own QTemporaryDir, which goes away with
 * its contents when the test ends, so no test sees another's files. Path results are compared as
 * literal text, so the style and number of separators count, not just the folder meant.
 */
#include "core/FilePaths.h"
#include "core/FileText.h"

#include "platform/base/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* expected;
};

TEST(FilePathsTest, CombinePathPutsOneSeparatorBetween) {
    EXPECT_EQ(mdlFile::CombinePath(QStringLiteral("C:\\A\\"), QStringLiteral("b")), QStringLiteral("C:\\A\\b"));
    EXPECT_EQ(mdlFile::CombinePath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(mdlFile::CombinePath(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
    // An empty folder still gets its separator, so the result is the rooted "/b" and not a
    // relative "b".
    EXPECT_EQ(mdlFile::CombinePath(QString(), QStringLiteral("b")), QStringLiteral("/b"));
}

// A trailing separator is not a component: "C:\Prog\Bin\" and "C:\Prog\Bin" share one parent. When
// nothing stands before the last component the parent is empty, as for "C:\" or "name".
TEST(FilePathsTest, ParentPathDropsTheLastComponent) {
    const PathCase cases[] = {
        {"C:\\Prog\\Bin", "C:\\Prog"},
        {"C:\\Prog\\Bin\\", "C:\\Prog"},
        {"C:\\Bin", "C:"},
        {"C:\\", ""},
        {"\\\\server\\share\\dir", "\\\\server\\share"},
        {"/opt/qv/bin", "/opt/qv"},
        {"/opt", ""},
        {"name", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(mdlFile::GetParentPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;

    QTemporaryDir dir;
    // The program folder is set one level below the temporary folder, so its parent is a path the
    // test knows. The test itself does not create that folder.
    qputenv("QV_PROGRAM_DIR", (dir.path() + QStringLiteral("/程序")).toUtf8());
    EXPECT_EQ(mdlFile::GetParentPath(), dir.path()) << "the empty path stands for the program folder";
    // The environment belongs to the whole process, so the variable is removed before later tests
    // run.
    qunsetenv("QV_PROGRAM_DIR");
}

TEST(FilePathsTest, CreateFolderTreeMakesEveryMissingFolderAndKeepsTheRest) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("A")));
    QFile kept(dir.filePath(QStringLiteral("A/kept.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    // A exists and B and C do not, so the call must step over the first and make the other two.
    // The trailing slash names no further folder.
    mdlFile::CreateFolderTree(dir.filePath(QStringLiteral("A/B/C/")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("A/B/C"))).exists());
    EXPECT_TRUE(kept.exists());

    // Neither X nor Y exists yet, so the whole chain has to be made, and the joined path comes
    // back.
    EXPECT_EQ(mdlFile::MakeSubFolder(dir.filePath(QStringLiteral("X/Y")), QStringLiteral("附件")),
              dir.filePath(QStringLiteral("X/Y/附件")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("X/Y/附件"))).exists());
}

TEST(FilePathsTest, AFolderThatCannotBeMadeIsAnErrorForTheCaller) {
    QTemporaryDir dir;
    // A plain file takes the name a folder would need, so making "file/sub" fails whatever rights
    // the test runs with.
    QFile inTheWay(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    try {
        mdlFile::CreateFolderTree(dir.filePath(QStringLiteral("file/sub")));
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.Number(), 75);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("file"))) << e.Description().toStdString();
    }
}

TEST(FilePathsTest, TextFilesAreWrittenWithCrLfAndReadWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("结果.txt"));
    // The last argument chooses between replacing (false) and appending (true), so "旧的" is gone
    // from the final text while "二" follows "第一行". Each write ends its text with CR LF.
    EXPECT_TRUE(mdlFile::WriteTextFile(QStringLiteral("旧的"), path, false));
    EXPECT_TRUE(mdlFile::WriteTextFile(QStringLiteral("第一行"), path, false));
    EXPECT_TRUE(mdlFile::WriteTextFile(QStringLiteral("二"), path, true));
    QString text = QStringLiteral("unchanged");
    ASSERT_TRUE(mdlFile::ReadTextFile(path, text));
    EXPECT_EQ(text, QStringLiteral("第一行\r\n二\r\n"));

    const QString noFolder = dir.filePath(QStringLiteral("no/such/folder.txt"));
    EXPECT_FALSE(mdlFile::WriteTextFile(QStringLiteral("x"), noFolder, false));

    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    // The temporary QFile closes at the end of this statement and leaves a file of zero bytes.
    // Such a file counts as unread, like a missing one, and the caller's text stays as it was.
    QFile(empty).open(QIODevice::WriteOnly);
    text = QStringLiteral("unchanged");
    EXPECT_FALSE(mdlFile::ReadTextFile(empty, text));
    EXPECT_FALSE(mdlFile::ReadTextFile(dir.filePath(QStringLiteral("missing.txt")), text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
}

TEST(FilePathsTest, ATextFileFromAChineseWindowsMachineReads) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gbk.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, since 0xD6 needs a continuation byte and 0xD0 is none, so a
    // reader that knew only UTF-8 could not give the expected text.
    file.write(QByteArray("\xD6\xD0\xCE\xC4\r\n")); // "中文" in code page 936
    file.close();
    QString text;
    ASSERT_TRUE(mdlFile::ReadTextFile(path, text));
    EXPECT_EQ(text, QStringLiteral("中文\r\n"));
}

} // namespace
