/*
 * Exercises clsIniFile on real files in a temporary folder: binding to a path, reading texts and
 * numbers, writing, and the ErrorMsg each call leaves behind. The fixture binds one object to
 * test.ini; the cases write through it or put raw bytes on disk and read them back. ErrorMsg
 * belongs to the object and lasts between calls, so the order of calls inside a case matters.
 */
#include "core/clsIniFile.h"

#include "SettingsTestSupport.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kNoFile = QStringLiteral("没有指定 INI 文件");

class clsIniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("test.ini");
        // The blanks around the path are deliberate: cases using this object run on a path that
        // had to be trimmed first.
        ini.SpecifyIni(QStringLiteral("  ") + path + QStringLiteral(" "), false);
    }

    QTemporaryDir dir;
    QString path;
    clsIniFile ini;
};

TEST_F(clsIniFileTest, AnUnboundObjectReadsNothingAndWritesNothing) {
    clsIniFile unbound;
    // Without a path the caller's 5 is ignored and an empty text comes back, so only ErrorMsg
    // tells this from a stored value.
    EXPECT_EQ(unbound.ReadStringEx("S", "K", 5), QVariant(QString())) << "not the default";
    EXPECT_EQ(unbound.ErrorMsg, kNoFile);
    EXPECT_EQ(unbound.ReadString("S", "K"), "");
    EXPECT_EQ(unbound.ErrorMsg, kNoFile);
    EXPECT_FALSE(unbound.WriteString("S", "K", "v"));
    EXPECT_EQ(unbound.ErrorMsg, kNoFile);

    unbound.SpecifyIni(QStringLiteral("   "), false);
    EXPECT_EQ(unbound.FilePath(), "") << "a path of blanks is no path";
    EXPECT_FALSE(unbound.WriteString("S", "K", "v"));

    // Forced, a write without a path has nowhere to go.
    unbound.SpecifyIni(QString(), true);
    EXPECT_FALSE(unbound.WriteString("S", "K", "v"));
    EXPECT_EQ(unbound.ErrorMsg, QStringLiteral("写入失败"));
}

TEST_F(clsIniFileTest, BindsToThePathWithoutItsBlanksAndWritesThrough) {
    EXPECT_EQ(ini.FilePath(), path);
    ASSERT_TRUE(ini.WriteString("SysInfo", "URL", "http://example.invalid"));
    EXPECT_EQ(ini.ErrorMsg, "");
    // The file is compared while ini is still alive: a write is on disk when the call returns,
    // with the section made on demand and CRLF line ends.
    EXPECT_EQ(settingstest::FileText(path), "[SysInfo]\r\nURL=http://example.invalid\r\n");

    // A second object on the same file sees the value at once.
    clsIniFile other;
    other.SpecifyIni(path, false);
    // Section and key are found without regard to case.
    EXPECT_EQ(other.ReadString("sysinfo", "url"), "http://example.invalid");

    // Only blanks come off: a tab or line break belongs to the path.
    other.SpecifyIni(QStringLiteral("\t") + path + QStringLiteral("\r\n "), false);
    EXPECT_EQ(other.FilePath(), QStringLiteral("\t") + path + QStringLiteral("\r\n"));
}

TEST_F(clsIniFileTest, MissingAndEmptyValuesGiveEachReadItsDefault) {
    ASSERT_TRUE(settingstest::WriteBytes(path, "[S]\r\nEmpty=\r\nPadded=  word \r\n"));
    // ReadStringEx treats an empty value like a missing key, so a caller cannot use it to tell the
    // two apart.
    EXPECT_EQ(ini.ReadStringEx("S", "Empty", "dft"), QVariant("dft"));
    EXPECT_EQ(ini.ReadString("S", "Empty"), "");
    EXPECT_EQ(ini.ReadStringEx("S", "Padded", "dft"), QVariant("word"));

    // The default comes back in its own type: a number stays a number.
    const QVariant missing = ini.ReadStringEx("S", "Missing", 5);
    EXPECT_EQ(missing.typeId(), QMetaType::Int);
    EXPECT_EQ(missing.toInt(), 5);
    EXPECT_EQ(ini.ReadStringEx("NoSection", "K", "d"), QVariant("d"));

    clsIniFile noFile;
    noFile.SpecifyIni(dir.filePath("absent.ini"), false);
    EXPECT_EQ(noFile.ReadString("S", "K"), "");
    EXPECT_EQ(noFile.ErrorMsg, "") << "a missing file is no failure of a read";
}

