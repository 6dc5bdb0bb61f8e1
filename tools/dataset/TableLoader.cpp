/*
 * Loads parsed TSV rows into existing tables. LoadRowsFolder opens one transaction, then reads
 * each file and hands it to LoadTable, which looks up the column types, builds one parameterised
 * INSERT and runs it for each row. Columns, cells and parameters are matched by position, so the
 * file's column order has to be kept throughout.
 */
#include "TableLoader.h"

#include "ColumnValue.h"
#include "platform/db/Transaction.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QDir>
#include <QFileInfo>

namespace dataset {
namespace {

using platform::db::DbGate11;

QString Bracketed(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

using platform::db::FieldInfo;

// What the table says of each file column, in file order; false for a column
// the table lacks.
bool FileColumns(DbGate11& db, const QString& tableName, const TsvTable& rows, std::vector<FieldInfo>* columns,
                 QString* error) {
    // The condition is never true, so no rows are fetched; the query serves to obtain the table's
    // fields.
    const auto rs = db.OpenRs(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(Bracketed(tableName)));
    if (!rs) {
        *error = QStringLiteral("%1: 表 %2 无法打开：%3").arg(rows.path, tableName, db.ErrorText());
        return false;
    }
    columns->clear();
    for (const QString& column : rows.columns) {
        const int index = rs->FieldIndex(column);
        if (index < 0) {
            *error = QStringLiteral("%1:1: 表 %2 没有列「%3」").arg(rows.path, tableName, column);
            return false;
        }
        columns->push_back(rs->FieldAt(index));
    }
    return true;
}

// For table HTB with columns ID and Name this gives INSERT INTO [HTB] ([ID], [Name]) VALUES (?,
// ?).
QString InsertStatement(const QString& tableName, const QStringList& columns) {
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << Bracketed(column);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Bracketed(tableName), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

bool RowValues(const TsvTable& rows, const TsvRow& row, const std::vector<FieldInfo>& columns,
               QVariantList* values, QString* error) {
    values->clear();
    // Indexing columns by c relies on the row having as many cells as the header, which ParseTsv
    // enforces for the rows it reads.
    for (size_t c = 0; c < row.cells.size(); ++c) {
        const TsvCell& cell = row.cells[c];
        QVariant value = platform::Null();
        QString reason;
        // A Null cell skips the conversion and keeps platform::Null(). An empty cell is not Null:
        // its empty text goes through ValueFromText for the column's type.
        if (cell && !ValueFromText(*cell, columns[c].type, &value, &reason)) {
            *error = QStringLiteral("%1:%2: 列 %3：%4").arg(rows.path).arg(row.line).arg(rows.columns.at(qsizetype(c)), reason);
            return false;
        }
        values->append(value);
    }
    return true;
}


} // namespace

// Opens no transaction of its own. Rows inserted before a failing one are undone only if the
// caller holds a transaction, as LoadRowsFolder does.
bool LoadTable(DbGate11& db, const QString& tableName, const TsvTable& rows, QString* error) {
    std::vector<FieldInfo> columns;
    if (!FileColumns(db, tableName, rows, &columns, error))
        return false;
    const QString insert = InsertStatement(tableName, rows.columns);
    QVariantList values;
    for (const TsvRow& row : rows.rows) {
        if (!RowValues(rows, row, columns, &values, error))
            return false;
        if (!db.ExecSqlParams(insert, values)) {
            *error = QStringLiteral("%1:%2: %3").arg(rows.path).arg(row.line).arg(db.ErrorText());
            return false;
        }
    }
    return true;
}

bool LoadRowsFolder(DbGate11& db, const QString& rowsDir, QString* error) {
    const QFileInfoList files =
        QDir(rowsDir).entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return true;
    // One transaction spans all files, so an error in the last file also undoes the tables loaded
    // before it.
    platform::db::Transaction transaction(db);
    if (!transaction.IsOpen()) {
        *error = QStringLiteral("%1: 无法开始事务：%2").arg(rowsDir, db.ErrorText());
        return false;
    }
    TsvTable rows;
    // A file names its table up to the first point: "HTB.tsv", and rows
    // with columns of their own in "HTB.plans.tsv".
    for (const QFileInfo& file : files) {
        // The rows object is reused between files; ParseTsv clears its columns and rows before
        // filling it.
        if (!ReadTsvFile(file.filePath(), &rows, error) || !LoadTable(db, file.baseName(), rows, error))
            return false;
    }
    if (!transaction.Commit()) {
        *error = QStringLiteral("%1: 无法提交：%2").arg(rowsDir, db.ErrorText());
        return false;
    }
    return true;
}

} // namespace dataset
