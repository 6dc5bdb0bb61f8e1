// .xlsx read straight from the archive: each part is parsed as it is
// unpacked, never held whole, and every part is measured against the limits
// before and while it is read. The rows of a large sheet and its shared
// texts are parsed in pieces on several threads.
#include "BodySplitDevice.h"
#include "ExcelFiles.h"
#include "PiecesInOrder.h"
#include "ReadAheadDevice.h"
#include "RowBands.h"
#include "SheetRows.h"
#include "XlsxDrawing.h"
#include "XlsxValues.h"
#include "XmlPullParser.h"
#include "ZipEntryDevice.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace platform::excel {

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Reading stopped: the failure to hand back.
struct Stop {
    ExcelFailure failure;
};

class XlsxReader {
public:
    XlsxReader(const QString& path, const ReadLimits& limits) : mPath(path), mLimits(limits) {}

    OpenResult Read() {
        OpenResult result;
        // The shared texts are read on a thread of their own beside the
        // styles and sheets: in a large workbook they are the second largest
        // part. They come first in the order of reading, so their failure is
        // the one reported when both sides fail.
        std::future<ExcelFailure> sharedTexts;
        try {
            mZip = OpenArchive();
            const QString workbookPart = MainPart();
            ReadRelations(workbookPart);
            Workbook book;
            ReadWorkbook(workbookPart, book);
            sharedTexts = ReadSharedStringsAside();
            ReadStyles();
            for (size_t i = 0; i < book.sheets.size(); ++i) {
                ReadSheet(mSheetParts[i], book.sheets[i]);
                if (mLimits.looks)
                    ReadDrawings(mSheetParts[i], book.sheets[i]);
            }
            if (sharedTexts.valid())
                if (const ExcelFailure failure = sharedTexts.get())
                    throw Stop{failure};
            for (Sheet& sheet : book.sheets)
                FillSharedTexts(sheet);
            result.book = std::move(book);
        } catch (const Stop& stop) {
            const ExcelFailure first = sharedTexts.valid() ? sharedTexts.get() : ExcelFailure{};
            result.failure = first ? first : stop.failure;
        }
        return result;
    }

private:
    [[noreturn]] void Fail(ExcelError number, const QString& problem = {}) const {
        throw Stop{Failure(number, mPath, problem)};
    }

