#pragma once

#include "DbGate11.h"

#include <QString>
#include <QVariantList>

namespace platform::db {

// Keeps a transaction of the connection open until it is committed; rolls it
// back otherwise. Statements run through Exec stop at the first failure, and
// Commit then refuses, so a caller can run a series and check once.
class Transaction {
public:
    explicit Transaction(DbGate11& db) : mDb(db), mOpen(db.BeginTrans()) {}
    ~Transaction() {
        if (mOpen)
            mDb.RollbackTrans();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool IsOpen() const { return mOpen; }

    bool Exec(const QString& sql, const QVariantList& params = {}) {
        mOk = mOk && mOpen && mDb.ExecSqlParams(sql, params);
        return mOk;
    }

    bool Commit() {
        if (!mOk || !mOpen)
            return false;
        mOpen = false;
        return mDb.CommitTrans();
    }

private:
    DbGate11& mDb;
    bool mOpen;
    bool mOk = true;
};

// A series of statements whose caller rolls its whole transaction back on
// any failure and retries none of them. On the server each statement of a
// transaction otherwise runs inside a savepoint of its own, so that one
// failing leaves the transaction usable; for this series that is only work.
class StatementsFailTogether {
public:
    explicit StatementsFailTogether(DbGate11& db) : mDb(db) { mDb.EnterStatementsFailTogether(); }
    ~StatementsFailTogether() { mDb.LeaveStatementsFailTogether(); }
    StatementsFailTogether(const StatementsFailTogether&) = delete;
    StatementsFailTogether& operator=(const StatementsFailTogether&) = delete;

private:
    DbGate11& mDb;
};

} // namespace platform::db
