#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dataset {

// The rows of one table as text. A data file is UTF-8; its first line names
// the columns; each further line is one row of tab-separated cells. "\N" is
// Null; "\t", "\n", "\r" and "\\" stand for a tab, a line feed, a carriage
// return and a backslash inside a cell. Empty lines are skipped.
using TsvCell = std::optional<QString>; // nullopt is Null

struct TsvRow {
    int line = 0; // 1-based line of the file, for messages
    std::vector<TsvCell> cells;
};

struct TsvTable {
    QString path;
    QStringList columns;
    std::vector<TsvRow> rows;
};

// Errors name the file and the line: "<path>:<line>: <reason>".
bool ParseTsv(const QString& text, const QString& path, TsvTable* table, QString* error);
bool ReadTsvFile(const QString& path, TsvTable* table, QString* error);
bool WriteTsvFile(const TsvTable& table, QString* error);

QString EscapeTsvCell(const TsvCell& cell);
// False for a backslash that starts no known escape.
bool UnescapeTsvCell(const QString& field, TsvCell* cell);

} // namespace dataset
