/*
 * Copies goods groups, goods and bills of materials between an open database and a goods-library
 * file, in either direction. An export reads each table from the source and writes it into the
 * library. An import first loads the library, through the SQLite or the Access reader according to
 * the file's header, and then replaces data in the target. Both directions pass their rows as
 * SourceTable values to InsertRows, which matches columns by name, so the two sides may differ in
 * their columns. The writes of one run share a transaction that is committed once, at the end.
 */
#include "GoodsLibrary.h"

#include "core/MainWindowProgress.h"
#include "core/mdlIndex.h"

#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/excel/TableView.h"
#include "startup/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace goods {

using platform::db::DbGate11;

namespace {

// One table of a library as values, whichever reader read it.
struct SourceTable {
    // Column names in the order of the values in a row. An empty list stands for a table that was
    // not found or could not be read.
    QStringList fields;
    // The rows: a recordset read from a database, else values.
    platform::db::RecordsetPtr rs;
    // Used only when rs is null; InsertRows looks at rs first.
    std::vector<QVariantList> rows;
    bool textsOnly = false; // read by the Access reader: every value a text
};

// Compares the 15 characters of the header text that opens a SQLite 3 file. A file that is shorter
// or cannot be opened gives false, so ReadLibrary hands it to the Access reader.
bool IsSqliteFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16).startsWith("SQLite format 3");
}

// The caller may pass null for failure when it does not want the reason.
QString Fail(QString* failure, const QString& text) {
    if (failure)
        *failure = text;
    return text;
}

// The columns of a table in db; empty when it cannot be read.
QStringList ColumnsOf(DbGate11& db, const QString& table) {
    QStringList columns;
    // The condition is never true, so the result carries the column names without any rows.
    const auto rs = db.OpenRs(QStringLiteral("Select * From %1 Where 1=-1").arg(table));
    if (!rs)
        return columns;
    for (int i = 0; i < rs->FieldCount(); ++i)
        columns << rs->FieldAt(i).name;
    return columns;
}

// A failed query gives nullopt, while a table without rows gives its fields and a recordset that
// is at its end. The rows are not read here; InsertRows or Materialized walks the recordset later.
std::optional<SourceTable> ReadTable(DbGate11& db, const QString& table) {
    const auto rs = db.OpenRs(QStringLiteral("Select * From %1").arg(table));
    if (!rs)
        return std::nullopt;
    SourceTable result;
    for (int i = 0; i < rs->FieldCount(); ++i)
        result.fields << rs->FieldAt(i).name;
    result.rs = rs;
    return result;
}

// Inserts the rows of the columns both sides have, with one statement.
bool InsertRows(platform::db::Transaction& trans, const QString& table, const QStringList& targetColumns,
                const SourceTable& source) {
    // Names are compared in lower case, so GroupID and groupid count as the same column.
    QSet<QString> target;
    for (const QString& column : targetColumns)
        target.insert(column.toLower());
    // Source positions, parallel to names. With source fields ID, Name, Old and target columns id,
    // name, picked becomes 0, 1 and the statement reads "Insert Into T (ID, Name) Values (?, ?)";
    // Old is dropped.
    std::vector<int> picked;
    QStringList names;
    for (int i = 0; i < source.fields.size(); ++i) {
        if (target.contains(source.fields.at(i).toLower())) {
            picked.push_back(i);
            names << source.fields.at(i);
        }
    }
    // No shared column counts as success with nothing written. This lets a library that lacks a
    // table pass through here, as its SourceTable has no fields.
    if (names.isEmpty())
        return true;
    const QString sql = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                            .arg(table, names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QVariantList values;
    values.reserve(int(picked.size()));
    // The main window's bar shows the share of the table's rows copied.
    const core::ProgressShown progress(QStringLiteral("开始复制数据"));
    long copied = 0;
    const auto oneCopied = [&copied](long total) {
        ++copied;
        // Without a positive total there is no share to show, and a zero would be a division by
        // zero. Row 50 of 200 shows 25.
        if (total > 0)
            core::ProgressValue(int(copied * 100 / total));
    };
    if (source.rs) {
        // Straight from the recordset: no copy of the whole table in between.
        platform::db::Recordset& rs = *source.rs;
        const long total = rs.RecordCount();
        // Bof and Eof together mean an empty recordset, which has no first row to move to.
        if (!rs.Bof() || !rs.Eof())
            rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            values.clear();
            for (int i : picked)
                values << rs.Value(i);
            if (!trans.Exec(sql, values))
                return false;
            oneCopied(total);
        }
        return true;
    }
    const long total = long(source.rows.size());
    for (const QVariantList& row : source.rows) {
        values.clear();
        for (int i : picked) {
            // A row shorter than the field list yields an invalid QVariant for the absent
            // position, not an out-of-range access.
            const QVariant& value = row.value(i);
            // The Access reader gives texts; its empty text is no value.
            values << (source.textsOnly && value.toString().isEmpty() ? QVariant() : value);
        }
        if (!trans.Exec(sql, values))
            return false;
        oneCopied(total);
    }
    return true;
}

