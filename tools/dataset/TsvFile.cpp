/*
 * Converts between TSV text and TsvTable. Reading splits the text into lines, checks the header,
 * then splits each line at tabs and unescapes the fields; writing escapes the cells and joins them
 * again. Because tabs and line breaks inside cells are escaped, the raw characters can serve as
 * separators, and splitting can safely come before unescaping.
 */
#include "TsvFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace dataset {
namespace {

// Cell text that happens to be these two characters is written with its backslash doubled, so it
// is not read back as Null.
const QString kNullMark = QStringLiteral("\\N");

QString At(const QString& path, int line, const QString& reason) {
    return QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(reason);
}

bool ParseHeader(const QString& line, const QString& path, QStringList* columns, QString* error) {
    *columns = line.split(QLatin1Char('\t'));
    QSet<QString> seen;
    for (const QString& name : *columns) {
        // Names are compared without case, so "Id" and "ID" in one header count as duplicates.
        const QString key = name.trimmed().toLower();
        if (key.isEmpty() || name != name.trimmed()) {
            *error = At(path, 1, QStringLiteral("列名「%1」为空或带空白").arg(name));
            return false;
        }
        if (seen.contains(key)) {
            *error = At(path, 1, QStringLiteral("列名「%1」重复").arg(name));
            return false;
        }
        seen.insert(key);
    }
    return true;
}

} // namespace

QString EscapeTsvCell(const TsvCell& cell) {
    if (!cell)
        return kNullMark;
    QString out;
    out.reserve(cell->size());
    for (const QChar c : *cell) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// Works in one pass from left to right, so an escaped backslash cannot join the next character:
// backslash, backslash, t gives a backslash and a "t", not a tab. On failure *cell is left
// unchanged.
bool UnescapeTsvCell(const QString& field, TsvCell* cell) {
    if (field == kNullMark) {
        cell->reset();
        return true;
    }
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps to the character after the backslash; a backslash at the end of the field has none
        // and is an error.
        if (++i == field.size())
            return false;
        switch (field.at(i).unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return false;
        }
    }
    *cell = out;
    return true;
}

bool ParseTsv(const QString& text, const QString& path, TsvTable* table, QString* error) {
    table->path = path;
    table->columns.clear();
    table->rows.clear();
    QStringList lines = text.split(QLatin1Char('\n'));
    // A byte order mark left in place would become part of the first column's name, and the column
    // would not be found in the table.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    bool haveHeader = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Accepts files with CRLF line ends. A carriage return belonging to the last cell is not
        // lost, since it is written as an escape.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int lineNo = int(i + 1);
        if (!haveHeader) {
            if (!ParseHeader(line, path, &table->columns, error))
                return false;
            haveHeader = true;
            continue;
        }
        // A final line feed leaves an empty last element after the split, which is dropped here
        // too. Line numbers come from i, so skipped lines still count.
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Empty fields are kept by the split: "a", tab, tab, "b" is three fields, the middle one
        // empty text. RowValues depends on the counts being equal.
        if (fields.size() != table->columns.size()) {
            *error = At(path, lineNo, QStringLiteral("有 %1 个字段，表头有 %2 列").arg(fields.size()).arg(table->columns.size()));
            return false;
        }
        TsvRow row;
        row.line = lineNo;
        row.cells.resize(size_t(fields.size()));
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (!UnescapeTsvCell(fields.at(f), &row.cells[size_t(f)])) {
                *error = At(path, lineNo, QStringLiteral("列 %1 有无法识别的反斜杠转义").arg(table->columns.at(f)));
                return false;
            }
        }
        table->rows.push_back(std::move(row));
    }
    if (!haveHeader) {
        *error = At(path, 1, QStringLiteral("文件为空，缺少表头"));
        return false;
    }
    return true;
}

bool ReadTsvFile(const QString& path, TsvTable* table, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: 无法读取：%2").arg(path, file.errorString());
        return false;
    }
    return ParseTsv(QString::fromUtf8(file.readAll()), path, table, error);
}

bool WriteTsvFile(const TsvTable& table, QString* error) {
    QString text = table.columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const TsvRow& row : table.rows) {
        QStringList fields;
        for (const TsvCell& cell : row.cells)
            fields << EscapeTsvCell(cell);
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    // QSaveFile writes to a temporary file and replaces table.path on commit, so a failed write
    // leaves the old file in place.
    QSaveFile file(table.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("%1: 无法写入：%2").arg(table.path, file.errorString());
        return false;
    }
    return true;
}

} // namespace dataset
