#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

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