// The table's rows as values (a recordset read out).
SourceTable Materialized(const SourceTable& table) {
    // Rows already held as values are copied along with textsOnly, so InsertRows still turns their
    // empty texts into nulls.
    if (!table.rs)
        return table;
    SourceTable values;
    values.fields = table.fields;
    platform::db::Recordset& rs = *table.rs;
    if (!rs.Bof() || !rs.Eof())
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << rs.Value(i);
        values.rows.push_back(std::move(row));
    }
    return values;
}

int FieldIndexOf(const SourceTable& table, const QString& field) {
    for (int i = 0; i < table.fields.size(); ++i)
        if (table.fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The library's tables, read by the reader that fits the file.
std::optional<std::vector<SourceTable>> ReadLibrary(const QString& path, QString* failure) {
    // Gets one entry for each name in LibraryTables, in that order, even when a table is absent.
    // ImportLibrary relies on this when it picks tables by position.
    std::vector<SourceTable> tables;
    if (IsSqliteFile(path)) {
        const auto db = OpenLibrary(path);
        if (!db) {
            Fail(failure, QStringLiteral("无法打开商品库文件“%1”。").arg(path));
            return std::nullopt;
        }
        for (const QString& table : LibraryTables()) {
            auto read = ReadTable(*db, table);
            tables.push_back(read ? std::move(*read) : SourceTable());
        }
        return tables;
    }
    const auto opened = platform::excel::ReadDatabaseFile(path);
    if (!opened.Ok()) {
        Fail(failure, opened.failure.text);
        return std::nullopt;
    }
    const auto all = platform::excel::TablesOf(*opened.book, platform::excel::TableNaming::DatabaseTable);
    for (const QString& table : LibraryTables()) {
        SourceTable source;
        source.textsOnly = true;
        for (const auto& found : all) {
            if (found.name.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            source.fields = found.fields;
            for (const QStringList& row : found.rows) {
                QVariantList values;
                for (const QString& text : row)
                    values << text;
                source.rows.push_back(std::move(values));
            }
        }
        tables.push_back(std::move(source));
    }
    return tables;
}

} // namespace

// The order is a contract within this code: ImportLibrary takes groups, goods and bill lines as
// entries 0, 1 and 2 of what ReadLibrary returns.
QStringList LibraryTables() {
    return {QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")};
}

std::unique_ptr<DbGate11> OpenLibrary(const QString& path) {
    if (!QFileInfo::exists(path))
        return nullptr;
    auto db = std::make_unique<DbGate11>();
    db->DBType = 0;
    db->DataSource = path;
    db->Password = startup::DataFilePassword();
    // The query probes for the goods table, so a database that opens but has no Pub_CJB is turned
    // away too.
    if (!db->OpenDB() || !db->OpenRs(QStringLiteral("Select * From Pub_CJB Where 1=-1")))
        return nullptr;
    return db;
}

bool ExportLibrary(DbGate11& source, const QString& path, QString* failure, bool* opened) {
    if (opened)
        *opened = true;
    // Canonical paths see through links and relative parts. They are empty for files that do not
    // exist, so two missing files would compare equal; the exists test rules that out.
    if (source.DBType == 0 && QFileInfo(source.DataSource).canonicalFilePath() == QFileInfo(path).canonicalFilePath() &&
        QFileInfo::exists(path)) {
        Fail(failure, QStringLiteral("不能导出到当前打开的商品库文件！"));
        return false;
    }
    // An existing file is kept and only the tables of LibraryTables are replaced in it; the
    // template is copied just for a new one.
    if (!QFileInfo::exists(path) && !QFile::copy(startup::DataFile(QStringLiteral("qmMtl.mtl")), path)) {
        Fail(failure, QStringLiteral("无法创建商品库文件“%1”。").arg(path));
        return false;
    }
    // A copy takes over the permissions of the template, so a read-only template would give a
    // library that cannot be written.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    const auto library = OpenLibrary(path);
    if (!library) {
        if (opened)
            *opened = false;
        Fail(failure, QStringLiteral("无法打开商品库文件“%1”。").arg(path));
        return false;
    }
    platform::db::Transaction trans(*library);
    platform::db::StatementsFailTogether together(*library);
    for (const QString& table : LibraryTables()) {
        // Read before the delete, so a source table that cannot be read ends the export before its
        // counterpart is touched. This return, like the other early ones, leaves the transaction
        // uncommitted.
        const auto rows = ReadTable(source, table);
        if (!rows) {
            Fail(failure, source.ErrorText());
            return false;
        }
        trans.Exec(QStringLiteral("Delete From %1").arg(table));
        if (!InsertRows(trans, table, ColumnsOf(*library, table), *rows)) {
            Fail(failure, library->ErrorText());
            return false;
        }
    }
    if (!trans.Commit()) {
        Fail(failure, library->ErrorText());
        return false;
    }
    return true;
}

bool ImportLibrary(DbGate11& target, const QString& path, QString* failure, bool* opened) {
    if (opened)
        *opened = true;
    // The open library read into itself would be emptied before it is read.
    if (target.DBType == 0 && QFileInfo(target.DataSource).canonicalFilePath() == QFileInfo(path).canonicalFilePath() &&
        QFileInfo::exists(path)) {
        Fail(failure, QStringLiteral("不能导入当前打开的商品库文件！"));
        return false;
    }
    // The library is loaded before the transaction starts, so a file that cannot be read causes no
    // statement on target.
    const auto tables = ReadLibrary(path, failure);
    if (!tables) {
        if (opened)
            *opened = false;
        return false;
    }
    const SourceTable& groups = tables->at(0);
    const SourceTable& goods = tables->at(1);
    const SourceTable& bom = tables->at(2);
    // Tests the columns, not the rows: a goods table that has columns but no rows passes, and the
    // import then leaves target without goods.
    if (goods.fields.isEmpty()) {
        Fail(failure, QStringLiteral("“%1”无商品资料，不是一个正确的商品库。").arg(path));
        return false;
    }
    platform::db::Transaction trans(target);
    platform::db::StatementsFailTogether together(target);
    trans.Exec(QStringLiteral("Delete From Pub_CJGroup"));
    trans.Exec(QStringLiteral("Delete From Pub_CJB"));
    // Groups go in before goods, and a failure in the first insert skips the second.
    bool ok = InsertRows(trans, QStringLiteral("Pub_CJGroup"), ColumnsOf(target, QStringLiteral("Pub_CJGroup")), groups) &&
              InsertRows(trans, QStringLiteral("Pub_CJB"), ColumnsOf(target, QStringLiteral("Pub_CJB")), goods);
    // Lines of the parents and goods the library holds replace theirs; IDs
    // are the account set's own.
    auto replaceBy = [&](const SourceTable& source, const QString& table, const QString& keyField) {
        // A library without bill lines, or without the key column, leaves the target's lines as
        // they are.
        const int key = FieldIndexOf(source, keyField);
        if (key < 0)
            return true;
        // The rows are needed several times, to collect keys, to change IDs and to insert, so they
        // are held as values and edited in this copy.
        SourceTable values = Materialized(source);
        // A parent with five lines appears once here and so is deleted once. Parents the library
        // does not mention keep their lines.
        QSet<QString> keys;
        for (const QVariantList& row : values.rows)
            keys.insert(row.value(key).toString());
        for (const QString& value : keys)
            trans.Exec(QStringLiteral("Delete From %1 Where %2=?").arg(table, keyField), {value});
        // The lines take the account set's own IDs, numbered from the
        // table's next one as the bill-of-materials window numbers its lines:
        // an ID left to the column's own counter could be one that window
        // has already given (the server's counter does not see those).
        const int id = FieldIndexOf(values, QStringLiteral("ID"));
        // The name and the value at the same position must go together, otherwise every later
        // value would shift to the wrong column.
        if (id >= 0) {
            values.fields.removeAt(id);
            for (QVariantList& row : values.rows)
                row.removeAt(id);
        }
        if (values.rows.empty())
            return true;
        // Asked once, after the old lines are deleted, and only when there are lines to number.
        const std::optional<int> first = mdlIndex::GetNewID(&target, table);
        if (!first)
            return false;
        // The new ID goes first in both the fields and the rows, keeping them aligned. If the next
        // ID is 41, three lines get 41, 42 and 43.
        values.fields.prepend(QStringLiteral("ID"));
        qlonglong next = *first;
        for (QVariantList& row : values.rows)
            row.prepend(next++);
        return InsertRows(trans, table, ColumnsOf(target, table), values);
    };
    // Runs only when groups and goods went in; a failure up to this point also skips the commit
    // below.
    ok = ok && replaceBy(bom, QStringLiteral("SC_BOM"), QStringLiteral("ParentCode"));
    if (!ok || !trans.Commit()) {
        Fail(failure, target.ErrorText());
        return false;
    }
    return true;
}

} // namespace goods
