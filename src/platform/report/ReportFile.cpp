/*
 * Turns a sheet into template JSON and back. WriteTemplate stores the grid and page settings in
 * full but leaves out blank cells and default format values; ReadTemplate starts from default
 * objects and lays the stored keys over them, so the two depend on the same defaults. FormatObject
 * and ReadFormat are a pair: a format field added to one needs the same key in the other. Reading
 * builds a separate sheet and hands it over at the end.
 */
#include "ReportFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::report {

namespace {

QJsonValue ColorValue(const QColor& color) { return color.isValid() ? QJsonValue(color.name()) : QJsonValue(); }

// Gives an empty object for a default format, which WriteTemplate then omits.
QJsonObject FormatObject(const CellFormat& f) {
    // An omitted key means the default of the reader's own CellFormat, so changing a default
    // changes how files already written are read.
    static const CellFormat d;
    QJsonObject o;
    auto put = [&](const char* key, auto value, auto dflt) {
        if (value != dflt)
            o.insert(QLatin1String(key), value);
    };
    put("numberKind", f.numberKind, d.numberKind);
    put("decimals", f.decimals, d.decimals);
    put("dateFormat", f.dateFormat, d.dateFormat);
    put("fontName", f.fontName, d.fontName);
    put("fontSize", f.fontSize, d.fontSize);
    put("bold", f.bold, d.bold);
    put("italic", f.italic, d.italic);
    put("underline", f.underline, d.underline);
    put("hAlign", f.hAlign, d.hAlign);
    put("vAlign", f.vAlign, d.vAlign);
    put("wrap", f.wrap, d.wrap);
    // QColor does not convert to a JSON value, so colours go round put. color.name() gives
    // "#rrggbb", without alpha.
    if (f.foreColor != d.foreColor)
        o.insert(QStringLiteral("foreColor"), ColorValue(f.foreColor));
    if (f.backColor.isValid())
        o.insert(QStringLiteral("backColor"), ColorValue(f.backColor));
    // Edges are known by their place in the array, so one changed edge writes them all.
    if (f.borders != d.borders) {
        QJsonArray edges;
        for (const Border& b : f.borders)
            edges.append(QJsonArray{b.style, b.color.isValid() ? b.color.name() : QString()});
        o.insert(QStringLiteral("borders"), edges);
    }
    put("slash", f.slash, d.slash);
    put("financeType", f.financeType, d.financeType);
    put("barcodeType", f.barcodeType, d.barcodeType);
    return o;
}

// A key that is absent or of the wrong type leaves the default for the fields that pass one; toInt
// also falls back for a fraction such as 1.5.
CellFormat ReadFormat(const QJsonObject& o) {
    CellFormat f;
    f.numberKind = o.value(QStringLiteral("numberKind")).toInt(f.numberKind);
    f.decimals = o.value(QStringLiteral("decimals")).toInt(f.decimals);
    f.dateFormat = o.value(QStringLiteral("dateFormat")).toString();
    f.fontName = o.value(QStringLiteral("fontName")).toString();
    f.fontSize = o.value(QStringLiteral("fontSize")).toDouble(f.fontSize);
    f.bold = o.value(QStringLiteral("bold")).toBool(f.bold);
    f.italic = o.value(QStringLiteral("italic")).toBool(f.italic);
    f.underline = o.value(QStringLiteral("underline")).toBool(f.underline);
    f.hAlign = o.value(QStringLiteral("hAlign")).toInt(f.hAlign);
    f.vAlign = o.value(QStringLiteral("vAlign")).toInt(f.vAlign);
    f.wrap = o.value(QStringLiteral("wrap")).toBool(f.wrap);
    // Without this check a missing key would replace the default colour with an invalid one, since
    // QColor of an empty string is invalid.
    if (o.contains(QStringLiteral("foreColor")))
        f.foreColor = QColor(o.value(QStringLiteral("foreColor")).toString());
    if (o.contains(QStringLiteral("backColor")))
        f.backColor = QColor(o.value(QStringLiteral("backColor")).toString());
    const QJsonArray edges = o.value(QStringLiteral("borders")).toArray();
    // A short array leaves the remaining edges at their defaults, and entries past the fourth are
    // ignored.
    for (int e = 0; e < 4 && e < edges.size(); ++e) {
        const QJsonArray edge = edges.at(e).toArray();
        // at() past the end gives an undefined value, so an edge without its parts reads as style
        // 0 and an invalid colour.
        f.borders[size_t(e)] = {edge.at(0).toInt(), QColor(edge.at(1).toString())};
    }
    f.slash = o.value(QStringLiteral("slash")).toInt(f.slash);
    f.financeType = o.value(QStringLiteral("financeType")).toInt(f.financeType);
    f.barcodeType = o.value(QStringLiteral("barcodeType")).toInt(f.barcodeType);
    return f;
}

// Calls read with 1 to count, so the size of row or column n lands at index n - 1, where
// ReadTemplate looks for it.
QJsonArray IntArray(int count, auto read) {
    QJsonArray values;
    for (int i = 1; i <= count; ++i)
        values.append(read(i));
    return values;
}

} // namespace

