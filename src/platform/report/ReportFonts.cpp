/*
 * When an installed font has glyphs for code points from RadicalsFirst to RadicalsLast, this code
 * builds an in-memory copy that leaves them unmapped and registers it with Qt under a family name
 * of its own. ReportFontFamily decides whether a copy is needed and remembers the answer per
 * family and weight in a map guarded by a mutex. FaceWithoutRadicals assembles the copy: it reads
 * the face's cmap into groups, cuts the range out, and writes new cmap and name tables beside the
 * tables taken over unchanged. An empty result at any stage means the installed family stays in
 * use.
 */
#include "ReportFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QMutex>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace platform::report {

namespace {

// The tables a face of an OpenType or TrueType font may carry; the copy
// holds those the face has, with cmap and name made anew.
constexpr const char* kTables[] = {"BASE", "CFF ", "CFF2", "COLR", "CPAL", "DSIG", "GDEF", "GPOS", "GSUB", "JSTF",
                                   "MATH", "OS/2", "STAT", "VORG", "VVAR", "HVAR", "avar", "cvt ", "fpgm", "fvar",
                                   "gasp", "glyf", "gvar", "hdmx", "head", "hhea", "hmtx", "kern", "loca", "maxp",
                                   "post", "prep", "vhea", "vmtx"};

// Packs four characters big-endian, so tags compare as numbers in the same order as their bytes;
// "CFF " becomes 0x43464620, its trailing space included.
quint32 Tag(const char* name) {
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8 |
           quint32(uchar(name[3]));
}

// Reads past the end give 0 rather than failing, so a truncated table looks like one with zero
// counts and unmapped glyphs.
quint16 U16(const QByteArray& data, qsizetype at) {
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}
quint32 U32(const QByteArray& data, qsizetype at) {
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void Put16(QByteArray& out, quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
void Put32(QByteArray& out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Both ends are inclusive; glyph belongs to first, and a later code point c stands for glyph + (c
// - first).
struct Group {
    quint32 first, last, glyph;
};

// The Unicode mapping of a cmap table as groups of code points with
// consecutive glyphs: from its format 12 subtable, else its format 4 one.
std::vector<Group> Mapping(const QByteArray& cmap) {
    std::vector<Group> groups;
    const int count = U16(cmap, 2);
    qsizetype format4 = -1, format12 = -1;
    for (int i = 0; i < count; ++i) {
        const int platform = U16(cmap, 4 + i * 8), encoding = U16(cmap, 6 + i * 8);
        const qsizetype offset = U32(cmap, 8 + i * 8);
        // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the basic plane
        // and 10 the full range. Symbol and legacy encodings are passed over because their codes
        // are not Unicode.
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || offset + 2 > cmap.size())
            continue;
        if (U16(cmap, offset) == 12 && format12 < 0)
            format12 = offset;
        else if (U16(cmap, offset) == 4 && format4 < 0)
            format4 = offset;
    }
    // Format 12 wins because it can reach beyond U+FFFF, which format 4 cannot.
    if (format12 >= 0) {
        const quint32 n = U32(cmap, format12 + 12);
        // The bound on the table size stops a group count larger than the data from yielding
        // made-up groups.
        for (quint32 i = 0; i < n && format12 + 16 + qsizetype(i + 1) * 12 <= cmap.size(); ++i) {
            const qsizetype at = format12 + 16 + qsizetype(i) * 12;
            groups.push_back({U32(cmap, at), U32(cmap, at + 4), U32(cmap, at + 8)});
        }
        return groups;
    }
    if (format4 < 0)
        return groups;
    // The field holds twice the number of segments.
    const int segments = U16(cmap, format4 + 6) / 2;
    // Four parallel arrays follow the 14-byte header, with two padding bytes after the first. With
    // 2 segments, ends start at 14, starts at 20, deltas at 24 and ranges at 28.
    const qsizetype ends = format4 + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
                    ranges = deltas + segments * 2;
    for (int s = 0; s < segments; ++s) {
        const quint32 start = U16(cmap, starts + s * 2), end = U16(cmap, ends + s * 2);
        const quint16 delta = U16(cmap, deltas + s * 2), range = U16(cmap, ranges + s * 2);
        // 0xFFFF is left out since the closing segment of a format 4 table uses it as an end mark.
        // The 32-bit counter can step past 0xFFFF, so the loop ends.
        for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            if (range == 0) {
                glyph = quint16(c + delta);
            } else {
                // A non-zero range is a byte distance counted from its own place in the ranges
                // array, hence the address built from ranges + s * 2. The delta applies only to a
                // non-zero entry, as 0 means no glyph.
                const quint16 g = U16(cmap, ranges + s * 2 + range + (c - start) * 2);
                glyph = g ? quint16(g + delta) : 0;
            }
            if (!glyph)
                continue;
            if (!groups.empty() && groups.back().last + 1 == c && groups.back().glyph + (c - groups.back().first) + 1 == glyph)
                groups.back().last = c;
            else
                groups.push_back({c, c, glyph});
        }
    }
    return groups;
}

// The groups with the radicals cut out.
std::vector<Group> WithoutRadicals(const std::vector<Group>& groups) {
    std::vector<Group> kept;
    for (const Group& g : groups) {
        if (g.last < RadicalsFirst || g.first > RadicalsLast) {
            kept.push_back(g);
            continue;
        }
        // A group straddling the range may leave a piece on either side. If the range were
        // 100..109, a group 95..120 from glyph 10 would become 95..99 from glyph 10 and 110..120
        // from glyph 25.
        if (g.first < RadicalsFirst)
            kept.push_back({g.first, RadicalsFirst - 1, g.glyph});
        if (g.last > RadicalsLast)
            kept.push_back({RadicalsLast + 1, g.last, g.glyph + (RadicalsLast + 1 - g.first)});
    }
    return kept;
}

// Both directory records point at offset 20, just past the 4-byte header and two 8-byte records,
// so they share one format 12 subtable. With one group that subtable is 16 + 12 = 28 bytes long.
QByteArray Cmap(const std::vector<Group>& groups) {
    QByteArray out;
    Put16(out, 0); // version
    Put16(out, 2); // subtables: Unicode full repertoire and Windows UCS-4, one table
    Put16(out, 0);
    Put16(out, 4);
    Put32(out, 20);
    Put16(out, 3);
    Put16(out, 10);
    Put32(out, 20);
    Put16(out, 12);
    Put16(out, 0);
    Put32(out, quint32(16 + groups.size() * 12));
    Put32(out, 0); // language
    Put32(out, quint32(groups.size()));
    for (const Group& g : groups) {
        Put32(out, g.first);
        Put32(out, g.last);
        Put32(out, g.glyph);
    }
    return out;
}

QByteArray Name(const QString& family, bool bold) {
    const QString style = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
    QString postScript;
    // The PostScript name takes printable ASCII without spaces: "Some Text" in bold gives
    // "SomeText-Bold".
    for (const QChar ch : family + QLatin1Char('-') + style)
        if (ch.unicode() > 32 && ch.unicode() < 127)
            postScript += ch;
    const std::pair<int, QString> names[] = {{1, family}, {2, style}, {4, family + QLatin1Char(' ') + style},
                                             {6, postScript}, {16, family}, {17, style}};
    QByteArray strings;
    QByteArray out;
    const int count = int(std::size(names));
    Put16(out, 0);
    Put16(out, quint16(count));
    // Strings begin after the 6-byte header and the 12-byte records, at 78 for six names. Each
    // record's offset counts from there, which is why strings gather in a separate buffer.
    Put16(out, quint16(6 + count * 12));
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar ch : text)
            Put16(utf16, ch.unicode());
        Put16(out, 3);
        Put16(out, 1);
        Put16(out, 0x409);
        Put16(out, quint16(id));
        Put16(out, quint16(utf16.size()));
        Put16(out, quint16(strings.size()));
        strings += utf16;
    }
    return out + strings;
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow; a 5-byte table is padded
// with three zeros first.
quint32 Checksum(const QByteArray& table) {
    quint32 sum = 0;
    QByteArray padded = table;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    for (qsizetype at = 0; at < padded.size(); at += 4)
        sum += U32(padded, at);
    return sum;
}

// Glyph 0 is the missing glyph, so it doesn't count as a mapping. One mapped code point is enough.
bool MapsRadicals(const QRawFont& face) {
    for (char32_t r = RadicalsFirst; r <= RadicalsLast; ++r) {
        const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&r, 1));
        if (!glyphs.isEmpty() && glyphs.front() != 0)
            return true;
    }
    return false;
}

} // namespace

