#include "Workbook.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::excel {

namespace {

// Whole numbers that a double holds exactly keep all their digits: card and
// account numbers typed into text columns are stored as numbers by many
// programs, and an exponent form would lose digits on import.
QString NumberText(double value) {
    constexpr double kExactWhole = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && std::fabs(value) <= kExactWhole && value == std::floor(value))
        return QString::number(qint64(value));
    if (std::isfinite(value)) {
        // 15 significant digits without a detour through big numbers: when
        // the shortest text that reads back as the value has at most 15
        // digits, rounding to 15 digits gives those digits, with no tie to
        // break, so the general form to 15 digits is the text. Longer ones
        // (and ties) are left to the exact conversion below.
        char text[40];
        const auto shortest = std::to_chars(text, text + sizeof text, value);
        int digits = 0;
        bool leading = true;
        for (const char* at = text; at < shortest.ptr && *at != 'e'; ++at) {
            if (*at < '0' || *at > '9')
                continue;
            leading = leading && *at == '0';
            digits += leading ? 0 : 1;
        }
        if (shortest.ec == std::errc() && digits <= 15) {
            const auto general = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
            if (general.ec == std::errc())
                return QString::fromLatin1(text, general.ptr - text);
        }
    }
    return QString::number(value, 'g', 15);
}

} // namespace

QVariant Sheet::Value(int row, int col) const {
    if (row < 0 || col < 0 || row >= int(mRows.size()) || col >= int(mRows[size_t(row)].size()))
        return {};
    return mRows[size_t(row)][size_t(col)];
}

QString Sheet::Text(int row, int col) const {
    // Read in place: tables are made of every cell's text.
    static const QVariant empty;
    const QVariant& value = row < 0 || col < 0 || row >= int(mRows.size()) || col >= int(mRows[size_t(row)].size())
                                ? empty
                                : mRows[size_t(row)][size_t(col)];
    switch (value.typeId()) {
    case QMetaType::QString:
        // Most cells are texts: shared, not converted.
        return *static_cast<const QString*>(value.constData());
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        return at.time() == QTime(0, 0) ? at.date().toString(Qt::ISODate)
                                        : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QVariant* Sheet::CellFor(int row, int col, bool valid) {
    if (row < 0 || col < 0)
        return nullptr;
    if (!valid && (row >= int(mRows.size()) || col >= int(mRows[size_t(row)].size())))
        return nullptr;
    if (row >= int(mRows.size()))
        mRows.resize(size_t(row) + 1);
    auto& cells = mRows[size_t(row)];
    if (col >= int(cells.size())) {
        // A new row is mostly as wide as the rows before it (up to a bound,
        // so that one wide row does not widen every sparse one).
        if (cells.empty())
            cells.reserve(size_t(std::clamp(mColumns, col + 1, std::max(col + 1, 256))));
        cells.resize(size_t(col) + 1);
    }
    mColumns = std::max(mColumns, col + 1);
    return &cells[size_t(col)];
}

void Sheet::SetValue(int row, int col, const QVariant& value) {
    if (QVariant* cell = CellFor(row, col, value.isValid()))
        *cell = value;
}

void Sheet::SetValue(int row, int col, QVariant&& value) {
    if (QVariant* cell = CellFor(row, col, value.isValid()))
        *cell = std::move(value);
}

const CellStyle* Sheet::Style(int row, int col) const {
    const auto found = mStyles.find({row, col});
    return found == mStyles.end() ? nullptr : &found->second;
}

void Sheet::SetStyle(int row, int col, const CellStyle& style) { mStyles[{row, col}] = style; }

const CellRange* Sheet::MergeAt(int row, int col) const {
    for (const CellRange& range : merges)
        if (range.Contains(row, col))
            return &range;
    return nullptr;
}

Sheet& Workbook::AddSheet(const QString& name) {
    sheets.emplace_back(name);
    return sheets.back();
}

int Workbook::SheetIndex(const QString& name) const {
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Sheet* Workbook::SheetByName(const QString& name) {
    const int index = SheetIndex(name);
    return index < 0 ? nullptr : &sheets[size_t(index)];
}

const Sheet* Workbook::SheetByName(const QString& name) const {
    const int index = SheetIndex(name);
    return index < 0 ? nullptr : &sheets[size_t(index)];
}

QString ColumnLetters(int col) {
    QString letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

int ColumnFromLetters(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (QChar c : letters) {
        const QChar up = c.toUpper();
        if (up < QLatin1Char('A') || up > QLatin1Char('Z'))
            return -1;
        n = n * 26 + (up.unicode() - 'A' + 1);
    }
    return n - 1;
}

bool ParseCellRef(const QString& ref, int& row, int& col) {
    // Read by hand: readers call this for every cell.
    const QString text = ref.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == QLatin1Char('$'))
        ++i;
    int letters = 0, c = 0;
    for (; i < n && letters < 4; ++i, ++letters) {
        const char16_t ch = text[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
    }
    if (letters == 0 || letters > 3)
        return false;
    if (i < n && text[i] == QLatin1Char('$'))
        ++i;
    int digits = 0;
    long r = 0;
    for (; i < n; ++i, ++digits) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9' || digits >= 7)
            return false;
        r = r * 10 + (ch - u'0');
    }
    if (digits == 0 || r < 1)
        return false;
    row = int(r - 1);
    col = c - 1;
    return true;
}

long PaletteColor(int index) {
    static constexpr long kPalette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return index >= 1 && index <= 56 ? kPalette[index - 1] : -1;
}

double CharactersFromFileWidth(double fileWidth) {
    // The file keeps whole pixels of a 7-pixel digit plus 5 pixels of
    // padding; below 12 pixels the padding shrinks with the column.
    const double pixels = std::round(fileWidth * 7);
    const double characters = pixels >= 12 ? (pixels - 5) / 7 : pixels / 12;
    return std::round(characters * 100) / 100;
}

QDateTime DateFromSerial(double serial) {
    // Day 60 is the 1900 system's 29 February that never was; days after it
    // count from 30 December 1899.
    const QDate base = serial < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    const qint64 msecs = qint64(std::llround((serial - days) * 86400000.0));
    return QDateTime(base.addDays(qint64(days)), QTime(0, 0)).addMSecs(msecs);
}

double SerialFromDate(const QDateTime& value) {
    const QDate date = value.date();
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    const double serial = days < 61 ? double(days - 1) : double(days);
    return serial + value.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace platform::excel
