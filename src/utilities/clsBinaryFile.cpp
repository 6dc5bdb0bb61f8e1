/*
 * Writes and reads a data file made of named sections. Opening for writing reserves 1024 zero
 * bytes, the values follow as they are written, and AddSect notes in mSections where each section
 * starts. CloseFile appends the index and then goes back to fill in the header, so a written file
 * can be read back only after that call. Opening for reading loads the header into the public
 * fields and the index into mSections. GotoSect and IndexBlock then move the one file position
 * that all reads and writes share, and values must be read in the order they were written.
 */
#include "clsBinaryFile.h"

#include "core/TextCodePage936.h"
#include "platform/base/AppError.h"
#include "startup/DataFolder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>

#include <array>

namespace {

constexpr char kHeaderText[] = "QoSoft DATA";
// The length leaves out the zero byte that ends the array, so that byte is neither written nor
// compared.
constexpr qint64 kHeaderTextLength = 11;
constexpr qint64 kFileTypeOffset = 16;
constexpr qint64 kVerMajorOffset = 32;
constexpr qint64 kVerMinorOffset = 36;
constexpr qint64 kSectCountOffset = 64;
constexpr qint64 kIndexPositionOffset = 68;
constexpr qint64 kPasswordsOffset = 192;
constexpr qint64 kDataOffset = 1024;
constexpr qint64 kIndexEntrySize = 16;
// An index entry is one length byte, up to 11 name bytes and the int32 start: 1 + 11 = 12, and 12
// + 4 = 16.
constexpr qint64 kIndexStartOffset = 12;
constexpr int kFileTypeBytes = 15;
constexpr int kSectNameBytes = 11;
constexpr int kShortTextBytes = 255;

constexpr int kFileNotFound = 53;
constexpr int kFileAccessError = 75;
constexpr int kInputPastEnd = 62;

QByteArray Encode(const QString& text) {
    core::CodePage936 codePage;
    return codePage.Encode(text);
}

QString Decode(const QByteArray& bytes) {
    core::CodePage936 codePage;
    return codePage.Decode(bytes);
}

// The text's bytes, cut to at most maxBytes without splitting a character.
QByteArray EncodeCut(const QString& text, int maxBytes) {
    QString kept = text;
    QByteArray bytes = Encode(kept);
    // Characters are dropped from the end of the text, not bytes from the result: six two-byte
    // characters make 12 bytes, so an 11-byte field keeps five of them, 10 bytes.
    while (bytes.size() > maxBytes) {
        // A surrogate pair goes as a whole, otherwise half a character would be left to encode.
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
        bytes = Encode(kept);
    }
    return bytes;
}

bool IsLeadByte(char byte) { return quint8(byte) >= 0x81 && quint8(byte) <= 0xFE; }

// The count has to fit one byte, so callers cut the text to 255 bytes or fewer first. Three bytes
// in give four out, the first being 3.
QByteArray ShortText(const QByteArray& bytes) {
    QByteArray out(1, char(quint8(bytes.size())));
    out += bytes;
    return out;
}

// T sets the width in the file. Callers name it where the layout needs a fixed size, so that the
// type of the argument cannot change the format.
template <class T> QByteArray LittleEndian(T value) {
    QByteArray out(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(value, out.data());
    return out;
}

} // namespace

clsBinaryFile::clsBinaryFile() : clsBinaryFile(startup::SectionedFileKey()) {}

clsBinaryFile::clsBinaryFile(const QString& scrambleKey) : mKey(Encode(scrambleKey)) {}

// Closes the handle without writing index or header; a writer must have called CloseFile before.
clsBinaryFile::~clsBinaryFile() { mFile.close(); }

// The key steps on once per character, not per byte: a one-byte character
// is XORed whole, a two-byte one only in its second byte (its code XOR a key
// letter leaves the lead byte as it is), which is how the file format keeps
// a Chinese password. A lead byte is never changed and a one-byte character
// stays below 0x80, so the same walk finds the same characters in the
// scrambled bytes: the routine is its own inverse.
QByteArray clsBinaryFile::Scramble(const QByteArray& bytes) const {
    // Besides leaving the text as it is, this keeps the modulo below from dividing by zero.
    if (mKey.isEmpty())
        return bytes;
    QByteArray out = bytes;
    qsizetype k = 0;
    // k moves once per round while i may move twice: with a two-letter key, a one-byte, a two-byte
    // and a one-byte character take key bytes 0, 1 and 0.
    for (qsizetype i = 0; i < out.size(); ++i, k = (k + 1) % mKey.size()) {
        // Masked to seven bits, the key cannot change a byte's top bit; this is what keeps a
        // one-byte character below 0x80.
        const char key = char(mKey[k] & 0x7F);
        if (quint8(out[i]) < 0x80) {
            out[i] = char(out[i] ^ key);
        } else if (IsLeadByte(out[i]) && i + 1 < out.size()) {
            ++i;
            out[i] = char(out[i] ^ key);
        }
        // A lone byte of 0x80 and over is left alone: scrambled it would
        // read as a lead byte on the way back.
    }
    return out;
}

// The public fields keep their values, so file type, version and passwords can still be read after
// closing.
void clsBinaryFile::Reset() {
    mFileName.clear();
    mFile.close();
    mSections.clear();
}

int clsBinaryFile::OpenFileForWrite(const QString& sFileName) {
    mFile.close();
    mFileName = sFileName;
    if (QFileInfo::exists(sFileName) && !sFileName.isEmpty()) {
        // "list.dat" is kept as "list.da$".
        const QString backup = sFileName.left(sFileName.size() - 1) + QLatin1Char('$');
        // QFile::rename does not overwrite, so an earlier backup has to go first.
        QFile::remove(backup);
        // Without a backup the open is given up, before Truncate could empty the existing file.
        if (!QFile::rename(sFileName, backup)) {
            Reset();
            return kFileAccessError;
        }
    }
    mFile.setFileName(sFileName);
    if (!mFile.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        Reset();
        return kFileAccessError;
    }
    // Marks the file as a writer's; CloseFile writes index and header on this condition.
    mLoading = false;
    mSections.clear();
    // The header and password area are written on closing; until then zero.
    mFile.write(QByteArray(kDataOffset, '\0'));
    return 0;
}

int clsBinaryFile::OpenFileForRead(const QString& sFileName) {
    mFile.close();
    mFileName = sFileName;
    if (!QFileInfo::exists(sFileName)) {
        Reset();
        return kFileNotFound;
    }
    mFile.setFileName(sFileName);
    if (!mFile.open(QIODevice::ReadOnly)) {
        Reset();
        return kFileAccessError;
    }
    const QByteArray header = mFile.read(kDataOffset);
    if (header.size() < kPasswordsOffset + 1 || header.left(kHeaderTextLength) != kHeaderText) {
        Reset();
        return kWrongFileType;
    }
    const auto shortTextAt = [&](qint64 offset) {
        const int length = quint8(header[offset]);
        return header.mid(offset + 1, length);
    };
    FileType = Decode(shortTextAt(kFileTypeOffset));
    VerMajor = qFromLittleEndian<qint32>(header.constData() + kVerMajorOffset);
    VerMinor = qFromLittleEndian<qint32>(header.constData() + kVerMinorOffset);
    const QByteArray accessAll = shortTextAt(kPasswordsOffset);
    PwdAccessAll = Decode(Scramble(accessAll));
    // The second password starts right behind the first. Scrambling keeps the length, so the
    // stored bytes give the offset: a first password of 6 bytes puts the second at 192 + 1 + 6 =
    // 199.
    PwdReadOnly = Decode(Scramble(shortTextAt(kPasswordsOffset + 1 + accessAll.size())));
    const qint32 count = qFromLittleEndian<qint32>(header.constData() + kSectCountOffset);
    const qint32 indexPosition = qFromLittleEndian<qint32>(header.constData() + kIndexPositionOffset);
    mSections.clear();
    // A count of zero or below leaves the list empty and is not an error.
    for (qint32 i = 0; i < count; ++i) {
        std::array<char, kIndexEntrySize> entry{};
        // The stored position is 1-based: with 1041, entry 0 is at offset 1040 and entry 1 at
        // 1056. An entry that cannot be read whole rejects the file and drops the entries read
        // before it.
        if (!mFile.seek(indexPosition - 1 + i * kIndexEntrySize) || !ReadExactly(entry.data(), kIndexEntrySize)) {
            Reset();
            return kWrongFileType;
        }
        // Limited to 11 so that a larger length byte cannot draw the start number into the name.
        const int length = std::min<int>(quint8(entry[0]), kSectNameBytes);
        mSections.push_back({Decode(QByteArray(entry.data() + 1, length)),
                             qFromLittleEndian<qint32>(entry.data() + kIndexStartOffset)});
    }
    // The position now stands behind what was read last, not at a section, so a reader picks a
    // section before its first value.
    mLoading = true;
    return 0;
}

void clsBinaryFile::CloseFile() {
    // A reader's file, or one not open, is just reset.
    if (mFile.isOpen() && !mLoading) {
        // Trailer and index go where the writer stands, which must be behind the last value by
        // now.
        mFile.write(QByteArray(16, char(0xFF)));
        // A file without values gives 1024 + 16 + 1 = 1041.
        const qint32 indexPosition = qint32(mFile.pos() + 1);
        for (const Section& section : mSections) {
            QByteArray entry = ShortText(EncodeCut(section.name, kSectNameBytes));
            // Zeros fill the name up to offset 12: a 4-byte name takes 5 bytes with its length and
            // gets 7 zeros.
            entry.append(QByteArray(kIndexStartOffset - entry.size(), '\0'));
            entry += LittleEndian<qint32>(section.start);
            mFile.write(entry);
        }
        QByteArray header(kDataOffset, '\0');
        header.replace(0, kHeaderTextLength, kHeaderText);
        const QByteArray fileType = ShortText(EncodeCut(FileType, kFileTypeBytes));
        // Replacing exactly as many bytes as are put in keeps the header at 1024 bytes and the
        // later offsets in place.
        header.replace(kFileTypeOffset, fileType.size(), fileType);
        header.replace(kVerMajorOffset, 4, LittleEndian<qint32>(VerMajor));
        header.replace(kVerMinorOffset, 4, LittleEndian<qint32>(VerMinor));
        header.replace(kSectCountOffset, 4, LittleEndian<qint32>(qint32(mSections.size())));
        header.replace(kIndexPositionOffset, 4, LittleEndian<qint32>(indexPosition));
        // Cut first, then scrambled at the same length, so each length byte holds. Both together
        // take at most 512 bytes, up to offset 703.
        const QByteArray passwords = ShortText(Scramble(EncodeCut(PwdAccessAll, kShortTextBytes))) +
                                     ShortText(Scramble(EncodeCut(PwdReadOnly, kShortTextBytes)));
        header.replace(kPasswordsOffset, passwords.size(), passwords);
        if (mFile.seek(0))
            mFile.write(header);
    }
    Reset();
}

// A section begun directly after opening gets start 1025. Names are not checked for duplicates;
// GotoSect finds the first.
void clsBinaryFile::AddSect(const QString& sSectName, qint32 sSectPosi) {
    if (sSectPosi != 0 && mFile.isOpen())
        mFile.seek(sSectPosi - 1);
    mSections.push_back({sSectName, sSectPosi != 0 ? sSectPosi : qint32(mFile.pos() + 1)});
}

// The comparison is exact, case included. A name cut to 11 bytes on writing has to be asked for in
// its cut form after reading.
bool clsBinaryFile::GotoSect(const QString& sSectName) {
    for (const Section& section : mSections)
        if (section.name == sSectName)
            return mFile.seek(section.start - 1);
    return false;
}

bool clsBinaryFile::IndexBlock(int iBlock) {
    if (iBlock < 1 || iBlock > SectCount())
        return false;
    return mFile.seek(mSections[size_t(iBlock - 1)].start - 1);
}

QString clsBinaryFile::SectName(int iBlock) const {
    if (iBlock < 1 || iBlock > SectCount())
        return {};
    return mSections[size_t(iBlock - 1)].name;
}

// True is stored as two bytes 0xFF; ReadBool takes any value but 0 as true.
void clsBinaryFile::WriteBool(bool blnValue) { mFile.write(LittleEndian<qint16>(blnValue ? -1 : 0)); }

void clsBinaryFile::WriteLong(qint32 lngValue) { mFile.write(LittleEndian<qint32>(lngValue)); }

void clsBinaryFile::WriteDouble(double dblValue) { mFile.write(LittleEndian<double>(dblValue)); }

// The count in front is in encoded bytes, not characters: two two-byte characters give 4.
void clsBinaryFile::WriteString(const QString& strValue) { WriteBinary(Encode(strValue)); }

void clsBinaryFile::WriteBinary(const QByteArray& binValue) {
    // An empty block still writes its count of 0, which keeps the reader in step with the values
    // that follow.
    WriteLong(qint32(binValue.size()));
    mFile.write(binValue);
}

void clsBinaryFile::WritePicture(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image becomes an empty block, which ReadPicture turns back into a null image.
    if (!picture.isNull())
        picture.save(&buffer, "PNG");
    WriteBinary(bytes);
}

// A short read counts as failure although it may have moved the position and filled part of the
// buffer.
bool clsBinaryFile::ReadExactly(char* data, qint64 size) { return mFile.read(data, size) == size; }

bool clsBinaryFile::ReadBool() {
    std::array<char, 2> bytes{};
    return ReadExactly(bytes.data(), 2) && qFromLittleEndian<qint16>(bytes.data()) != 0;
}

qint32 clsBinaryFile::ReadLong() {
    std::array<char, 4> bytes{};
    if (!ReadExactly(bytes.data(), 4))
        throw platform::AppError(kInputPastEnd, QStringLiteral("输入超出文件尾"));
    return qFromLittleEndian<qint32>(bytes.data());
}

double clsBinaryFile::ReadDouble() {
    std::array<char, 8> bytes{};
    return ReadExactly(bytes.data(), 8) ? qFromLittleEndian<double>(bytes.data()) : 0.0;
}

QByteArray clsBinaryFile::ReadBlock() {
    std::array<char, 4> count{};
    if (!ReadExactly(count.data(), 4))
        return {};
    const qint32 size = qFromLittleEndian<qint32>(count.data());
    // The count is checked against the bytes left in the file before anything that large is read.
    // An empty result can thus mean an empty block or a bad one.
    if (size <= 0 || size > mFile.size() - mFile.pos())
        return {};
    return mFile.read(size);
}

QString clsBinaryFile::ReadString() { return Decode(ReadBlock()); }

QByteArray clsBinaryFile::ReadBinary() { return ReadBlock(); }

QImage clsBinaryFile::ReadPicture() {
    const QByteArray bytes = ReadBlock();
    QImage picture;
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    return picture;
}