QByteArray FaceWithoutRadicals(const QRawFont& face, const QString& family, bool bold) {
    if (!face.isValid())
        return {};
    const std::vector<Group> groups = WithoutRadicals(Mapping(face.fontTable("cmap")));
    if (groups.empty())
        return {};
    std::vector<std::pair<quint32, QByteArray>> tables;
    for (const char* tag : kTables) {
        QByteArray table = face.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace_back(Tag(tag), std::move(table));
    }
    if (tables.empty())
        return {};
    // Added after the emptiness check, so that these two can't make a face without tables look
    // usable.
    tables.emplace_back(Tag("cmap"), Cmap(groups));
    tables.emplace_back(Tag("name"), Name(family, bold));
    // The table directory must be in ascending tag order, and cmap and name were appended at the
    // end.
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const bool cff = std::any_of(tables.begin(), tables.end(),
                                 [](const auto& t) { return t.first == Tag("CFF ") || t.first == Tag("CFF2"); });
    const quint16 count = quint16(tables.size());
    // Search hints of the header: for 10 tables power is 8 and log 3, giving 128, 3 and 160 - 128
    // = 32.
    quint16 power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    Put32(out, cff ? Tag("OTTO") : 0x00010000);
    Put16(out, count);
    Put16(out, quint16(power * 16));
    Put16(out, log);
    Put16(out, quint16(count * 16 - power * 16));
    quint32 offset = quint32(12 + count * 16);
    for (const auto& [tag, data] : tables) {
        Put32(out, tag);
        Put32(out, Checksum(data));
        Put32(out, offset);
        Put32(out, quint32(data.size()));
        // Offsets advance by padded sizes while the directory records the true one: 5 bytes of
        // data take up 8. The next loop must write the tables in the same order with the same
        // padding.
        offset += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        out.append((4 - data.size() % 4) % 4, '\0');
    }
    return out;
}

QString ReportFontFamily(const QString& installedFamily, bool bold) {
    // Faces already looked at: the family to use for each (family, bold).
    static QMutex mutex;
    static std::map<std::pair<QString, bool>, QString> made;
    // Held through the build as well, so two threads asking for the same face can't both register
    // a copy.
    const QMutexLocker lock(&mutex);
    const auto key = std::make_pair(installedFamily, bold);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    QString family = installedFamily;
    QFont font(installedFamily);
    font.setBold(bold);
    const QRawFont face = QRawFont::fromFont(font);
    // Qt may substitute another font for a family it can't find; comparing names keeps a copy from
    // being made of the substitute.
    if (face.isValid() && face.familyName() == installedFamily && MapsRadicals(face)) {
        // Regular and bold copies share this family name and differ in their style names.
        const QString copy = installedFamily + QStringLiteral(" Text");
        const QByteArray data = FaceWithoutRadicals(face, copy, bold);
        const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(copy))
            family = copy;
    }
    // Stored even when no copy was made, so a face that needs none, or whose copy failed, isn't
    // examined again.
    made.emplace(key, family);
    return family;
}

} // namespace platform::report
