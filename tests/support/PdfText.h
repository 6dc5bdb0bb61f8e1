#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A printed PDF read back as a reader sees it, through poppler's command-line
// tools (poppler-utils, installed by scripts/bootstrap): its text, page by
// page, and the point size of each run of text.
namespace testsupport {

struct PdfRun {
    int page = 0;      // from 1
    QString text;      // as poppler reads it, normalised (see PdfText)
    double points = 0; // the font size the run is set in
    double left = 0, width = 0; // where the run stands on its page, in points
};

struct PdfText {
    bool read = false;  // false: the file or the tools are missing (error says which)
    QString error;
    QStringList pages;  // each page's text in reading order
    QString raw;        // the whole text as poppler reads it, not normalised
    QList<PdfRun> runs;
    QList<QSizeF> pageSizes; // each page's width and height in points

    QString All() const { return pages.join(QLatin1Char('\n')); }
    // Whether the text (or the page, from 1) shows `part`, spacing aside:
    // the layout puts its own blanks between cells.
    bool Has(const QString& part, int page = 0) const;
    // The sizes of the runs that contain `part`.
    QList<double> SizesOf(const QString& part) const;
};

// The PDF's character map names the code point of a CJK radical for an
// ideograph that shares its glyph ("⽇" for "日", "⻚" for "页"); texts are
// read with the ideograph again, as a reader's eye sees them.
PdfText ReadPdf(const QString& path);

} // namespace testsupport
