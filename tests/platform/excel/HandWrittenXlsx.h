#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Workbooks whose parts are written by hand, for the .xlsx reader's tests.
namespace exceltest {

inline constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Eight shared texts: runs, phonetic guides, entities, character references,
// line ends, CDATA and an empty text.
QByteArray SharedStrings();

// A workbook of the given sheets (name, the part's XML) with these shared
// texts; the second sheet is hidden. Style 1 shows dates, 2 a date format
// of its own, 3 a plain number.
bool WriteBook(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& sheets,
               const QByteArray& sharedStrings = SharedStrings(), bool date1904 = false);

// A worksheet of the main namespace holding `body`.
QByteArray SheetXml(const QByteArray& body);

} // namespace exceltest
