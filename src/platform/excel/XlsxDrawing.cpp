/*
 * Turns shapes into the XML of a spreadsheet drawing part and back. AddDrawingParts opens a
 * finished package, builds a part for each sheet with shapes through DrawingXml, and ties it in at
 * three places: the sheet, its relationships and the content types. The changes gather in the open
 * archive and reach the disk only when it is closed with success, so an early return leaves the
 * file as it was. ReadDrawingPart goes the other way in one forward pass, with a few flags to tell
 * where it stands. Both directions share the unit factors, so lengths and angles survive the trip
 * up to rounding.
 */
#include "XlsxDrawing.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::excel {

namespace {

// An inch is 914400 drawing units or 72 points, and 914400 / 72 = 12700.
constexpr double kEmuPerPoint = 12700;
constexpr double kAngleUnit = 60000; // drawing angles are in 1/60000 degree
const QString kDrawingNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kSheetDrawingNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kRelationshipNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QByteArray kDrawingRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";

// Rounded because the lengths are written as whole units: 0.75 points become 9525.
QString Emu(double points) { return QString::number(std::llround(points * kEmuPerPoint)); }

// Keeps the low 24 bits, red highest, and pads to the six digits the attribute needs: 255 gives
// "0000FF".
QString Rgb(long colour) { return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

// A text box shares "rect" with the rectangle; only the txBox attribute written by DrawingXml
// tells them apart.
const char* GeometryOf(Shape::Kind kind) {
    switch (kind) {
    case Shape::Kind::Line: return "line";
    case Shape::Kind::Ellipse: return "ellipse";
    case Shape::Kind::Arc: return "arc";
    case Shape::Kind::Rectangle:
    case Shape::Kind::TextBox: break;
    }
    return "rect";
}

// The alpha value is opacity in 1/100000, the reverse of transparency: 0.25 is written as 75000.
// At zero the element is left out and the colour is opaque.
void WriteColour(QXmlStreamWriter& xml, long colour, double transparency = 0) {
    xml.writeStartElement(QStringLiteral("a:solidFill"));
    xml.writeStartElement(QStringLiteral("a:srgbClr"));
    xml.writeAttribute(QStringLiteral("val"), Rgb(colour));
    if (transparency > 0) {
        xml.writeEmptyElement(QStringLiteral("a:alpha"));
        xml.writeAttribute(QStringLiteral("val"), QString::number(std::lround((1 - transparency) * 100000)));
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

// The elements follow the order the drawing schema sets, so steps cannot be swapped freely.
// Attributes go to the element opened last, also after writeEmptyElement, and so must be written
// before any child.
QByteArray DrawingXml(const std::vector<Shape>& shapes) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("xdr:wsDr"));
    xml.writeAttribute(QStringLiteral("xmlns:xdr"), kSheetDrawingNs);
    xml.writeAttribute(QStringLiteral("xmlns:a"), kDrawingNs);
    int id = 1;
    for (const Shape& shape : shapes) {
        // Raised before use, so the first shape has id 2 and the name "Shape 1".
        ++id;
        // The anchor places the shape by distance from the sheet's corner, not by cells. The same
        // rectangle is written again in xfrm below, and that second copy is the one
        // ReadDrawingPart takes.
        xml.writeStartElement(QStringLiteral("xdr:absoluteAnchor"));
        xml.writeEmptyElement(QStringLiteral("xdr:pos"));
        xml.writeAttribute(QStringLiteral("x"), Emu(shape.left));
        xml.writeAttribute(QStringLiteral("y"), Emu(shape.top));
        xml.writeEmptyElement(QStringLiteral("xdr:ext"));
        xml.writeAttribute(QStringLiteral("cx"), Emu(shape.width));
        xml.writeAttribute(QStringLiteral("cy"), Emu(shape.height));

        xml.writeStartElement(QStringLiteral("xdr:sp"));
        xml.writeAttribute(QStringLiteral("macro"), QString());
        xml.writeAttribute(QStringLiteral("textlink"), QString());
        xml.writeStartElement(QStringLiteral("xdr:nvSpPr"));
        xml.writeEmptyElement(QStringLiteral("xdr:cNvPr"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Shape %1").arg(id - 1));
        xml.writeEmptyElement(QStringLiteral("xdr:cNvSpPr"));
        if (shape.kind == Shape::Kind::TextBox)
            xml.writeAttribute(QStringLiteral("txBox"), QStringLiteral("1"));
        xml.writeEndElement(); // nvSpPr

        xml.writeStartElement(QStringLiteral("xdr:spPr"));
        xml.writeStartElement(QStringLiteral("a:xfrm"));
        if (shape.flipH)
            xml.writeAttribute(QStringLiteral("flipH"), QStringLiteral("1"));
        if (shape.flipV)
            xml.writeAttribute(QStringLiteral("flipV"), QStringLiteral("1"));
        xml.writeEmptyElement(QStringLiteral("a:off"));
        xml.writeAttribute(QStringLiteral("x"), Emu(shape.left));
        xml.writeAttribute(QStringLiteral("y"), Emu(shape.top));
        xml.writeEmptyElement(QStringLiteral("a:ext"));
        xml.writeAttribute(QStringLiteral("cx"), Emu(shape.width));
        xml.writeAttribute(QStringLiteral("cy"), Emu(shape.height));
        xml.writeEndElement(); // xfrm
        xml.writeStartElement(QStringLiteral("a:prstGeom"));
        xml.writeAttribute(QStringLiteral("prst"), QString::fromLatin1(GeometryOf(shape.kind)));
        xml.writeStartElement(QStringLiteral("a:avLst"));
        // Adjustments are numbered from 1, and an angle of 90 is written as "val 5400000".
        // ReadDrawingPart relies on the "val " in front.
        for (size_t i = 0; i < shape.adjustments.size(); ++i) {
            xml.writeEmptyElement(QStringLiteral("a:gd"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("adj%1").arg(i + 1));
            xml.writeAttribute(QStringLiteral("fmla"),
                               QStringLiteral("val %1").arg(std::llround(shape.adjustments[i] * kAngleUnit)));
        }
        xml.writeEndElement(); // avLst
        xml.writeEndElement(); // prstGeom
        // A negative fillColor stands for no fill.
        if (shape.fillColor >= 0)
            WriteColour(xml, shape.fillColor, shape.fillTransparency);
        else
            xml.writeEmptyElement(QStringLiteral("a:noFill"));
        xml.writeStartElement(QStringLiteral("a:ln"));
        // The width is an attribute of ln and has to come before the colour. A visible line is
        // written black.
        if (shape.lineVisible) {
            xml.writeAttribute(QStringLiteral("w"), Emu(shape.lineWeight));
            WriteColour(xml, 0x000000);
        } else {
            xml.writeEmptyElement(QStringLiteral("a:noFill"));
        }
        xml.writeEndElement(); // ln
        xml.writeEndElement(); // spPr

        if (shape.kind == Shape::Kind::TextBox) {
            xml.writeStartElement(QStringLiteral("xdr:txBody"));
            xml.writeStartElement(QStringLiteral("a:bodyPr"));
            xml.writeAttribute(QStringLiteral("wrap"), QStringLiteral("none"));
            xml.writeEmptyElement(QStringLiteral("a:spAutoFit"));
            xml.writeEndElement();
            xml.writeEmptyElement(QStringLiteral("a:lstStyle"));
            // Each line becomes a paragraph of its own, and ReadDrawingPart puts the breaks back
            // between them. Empty text still splits into one empty line, so the body has the one
            // paragraph it must have.
            for (const QString& line : shape.text.split(QLatin1Char('\n'))) {
                xml.writeStartElement(QStringLiteral("a:p"));
                xml.writeStartElement(QStringLiteral("a:r"));
                xml.writeStartElement(QStringLiteral("a:rPr"));
                // Sizes are in hundredths of a point: 10.5 is written as 1050. Zero or less writes
                // no size and leaves it to the program that opens the file.
                if (shape.fontSize > 0)
                    xml.writeAttribute(QStringLiteral("sz"), QString::number(std::lround(shape.fontSize * 100)));
                if (shape.fontColor >= 0)
                    WriteColour(xml, shape.fontColor);
                xml.writeEndElement(); // rPr
                xml.writeTextElement(QStringLiteral("a:t"), line);
                xml.writeEndElement(); // r
                xml.writeEndElement(); // p
            }
            xml.writeEndElement(); // txBody
        }
        xml.writeEndElement(); // sp
        xml.writeEmptyElement(QStringLiteral("xdr:clientData"));
        xml.writeEndElement(); // absoluteAnchor
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Drops the archive with all pending changes, so a Package that goes away without a successful
// Close leaves the file untouched.
struct ZipDiscard {
    void operator()(zip_t* archive) const {
        if (archive)
            zip_discard(archive);
    }
};

// A package opened for change. Only IsOpen may be called when opening failed or after Close has
// succeeded, since the other methods use the archive unchecked.
class Package {
public:
    // Without flags only an existing archive opens; none is created. The error code is dropped and
    // IsOpen reports the outcome.
    explicit Package(const QString& path) {
        int error = 0;
        mZip.reset(zip_open(QFile::encodeName(path).constData(), 0, &error));
    }
    bool IsOpen() const { return mZip != nullptr; }
    bool Has(const QString& name) const { return zip_name_locate(mZip.get(), name.toUtf8().constData(), 0) >= 0; }

    // Needs the archive to state the entry's size, and takes a short read as failure. After false,
    // bytes may already have been resized.
    bool Read(const QString& name, QByteArray& bytes) const {
        const QByteArray entry = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(mZip.get(), entry.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return false;
        zip_file_t* file = zip_fopen(mZip.get(), entry.constData(), 0);
        if (!file)
            return false;
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        return read == zip_int64_t(stat.size);
    }

    bool Write(const QString& name, const QByteArray& bytes) {
        // The library reads this memory only at Close, when the caller's bytes may be gone, so it
        // gets a copy of its own. That copy comes from malloc because the library releases it with
        // free. At least one byte is asked for, as malloc(0) may return null and look like a
        // failure.
        void* data = std::malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        if (!data)
            return false;
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(mZip.get(), data, zip_uint64_t(bytes.size()), 1);
        if (!source) {
            std::free(data);
            return false;
        }
        // On success the archive owns the source. On failure it is still ours, and freeing it
        // frees the data too, so std::free here would free twice.
        if (zip_file_add(mZip.get(), name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    }

    // A successful zip_close has already freed the archive, so the pointer is released, not reset.
    // After a failure the archive still exists and the destructor discards it.
    bool Close() { return zip_close(mZip.get()) == 0 ? (void(mZip.release()), true) : false; }

private:
    std::unique_ptr<zip_t, ZipDiscard> mZip;
};

// Puts text in front of the closing tag of a part; false when it has none.
bool InsertBefore(QByteArray& part, const QByteArray& closing, const QByteArray& text) {
    // The last match is the end of the root element. Bytes are compared exactly, so a closing tag
    // with a namespace prefix is not found.
    const qsizetype at = part.lastIndexOf(closing);
    if (at < 0)
        return false;
    part.insert(at, text);
    return true;
}

} // namespace

bool AddDrawingParts(const QString& path, const Workbook& book) {
    Package package(path);
    if (!package.IsOpen())
        return false;
    QByteArray types;
    if (!package.Read(QStringLiteral("[Content_Types].xml"), types))
        return false;
    // Counts on across the sheets, and the loop below also skips numbers the package already uses.
    int drawing = 0;
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        if (book.sheets[i].shapes.empty())
            continue;
        QString drawingPart;
        do
            drawingPart = QStringLiteral("xl/drawings/drawing%1.xml").arg(++drawing);
        while (package.Has(drawingPart));
        // Sheets without shapes count here but use up no drawing number: with shapes on the first
        // and third sheet, sheet1.xml gets drawing1.xml and sheet3.xml gets drawing2.xml.
        const QString sheetPart = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        const QString relsPart = QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(i + 1);
        const QByteArray relId = "rIdShapes" + QByteArray::number(drawing);
        QByteArray sheet, rels;
        if (!package.Read(sheetPart, sheet))
            return false;
        // A sheet without relationships starts from an empty list. It is written with a separate
        // closing tag because InsertBefore looks for one.
        if (!package.Has(relsPart))
            rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";
        else if (!package.Read(relsPart, rels))
            return false;
        // The target is relative to the folder of the sheet part, so it climbs out of
        // xl/worksheets first.
        const QByteArray target = "../drawings/" + drawingPart.section(QLatin1Char('/'), -1).toUtf8();
        // The r prefix is declared on the element itself, so it works whether or not the sheet
        // declares it. The content types change only in memory here and collect the entries of all
        // sheets.
        if (!InsertBefore(sheet, "</worksheet>",
                          "<drawing xmlns:r=\"" + kRelationshipNs.toUtf8() + "\" r:id=\"" + relId + "\"/>") ||
            !InsertBefore(rels, "</Relationships>",
                          "<Relationship Id=\"" + relId + "\" Type=\"" + kDrawingRelType + "\" Target=\"" + target +
                              "\"/>") ||
            !InsertBefore(types, "</Types>",
                          "<Override PartName=\"/" + drawingPart.toUtf8() +
                              "\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"))
            return false;
        if (!package.Write(sheetPart, sheet) || !package.Write(relsPart, rels) ||
            !package.Write(drawingPart, DrawingXml(book.sheets[i].shapes)))
            return false;
    }
    // Close is what saves the parts written above; if it fails, the package counts as unchanged.
    return package.Write(QStringLiteral("[Content_Types].xml"), types) && package.Close();
}

std::vector<Shape> ReadDrawingPart(QIODevice& part) {
    std::vector<Shape> shapes;
    bool inShape = false, known = false, inXfrm = false;
    // Tells whom a colour, a noFill or an alpha belongs to, as the same elements serve the fill,
    // the line and the text.
    enum class Within { Shape, Line, Run } within = Within::Shape;
    int paragraphs = 0;
    // Drops the last shape when its kind was never recognised. Clearing inShape makes a second
    // call harmless, so it can run at a shape's end, at the next start and after the loop.
    const auto finish = [&] {
        if (inShape && !known)
            shapes.pop_back();
        inShape = false;
    };
    QXmlStreamReader xml(&part);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("xfrm"))
                inXfrm = false;
            else if (xml.name() == QLatin1String("ln") || xml.name() == QLatin1String("rPr"))
                within = Within::Shape;
            else if (xml.name() == QLatin1String("sp") || xml.name() == QLatin1String("cxnSp"))
                finish();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const auto a = xml.attributes();
        if (name == QLatin1String("sp") || name == QLatin1String("cxnSp")) {
            finish();
            shapes.emplace_back();
            // The weight that stays when the part gives no line width.
            shapes.back().lineWeight = 0.75;
            inShape = true;
            known = false;
            within = Within::Shape;
            paragraphs = 0;
            continue;
        }
        // Also passes over the anchor's own pos and ext, which come before the shape.
        if (!inShape)
            continue;
        Shape& shape = shapes.back();
        const bool drawingNs = xml.namespaceUri() == kDrawingNs;
        if (name == QLatin1String("cNvSpPr") &&
            (a.value(QLatin1String("txBox")) == QLatin1String("1") || a.value(QLatin1String("txBox")) == QLatin1String("true"))) {
            // This comes before the geometry, whose branch then skips text boxes; otherwise "rect"
            // would turn the box into a Rectangle.
            shape.kind = Shape::Kind::TextBox;
            known = true;
        } else if (name == QLatin1String("xfrm") && drawingNs) {
            // Guards the off and ext branches, since "ext" also names entries of extension lists.
            inXfrm = true;
            shape.flipH = a.value(QLatin1String("flipH")) == QLatin1String("1");
            shape.flipV = a.value(QLatin1String("flipV")) == QLatin1String("1");
        } else if (name == QLatin1String("off") && inXfrm) {
            shape.left = a.value(QLatin1String("x")).toDouble() / kEmuPerPoint;
            shape.top = a.value(QLatin1String("y")).toDouble() / kEmuPerPoint;
        } else if (name == QLatin1String("ext") && inXfrm) {
            shape.width = a.value(QLatin1String("cx")).toDouble() / kEmuPerPoint;
            shape.height = a.value(QLatin1String("cy")).toDouble() / kEmuPerPoint;
        } else if (name == QLatin1String("prstGeom") && shape.kind != Shape::Kind::TextBox) {
            const QStringView prst = a.value(QLatin1String("prst"));
            // Taken as known until no preset matches; the last branch takes that back and finish()
            // drops the shape.
            known = true;
            if (prst == QLatin1String("line") || prst == QLatin1String("straightConnector1"))
                shape.kind = Shape::Kind::Line;
            else if (prst == QLatin1String("rect"))
                shape.kind = Shape::Kind::Rectangle;
            else if (prst == QLatin1String("ellipse"))
                shape.kind = Shape::Kind::Ellipse;
            else if (prst == QLatin1String("arc"))
                shape.kind = Shape::Kind::Arc;
            else
                known = false;
        } else if (name == QLatin1String("gd")) {
            // Only constants are read: "val 5400000" gives 90.
            const QStringView formula = a.value(QLatin1String("fmla"));
            if (formula.startsWith(QLatin1String("val ")))
                shape.adjustments.push_back(formula.mid(4).toDouble() / kAngleUnit);
        } else if (name == QLatin1String("ln")) {
            within = Within::Line;
            if (a.hasAttribute(QLatin1String("w")))
                shape.lineWeight = a.value(QLatin1String("w")).toDouble() / kEmuPerPoint;
        } else if (name == QLatin1String("noFill")) {
            if (within == Within::Line)
                shape.lineVisible = false;
        } else if (name == QLatin1String("rPr") || name == QLatin1String("defRPr")) {
            // A shape has one size and one colour for all its text, so with several runs the last
            // value given wins.
            within = Within::Run;
            if (a.hasAttribute(QLatin1String("sz")))
                shape.fontSize = a.value(QLatin1String("sz")).toDouble() / 100;
        } else if (name == QLatin1String("srgbClr")) {
            // Text that is no hex number gives 0, which is black. A colour inside a line is
            // dropped, as neither branch takes it.
            const long colour = a.value(QLatin1String("val")).toString().toLong(nullptr, 16);
            if (within == Within::Shape)
                shape.fillColor = colour;
            else if (within == Within::Run)
                shape.fontColor = colour;
        } else if (name == QLatin1String("alpha") && within == Within::Shape) {
            // Opacity back to transparency: 75000 gives 0.25.
            shape.fillTransparency = 1 - a.value(QLatin1String("val")).toDouble() / 100000;
        } else if (name == QLatin1String("p") && drawingNs) {
            // The break goes before each paragraph but the first, so no line end trails the text.
            if (paragraphs++ > 0)
                shape.text += QLatin1Char('\n');
        } else if (name == QLatin1String("t") && drawingNs) {
            // Appends, so the runs of a paragraph join up. The call also consumes the closing tag,
            // which the loop therefore does not see.
            shape.text += xml.readElementText();
        }
    }
    finish();
    // Broken XML gives up the shapes already read too, and the caller sees the same empty list as
    // for a part without shapes.
    if (xml.hasError())
        return {};
    return shapes;
}

} // namespace platform::excel
