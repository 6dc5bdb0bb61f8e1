#include "XlsxValues.h"

#include "Workbook.h"

#include <QRegularExpression>
#include <QString>

#include <charconv>

namespace platform::excel {

namespace {

// Characters that XML cannot carry (and an underscore that would read as
// the start of one) are written as _xHHHH_ in texts; other programs use it
// for carriage returns in particular.
QString DecodeEscapes(QString text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += QChar(char16_t(match.capturedView(1).toUShort(nullptr, 16)));
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace

bool IsDateFormatId(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36); }

bool IsDateFormatCode(QString code) {
    // Quoted texts, escapes and colours say nothing about dates.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]")));
    const QString lower = code.toLower();
    return lower.contains(QLatin1Char('y')) || lower.contains(QLatin1Char('d')) || lower.contains(QLatin1Char('h')) ||
           (lower.contains(QLatin1Char('m')) && !lower.contains(QLatin1Char('0')) && !lower.contains(QLatin1Char('#')));
}

CellType CellTypeOf(QByteArrayView type) {
    if (XmlPullParser::Same(type, "s"))
        return CellType::Shared;
    if (XmlPullParser::Same(type, "b"))
        return CellType::Bool;
    if (XmlPullParser::Same(type, "str") || XmlPullParser::Same(type, "inlineStr") || XmlPullParser::Same(type, "e"))
        return CellType::Text;
    if (XmlPullParser::Same(type, "d"))
        return CellType::Date;
    return CellType::Number;
}

// A whole number as QString::toInt reads it; plain digits without the detour.
int IntOf(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 9)
        return QString::fromUtf8(text).toInt();
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return QString::fromUtf8(text).toInt();
        value = value * 10 + (c - '0');
    }
    return value;
}

// A number as workbooks write it ("-12.5", "1E-3") read in place; false
// for anything else (blanks, "+1", "inf", out of range), which the caller
// reads as text. Both readings round correctly, so they agree.
bool PlainNumber(QByteArrayView text, double& number) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < n && text[i] == '-')
        ++i;
    if (!digits())
        return false;
    if (i < n && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    if (i != n)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + n, number);
    return error == std::errc() && end == text.data() + n;
}

// A cell reference: plain "AB12" read in place, anything else as text.
bool CellRefOf(QByteArrayView ref, int& row, int& col) {
    qsizetype i = 0;
    int c = 0;
    for (; i < ref.size() && i < 4 && ref[i] >= 'A' && ref[i] <= 'Z'; ++i)
        c = c * 26 + (ref[i] - 'A' + 1);
    const qsizetype letters = i;
    long r = 0;
    for (; i < ref.size() && i - letters < 8 && ref[i] >= '0' && ref[i] <= '9'; ++i)
        r = r * 10 + (ref[i] - '0');
    if (letters == 0 || letters > 3 || i == letters || i - letters > 7 || i != ref.size() || r < 1)
        return ParseCellRef(QString::fromUtf8(ref), row, col);
    row = int(r - 1);
    col = c - 1;
    return true;
}

// A text of the workbook as UTF-8, escapes decoded; the bytes are looked at
// first, as nearly no text holds one.
QString TextOf(QByteArrayView utf8) {
    QString text = QString::fromUtf8(utf8);
    return utf8.indexOf('_') >= 0 ? DecodeEscapes(std::move(text)) : text;
}

bool IsTrue(QByteArrayView flag) { return XmlPullParser::Same(flag, "1") || XmlPullParser::Same(flag, "true"); }

} // namespace platform::excel
