#pragma once

#include "XmlPullParser.h"

#include <QByteArrayView>
#include <QString>

// The values of a workbook's XML as its cells and styles write them: numbers,
// cell references, texts and the number formats that show dates.
namespace platform::excel {

// Built-in number formats that show dates or times.
bool IsDateFormatId(int id);
// A number format of the workbook's own that shows dates or times.
bool IsDateFormatCode(QString code);

// What a cell's "t" attribute makes of its value; anything unknown reads
// as a number, or as text when it is none.
enum class CellType { Number, Shared, Bool, Text, Date };
CellType CellTypeOf(QByteArrayView type);

// A whole number as QString::toInt reads it.
int IntOf(QByteArrayView text);
// A number as workbooks write it ("-12.5", "1E-3"); false for anything
// else (blanks, "+1", "inf", out of range), which the caller reads as text.
bool PlainNumber(QByteArrayView text, double& number);
// A cell reference ("AB12"); false when it names no cell.
bool CellRefOf(QByteArrayView ref, int& row, int& col);
// A text of the workbook as UTF-8, _xHHHH_ escapes decoded.
QString TextOf(QByteArrayView utf8);
// A flag attribute that is on ("1" or "true").
bool IsTrue(QByteArrayView flag);

} // namespace platform::excel
