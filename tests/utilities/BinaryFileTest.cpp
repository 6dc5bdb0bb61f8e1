/*
 * Writes files with clsBinaryFile into a temporary folder and checks them in two ways: by reading
 * them back with a second object, and by comparing the raw bytes on disk. Each test has a fixture
 * of its own, and so an empty folder of its own. A writer has to call CloseFile before the file is
 * read, since the header fields are set after the sections and still have to reach the disk. The
 * raw comparisons pin the layout, so a change made alike to reading and writing still fails here.
 */
#include "utilities/clsBinaryFile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace binaryfiletests {

namespace {

class BinaryFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Gives an empty array for a file that cannot be opened, so a missing file shows up as a
    // failed comparison and not as a crash.
    QByteArray Bytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(BinaryFileTest, SectionsOfTypedValuesComeBackInTheirOrder) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    {
        clsBinaryFile writer(QStringLiteral("abcdef1234"));
        ASSERT_EQ(writer.OpenFileForWrite(Path("a.dat")), 0);
        writer.AddSect(QStringLiteral("MAIN"));
        writer.WriteBool(true);
        writer.WriteLong(-7);
        writer.WriteDouble(2.5);
        writer.WriteString(QStringLiteral("合同"));
        writer.WriteString(QString());
        writer.AddSect(QString());
        // The length is passed because the data starts with a zero byte; without it QByteArray
        // would stop there and hold nothing.
        writer.WriteBinary(QByteArray("\x00\x01\x02", 3));
        writer.WritePicture(picture);
        writer.AddSect(QStringLiteral("MAIN"));
        writer.WriteLong(99);
        // The header fields are set last on purpose: they may change at any time up to CloseFile,
        // even after section data has been written.
        writer.FileType = QStringLiteral("报表");
        writer.VerMajor = 3;
        writer.VerMinor = 12;
        writer.PwdAccessAll = QStringLiteral("全部pw");
        writer.PwdReadOnly = QString();
        writer.CloseFile();
        EXPECT_FALSE(writer.IsOpening());
        EXPECT_EQ(writer.SectCount(), 0);
    }
    clsBinaryFile reader(QStringLiteral("abcdef1234"));
    ASSERT_EQ(reader.OpenFileForRead(Path("a.dat")), 0);
    EXPECT_TRUE(reader.IsLoading());
    EXPECT_EQ(reader.FileType, QStringLiteral("报表"));
    EXPECT_EQ(reader.VerMajor, 3);
    EXPECT_EQ(reader.VerMinor, 12);
    EXPECT_EQ(reader.PwdAccessAll, QStringLiteral("全部pw"));
    EXPECT_EQ(reader.PwdReadOnly, QString());
    ASSERT_EQ(reader.SectCount(), 3);
    // Section 2 was added without a name, while 4 lies past the last of the three sections; both
    // give an empty name. Sections count from 1, so IndexBlock refuses 0.
    EXPECT_EQ(reader.SectName(2), QString());
    EXPECT_EQ(reader.SectName(4), QString());
    EXPECT_FALSE(reader.IndexBlock(0));

    ASSERT_TRUE(reader.GotoSect(QStringLiteral("MAIN"))); // the first of two of that name
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadLong(), -7);
    EXPECT_EQ(reader.ReadDouble(), 2.5);
    EXPECT_EQ(reader.ReadString(), QStringLiteral("合同"));
    EXPECT_EQ(reader.ReadString(), QString());
    // Jumping by number is the way to reach a section without a name, and also the second "MAIN"
    // below, which GotoSect does not reach because it stops at the first.
    ASSERT_TRUE(reader.IndexBlock(2));
    EXPECT_EQ(reader.ReadBinary(), QByteArray("\x00\x01\x02", 3));
    const QImage back = reader.ReadPicture();
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
    ASSERT_TRUE(reader.IndexBlock(3));
    EXPECT_EQ(reader.ReadLong(), 99);
    EXPECT_FALSE(reader.GotoSect(QStringLiteral("main"))) << "names compare exactly";
    reader.CloseFile();
    EXPECT_FALSE(reader.IsOpening());
}

