/*
 * Builds binary Excel workbooks in memory for tests. XlsBytes writes a stream of BIFF8 records,
 * the workbook globals first and then one part per sheet, and CompoundFile wraps the stream in an
 * OLE container of 512-byte sectors. The globals hold the offset of each sheet part, so they are
 * built twice: once with zeros to learn their length, then with the real offsets.
 */
#include "XlsFixtureWriter.h"

#include <QFile>
#include <QtEndian>

namespace testsupport {

namespace {

// The low byte goes first whatever the machine's order: 0x0809 becomes 09 08.
void Put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}
void Put32(QByteArray& out, quint32 v) {
    Put16(out, quint16(v & 0xffff));
    Put16(out, quint16(v >> 16));
}
// Writes bare code units; a length or terminator is up to the caller.
void PutUtf16(QByteArray& out, const QString& text) {
    for (QChar c : text)
        Put16(out, c.unicode());
}

// The length field has 16 bits and a long body is not split, so contents have to stay small.
void Record(QByteArray& out, quint16 type, const QByteArray& body) {
    Put16(out, type);
    Put16(out, quint16(body.size()));
    out.append(body);
}

QByteArray Bof(quint16 kind) {
    QByteArray b;
    Put16(b, 0x0600);
    Put16(b, kind);
    Put16(b, 0x0DBB);
    Put16(b, 0x07CC);
    Put32(b, 0);
    Put32(b, 0x06);
    return b;
}

} // namespace

QByteArray XlsBytes(const std::vector<XlsSheet>& sheets, const XlsOptions& options) {
    // Shared strings in order of first use.
    QStringList strings;
    // Counts every string cell, while the list holds each text once: "a", "b", "a" gives 3 uses
    // and 2 strings.
    quint32 uses = 0;
    for (const XlsSheet& sheet : sheets)
        for (const auto& row : sheet.rows)
            for (const QVariant& cell : row)
                if (cell.typeId() == QMetaType::QString) {
                    ++uses;
                    if (!strings.contains(cell.toString()))
                        strings << cell.toString();
                }

    // Offsets are written as fixed 32-bit fields, so their values do not change the length of the
    // result. The two passes below depend on that.
    auto globals = [&](const std::vector<quint32>& offsets) {
        QByteArray g;
        Record(g, 0x0809, Bof(0x0005));
        if (options.passwordProtected) {
            QByteArray pass;
            Put16(pass, 0x0001); // RC4
            Put16(pass, 0x0001);
            Put16(pass, 0x0001);
            pass.append(QByteArray(48, '\x11'));
            Record(g, 0x002F, pass);
        }
        QByteArray cp;
        Put16(cp, 0x04B0);
        Record(g, 0x0042, cp);
        QByteArray dm;
        Put16(dm, 0);
        Record(g, 0x0022, dm);
        QByteArray font;
        Put16(font, 200);
        Put16(font, 0);
        Put16(font, 0x7FFF);
        Put16(font, 400);
        Put16(font, 0);
        font.append(char(0));
        font.append(char(0));
        font.append(char(0));
        font.append(char(0));
        font.append(char(5));
        font.append(char(1));
        PutUtf16(font, QStringLiteral("Arial"));
        for (int i = 0; i < 5; ++i)
            Record(g, 0x0031, font);
        // The cell records name format 15, the last one written here, so the count and order must
        // stay.
        for (int i = 0; i < 16; ++i) {
            QByteArray xf(20, '\0');
            xf[4] = char(i == 15 ? 0x01 : 0xF5); // cell XF last, style XFs before
            xf[5] = char(i == 15 ? 0x00 : 0xFF);
            Record(g, 0x00E0, xf);
        }
        for (size_t i = 0; i < sheets.size(); ++i) {
            QByteArray bs;
            Put32(bs, offsets.empty() ? 0 : offsets[i]);
            bs.append(char(0));
            bs.append(char(0));
            // The name's length takes a single byte and counts UTF-16 units; the 1 after it marks
            // two-byte characters.
            bs.append(char(sheets[i].name.size()));
            bs.append(char(1));
            PutUtf16(bs, sheets[i].name);
            Record(g, 0x0085, bs);
        }
        QByteArray sst;
        Put32(sst, uses);
        Put32(sst, quint32(strings.size()));
        for (const QString& s : strings) {
            Put16(sst, quint16(s.size()));
            sst.append(char(1));
            PutUtf16(sst, s);
        }
        Record(g, 0x00FC, sst);
        Record(g, 0x000A, {});
        return g;
    };

    std::vector<QByteArray> sheetStreams;
    for (const XlsSheet& sheet : sheets) {
        QByteArray s;
        Record(s, 0x0809, Bof(0x0010));
        // Rows may differ in length, so the widest one sets the column count.
        quint16 cols = 0;
        for (const auto& row : sheet.rows)
            cols = std::max(cols, quint16(row.size()));
        QByteArray dim;
        // Bounds run from the first index to one past the last: three rows are written as 0 and 3.
        Put32(dim, 0);
        Put32(dim, quint32(sheet.rows.size()));
        Put16(dim, 0);
        Put16(dim, cols);
        Put16(dim, 0);
        Record(s, 0x0200, dim);
        for (size_t r = 0; r < sheet.rows.size(); ++r)
            for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant& cell = sheet.rows[r][c];
                QByteArray body;
                Put16(body, quint16(r));
                Put16(body, quint16(c));
                Put16(body, 15);
                if (cell.typeId() == QMetaType::QString) {
                    // The first pass collected strings by the same type test, so the text is
                    // always found.
                    Put32(body, quint32(strings.indexOf(cell.toString())));
                    Record(s, 0x00FD, body);
                } else if (cell.isValid()) {
                    // Any other valid value is stored as a number, true as 1; an invalid QVariant
                    // leaves the cell out of the file.
                    const double value = cell.toDouble();
                    char bytes[8];
                    memcpy(bytes, &value, 8);
                    body.append(bytes, 8);
                    Record(s, 0x0203, body);
                }
            }
        Record(s, 0x000A, {});
        sheetStreams.push_back(s);
    }
    std::vector<quint32> offsets;
    // With globals of 1000 bytes and sheets of 200 and 300, the offsets are 1000 and 1200.
    quint32 at = quint32(globals(std::vector<quint32>(sheets.size(), 0)).size());
    for (const QByteArray& s : sheetStreams) {
        offsets.push_back(at);
        at += quint32(s.size());
    }
    QByteArray stream = globals(offsets);
    for (const QByteArray& s : sheetStreams)
        stream += s;
    return CompoundFile(QStringLiteral("Workbook"), stream);
}

