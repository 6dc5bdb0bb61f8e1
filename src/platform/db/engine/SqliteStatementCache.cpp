#include "SqliteStatementCache.h"

#include <sqlite3.h>

namespace platform::db {

namespace {

// Texts with their values spliced in are seldom run twice; the cache starts
// afresh rather than grow without end.
constexpr qsizetype kMostKept = 300;

bool OnlyBlanks(const char* from, const char* end) {
    for (; from < end; ++from)
        if (!QChar::isSpace(uchar(*from)) && *from != ';')
            return false;
    return true;
}

} // namespace

SqliteStatementCache::Entry::~Entry() { sqlite3_finalize(statement); }

SqliteStatementCache::Lease::~Lease() {
    if (!mEntry)
        return;
    sqlite3_reset(mEntry->statement);
    sqlite3_clear_bindings(mEntry->statement);
    mEntry->busy = false;
}

namespace {

int CompileCount(sqlite3_stmt* statement) { return sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0); }

} // namespace

std::shared_ptr<const SqliteColumns> SqliteStatementCache::Lease::Columns() const {
    if (!mEntry || mEntry->columnsCompiled != CompileCount(mEntry->statement))
        return nullptr;
    return mEntry->columns;
}

void SqliteStatementCache::Lease::KeepColumns(std::shared_ptr<const SqliteColumns> columns) {
    if (!mEntry)
        return;
    mEntry->columns = std::move(columns);
    mEntry->columnsCompiled = CompileCount(mEntry->statement);
}

SqliteStatementCache::Lease SqliteStatementCache::Take(const QByteArray& text, QString* error) {
    if (const auto it = mEntries.constFind(text); it != mEntries.constEnd()) {
        if (it.value()->busy)
            return {};
        return Lease(it.value());
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(mDb, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, &tail) !=
        SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(mDb));
        return {};
    }
    auto entry = std::make_shared<Entry>(statement);
    if (!statement || !OnlyBlanks(tail, text.constData() + text.size()))
        return {};
    if (mEntries.size() >= kMostKept)
        Clear();
    mEntries.insert(text, entry);
    return Lease(entry);
}

// A statement lent out lives on with its lease and goes when it comes back.
void SqliteStatementCache::Clear() { mEntries.clear(); }

} // namespace platform::db