TEST_F(BinaryFileTest, TheHeaderIsLaidOutAsDocumented) {
    clsBinaryFile writer(QStringLiteral("abcdef1234"));
    ASSERT_EQ(writer.OpenFileForWrite(Path("h.dat")), 0);
    writer.FileType = QStringLiteral("KIND-LONGER-THAN-15");
    writer.PwdAccessAll = QStringLiteral("ab");
    writer.CloseFile();
    const QByteArray bytes = Bytes(Path("h.dat"));
    ASSERT_EQ(bytes.size(), 1024 + 16) << "no sections: nothing after the end marker";
    EXPECT_EQ(bytes.left(16), QByteArray("QoSoft DATA\0\0\0\0\0", 16));
    // The length byte counts what is kept, not what was given: 0x0f is 15, followed by the first
    // 15 of the 19 characters, which fills the 16-byte field exactly.
    EXPECT_EQ(bytes.mid(16, 16), QByteArray("\x0fKIND-LONGER-THA", 16)) << "cut to 15 bytes";
    EXPECT_EQ(bytes.mid(64, 4), QByteArray("\0\0\0\0", 4));
    // The position counts from 1 and is stored low byte first: 1024 header bytes and 16 marker
    // bytes make 1040, so the index starts at 1041, which is 0x0411.
    EXPECT_EQ(bytes.mid(68, 4), QByteArray("\x11\x04\0\0", 4)) << "index right after the marker: 1041";
    // "ab" scrambled with "ab": both bytes zero; the empty read-only password is one length byte.
    EXPECT_EQ(bytes.mid(192, 4), QByteArray("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.mid(196, 1024 - 196), QByteArray(1024 - 196, '\0'));
    EXPECT_EQ(bytes.mid(40, 24), QByteArray(24, '\0'));
    EXPECT_EQ(bytes.mid(72, 120), QByteArray(120, '\0'));
    EXPECT_EQ(bytes.right(16), QByteArray(16, char(0xFF)));
}

TEST_F(BinaryFileTest, ForeignFilesAreRefusedAndAnOldFileIsKeptAsBackup) {
    {
        QFile other(Path("x.dat"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        // Longer than the 1040 bytes of a file without sections, so the refusal comes from the
        // content and not from the size.
        other.write(QByteArray(2048, 'x'));
    }
    clsBinaryFile file(QStringLiteral("abcdef1234"));
    EXPECT_EQ(file.OpenFileForRead(Path("x.dat")), clsBinaryFile::kWrongFileType);
    EXPECT_FALSE(file.IsOpening());
    EXPECT_EQ(file.OpenFileForRead(Path("missing.dat")), 53);

    {
        // A backup from an earlier save is already in place, so the write has to replace it and
        // not stop at the existing name.
        QFile old(Path("x.da$"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older backup");
    }
    // The same object is used again after two refused opens, which must leave it closed and ready
    // for another file.
    ASSERT_EQ(file.OpenFileForWrite(Path("x.dat")), 0);
    file.AddSect(QStringLiteral("S"));
    file.WriteLong(1);
    file.CloseFile();
    EXPECT_EQ(Bytes(Path("x.da$")), QByteArray(2048, 'x')) << "the file written over is the backup now";
    EXPECT_EQ(file.OpenFileForRead(Path("x.dat")), 0);
}

TEST_F(BinaryFileTest, PasswordsAreNotStoredInTheClear) {
    clsBinaryFile writer(QStringLiteral("qwerty9876"));
    ASSERT_EQ(writer.OpenFileForWrite(Path("p.dat")), 0);
    writer.PwdAccessAll = QStringLiteral("secret");
    writer.CloseFile();
    EXPECT_FALSE(Bytes(Path("p.dat")).contains("secret"));
    clsBinaryFile otherKey(QStringLiteral("zzzzzz0000"));
    // A different key does not stop the file from opening; the password just comes out different.
    // The first byte shows it: s XOR q is 0x02, and XOR z makes that 0x78, an x.
    ASSERT_EQ(otherKey.OpenFileForRead(Path("p.dat")), 0);
    EXPECT_NE(otherKey.PwdAccessAll, QStringLiteral("secret"));
}

TEST_F(BinaryFileTest, TheKeyStepsOnOncePerCharacter) {
    // 合 is the two bytes BA CF: its lead byte stays, its second byte takes
    // the key's first letter, and the "a" after it takes the second letter.
    clsBinaryFile writer(QStringLiteral("abcdef1234"));
    ASSERT_EQ(writer.OpenFileForWrite(Path("c.dat")), 0);
    writer.PwdAccessAll = QStringLiteral("合a");
    writer.PwdReadOnly = QStringLiteral("x");
    writer.CloseFile();
    // Each text is its length byte and then its scrambled bytes. The length counts bytes, not
    // characters, so 合a has 3. CF XOR 61 is AE, 61 XOR 62 is 03, and 78 XOR 61 is 19.
    EXPECT_EQ(Bytes(Path("c.dat")).mid(192, 6), QByteArray("\x03\xBA\xAE\x03\x01\x19", 6))
        << "合 XOR a, a XOR b; then x XOR a, the key starting again for the second text";
    clsBinaryFile reader(QStringLiteral("abcdef1234"));
    ASSERT_EQ(reader.OpenFileForRead(Path("c.dat")), 0);
    EXPECT_EQ(reader.PwdAccessAll, QStringLiteral("合a"));
    EXPECT_EQ(reader.PwdReadOnly, QStringLiteral("x"));
}

} // namespace

} // namespace binaryfiletests
