/*
 * Turns the row and cell elements of a worksheet into sheet contents along two paths. In order,
 * OnRow moves the cursor and OnCell stores each cell at it; apart, ReadPiece gathers a Piece
 * without touching a sheet, and Merge places it after the cursor. Both paths go through ReadCell,
 * which finds the place, checks the limits, reads the value and looks up the style. Pieces must be
 * merged in sheet order, because each starts from the row the one before it left in the cursor. A
 * CellFault leaves OnRow and OnCell, but ReadPiece catches it and marks the piece as failed.
 */
#include "SheetRows.h"

#include <QDateTime>

namespace platform::excel {

namespace {

[[noreturn]] void Fault(ExcelError number) { throw CellFault{number}; }

// The elements the reader of the whole sheet keeps beyond rows and cells.
bool IsSheetElement(QByteArrayView name) {
    for (const char* element : {"col", "dimension", "mergeCell", "pageMargins", "pageSetup", "brk", "rowBreaks",
                                "colBreaks"})
        if (name == QByteArrayView(element))
            return true;
    return false;
}

} // namespace

// The reference, type and style in one pass over the attributes, then the
// value: this runs for every cell.
template <typename Store>
bool SheetRows::ReadCell(XmlPullParser& xml, int row, int& nextCol, qint64& cells, std::string& raw,
                         Store&& store) const {
    const CellPlace place = PlaceOf(xml, row, nextCol);
    CheckCell(place, ++cells);
    // Follows the cell's own reference when it has one: after "D5" (column 3) a cell without a
    // reference lands in column 4.
    nextCol = place.col + 1;
    QVariant value;
    if (!ReadValue(xml, place, raw, value))
        return false;
    store(place.row, place.col, std::move(value), LookOf(place.style));
    return true;
}

void SheetRows::OnRow(const XmlPullParser& xml, Sheet& sheet, Cursor& cursor) const {
    const QByteArrayView r = xml.Attribute("r");
    // Numbers in the file count from 1, so r="5" is row 4; r="0" becomes -1 and is refused below.
    cursor.row = r.isEmpty() ? cursor.row + 1 : IntOf(r) - 1;
    cursor.nextCol = 0;
    if (cursor.row < 0 || cursor.row >= mLimits.maxRows)
        Fault(ExcelError::TooLarge);
    if (IsTrue(xml.Attribute("customHeight")))
        sheet.rowHeights[cursor.row] = xml.AttributeText("ht").toDouble();
    if (IsTrue(xml.Attribute("hidden")))
        sheet.hiddenRows.insert(cursor.row);
}

void SheetRows::OnCell(XmlPullParser& xml, Sheet& sheet, Cursor& cursor, std::string& raw) const {
    const auto store = [&](int row, int col, QVariant&& value, const CellStyle* look) {
        // A cell with a style but no value must not reach SetValue, which would blank a value
        // already stored at that place.
        if (value.isValid())
            sheet.SetValue(row, col, std::move(value));
        if (look)
            sheet.SetStyle(row, col, *look);
    };
    ReadCell(xml, cursor.row, cursor.nextCol, cursor.cells, raw, store);
}

SheetRows::Piece SheetRows::ReadPiece(XmlPullParser& xml) const {
    Piece piece;
    bool counted = true; // rows still counted back (no number given yet)
    std::string raw;
    try {
        for (auto token = xml.Next(); token != XmlPullParser::Token::End && token != XmlPullParser::Token::Invalid;
             token = xml.Next()) {
            if (token != XmlPullParser::Token::StartElement)
                continue;
            const QByteArrayView name = xml.Name();
            if (XmlPullParser::Same(name, "row")) {
                const QByteArrayView r = xml.Attribute("r");
                if (r.isEmpty() && counted) {
                    --piece.lastRow;
                    ++piece.countedRows;
                } else if (r.isEmpty()) {
                    ++piece.lastRow;
                } else {
                    // From here on the piece holds real row numbers, and later rows without a
                    // number count up from this one.
                    piece.lastRow = IntOf(r) - 1;
                    counted = false;
                }
                // Rows still counted back are negative on purpose, so their limit can only be
                // checked in Merge.
                if (!counted && (piece.lastRow < 0 || piece.lastRow >= mLimits.maxRows))
                    Fault(ExcelError::TooLarge);
                piece.sawRow = true;
                piece.nextCol = 0;
                if (IsTrue(xml.Attribute("customHeight")))
                    piece.heights.emplace_back(piece.lastRow, xml.AttributeText("ht").toDouble());
                if (IsTrue(xml.Attribute("hidden")))
                    piece.hiddenRows.push_back(piece.lastRow);
            } else if (XmlPullParser::Same(name, "c")) {
                if (!piece.sawRow)
                    Fault(ExcelError::Damaged);
                const bool read = ReadCell(xml, piece.lastRow, piece.nextCol, piece.cellCount, raw,
                                           [&](int row, int col, QVariant&& value, const CellStyle* look) {
                                               if (value.isValid())
                                                   piece.cells.push_back({row, col, std::move(value)});
                                               // Only a pointer into mLooks is kept, so that vector
                                               // must stay alive and unchanged until Merge has
                                               // copied the style.
                                               if (look)
                                                   piece.looks.push_back({row, col, look});
                                           });
                if (!read)
                    break;
            } else if (IsSheetElement(name)) {
                Fault(ExcelError::Damaged);
            }
        }
        piece.ok = !xml.HasError();
    } catch (const CellFault&) {
        // What was gathered so far stays in the piece, but Merge refuses it before touching the
        // sheet.
        piece.ok = false;
    }
    return piece;
}

bool SheetRows::Merge(Piece& piece, Sheet& sheet, Cursor& cursor) const {
    if (!piece.ok)
        return false;
    const int before = cursor.row;
    // Rows counted back start at -2: with `before` at 9, -2 becomes 10 and -3 becomes 11. Rows
    // from 0 up are real and stay as they are.
    const auto rowOf = [&](int row) { return row >= 0 ? row : before + (-1 - row); };
    cursor.cells += piece.cellCount;
    // The last row counted back lands on before + countedRows. Checked ahead of the first write,
    // so a refusal leaves the sheet unchanged, though cursor.cells has already grown.
    if (cursor.cells > mLimits.maxCells || before + piece.countedRows >= mLimits.maxRows)
        return false;
    for (const auto& [row, height] : piece.heights)
        sheet.rowHeights[rowOf(row)] = height;
    for (const int row : piece.hiddenRows)
        sheet.hiddenRows.insert(rowOf(row));
    // The values are moved out, so a piece can be merged only once.
    for (Piece::Cell& cell : piece.cells)
        sheet.SetValue(rowOf(cell.row), cell.col, std::move(cell.value));
    for (const Piece::Styled& styled : piece.looks)
        sheet.SetStyle(rowOf(styled.row), styled.col, *styled.look);
    if (piece.sawRow) {
        cursor.row = rowOf(piece.lastRow);
        cursor.nextCol = piece.nextCol;
    }
    return true;
}

SheetRows::CellPlace SheetRows::PlaceOf(const XmlPullParser& xml, int row, int nextCol) const {
    QByteArrayView ref, typeName;
    CellPlace place{row, nextCol, -1, CellType::Number};
    for (qsizetype i = 0; i < xml.AttributeCount(); ++i) {
        const QByteArrayView attribute = xml.AttributeName(i);
        // The three attributes wanted have one-letter names; the test also keeps attribute[0]
        // within bounds.
        if (attribute.size() != 1)
            continue;
        if (attribute[0] == 'r')
            ref = xml.AttributeValue(i);
        else if (attribute[0] == 't')
            typeName = xml.AttributeValue(i);
        else if (attribute[0] == 's')
            place.style = IntOf(xml.AttributeValue(i));
    }
    // A reference overrides both the row and the column passed in, even inside a row counted back.
    if (!ref.isEmpty() && !CellRefOf(ref, place.row, place.col))
        Fault(ExcelError::Damaged);
    place.type = CellTypeOf(typeName);
    return place;
}

// Only upper bounds are tested, as a negative row is a valid place within a piece.
void SheetRows::CheckCell(const CellPlace& place, qint64 cells) const {
    if (place.row >= mLimits.maxRows || place.col >= mLimits.maxColumns || cells > mLimits.maxCells)
        Fault(ExcelError::TooLarge);
}

// The cell's value, read to the cell's end tag; false when the XML breaks
// inside it (the parser has then failed).
bool SheetRows::ReadValue(XmlPullParser& xml, const CellPlace& place, std::string& raw, QVariant& value) const {
    raw.clear();
    for (bool inCell = true; inCell;) {
        switch (xml.Next()) {
        case XmlPullParser::Token::EndElement:
            inCell = !xml.NameIs("c");
            break;
        case XmlPullParser::Token::StartElement:
            // Appending joins a text split into several runs: "Ab" and "c" in two t elements give
            // "Abc". Text outside v and t, such as a formula, is passed over.
            if ((xml.NameIs("v") || xml.NameIs("t")) && !xml.AppendElementText(raw))
                return false;
            break;
        case XmlPullParser::Token::Text:
            break;
        case XmlPullParser::Token::End:
        case XmlPullParser::Token::Invalid:
            return false;
        }
    }
    value = ValueOf(place.type, raw, place.style);
    return true;
}

QVariant SheetRows::ValueOf(CellType type, QByteArrayView raw, int style) const {
    switch (type) {
    case CellType::Shared:
        // The text's number, until the reader fills in the shared texts.
        return QVariant(qlonglong(IntOf(raw)));
    case CellType::Bool:
        return XmlPullParser::Same(raw, "1") || raw.compare("true", Qt::CaseInsensitive) == 0;
    case CellType::Text:
        return TextOf(raw);
    case CellType::Date:
        return QDateTime::fromString(QString::fromUtf8(raw), Qt::ISODate);
    case CellType::Number:
        break;
    }
    // Only number cells get here; without content they yield an invalid QVariant, which means an
    // empty cell.
    if (raw.isEmpty())
        return {};
    double number = 0;
    if (!PlainNumber(raw, number)) {
        const QString text = QString::fromUtf8(raw);
        bool ok = false;
        number = text.toDouble(&ok);
        // Content that is no number is kept as text rather than dropped.
        if (!ok)
            return text;
    }
    // The style index comes from the file, or is -1 without one, hence the range check. Serial 0
    // of the 1904 system is 1 January 1904, which is 1462 in the 1900 system that DateFromSerial
    // expects.
    if (style >= 0 && style < int(mDateStyles.size()) && mDateStyles[size_t(style)])
        return DateFromSerial(mDate1904 ? number + 1462 : number);
    return number;
}

// Null for a missing or unknown style and for one equal to the default, so plain cells add no
// entry to the sheet's style map.
const CellStyle* SheetRows::LookOf(int style) const {
    return style >= 0 && style < int(mLooks.size()) && mLooks[size_t(style)] != CellStyle() ? &mLooks[size_t(style)]
                                                                                              : nullptr;
}

} // namespace platform::excel
