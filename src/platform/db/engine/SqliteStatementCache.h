#pragma once

#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// What a query's columns are, as read from its compiled statement: the
// fields, and per column how its cells are read and whether its type is
// known before the first row.
struct SqliteColumns {
    std::vector<FieldInfo> fields;
    std::vector<int> readings;
    std::vector<char> typeKnown;
};

// The prepared statements of one SQLite connection, kept by their text so a
// text run again is bound and stepped without being compiled again. Only a
// text that is one whole statement is kept. A statement lent out is reset
// when it comes back, so it holds no lock between uses; SQLite compiles a
// kept statement again by itself when the schema changes.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3* db) : mDb(db) {}
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

private:
    struct Entry {
        explicit Entry(sqlite3_stmt* s) : statement(s) {}
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        sqlite3_stmt* statement;
        bool busy = false;
        std::shared_ptr<const SqliteColumns> columns;
        int columnsCompiled = -1; // the statement's compile count when its columns were read
    };

public:
    // A kept statement while it lives; returned to the cache, reset, at the end.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        sqlite3_stmt* get() const { return mEntry ? mEntry->statement : nullptr; }
        explicit operator bool() const { return mEntry != nullptr; }
        // The columns read before, unless the statement was compiled again
        // since (after it stepped, so a changed schema is seen).
        std::shared_ptr<const SqliteColumns> Columns() const;
        void KeepColumns(std::shared_ptr<const SqliteColumns> columns);

    private:
        friend class SqliteStatementCache;
        explicit Lease(std::shared_ptr<Entry> entry) : mEntry(std::move(entry)) { mEntry->busy = true; }
        std::shared_ptr<Entry> mEntry;
    };

    // The kept statement of the text, compiled on first use. An empty lease
    // without *error when the text is not one statement alone or its
    // statement is in use (the caller compiles it itself), and with *error
    // when it does not compile.
    Lease Take(const QByteArray& text, QString* error);
    void Clear();

private:
    sqlite3* mDb;
    QHash<QByteArray, std::shared_ptr<Entry>> mEntries;
};

} // namespace platform::db
