// .xlsx read straight from the archive: each part is parsed as it is
// unpacked, never held whole, and every part is measured against the limits
// before and while it is read.
#include "ExcelFiles.h"
#include "ZipEntryDevice.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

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

// Built-in number formats that show dates or times.
bool IsDateFormatId(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36); }

bool IsDateFormatCode(QString code) {
    // Quoted texts, escapes and colours say nothing about dates.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]")));
    const QString lower = code.toLower();
    return lower.contains(QLatin1Char('y')) || lower.contains(QLatin1Char('d')) || lower.contains(QLatin1Char('h')) ||
           (lower.contains(QLatin1Char('m')) && !lower.contains(QLatin1Char('0')) && !lower.contains(QLatin1Char('#')));
}

class XlsxReader {
public:
    XlsxReader(const QString& path, const ReadLimits& limits) : mPath(path), mLimits(limits) {}

    OpenResult Read() {
        OpenResult result;
        try {
            Open();
            const QString workbookPart = MainPart();
            ReadRelations(workbookPart);
            Workbook book;
            ReadWorkbook(workbookPart, book);
            ReadSharedStrings();
            ReadStyles();
            for (size_t i = 0; i < book.sheets.size(); ++i)
                ReadSheet(mSheetParts[i], book.sheets[i]);
            result.book = std::move(book);
        } catch (const Stop& stop) {
            result.failure = stop.failure;
        }
        return result;
    }

private:
    [[noreturn]] void Fail(ExcelError number, const QString& problem = {}) { throw Stop{Failure(number, mPath, problem)}; }

