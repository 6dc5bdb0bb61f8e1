#pragma once

#include <QByteArray>
#include <QString>

class QRawFont;

// The faces reports are drawn in. A CJK font maps the code points of the
// Kangxi radicals and of the radicals supplement to the glyphs of the
// ideographs they look like, and the PDF writer names each glyph's character
// by the lowest code point the font's character map gives it: "人" reads back
// as "⼈" and "页" as "⻚", so searching and copying the text of a printed
// report fail. Reports are therefore drawn in a copy of such a face whose
// character map leaves the radicals out, made once per face, in memory, and
// registered under a family name of its own.
namespace platform::report {

// The radicals' code points.
inline constexpr char32_t RadicalsFirst = 0x2E80;
inline constexpr char32_t RadicalsLast = 0x2FDF;

// The family to draw an installed family in: the copy's family when the face
// maps radicals and its copy could be made and registered, else the family
// itself.
QString ReportFontFamily(const QString& installedFamily, bool bold);

// The font file of the face with the radicals left out of its character map
// (one format 12 table of the rest) and `family` as its name. Empty when the
// face has no table to copy or no Unicode character map.
QByteArray FaceWithoutRadicals(const QRawFont& face, const QString& family, bool bold);

} // namespace platform::report