QByteArray CompoundFile(const QString& streamName, const QByteArray& data) {
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
    // Streams under 4096 bytes would belong in the mini stream; padding keeps
    // this writer to ordinary sectors.
    QByteArray stream = data;
    // The directory records the padded size for short data: 1000 bytes count as 4096 in 8 sectors,
    // while 5000 stay 5000 and are filled up to 5120 in 10.
    const quint32 streamSize = quint32(std::max<qsizetype>(stream.size(), 4096));
    stream.append(QByteArray(qsizetype(((streamSize + 511) / 512) * 512) - stream.size(), '\0'));
    const quint32 sectors = quint32(stream.size() / 512);

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    Put16(header, 9);
    Put16(header, 6);
    header.append(QByteArray(6, '\0'));
    Put32(header, 0);    // directory sectors (version 3)
    Put32(header, 1);    // FAT sectors
    Put32(header, 1);    // first directory sector
    Put32(header, 0);
    Put32(header, 4096); // mini stream cutoff
    Put32(header, kEnd); // mini FAT
    Put32(header, 0);
    Put32(header, kEnd); // DIFAT
    Put32(header, 0);
    Put32(header, 0);    // the FAT is sector 0
    // The first 76 bytes and these 109 slots make the header exactly 512 bytes long.
    for (int i = 1; i < 109; ++i)
        Put32(header, kFree);

    QByteArray fat;
    Put32(fat, kFatSector);
    Put32(fat, kEnd);
    // Stream sector i is file sector 2 + i, and its entry names the next one: for 8 sectors,
    // entries 2 to 8 hold 3 to 9 and entry 9 ends the chain.
    for (quint32 i = 0; i < sectors; ++i)
        Put32(fat, i + 1 < sectors ? 2 + i + 1 : kEnd);
    // One sector holds 128 entries, two of them taken by the table and the directory, so this
    // layout serves streams of up to 126 sectors, 64512 bytes.
    while (fat.size() < 512)
        Put32(fat, kFree);

    auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        PutUtf16(e, name);
        // Each entry is 128 bytes, with 64 for the name. The length after it is in bytes and
        // includes the terminator: "Workbook" gives 18.
        e.append(QByteArray(64 - e.size(), '\0'));
        Put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));
        Put32(e, 0xFFFFFFFF);
        Put32(e, 0xFFFFFFFF);
        Put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        Put32(e, start);
        Put32(e, size);
        Put32(e, 0);
        return e;
    };
    // The root's child is entry 1, the stream, which starts at sector 2. Two empty entries fill
    // the directory sector.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0) +
                     entry(streamName, 2, 0xFFFFFFFF, 2, streamSize) + entry({}, 0, 0xFFFFFFFF, 0, 0) +
                     entry({}, 0, 0xFFFFFFFF, 0, 0);
    // The order must match the sector numbers used above: table 0, directory 1, stream from 2.
    return header + fat + dir + stream;
}

bool WriteXls(const QString& path, const std::vector<XlsSheet>& sheets, const XlsOptions& options) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(XlsBytes(sheets, options)) >= 0;
}

} // namespace testsupport