    // The archive, opened once for each thread that reads it.
    ZipPtr OpenArchive() const {
        int error = 0;
        ZipPtr archive(zip_open(QFile::encodeName(mPath).constData(), ZIP_RDONLY, &error));
        if (archive)
            return archive;
        if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN || error == ZIP_ER_READ)
            Fail(ExcelError::NotFound);
        Fail(ExcelError::Damaged);
    }

    bool Exists(const QString& part) const {
        return zip_name_locate(mZip.get(), part.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // One part as a stream, measured against the limits before it is read.
    // A reader that reads in large pieces of its own takes it unbuffered.
    std::unique_ptr<ZipEntryDevice> OpenPart(zip_t* archive, const QString& part,
                                             QIODevice::OpenMode mode = QIODevice::ReadOnly) const {
        const zip_int64_t index = zip_name_locate(archive, part.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            Fail(ExcelError::MissingPart);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0)
            Fail(ExcelError::Damaged);
        if ((stat.valid & ZIP_STAT_SIZE) && qint64(stat.size) > mLimits.maxEntryBytes)
            Fail(ExcelError::TooLarge);
        auto device = std::make_unique<ZipEntryDevice>(archive, zip_uint64_t(index), mLimits.maxEntryBytes);
        if (!device->open(mode))
            Fail(ExcelError::Damaged);
        return device;
    }

    // Parses one of the small parts; the handler sees every start element.
    template <typename Handler> void Parse(const QString& part, Handler&& onElement) {
        const auto device = OpenPart(mZip.get(), part);
        QXmlStreamReader xml(device.get());
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                onElement(xml);
        }
        if (device->TooLarge())
            Fail(ExcelError::TooLarge);
        if (xml.hasError())
            Fail(ExcelError::Damaged);
    }

    // The same for the large parts (sheets, shared strings), read on their
    // bytes from the archive the calling thread reads; a part in another
    // encoding than UTF-8 is read whole and turned into UTF-8 first.
    template <typename Handler> void Scan(zip_t* archive, const QString& part, Handler&& onElement) const {
        const auto device = OpenPart(archive, part, QIODevice::ReadOnly | QIODevice::Unbuffered);
        bool failed = false;
        bool foreign = false;
        {
            // Unpacked on a thread of its own while it is parsed here; that
            // thread is done with the part when this block ends.
            ReadAheadDevice unpacked(*device);
            XmlPullParser xml(unpacked);
            ScanWith(xml, onElement);
            failed = xml.HasError();
            foreign = xml.ForeignEncoding();
        }
        if (device->TooLarge())
            Fail(ExcelError::TooLarge);
        if (!failed)
            return;
        if (!foreign)
            Fail(ExcelError::Damaged);
        const auto again = OpenPart(archive, part);
        QByteArray bytes = again->readAll();
        if (again->TooLarge())
            Fail(ExcelError::TooLarge);
        QStringDecoder decoder;
        if (const auto unicode = QStringConverter::encodingForData(bytes, u'<')) {
            decoder = QStringDecoder(*unicode);
        } else {
            QXmlStreamReader declaration(bytes);
            declaration.readNext();
            decoder = QStringDecoder(declaration.documentEncoding().toLatin1().constData());
        }
        if (!decoder.isValid())
            Fail(ExcelError::Damaged);
        QByteArray utf8 = QString(decoder(bytes)).toUtf8();
        if (decoder.hasError())
            Fail(ExcelError::Damaged);
        bytes.clear();
        QBuffer buffer(&utf8);
        buffer.open(QIODevice::ReadOnly);
        XmlPullParser transcoded(buffer, true);
        ScanWith(transcoded, onElement);
        if (transcoded.HasError())
            Fail(ExcelError::Damaged);
    }

    template <typename Handler> static void ScanWith(XmlPullParser& xml, Handler&& onElement) {
        for (auto token = xml.Next(); token != XmlPullParser::Token::End && token != XmlPullParser::Token::Invalid;
             token = xml.Next())
            if (token == XmlPullParser::Token::StartElement)
                onElement(xml);
    }

    // The unpacked size of a part, -1 when the archive does not say.
    qint64 PartSize(zip_t* archive, const QString& part) const {
        const zip_int64_t index = zip_name_locate(archive, part.toUtf8().constData(), ZIP_FL_NOCASE);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (index < 0 || zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return -1;
        return qint64(stat.size);
    }

    // Pieces parsed at once for each large part; the sheet and the shared
    // texts are read side by side.
    static int PiecesAtOnce() { return int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)); }

    // Scan() for a large part whose body, the children of `element`, is cut
    // into pieces that end after a `child`; each piece is parsed by
    // readPiece on a thread of its own and merged in order on this one, the
    // rest goes to onElement as Scan() would hand it. A part that cannot be
    // cut (another encoding, no such element) goes to onElement whole. False
    // when the part must be read by Scan() after all: too small to be worth
    // cutting, or anything failed, a piece's limits included; what the
    // handlers did must then be undone.
    template <typename Piece, typename Handler, typename ReadPiece, typename Merge>
    bool ScanInPieces(zip_t* archive, const QString& part, const QByteArray& element, const QByteArray& child,
                      Handler&& onElement, ReadPiece&& readPiece, Merge&& merge) const {
        if (PartSize(archive, part) < 2 * mLimits.pieceBytes)
            return false;
        try {
            const auto device = OpenPart(archive, part, QIODevice::ReadOnly | QIODevice::Unbuffered);
            // Each piece is parsed as the content of an element of its own,
            // with the prefixes the part declared around it.
            QByteArray opening;
            const QByteArray closing = "</" + element + ">";
            PiecesInOrder<Piece> pieces(PiecesAtOnce(), std::forward<Merge>(merge));
            bool read = false;
            {
                ReadAheadDevice unpacked(*device);
                BodySplitDevice split(unpacked, element, child, mLimits.pieceBytes, [&](QByteArray body) {
                    return pieces.Add([&opening, &closing, &readPiece, body = std::move(body)] {
                        QByteArray document;
                        document.reserve(opening.size() + body.size() + closing.size());
                        document.append(opening).append(body).append(closing);
                        QBuffer buffer(&document);
                        buffer.open(QIODevice::ReadOnly);
                        XmlPullParser xml(buffer, true);
                        return readPiece(xml);
                    });
                }, [&] { return pieces.Finish(); });
                XmlPullParser xml(split);
                xml.TrackStartTagEnds();
                ScanWith(xml, [&](XmlPullParser& x) {
                    const bool body = !split.Diverted() && split.HeadEnd() >= 0 &&
                                      x.StartTagEnd() == split.HeadEnd() && x.Name() == QByteArrayView(element);
                    onElement(x);
                    if (body) {
                        opening = "<" + element + QByteArray::fromStdString(x.InScopeDeclarations()) + ">";
                        split.Divert();
                    }
                });
                read = !xml.HasError() && !split.Stopped();
            }
            return read && !device->TooLarge();
        } catch (const Stop&) {
            return false;
        } catch (const CellFault&) {
            return false;
        }
    }

    static QString ResolvePart(const QString& folder, const QString& target) {
        if (target.startsWith(QLatin1Char('/')))
            return target.mid(1);
        QStringList parts = folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
        for (const QString& piece : target.split(QLatin1Char('/'))) {
            if (piece == QLatin1String(".."))
                parts.isEmpty() ? void() : parts.removeLast();
            else if (piece != QLatin1String("."))
                parts << piece;
        }
        return parts.join(QLatin1Char('/'));
    }

    static QString FolderOf(const QString& part) {
        const int slash = part.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : part.left(slash);
    }

    static QString RelsOf(const QString& part) {
        const int slash = part.lastIndexOf(QLatin1Char('/'));
        return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    }

    // The workbook part the package names; a package of another kind (a
    // document, a presentation) is no workbook.
    QString MainPart() {
        if (Exists(QStringLiteral("EncryptedPackage")))
            Fail(ExcelError::Encrypted);
        QString main;
        if (Exists(QStringLiteral("_rels/.rels")))
            Parse(QStringLiteral("_rels/.rels"), [&](QXmlStreamReader& xml) {
                if (xml.name() == QLatin1String("Relationship") &&
                    xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                    main = ResolvePart({}, xml.attributes().value(QLatin1String("Target")).toString());
            });
        if (main.isEmpty())
            main = QStringLiteral("xl/workbook.xml");
        if (!main.endsWith(QLatin1String("workbook.xml"), Qt::CaseInsensitive))
            Fail(ExcelError::UnknownFormat, QStringLiteral("是其他办公文档，不是电子表格文件。"));
        if (!Exists(main))
            Fail(Exists(QStringLiteral("[Content_Types].xml")) ? ExcelError::MissingPart : ExcelError::UnknownFormat);
        return main;
    }

    void ReadRelations(const QString& workbookPart) {
        const QString rels = RelsOf(workbookPart);
        const QString folder = FolderOf(workbookPart);
        if (!Exists(rels))
            Fail(ExcelError::MissingPart);
        Parse(rels, [&](QXmlStreamReader& xml) {
            if (xml.name() != QLatin1String("Relationship"))
                return;
            const auto a = xml.attributes();
            const QString target = ResolvePart(folder, a.value(QLatin1String("Target")).toString());
            const QStringView type = a.value(QLatin1String("Type"));
            mRelations.insert(a.value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(QLatin1String("/sharedStrings")))
                mSharedStringsPart = target;
            else if (type.endsWith(QLatin1String("/styles")))
                mStylesPart = target;
        });
    }

    void ReadWorkbook(const QString& part, Workbook& book) {
        Parse(part, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView flag = a.value(QLatin1String("date1904"));
                mDate1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                QString id;
                for (const auto& attribute : a)
                    if (attribute.name() == QLatin1String("id"))
                        id = attribute.value().toString();
                const QString target = mRelations.value(id);
                if (target.isEmpty())
                    Fail(ExcelError::MissingPart);
                Sheet& sheet = book.AddSheet(a.value(QLatin1String("name")).toString());
                sheet.hidden = !a.value(QLatin1String("state")).isEmpty() &&
                               a.value(QLatin1String("state")) != QLatin1String("visible");
                mSheetParts << target;
            } else if (xml.name() == QLatin1String("definedName")) {
                DefinedName name{a.value(QLatin1String("name")).toString(), {}};
                name.reference = xml.readElementText();
                book.names.push_back(name);
            }
        });
    }

    // Starts reading the shared texts on a thread of their own, from an
    // archive of its own; no future when the workbook has none.
    std::future<ExcelFailure> ReadSharedStringsAside() {
        if (mSharedStringsPart.isEmpty())
            return {};
        if (!Exists(mSharedStringsPart))
            Fail(ExcelError::MissingPart);
        return std::async(std::launch::async, [this] {
            try {
                ReadSharedStrings(OpenArchive().get());
                return ExcelFailure{};
            } catch (const Stop& stop) {
                return stop.failure;
            }
        });
    }

    // One shared text, the parser at its "si" element: the runs' texts
    // joined, phonetic guides left out. False when the XML breaks inside it.
    static bool ReadSharedText(XmlPullParser& xml, std::string& text, QString& out) {
        text.clear();
        int depth = 1;
        bool phonetic = false;
        while (depth > 0) {
            const auto token = xml.Next();
            if (token == XmlPullParser::Token::StartElement) {
                ++depth;
                if (xml.NameIs("rPh"))
                    phonetic = true;
                else if (xml.NameIs("t") && !phonetic) {
                    if (!xml.AppendElementText(text))
                        return false;
                    --depth;
                }
            } else if (token == XmlPullParser::Token::EndElement) {
                --depth;
                if (xml.NameIs("rPh"))
                    phonetic = false;
            } else if (token != XmlPullParser::Token::Text) {
                return false;
            }
        }
        out = TextOf(text);
        return true;
    }

    // Shared texts read apart from the rest.
    struct TextsPiece {
        QStringList texts;
        bool ok = true;
    };

    void ReadSharedStrings(zip_t* archive) {
        std::string text;
        const auto onElement = [&](XmlPullParser& xml) {
            if (xml.NameIs("sst")) {
                // Room for the strings the table says it holds; a count no
                // file backs reserves no more than a bounded amount.
                constexpr qint64 kMostReserved = qint64(1) << 20;
                const qint64 count = xml.AttributeText("uniqueCount").toLongLong();
                if (count > 0 && mStrings.isEmpty())
                    mStrings.reserve(qsizetype(std::min({count, mLimits.maxCells, kMostReserved})));
                return;
            }
            QString shared;
            if (xml.NameIs("si") && ReadSharedText(xml, text, shared))
                mStrings << shared;
        };
        const auto readPiece = [](XmlPullParser& xml) {
            TextsPiece piece;
            std::string scratch;
            ScanWith(xml, [&](XmlPullParser& x) {
                QString shared;
                if (x.NameIs("si") && ReadSharedText(x, scratch, shared))
                    piece.texts << shared;
            });
            piece.ok = !xml.HasError();
            return piece;
        };
        const auto merge = [&](TextsPiece& piece) {
            if (piece.ok)
                mStrings.append(std::move(piece.texts));
            return piece.ok;
        };
        if (ScanInPieces<TextsPiece>(archive, mSharedStringsPart, "sst", "si", onElement, readPiece, merge))
            return;
        mStrings.clear();
        Scan(archive, mSharedStringsPart, onElement);
    }

    void ReadStyles() {
        if (mStylesPart.isEmpty() || !Exists(mStylesPart))
            return;
        QHash<int, bool> customDates;
        bool inCellXfs = false;
        // The looks the cell formats combine, kept when asked for.
        enum class Section { Other, Fonts, Fills, CellXfs } section = Section::Other;
        std::vector<CellStyle> fonts, fills;
        struct Xf {
            int font = 0, fill = 0;
            CellStyle alignment;
        };
        std::vector<Xf> xfs;
        // A flag element is on unless its value says otherwise.
        const auto on = [](QStringView flag) { return flag != QLatin1String("0") && flag != QLatin1String("false"); };
        const auto rgb = [](QStringView text) {
            bool ok = false;
            const long value = text.toString().toLong(&ok, 16);
            return ok && !text.isEmpty() ? value & 0xFFFFFF : -1L;
        };
        Parse(mStylesPart, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt"))
                customDates.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                   IsDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
            else if (xml.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (xml.name() == QLatin1String("cellStyleXfs") || xml.name() == QLatin1String("dxfs"))
                inCellXfs = false;
            else if (xml.name() == QLatin1String("xf") && inCellXfs) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                mDateStyles.push_back(customDates.contains(id) ? customDates.value(id) : IsDateFormatId(id));
            }
            if (!mLimits.looks)
                return;
            const QStringView name = xml.name();
            if (name == QLatin1String("fonts"))
                section = Section::Fonts;
            else if (name == QLatin1String("fills"))
                section = Section::Fills;
            else if (name == QLatin1String("cellXfs"))
                section = Section::CellXfs;
            else if (name == QLatin1String("borders") || name == QLatin1String("cellStyleXfs") ||
                     name == QLatin1String("cellStyles") || name == QLatin1String("dxfs"))
                section = Section::Other;
            else if (section == Section::Fonts) {
                if (name == QLatin1String("font"))
                    fonts.emplace_back();
                else if (fonts.empty())
                    return;
                else if (name == QLatin1String("b"))
                    fonts.back().bold = on(a.value(QLatin1String("val")));
                else if (name == QLatin1String("i"))
                    fonts.back().italic = on(a.value(QLatin1String("val")));
                else if (name == QLatin1String("u"))
                    fonts.back().underline = a.value(QLatin1String("val")) != QLatin1String("none");
                else if (name == QLatin1String("color"))
                    fonts.back().fontColor = rgb(a.value(QLatin1String("rgb")));
            } else if (section == Section::Fills) {
                if (name == QLatin1String("fill"))
                    fills.emplace_back();
                else if (!fills.empty() && name == QLatin1String("fgColor"))
                    fills.back().fillColor = rgb(a.value(QLatin1String("rgb")));
            } else if (section == Section::CellXfs) {
                if (name == QLatin1String("xf")) {
                    xfs.push_back({a.value(QLatin1String("fontId")).toInt(), a.value(QLatin1String("fillId")).toInt(), {}});
                } else if (!xfs.empty() && name == QLatin1String("alignment")) {
                    CellStyle& look = xfs.back().alignment;
                    const QStringView h = a.value(QLatin1String("horizontal"));
                    look.hAlign = h == QLatin1String("left")     ? HAlign::Left
                                  : h == QLatin1String("center") ? HAlign::Center
                                  : h == QLatin1String("right")  ? HAlign::Right
                                                                 : HAlign::General;
                    const QStringView v = a.value(QLatin1String("vertical"));
                    look.vAlign = v == QLatin1String("top")      ? VAlign::Top
                                  : v == QLatin1String("center") ? VAlign::Center
                                                                 : VAlign::Bottom;
                    const QStringView wrap = a.value(QLatin1String("wrapText"));
                    look.wrap = wrap == QLatin1String("1") || wrap == QLatin1String("true");
                }
            }
        });
        for (const Xf& xf : xfs) {
            CellStyle style = xf.alignment;
            if (xf.font >= 0 && xf.font < int(fonts.size())) {
                const CellStyle& font = fonts[size_t(xf.font)];
                style.bold = font.bold;
                style.italic = font.italic;
                style.underline = font.underline;
                style.fontColor = font.fontColor;
            }
            if (xf.fill >= 0 && xf.fill < int(fills.size()))
                style.fillColor = fills[size_t(xf.fill)].fillColor;
            mCellStyles.push_back(style);
        }
    }

    // The cells that hold a shared text's number get the text; a number out
    // of the table's range reads as an empty text. No other cell this reader
    // makes holds a whole number.
    void FillSharedTexts(Sheet& sheet) const {
        const auto fill = [&](QVariant& value) {
            if (value.typeId() != QMetaType::LongLong)
                return;
            const qlonglong index = *static_cast<const qlonglong*>(value.constData());
            value = index >= 0 && index < mStrings.size() ? QVariant(mStrings.at(qsizetype(index))) : QVariant(QString());
        };
        InRowBands(0, sheet.RowCount(), RowBandCount(0, sheet.RowCount(), sheet.ColumnCount()),
                   [&](int, int from, int to) { sheet.ForEachValue(from, to, fill); });
    }

    // One element of a sheet read in order.
    void OnSheetElement(XmlPullParser& xml, const SheetRows& rows, Sheet& sheet, SheetRows::Cursor& cursor,
                        std::string& raw) {
        const QByteArrayView name = xml.Name();
        if (XmlPullParser::Same(name, "row")) {
            rows.OnRow(xml, sheet, cursor);
        } else if (XmlPullParser::Same(name, "c")) {
            rows.OnCell(xml, sheet, cursor, raw);
        } else if (XmlPullParser::Same(name, "col")) {
            const int first = xml.AttributeText("min").toInt() - 1;
            const int last = std::min(xml.AttributeText("max").toInt() - 1, mLimits.maxColumns - 1);
            const bool hidden = IsTrue(xml.Attribute("hidden"));
            for (int c = std::max(first, 0); c <= last && c - first < 1024; ++c) {
                if (xml.HasAttribute("width"))
                    sheet.columnWidths[c] = xml.AttributeText("width").toDouble();
                if (hidden)
                    sheet.hiddenColumns.insert(c);
            }
        } else if (XmlPullParser::Same(name, "dimension")) {
            // The used range the sheet declares: its rows get their room
            // at once (a wrong or missing range only costs the reserve).
            int lastRow = 0, lastCol = 0;
            const QByteArrayView ref = xml.Attribute("ref");
            const qsizetype colon = ref.indexOf(':');
            if (colon > 0 && CellRefOf(ref.sliced(colon + 1), lastRow, lastCol) && lastRow < mLimits.maxRows)
                sheet.ReserveRows(lastRow + 1);
        } else if (XmlPullParser::Same(name, "mergeCell")) {
            const QStringList ends = xml.AttributeText("ref").split(QLatin1Char(':'));
            CellRange range;
            if (ends.size() == 2 && ParseCellRef(ends[0], range.firstRow, range.firstCol) &&
                ParseCellRef(ends[1], range.lastRow, range.lastCol))
                sheet.merges.push_back(range);
        } else if (XmlPullParser::Same(name, "pageMargins")) {
            sheet.margins = {xml.AttributeText("left").toDouble(),   xml.AttributeText("right").toDouble(),
                             xml.AttributeText("top").toDouble(),    xml.AttributeText("bottom").toDouble(),
                             xml.AttributeText("header").toDouble(), xml.AttributeText("footer").toDouble()};
        } else if (XmlPullParser::Same(name, "pageSetup")) {
            sheet.landscape = xml.Attribute("orientation") == "landscape";
        } else if (XmlPullParser::Same(name, "brk")) {
            (mInRowBreaks ? sheet.rowBreaks : sheet.colBreaks).insert(xml.AttributeText("id").toInt());
        } else if (XmlPullParser::Same(name, "rowBreaks")) {
            mInRowBreaks = true;
        } else if (XmlPullParser::Same(name, "colBreaks")) {
            mInRowBreaks = false;
        }
    }

    void ReadSheet(const QString& part, Sheet& sheet) {
        if (!Exists(part))
            Fail(ExcelError::MissingPart);
        const SheetRows rows(mLimits, mDateStyles, mCellStyles, mDate1904);
        try {
            const Sheet unread = sheet;
            if (!ReadSheetInPieces(part, rows, sheet)) {
                sheet = unread;
                mInRowBreaks = false;
                SheetRows::Cursor cursor;
                std::string raw;
                Scan(mZip.get(), part, [&](XmlPullParser& xml) { OnSheetElement(xml, rows, sheet, cursor, raw); });
            }
            mInRowBreaks = false;
        } catch (const CellFault& fault) {
            Fail(fault.number);
        }
    }

    // A large sheet with its rows read in pieces on several threads; false
    // when it must be read in order after all.
    bool ReadSheetInPieces(const QString& part, const SheetRows& rows, Sheet& sheet) {
        SheetRows::Cursor cursor;
        std::string raw;
        return ScanInPieces<SheetRows::Piece>(
            mZip.get(), part, "sheetData", "row",
            [&](XmlPullParser& xml) { OnSheetElement(xml, rows, sheet, cursor, raw); },
            [&rows](XmlPullParser& xml) { return rows.ReadPiece(xml); },
            [&](SheetRows::Piece& piece) { return rows.Merge(piece, sheet, cursor); });
    }

    // The shapes of the drawings the sheet's relationships name. A drawing
    // that cannot be read leaves the sheet without its shapes, as drawings
    // are no part of its values.
    void ReadDrawings(const QString& sheetPart, Sheet& sheet) {
        const QString rels = RelsOf(sheetPart);
        if (!Exists(rels))
            return;
        QStringList drawings;
        Parse(rels, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("Relationship") &&
                a.value(QLatin1String("Type")).endsWith(QLatin1String("/drawing")))
                drawings << ResolvePart(FolderOf(sheetPart), a.value(QLatin1String("Target")).toString());
        });
        for (const QString& drawing : drawings) {
            if (!Exists(drawing))
                continue;
            const auto device = OpenPart(mZip.get(), drawing);
            std::vector<Shape> shapes = ReadDrawingPart(*device);
            if (device->TooLarge())
                Fail(ExcelError::TooLarge);
            sheet.shapes.insert(sheet.shapes.end(), shapes.begin(), shapes.end());
        }
    }

    QString mPath;
    ReadLimits mLimits;
    ZipPtr mZip;
    QHash<QString, QString> mRelations;
    QString mSharedStringsPart;
    QString mStylesPart;
    QStringList mSheetParts;
    QStringList mStrings;
    std::vector<bool> mDateStyles;
    std::vector<CellStyle> mCellStyles; // filled only when cell styles are asked for
    bool mDate1904 = false;
    bool mInRowBreaks = false;
};

} // namespace

OpenResult ReadXlsx(const QString& path, const ReadLimits& limits) { return XlsxReader(path, limits).Read(); }

} // namespace platform::excel
