/*
 * Turns a PDF into plain data a test can query, by running pdftotext for the page texts and
 * pdftohtml for the place and font size of each run. ReadPdf calls the two in that order and fills
 * one PdfText; when either fails, it returns early with the reason in `error` and `read` still
 * false. Page texts and run texts both pass through Normal, whose table is built once from the
 * installed fonts, so a test can search for ordinary ideographs.
 */
#include "PdfText.h"

#include <QFont>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

namespace testsupport {

namespace {

// Standard error stays out of `output` and is read only for the message, so a tool's warnings
// cannot mix with the text or XML parsed later.
bool Run(const QString& program, const QStringList& arguments, QByteArray& output, QString& error) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        error = program + QStringLiteral(" is not installed (scripts/bootstrap installs poppler-utils)");
        return false;
    }
    process.waitForFinished(60000);
    output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

// Radical code point -> the ideograph drawn with the same glyph in the CJK
// fonts the reports print with.
const QHash<char16_t, char16_t>& RadicalIdeographs() {
    // Built on the first call and kept for the process, since it looks up about 21,000 ideographs
    // in each font.
    static const QHash<char16_t, char16_t> map = [] {
        QHash<char16_t, char16_t> radicals;
        for (const char* family : {"Noto Sans CJK SC", "Noto Serif CJK SC"}) {
            const QRawFont font = QRawFont::fromFont(QFont(QString::fromLatin1(family)));
            if (!font.isValid())
                continue;
            // The font's character map turned round. Glyph 0 stands for a character the font
            // lacks; without that test, the radicals it lacks would be paired with an ideograph it
            // lacks too. Where ideographs share a glyph, the lowest code point stays.
            QHash<quint32, char16_t> ideographOfGlyph;
            for (char16_t u = 0x4E00; u <= 0x9FFF; ++u) {
                const QString one(QChar{u});
                const QList<quint32> glyphs = font.glyphIndexesForString(one);
                if (!glyphs.isEmpty() && glyphs.front() != 0 && !ideographOfGlyph.contains(glyphs.front()))
                    ideographOfGlyph.insert(glyphs.front(), u);
            }
            for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
                const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar{r}));
                // The first family that pairs a radical decides. U+2F47, for instance, becomes
                // U+65E5 when the font draws both with one glyph.
                if (!glyphs.isEmpty() && ideographOfGlyph.contains(glyphs.front()) && !radicals.contains(r))
                    radicals.insert(r, ideographOfGlyph.value(glyphs.front()));
            }
        }
        return radicals;
    }();
    return map;
}

QString Normal(QString text) {
    const QHash<char16_t, char16_t>& radicals = RadicalIdeographs();
    for (QChar& ch : text) {
        const auto found = radicals.constFind(ch.unicode());
        if (found != radicals.constEnd())
            ch = QChar{*found};
    }
    return text;
}

QString WithoutSpaces(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

} // namespace

// Page 0 searches all pages joined, so a match may run over a page break. A page number past the
// end gives an empty text, not an error.
bool PdfText::Has(const QString& part, int page) const {
    const QString where = page > 0 ? pages.value(page - 1) : All();
    return WithoutSpaces(where).contains(WithoutSpaces(part));
}

// Unlike Has, this compares spacing too and looks at one run at a time: a part split over two runs
// is not found.
QList<double> PdfText::SizesOf(const QString& part) const {
    QList<double> sizes;
    for (const PdfRun& run : runs)
        if (run.text.contains(part))
            sizes.append(run.points);
    return sizes;
}

PdfText ReadPdf(const QString& path) {
    PdfText pdf;
    QByteArray text;
    if (!Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}, text, pdf.error))
        return pdf;
    pdf.raw = QString::fromUtf8(text);
    // pdftotext ends each page with a form feed. Blank pages are dropped, so the numbers Has takes
    // count only pages with text, while PdfRun::page keeps the PDF's own number.
    for (const QString& page : pdf.raw.split(QLatin1Char('\f'), Qt::SkipEmptyParts))
        if (!page.trimmed().isEmpty())
            pdf.pages.append(Normal(page));

    // The XML form names each run's font, and each font its size in points
    // (at zoom 1 a PDF unit is a point).
    QByteArray xml;
    if (!Run(QStringLiteral("pdftohtml"),
             {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), QStringLiteral("-zoom"),
              QStringLiteral("1"), path},
             xml, pdf.error))
        return pdf;
    // Filled as fontspec elements go by and looked up by later text elements; an id not seen yet
    // gives size 0.
    std::map<QString, double> fontSizes;
    int page = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("page")) {
            page = attributes.value(QStringLiteral("number")).toInt();
            pdf.pageSizes.append(QSizeF(attributes.value(QStringLiteral("width")).toDouble(),
                                        attributes.value(QStringLiteral("height")).toDouble()));
        } else if (reader.name() == QLatin1String("fontspec")) {
            fontSizes[attributes.value(QStringLiteral("id")).toString()] =
                attributes.value(QStringLiteral("size")).toDouble();
        } else if (reader.name() == QLatin1String("text")) {
            const QString font = attributes.value(QStringLiteral("font")).toString();
            // A run may hold bold, italic or link elements, which the default mode would report as
            // an error. The call moves the reader on to the closing tag; `attributes` is a copy
            // and stays usable below.
            const QString runText = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            pdf.runs.append({page, Normal(runText), fontSizes[font], attributes.value(QStringLiteral("left")).toDouble(),
                             attributes.value(QStringLiteral("width")).toDouble()});
        }
    }
    // Output that merely stops early still counts as read, with the runs found up to there; other
    // XML errors do not.
    pdf.read = !reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    if (!pdf.read)
        pdf.error = QStringLiteral("pdftohtml wrote no readable XML: ") + reader.errorString();
    return pdf;
}

} // namespace testsupport
