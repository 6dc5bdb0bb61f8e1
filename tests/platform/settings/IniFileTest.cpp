/*
 * Checks reading and writing of INI files on real files, comparing parsed values as well as exact
 * bytes. The fixture gives each test a temporary folder and helpers that put raw bytes in and take
 * them out past the class under test. Reads fall back to the caller's default when a key is
 * absent; writes go to the file at once, and the lines they do not concern must stay as they were.
 * Section and key names compare without case throughout.
 */
#include "platform/settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace inifiletests {

using platform::settings::IniEntry;
using platform::settings::IniFile;

namespace {

// An INI file as people and older programs leave them: comments, blank
// lines, indentation, odd spacing and case, quotes, a line without "=".
const char* const kSample =
    "; settings of the system\r\n"
    "[SysInfo]\r\n"
    "TelePhone = 010-12345678  \r\n"
    "  RunInfo=1\r\n"
    "Empty=\r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "NoEquals\r\n"
    "\r\n"
    "; the database\r\n"
    "[ DBSet ]\r\n"
    "DBSource=127.0.0.1\r\n"
    "DBType=1\r\n";

class IniFileTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, so tests also use it to name files that must be
    // absent.
    QString PathOf(const QString& name) const { return mDir.filePath(name); }

    // The file object closes as it goes out of scope, so the bytes are on disk before a caller
    // opens the path. The check is an EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    QString WriteSample(const QByteArray& bytes = kSample) const {
        const QString path = PathOf(QStringLiteral("qvsys.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file that cannot be opened gives the same empty array as an empty file, so tests of
    // absence ask QFile::exists instead.
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lives as long as one test, so the fixed file name in WriteSample never meets a file left by
    // another test.
    QTemporaryDir mDir;
};

} // namespace

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo) {
    const IniFile ini(WriteSample());
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // No value in the sample equals this text, so a result of "<default>" proves that the key was
    // not found, while an empty result proves that it was. Null and empty strings compare equal in
    // Qt, so the table does not tell those two apart.
    const QString missing = QStringLiteral("<default>");
    const Case cases[] = {
        {"SysInfo", "TelePhone", QStringLiteral("010-12345678")}, // blanks around the value dropped
        {"sysinfo", "TELEPHONE", QStringLiteral("010-12345678")}, // names compare without case
        {"SysInfo", "RunInfo", QStringLiteral("1")},              // indented key
        {"SysInfo", "Empty", QString()},                          // present but empty: not the default
        {"SysInfo", "Quoted", QStringLiteral("  kept blanks  ")}, // enclosing quotes dropped, inner blanks kept
        {"SysInfo", "Single", QStringLiteral("x")},
        {"SysInfo", "Half", QStringLiteral("\"open")},            // an unmatched quote stays
        {"SysInfo", "NoEquals", QString()},
        {"DBSet", "DBSource", QStringLiteral("127.0.0.1")},       // "[ DBSet ]" names DBSet
        {"SysInfo", "DBSource", missing},                         // keys belong to their section
        {"SysInfo", "; settings of the system", missing},         // comments are no keys
        {"NoSuchSection", "RunInfo", missing},
        {"SysInfo", "NoSuchKey", missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, missing), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    const IniFile ini(PathOf(QStringLiteral("absent.ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
    // Read reports an absent key as nullopt, which a caller can tell from an empty value without
    // inventing a default.
    EXPECT_EQ(ini.Read(QStringLiteral("A"), QStringLiteral("B")), std::nullopt);
    EXPECT_EQ(ini.ReadInt(QStringLiteral("A"), QStringLiteral("B"), 7), 7);
    EXPECT_TRUE(ini.SectionNames().isEmpty());
    EXPECT_FALSE(QFile::exists(ini.Path())) << "reading creates nothing";
}

TEST_F(IniFileTest, ReadsTheLeadingWholeNumber) {
    QByteArray text = "[N]\r\n";
    struct Case {
        const char* value;
        int expected;
    };
    // Reading skips leading blanks and stops at the first character that is no digit: "  -7
    // apples" gives -7 and "12.9" gives 12. Numbers beyond the range of int are held at its
    // limits. The lowest int is written as a subtraction because 2147483648 itself does not fit an
    // int.
    const Case cases[] = {
        {"42", 42}, {"  -7 apples", -7}, {"+3", 3}, {"0", 0}, {"abc", 0}, {"12.9", 12},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].value + "\r\n";
    text += "Empty=\r\n";
    const IniFile ini(WriteSample(text));
    // The default of -1 is no expected result, so the 0 for "abc" must come from the value: text
    // without digits counts as 0, whereas the empty and missing keys below give the default.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInt(QStringLiteral("N"), QStringLiteral("K%1").arg(i), -1), cases[i].expected) << cases[i].value;
    EXPECT_EQ(ini.ReadInt(QStringLiteral("N"), QStringLiteral("Empty"), 5), 5) << "an empty value is no number";
    EXPECT_EQ(ini.ReadInt(QStringLiteral("N"), QStringLiteral("Missing"), 5), 5);
}

TEST_F(IniFileTest, ListsSectionsAndTheirKeysInFileOrder) {
    const IniFile ini(WriteSample());
    // The header "[ DBSet ]" is listed without its inner blanks, the same form under which its
    // keys are found.
    EXPECT_EQ(ini.SectionNames(), (QStringList{QStringLiteral("SysInfo"), QStringLiteral("DBSet")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("dbset")),
              (QList<IniEntry>{{QStringLiteral("DBSource"), QStringLiteral("127.0.0.1")},
                               {QStringLiteral("DBType"), QStringLiteral("1")}}));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("None")).isEmpty());
}

TEST_F(IniFileTest, FirstWriteCreatesFileSectionAndKeyWithCrLf) {
    IniFile ini(PathOf(QStringLiteral("qvcfg.ini")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("SOFTWARE\\QVSoft\\qvbiz\\Setting"), QStringLiteral("字号"), QStringLiteral("小五")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Other"), QStringLiteral("A"), QStringLiteral("1")));
    // The backslashes belong to one flat section name and create no nesting. The second section
    // follows directly, with no blank line between them. The read after this uses a new object, so
    // it sees what reached the disk.
    EXPECT_EQ(Bytes(ini.Path()), QStringLiteral("[SOFTWARE\\QVSoft\\qvbiz\\Setting]\r\n字号=小五\r\n[Other]\r\nA=1\r\n").toUtf8());
    EXPECT_EQ(IniFile(ini.Path()).ReadString(QStringLiteral("software\\qvsoft\\QVBIZ\\setting"), QStringLiteral("字号")),
              QStringLiteral("小五"));
}

TEST_F(IniFileTest, WritingChangesOnlyItsOwnLine) {
    IniFile ini(WriteSample());
    // The four writes cover the different places a line can go: over an existing key, after the
    // last key of a middle section, at the end of the last section, and into a section that does
    // not exist yet.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("sysinfo"), QStringLiteral("runinfo"), QStringLiteral("0")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("SysInfo"), QStringLiteral("FirstRun"), QStringLiteral("0")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("DBSet"), QStringLiteral("DBUser"), QStringLiteral("sa")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Color"), QStringLiteral("Back"), QStringLiteral("  spaced ")));

    QByteArray expected(kSample);
    // The whole line is written anew, so the two blanks of indentation before the key go as well.
    expected.replace("  RunInfo=1\r\n", "RunInfo=0\r\n"); // the key keeps its spelling in the file
    // A new key follows the section's last key, before the blank line and
    // the comment that lead into the next section.
    expected.replace("NoEquals\r\n", "NoEquals\r\nFirstRun=0\r\n");
    // The value is stored with its outer blanks but without quotes, and reading trims unquoted
    // values. "  spaced " therefore comes back as "spaced".
    expected += "DBUser=sa\r\n[Color]\r\nBack=  spaced \r\n";
    EXPECT_EQ(Bytes(ini.Path()), expected);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Color"), QStringLiteral("Back")), QStringLiteral("spaced"));
}

TEST_F(IniFileTest, DeletesKeysAndSections) {
    IniFile ini(WriteSample());
    EXPECT_TRUE(ini.DeleteKey(QStringLiteral("SYSINFO"), QStringLiteral("telephone")));
    EXPECT_TRUE(ini.DeleteSection(QStringLiteral("dbset")));
    QByteArray expected(kSample);
    expected.replace("TelePhone = 010-12345678  \r\n", "");
    // DBSet is the last section, so deleting it cuts the file at its header. The comment "; the
    // database" stands above the header and stays.
    expected.truncate(expected.indexOf("[ DBSet ]"));
    EXPECT_EQ(Bytes(ini.Path()), expected);

    EXPECT_TRUE(ini.DeleteKey(QStringLiteral("SysInfo"), QStringLiteral("Gone"))) << "nothing to delete is no failure";
    const IniFile absent(PathOf(QStringLiteral("absent.ini")));
    // Deleting from a file that does not exist counts as success and must not create it. The call
    // goes through a temporary copy of the const object, which names the same path.
    EXPECT_TRUE(IniFile(absent).DeleteSection(QStringLiteral("Any")));
    EXPECT_FALSE(QFile::exists(absent.Path()));
}

TEST_F(IniFileTest, RefusedWritesAnswerFalseAndChangeNothing) {
    // A missing parent folder is not created for the write; the write fails.
    IniFile inMissingFolder(PathOf(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_FALSE(inMissingFolder.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V")));

    const QString path = WriteSample();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    IniFile readOnly(path);
    EXPECT_FALSE(readOnly.WriteString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("0")));
    // The value is already "1", so nothing would change, yet the answer must still be false. On a
    // writable file the same kind of write answers true, as the GBK test below shows.
    EXPECT_FALSE(readOnly.WriteString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1")))
        << "the value it holds already is refused as well";
    EXPECT_EQ(Bytes(path), QByteArray(kSample));

    IniFile ini(PathOf(QStringLiteral("new.ini")));
    EXPECT_FALSE(ini.WriteString(QString(), QStringLiteral("K"), QStringLiteral("V")));
    // A key of blanks only is refused like an empty name.
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("  "), QStringLiteral("V")));
}

TEST_F(IniFileTest, ReadsAFileFromAChineseWindowsAndRewritesItInTheSystemCodePage) {
    // "[系统]\r\n名称=增值税\r\n" in GBK.
    const QByteArray gbk = QByteArray::fromHex("5bcfb5cdb35d0d0ac3fbb3c63dd4f6d6b5cbb00d0a");
    IniFile ini(WriteSample(gbk));
    EXPECT_EQ(ini.ReadString(QStringLiteral("系统"), QStringLiteral("名称")), QStringLiteral("增值税"));

    // Storing an equal value succeeds without rewriting, which keeps the GBK bytes. Only a real
    // change, as in the next write, turns the whole text into UTF-8, old lines included, so that
    // the file never mixes two encodings.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("系统"), QStringLiteral("名称"), QStringLiteral("增值税")));
    EXPECT_EQ(Bytes(ini.Path()), gbk) << "a value stored again unchanged leaves the file as it is";

    ASSERT_TRUE(ini.WriteString(QStringLiteral("系统"), QStringLiteral("版本"), QStringLiteral("三")));
    EXPECT_EQ(Bytes(ini.Path()), QStringLiteral("[系统]\r\n名称=增值税\r\n版本=三\r\n").toUtf8());
}

TEST_F(IniFileTest, TwoObjectsOnOneFileAgree) {
    const QString path = PathOf(QStringLiteral("shared.ini"));
    IniFile writer(path);
    // The reader is made before the file exists, so it may not settle on the content it finds when
    // constructed. The second round shows that an earlier read must not be kept either: the new
    // value "2" has to come through.
    const IniFile reader(path);
    ASSERT_TRUE(writer.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
    EXPECT_EQ(reader.ReadString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
    ASSERT_TRUE(writer.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    EXPECT_EQ(reader.ReadString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("2"));
}

} // namespace inifiletests