QByteArray WriteTemplate(const Sheet& sheet) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("qvreport"));
    root.insert(QStringLiteral("version"), TemplateFormatVersion);
    root.insert(QStringLiteral("rows"), sheet.Rows());
    root.insert(QStringLiteral("cols"), sheet.Cols());
    root.insert(QStringLiteral("colWidths"), IntArray(sheet.Cols(), [&](int c) { return sheet.ColWidth(c); }));
    root.insert(QStringLiteral("rowHeights"), IntArray(sheet.Rows(), [&](int r) { return sheet.RowHeight(r); }));
    root.insert(QStringLiteral("fixedHeaderRows"), sheet.FixedHeaderRows());
    root.insert(QStringLiteral("detailRowsPerPage"), sheet.DetailRowsPerPage);
    root.insert(QStringLiteral("footerRows"), sheet.FooterRows);
    root.insert(QStringLiteral("preFooterRows"), sheet.PreFooterRows);
    root.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("name"), sheet.fontName},
                                                    {QStringLiteral("size"), sheet.fontSize}});
    root.insert(QStringLiteral("page"),
                QJsonObject{{QStringLiteral("paper"), sheet.page.paper},
                            {QStringLiteral("landscape"), sheet.page.landscape},
                            {QStringLiteral("margins"), QJsonArray{sheet.page.marginLeft, sheet.page.marginTop,
                                                                    sheet.page.marginRight, sheet.page.marginBottom}}});
    QJsonArray merges;
    for (const Merge& m : sheet.Merges())
        merges.append(QJsonArray{m.row1, m.col1, m.row2, m.col2});
    root.insert(QStringLiteral("merges"), merges);
    // The yardstick for a cell not worth writing. A cell with nothing but a changed format differs
    // from it and is kept.
    static const Cell empty;
    QJsonArray cells;
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const Cell& cell = sheet.At(r, c);
            if (cell == empty)
                continue;
            // Cells are stored sparsely, so each one carries its own position.
            QJsonObject o{{QStringLiteral("r"), r}, {QStringLiteral("c"), c}};
            if (!cell.text.isEmpty())
                o.insert(QStringLiteral("text"), cell.text);
            if (!cell.formula.isEmpty())
                o.insert(QStringLiteral("formula"), cell.formula);
            if (!cell.picture.isEmpty())
                o.insert(QStringLiteral("picture"), cell.picture);
            if (cell.userValue != 0)
                o.insert(QStringLiteral("userValue"), cell.userValue);
            if (!cell.userString.isEmpty())
                o.insert(QStringLiteral("userString"), cell.userString);
            // An invalid or null value would become a JSON null, which ReadTemplate would take for
            // a stored value.
            if (cell.value.isValid() && !cell.value.isNull())
                o.insert(QStringLiteral("value"), QJsonValue::fromVariant(cell.value));
            const QJsonObject format = FormatObject(cell.format);
            if (!format.isEmpty())
                o.insert(QStringLiteral("format"), format);
            cells.append(o);
        }
    root.insert(QStringLiteral("cells"), cells);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ReadTemplate(const QByteArray& bytes, Sheet& sheet, QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    // A parse error gives a null document, which is no object either, so one test covers broken
    // text and a top-level array.
    if (!doc.isObject())
        return fail(QStringLiteral("报表文件格式不正确"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("qvreport"))
        return fail(QStringLiteral("报表文件格式不正确"));
    // A missing version reads as 0 and passes.
    if (root.value(QStringLiteral("version")).toInt() > TemplateFormatVersion)
        return fail(QStringLiteral("报表文件的版本高于本程序，请升级程序"));
    // The grid comes first because the sizes, merges and cells below are placed in it.
    Sheet read(root.value(QStringLiteral("rows")).toInt(), root.value(QStringLiteral("cols")).toInt());
    const QJsonArray widths = root.value(QStringLiteral("colWidths")).toArray();
    // A shorter list leaves the remaining columns at the sheet's own width; an entry that is no
    // whole number gets DefaultColWidth.
    for (int c = 1; c <= read.Cols() && c <= widths.size(); ++c)
        read.SetColWidth(c, widths.at(c - 1).toInt(Sheet::DefaultColWidth));
    const QJsonArray heights = root.value(QStringLiteral("rowHeights")).toArray();
    for (int r = 1; r <= read.Rows() && r <= heights.size(); ++r)
        read.SetRowHeight(r, heights.at(r - 1).toInt(Sheet::DefaultRowHeight));
    read.DetailRowsPerPage = root.value(QStringLiteral("detailRowsPerPage")).toInt();
    read.FooterRows = root.value(QStringLiteral("footerRows")).toInt();
    read.PreFooterRows = root.value(QStringLiteral("preFooterRows")).toInt();
    const QJsonObject font = root.value(QStringLiteral("font")).toObject();
    // A file without a font keeps the font the new sheet starts with.
    if (!font.isEmpty()) {
        read.fontName = font.value(QStringLiteral("name")).toString(read.fontName);
        read.fontSize = font.value(QStringLiteral("size")).toDouble(read.fontSize);
    }
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    read.page.paper = page.value(QStringLiteral("paper")).toInt();
    read.page.landscape = page.value(QStringLiteral("landscape")).toBool();
    const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
    // Margins are taken as a set: a list of another length leaves the four defaults.
    if (margins.size() == 4) {
        read.page.marginLeft = margins.at(0).toDouble();
        read.page.marginTop = margins.at(1).toDouble();
        read.page.marginRight = margins.at(2).toDouble();
        read.page.marginBottom = margins.at(3).toDouble();
    }
    for (const QJsonValue& value : root.value(QStringLiteral("merges")).toArray()) {
        const QJsonArray m = value.toArray();
        read.AddMerge({m.at(0).toInt(), m.at(1).toInt(), m.at(2).toInt(), m.at(3).toInt()});
    }
    for (const QJsonValue& value : root.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject o = value.toObject();
        // A missing row or column reads as 0. An entry for which Edit gives null is skipped
        // without failing the read.
        Cell* cell = read.Edit(o.value(QStringLiteral("r")).toInt(), o.value(QStringLiteral("c")).toInt());
        if (!cell)
            continue;
        cell->text = o.value(QStringLiteral("text")).toString();
        cell->formula = o.value(QStringLiteral("formula")).toString();
        cell->picture = o.value(QStringLiteral("picture")).toString();
        cell->userValue = o.value(QStringLiteral("userValue")).toDouble();
        cell->userString = o.value(QStringLiteral("userString")).toString();
        // JSON has no date type, so a date written by fromVariant comes back as a string.
        if (o.contains(QStringLiteral("value")))
            cell->value = o.value(QStringLiteral("value")).toVariant();
        // A cell without a format key gets an empty object here and so the default format.
        cell->format = ReadFormat(o.value(QStringLiteral("format")).toObject());
    }
    read.SetFixedHeaderRows(root.value(QStringLiteral("fixedHeaderRows")).toInt());
    // Every refusal returns above this line, which is what keeps the caller's sheet unchanged on
    // failure.
    sheet = std::move(read);
    return true;
}

} // namespace platform::report