    void Open() {
        int error = 0;
        mZip.reset(zip_open(QFile::encodeName(mPath).constData(), ZIP_RDONLY, &error));
        if (mZip)
            return;
        if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN || error == ZIP_ER_READ)
            Fail(ExcelError::NotFound);
        Fail(ExcelError::Damaged);
    }

    bool Exists(const QString& part) const {
        return zip_name_locate(mZip.get(), part.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // Parses one part; the handler sees every start element.
    template <typename Handler>
    void Parse(const QString& part, Handler&& onElement) {
        const zip_int64_t index = zip_name_locate(mZip.get(), part.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            Fail(ExcelError::MissingPart);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(mZip.get(), zip_uint64_t(index), 0, &stat) != 0)
            Fail(ExcelError::Damaged);
        if ((stat.valid & ZIP_STAT_SIZE) && qint64(stat.size) > mLimits.maxEntryBytes)
            Fail(ExcelError::TooLarge);
        ZipEntryDevice device(mZip.get(), zip_uint64_t(index), mLimits.maxEntryBytes);
        if (!device.open(QIODevice::ReadOnly))
            Fail(ExcelError::Damaged);
        QXmlStreamReader xml(&device);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                onElement(xml);
        }
        if (device.TooLarge())
            Fail(ExcelError::TooLarge);
        if (xml.hasError())
            Fail(ExcelError::Damaged);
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

    void ReadSharedStrings() {
        if (mSharedStringsPart.isEmpty())
            return;
        if (!Exists(mSharedStringsPart))
            Fail(ExcelError::MissingPart);
        Parse(mSharedStringsPart, [&](QXmlStreamReader& xml) {
            if (xml.name() != QLatin1String("si"))
                return;
            // The runs' texts joined; phonetic guides left out.
            QString text;
            int depth = 1;
            bool phonetic = false;
            while (depth > 0 && !xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    if (xml.name() == QLatin1String("rPh"))
                        phonetic = true;
                    else if (xml.name() == QLatin1String("t") && !phonetic) {
                        text += xml.readElementText();
                        --depth;
                    }
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                    if (xml.name() == QLatin1String("rPh"))
                        phonetic = false;
                }
            }
            mStrings << text;
        });
    }

    void ReadStyles() {
        if (mStylesPart.isEmpty() || !Exists(mStylesPart))
            return;
        QHash<int, bool> customDates;
        bool inCellXfs = false;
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
        });
    }

    QVariant CellValue(const QString& type, const QString& raw, int style) const {
        if (type == QLatin1String("s")) {
            const int index = raw.toInt();
            return index >= 0 && index < mStrings.size() ? QVariant(mStrings.at(index)) : QVariant(QString());
        }
        if (type == QLatin1String("b"))
            return raw == QLatin1String("1") || raw.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("e"))
            return raw;
        if (type == QLatin1String("d"))
            return QDateTime::fromString(raw, Qt::ISODate);
        if (raw.isEmpty())
            return {};
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (!ok)
            return raw;
        if (style >= 0 && style < int(mDateStyles.size()) && mDateStyles[size_t(style)])
            return DateFromSerial(mDate1904 ? number + 1462 : number);
        return number;
    }

    void ReadSheet(const QString& part, Sheet& sheet) {
        if (!Exists(part))
            Fail(ExcelError::MissingPart);
        int row = -1;
        int nextCol = 0;
        qint64 cells = 0;
        Parse(part, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            const QStringView name = xml.name();
            if (name == QLatin1String("row")) {
                const QStringView r = a.value(QLatin1String("r"));
                row = r.isEmpty() ? row + 1 : r.toInt() - 1;
                nextCol = 0;
                if (row < 0 || row >= mLimits.maxRows)
                    Fail(ExcelError::TooLarge);
                if (a.value(QLatin1String("customHeight")) == QLatin1String("1") ||
                    a.value(QLatin1String("customHeight")) == QLatin1String("true"))
                    sheet.rowHeights[row] = a.value(QLatin1String("ht")).toDouble();
                if (a.value(QLatin1String("hidden")) == QLatin1String("1") ||
                    a.value(QLatin1String("hidden")) == QLatin1String("true"))
                    sheet.hiddenRows.insert(row);
            } else if (name == QLatin1String("c")) {
                int r = row, col = nextCol;
                const QString ref = a.value(QLatin1String("r")).toString();
                if (!ref.isEmpty() && !ParseCellRef(ref, r, col))
                    Fail(ExcelError::Damaged);
                if (r >= mLimits.maxRows || col >= mLimits.maxColumns || ++cells > mLimits.maxCells)
                    Fail(ExcelError::TooLarge);
                nextCol = col + 1;
                const QString type = a.value(QLatin1String("t")).toString();
                const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : -1;
                QString raw;
                while (!xml.atEnd()) {
                    const auto token = xml.readNext();
                    if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                        break;
                    if (token == QXmlStreamReader::StartElement &&
                        (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
                        raw += xml.readElementText();
                }
                const QVariant value = CellValue(type, raw, style);
                if (value.isValid())
                    sheet.SetValue(r, col, value);
            } else if (name == QLatin1String("col")) {
                const int first = a.value(QLatin1String("min")).toInt() - 1;
                const int last = std::min(a.value(QLatin1String("max")).toInt() - 1, mLimits.maxColumns - 1);
                const bool hidden = a.value(QLatin1String("hidden")) == QLatin1String("1") ||
                                    a.value(QLatin1String("hidden")) == QLatin1String("true");
                for (int c = std::max(first, 0); c <= last && c - first < 1024; ++c) {
                    if (a.hasAttribute(QLatin1String("width")))
                        sheet.columnWidths[c] = a.value(QLatin1String("width")).toDouble();
                    if (hidden)
                        sheet.hiddenColumns.insert(c);
                }
            } else if (name == QLatin1String("mergeCell")) {
                const QStringList ends = a.value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
                CellRange range;
                if (ends.size() == 2 && ParseCellRef(ends[0], range.firstRow, range.firstCol) &&
                    ParseCellRef(ends[1], range.lastRow, range.lastCol))
                    sheet.merges.push_back(range);
            } else if (name == QLatin1String("pageMargins")) {
                sheet.margins = {a.value(QLatin1String("left")).toDouble(),  a.value(QLatin1String("right")).toDouble(),
                                 a.value(QLatin1String("top")).toDouble(),   a.value(QLatin1String("bottom")).toDouble(),
                                 a.value(QLatin1String("header")).toDouble(), a.value(QLatin1String("footer")).toDouble()};
            } else if (name == QLatin1String("pageSetup")) {
                sheet.landscape = a.value(QLatin1String("orientation")) == QLatin1String("landscape");
            } else if (name == QLatin1String("brk")) {
                // Only row breaks are kept; column breaks sit in colBreaks.
                if (mInRowBreaks)
                    sheet.rowBreaks.insert(a.value(QLatin1String("id")).toInt());
            } else if (name == QLatin1String("rowBreaks")) {
                mInRowBreaks = true;
            } else if (name == QLatin1String("colBreaks")) {
                mInRowBreaks = false;
            }
        });
        mInRowBreaks = false;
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
    bool mDate1904 = false;
    bool mInRowBreaks = false;
};

} // namespace

OpenResult ReadXlsx(const QString& path, const ReadLimits& limits) { return XlsxReader(path, limits).Read(); }

} // namespace platform::excel
