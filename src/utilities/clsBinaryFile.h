#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <vector>

// One binary data file of named sections of typed values. A writer opens a
// new file, opens sections by name (AddSect) and writes values one after
// another; CloseFile then writes the section index and the fixed header
// (file kind, version, two scrambled password texts). A reader opens the
// file, checks the header, jumps to a section by name or number and reads
// the values back in the order they were written: no type tags are stored.
//
// Layout (offsets 0-based, numbers little-endian, texts in code page 936;
// a short text is one length byte and that many bytes):
//   0   "QoSoft DATA" and 5 zero bytes      16  FileType as a short text
//   32  VerMajor (int32)   36 VerMinor       64  section count (int32)
//   68  1-based position of the index        192 PwdAccessAll, PwdReadOnly scrambled
//   1024 the sections' values; then 16 bytes 0xFF; then 16 bytes per section:
//        name as a short text (at most 11 bytes), its 1-based start at +12.
// Values: flag int16 (-1 true), whole number int32, double, text and byte
// block as an int32 count and the bytes, picture as a byte block holding a
// PNG file.
//
// Texts too long for their field (FileType 15 bytes, section names 11,
// passwords 255) are cut at a character boundary.
class clsBinaryFile {
public:
    static constexpr int kWrongFileType = 1101;

    // The key scrambles the passwords (each character's code XOR the key's
    // letters in turn); by default the installation's setting.
    clsBinaryFile();
    explicit clsBinaryFile(const QString& scrambleKey);
    ~clsBinaryFile();
    clsBinaryFile(const clsBinaryFile&) = delete;
    clsBinaryFile& operator=(const clsBinaryFile&) = delete;

    QString FileType;
    qint32 VerMajor = 0;
    qint32 VerMinor = 0;
    QString PwdReadOnly;
    QString PwdAccessAll;

    int SectCount() const { return int(mSections.size()); }
    QString FileName() const { return mFileName; }
    bool IsOpening() const { return mFile.isOpen(); }
    bool IsLoading() const { return mLoading; }

    // 0, or the error number: 1101 for a file that is not of this kind, 53
    // for a missing file, 75 for one that cannot be opened or created. An
    // existing file is kept under its name with the last character replaced
    // by "$" before a new one is written.
    int OpenFileForWrite(const QString& sFileName);
    int OpenFileForRead(const QString& sFileName);
    // Writes index and header of a file opened for writing; always ends closed.
    void CloseFile();

    // A new section at the 1-based position, or where the writer stands (0).
    void AddSect(const QString& sSectName, qint32 sSectPosi = 0);
    bool GotoSect(const QString& sSectName);
    bool IndexBlock(int iBlock);
    QString SectName(int iBlock) const;

    void WriteBool(bool blnValue);
    void WriteLong(qint32 lngValue);
    void WriteDouble(double dblValue);
    void WriteString(const QString& strValue);
    void WriteBinary(const QByteArray& binValue);
    void WritePicture(const QImage& picture);

    // A failed read gives false, 0, an empty text, no bytes or a null image;
    // ReadLong raises platform::AppError 62 at the end of the file.
    bool ReadBool();
    qint32 ReadLong();
    double ReadDouble();
    QString ReadString();
    QByteArray ReadBinary();
    QImage ReadPicture();

private:
    struct Section {
        QString name;
        qint32 start = 0; // 1-based
    };

    QByteArray Scramble(const QByteArray& bytes) const;
    bool ReadExactly(char* data, qint64 size);
    QByteArray ReadBlock();
    void Reset();

    QByteArray mKey;
    QFile mFile;
    QString mFileName;
    bool mLoading = false;
    std::vector<Section> mSections;
};
