// Comma-separated text after RFC 4180: fields with a comma, quote, line
// break or edge blanks are quoted, quotes doubled, lines end CRLF. Written as
// UTF-8 with a BOM; read as its BOM says, else UTF-8, else GB18030, so what
// the export writes reads back cell for cell.
#include "ExcelFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform::excel {

namespace {

// Empty text is settled first because front() and back() need at least one character. It stays
// bare: ParseCsv stores no value for an unquoted empty field.
bool NeedsQuotes(const QString& text) {
    if (text.isEmpty())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

// Mostly NULs at alternating places: UTF-16 that lost its BOM.
bool LooksLikeUtf16(const QByteArray& bytes) {
    // Only the first 4096 bytes are sampled, and fewer than 4 are too few to judge.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096);
    if (n < 4)
        return false;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (bytes.at(i) == '\0')
            (i % 2 ? oddZeros : evenZeros)++;
    // A quarter of the sample is half of the even (or odd) places. ASCII text in UTF-16LE has NUL
    // at every odd place: 2048 of 4096 bytes, and 2048 * 4 > 4096.
    return evenZeros * 4 > n || oddZeros * 4 > n;
}

// `skip` is the length of the BOM the caller has matched, so sliced() stays within the bytes.
// `text` is overwritten even when decoding fails.
bool Decode(const QByteArray& bytes, QStringConverter::Encoding encoding, qsizetype skip, QString& text) {
    QStringDecoder decoder(encoding);
    text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    return !decoder.hasError();
}

bool DecodeGb18030(const QByteArray& bytes, QString& text) {
    QStringDecoder decoder("GB18030");
    // GB18030 is looked up by name because it has no Encoding value; the decoder is invalid where
    // Qt offers no such codec.
    if (!decoder.isValid())
        return false;
    text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

} // namespace

OpenResult ParseCsv(const QByteArray& bytes, const QString& fileName, const QString& sheetName,
                    const ReadLimits& limits) {
    QString text;
    bool decoded = false;
    // A BOM settles the encoding: if the bytes then fail to decode, nothing else is tried. Without
    // one, UTF-8 goes first because its strict byte patterns reject most GB18030 text, whereas
    // GB18030 would accept much UTF-8 as wrong characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        decoded = Decode(bytes, QStringConverter::Utf8, 3, text);
    else if (bytes.startsWith("\xFF\xFE"))
        decoded = Decode(bytes, QStringConverter::Utf16LE, 2, text);
    else if (bytes.startsWith("\xFE\xFF"))
        decoded = Decode(bytes, QStringConverter::Utf16BE, 2, text);
    else if (!LooksLikeUtf16(bytes))
        decoded = Decode(bytes, QStringConverter::Utf8, 0, text) || DecodeGb18030(bytes, text);
    if (!decoded || text.contains(QChar(0)))
        return {std::nullopt, Failure(ExcelError::BadEncoding, fileName)};

    Workbook book;
    Sheet& sheet = book.AddSheet(sheetName);
    int row = 0, col = 0;
    qint64 cells = 0;
    QString field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // this field began with a quote
    // Closes the field at (row, col); false means a limit is passed. Empty fields count towards
    // the limits too. In `a,,""` column 0 gets "a", column 1 gets no value and column 2 gets an
    // empty text, which wasQuoted tells apart from nothing.
    auto endField = [&] {
        if (!field.isEmpty() || wasQuoted)
            sheet.SetValue(row, col, field);
        field.clear();
        wasQuoted = false;
        ++col;
        return ++cells <= limits.maxCells && col <= limits.maxColumns;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote is one literal quote and the extra ++i steps over its twin, so
                // `"a""b"` gives a"b. A single one closes the quotes.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens quoting only as the first character of a field. Elsewhere it is ordinary
        // text: `5"` keeps its quote.
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            if (!endField())
                return {std::nullopt, Failure(ExcelError::TooLarge, fileName)};
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one line end, so the LF does not add an empty row; a lone CR or LF
            // ends a line as well.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            // A blank line passes through here with an empty field: no value is stored, but the
            // row still advances, so later rows keep their positions.
            if (!endField())
                return {std::nullopt, Failure(ExcelError::TooLarge, fileName)};
            ++row;
            col = 0;
            if (row >= limits.maxRows)
                return {std::nullopt, Failure(ExcelError::TooLarge, fileName)};
        } else {
            field += c;
        }
    }
    if (quoted)
        return {std::nullopt, Failure(ExcelError::BadQuoting, fileName)};
    // Takes in a last line that has no line end. After a final line end all three tests are false,
    // so no extra field is added.
    if (!field.isEmpty() || wasQuoted || col > 0)
        endField();
    return {std::move(book), {}};
}

OpenResult ReadCsv(const QString& path, const ReadLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, Failure(ExcelError::NotFound, path)};
    // Checked before readAll(), which brings the whole file into memory.
    if (file.size() > limits.maxEntryBytes)
        return {std::nullopt, Failure(ExcelError::TooLarge, path)};
    return ParseCsv(file.readAll(), path, QFileInfo(path).completeBaseName(), limits);
}

QByteArray CsvBytes(const Sheet& sheet) {
    QString text;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        // Each row is written to the full ColumnCount(), so all lines carry the same number of
        // commas, even where the cells are empty.
        for (int c = 0; c < sheet.ColumnCount(); ++c) {
            if (c > 0)
                text += QLatin1Char(',');
            const QString cell = sheet.Text(r, c);
            if (NeedsQuotes(cell))
                text += QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                        QLatin1Char('"');
            else
                text += cell;
        }
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

ExcelFailure WriteCsv(const Sheet& sheet, const QString& path) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). The chain
    // stops at the first failure, which leaves a file already at `path` as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvBytes(sheet)) < 0 || !file.commit())
        return Failure(ExcelError::WriteFailed, path);
    return {};
}

} // namespace platform::excel
