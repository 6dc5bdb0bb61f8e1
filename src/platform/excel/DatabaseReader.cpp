// Database files for the import: an Access database's ordinary user tables
// through mdbtools, and SQLite files (the exchange files this system writes)
// through Qt's driver. Each table becomes a sheet whose first row holds the
// field names.
#include "ExcelFiles.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <mdbtools.h>

#include <memory>

namespace platform::excel {

namespace {

// mid() returns fewer bytes, or none, when `head` is too short, so a tiny file simply compares
// unequal.
bool StartsWith(const QByteArray& head, const char* signature, int offset = 0) {
    return head.mid(offset, int(qstrlen(signature))) == QByteArray(signature);
}

// A connection that exists for one read and is removed after it.
class ScopedSqlite {
public:
    // Qt keeps connections in a table shared by the whole process, keyed by name, and adding a
    // name twice replaces the first. The UUID keeps reads that overlap apart.
    explicit ScopedSqlite(const QString& path)
        : mName(QStringLiteral("qv_excel_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        db.setDatabaseName(path);
        // Read-only also keeps SQLite from creating an empty database when the path does not
        // exist.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    ~ScopedSqlite() {
        {
            // The handle lives in its own block because removeDatabase() expects no QSqlDatabase
            // for the connection to be left. The `false` keeps database() from opening a
            // connection that is closed.
            QSqlDatabase db = QSqlDatabase::database(mName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(mName);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(mName, false); }

private:
    QString mName;
};

OpenResult ReadSqlite(const QString& path, const ReadLimits& limits) {
    OpenResult result;
    ScopedSqlite scoped(path);
    // Declared after `scoped`, so this handle and the queries below are destroyed before the
    // connection is removed, on the early returns too. Keep that order.
    QSqlDatabase db = scoped.Db();
    if (!db.open()) {
        result.failure = Failure(ExcelError::Damaged, path);
        return result;
    }
    Workbook book;
    {
        QSqlQuery tables(db);
        // In LIKE a bare underscore matches any character; escaped, it hides SQLite's own tables
        // such as sqlite_sequence but keeps a user table called sqliteX. Views are left out by the
        // type test.
        if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                        "'sqlite\\_%' ESCAPE '\\' ORDER BY name"))) {
            result.failure = Failure(ExcelError::Damaged, path);
            return result;
        }
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString& table : names) {
            QSqlQuery rows(db);
            // Forward-only spares the driver from caching rows already passed, which matters for
            // large tables.
            rows.setForwardOnly(true);
            // A table name cannot be bound as a parameter, so it is quoted as an identifier with
            // inner quotes doubled: a"b becomes "a""b".
            const QString quoted = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                   QLatin1Char('"');
            if (!rows.exec(QStringLiteral("SELECT * FROM ") + quoted)) {
                result.failure = Failure(ExcelError::Damaged, path);
                return result;
            }
            Sheet& sheet = book.AddSheet(table);
            // The record is known before any row is fetched, so an empty table still gets its row
            // of field names.
            const QSqlRecord fields = rows.record();
            if (fields.count() > limits.maxColumns) {
                result.failure = Failure(ExcelError::TooLarge, path);
                return result;
            }
            for (int c = 0; c < fields.count(); ++c)
                sheet.SetValue(0, c, fields.fieldName(c));
            int r = 1;
            while (rows.next()) {
                // Row 0 holds the names, so `r` is also the number of data rows including this
                // one. With maxRows 1,048,576 the last row accepted has index 1,048,575. The name
                // row is not counted in maxCells.
                if (r >= limits.maxRows || qint64(r) * fields.count() > limits.maxCells) {
                    result.failure = Failure(ExcelError::TooLarge, path);
                    return result;
                }
                for (int c = 0; c < fields.count(); ++c) {
                    const QVariant value = rows.value(c);
                    // NULL leaves the cell unset, and binary data is replaced by an empty value;
                    // other values keep the type the driver gave them.
                    if (!value.isNull())
                        sheet.SetValue(r, c, value.typeId() == QMetaType::QByteArray ? QVariant() : value);
                }
                ++r;
            }
        }
    }
    result.book = std::move(book);
    return result;
}

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

OpenResult ReadMdb(const QString& path, const ReadLimits& limits) {
    OpenResult result;
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        result.failure = Failure(ExcelError::Damaged, path);
        return result;
    }
    // Set before any row is fetched, since mdbtools applies it while turning date columns into the
    // text that lands in the bound buffers.
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    Workbook book;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        // Declared inside the loop, so each table definition is freed before the next is read and
        // before the database handle closes.
        std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
        if (!table || !mdb_read_columns(table.get())) {
            result.failure = Failure(ExcelError::Damaged, path);
            return result;
        }
        const int cols = int(table->num_cols);
        // The row count comes from the table definition, so an oversized table is refused before
        // its buffers are allocated. `>=` leaves room for the name row.
        if (cols > limits.maxColumns || qint64(table->num_rows) >= limits.maxRows ||
            qint64(table->num_rows) * cols > limits.maxCells) {
            result.failure = Failure(ExcelError::TooLarge, path);
            return result;
        }
        Sheet& sheet = book.AddSheet(QString::fromUtf8(entry->object_name));
        // mdbtools writes each fetched value into these buffers through the raw pointers bound
        // below, so neither vector may be resized while rows are being fetched.
        std::vector<QByteArray> buffers(size_t(cols), QByteArray(int(mdb->bind_size) + 1, '\0'));
        std::vector<int> lengths(size_t(cols), 0);
        for (int c = 0; c < cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, guint(c)));
            sheet.SetValue(0, c, QString::fromUtf8(column->name));
            // mdb_bind_column() numbers columns from 1, while the `columns` array starts at 0.
            mdb_bind_column(table.get(), c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]);
        }
        mdb_rewind_table(table.get());
        int r = 1;
        while (mdb_fetch_row(table.get())) {
            for (int c = 0; c < cols; ++c) {
                auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, guint(c)));
                // A length of 0 means there is nothing to store, and OLE columns keep only their
                // name in row 0.
                if (lengths[size_t(c)] <= 0 || column->col_type == MDB_OLE)
                    continue;
                // Copied out at once because the next fetch overwrites the buffer. Values from
                // Access are stored as text, unlike the typed ones from SQLite.
                sheet.SetValue(r, c, QString::fromUtf8(buffers[size_t(c)].constData()));
            }
            ++r;
        }
    }
    result.book = std::move(book);
    return result;
}

} // namespace

OpenResult ReadDatabaseFile(const QString& path, const ReadLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, Failure(ExcelError::NotFound, path)};
    // 128 bytes cover both places a signature is looked for, offset 0 and offset 4. The file is
    // closed again because the readers open it themselves by path.
    const QByteArray head = file.read(0x80);
    file.close();
    if (StartsWith(head, "SQLite format 3"))
        return ReadSqlite(path, limits);
    if (StartsWith(head, "Standard Jet DB", 4) || StartsWith(head, "Standard ACE DB", 4))
        return ReadMdb(path, limits);
    return {std::nullopt, Failure(ExcelError::UnknownFormat, path, QStringLiteral("不是Access数据库文件。"))};
}

} // namespace platform::excel