TEST_F(clsIniFileTest, LongValuesAreCutByTheBytesOfTheirText) {
    // Each of these characters takes three bytes as the system writes text.
    const QString value = QString(200, QChar(0x6C90));
    ASSERT_TRUE(ini.WriteString("S", "Long", value));
    // 200 characters of three bytes are 600 bytes. The limit of 511 holds 170 whole characters
    // (510 bytes, a 171st would need 513), and 255 bytes hold exactly 85, so the cut falls between
    // characters.
    EXPECT_EQ(ini.ReadStringEx("S", "Long", QVariant()).toString(), value.left(170)) << "511 bytes";
    EXPECT_EQ(ini.ReadString("S", "Long"), value.left(85)) << "255 bytes";

    const QString ascii = QString(600, QLatin1Char('a'));
    ASSERT_TRUE(ini.WriteString("S", "Ascii", ascii));
    EXPECT_EQ(ini.ReadStringEx("S", "Ascii", QVariant()).toString().size(), 511);
    EXPECT_EQ(ini.ReadString("S", "Ascii").size(), 255);
}

TEST_F(clsIniFileTest, ReadIntTellsAMissingKeyFromAZero) {
    // Mixed shows the parsing: the blank is skipped, -7 is taken and the x ends the number. Word
    // is present but has no digits, so it gives 0 without an error.
    ASSERT_TRUE(settingstest::WriteBytes(path, "[S]\r\nZero=0\r\nOne=1\r\nWord=abc\r\nMixed= -7x\r\nEmpty=\r\n"));
    const struct {
        const char* key;
        long answer;
        bool missing;
    } cases[] = {
        {"Zero", 0, false}, {"One", 1, false}, {"Word", 0, false},
        {"Mixed", -7, false}, {"Empty", 0, true}, {"Absent", 0, true},
    };
    for (const auto& c : cases) {
        // A successful ReadInt leaves ErrorMsg as it was, unlike ReadString. A caller who wants to
        // detect a missing key therefore has to clear ErrorMsg first, as the answer is 0 either
        // way.
        ini.ErrorMsg = QStringLiteral("before");
        EXPECT_EQ(ini.ReadInt("S", c.key), c.answer) << c.key;
        EXPECT_EQ(ini.ErrorMsg, c.missing ? QStringLiteral("不能读取") : QStringLiteral("before")) << c.key;
    }
}

TEST_F(clsIniFileTest, ARefusedWriteSaysSoAndTheNextSuccessClearsIt) {
    ASSERT_TRUE(ini.WriteString("S", "K", "1"));
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(ini.WriteString("S", "K", "2"));
    EXPECT_EQ(ini.ErrorMsg, QStringLiteral("写入失败"));
    // The old 1 is still there: a refused write leaves the stored value alone.
    EXPECT_EQ(ini.ReadString("S", "K"), "1");
    EXPECT_EQ(ini.ErrorMsg, "") << "a read on a bound object clears the failure";
}

TEST_F(clsIniFileTest, ReadsAFileCarriedOverInGbk) {
    QStringEncoder gbk("GB18030");
    ASSERT_TRUE(gbk.isValid());
    // The bytes go to disk directly because WriteString would not write them in this encoding.
    // Section and key are plain ASCII, the same in both encodings, so only the value shows whether
    // the reader recognised it.
    ASSERT_TRUE(settingstest::WriteBytes(path, QByteArray("[SysInfo]\r\nTelePhone=") +
                                                   QByteArray(gbk.encode(QStringLiteral("客服热线"))) + "\r\n"));
    EXPECT_EQ(ini.ReadString("SysInfo", "TelePhone"), QStringLiteral("客服热线"));
}

} // namespace
