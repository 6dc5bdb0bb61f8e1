#pragma once

#include "platform/db/DbGate11.h"

namespace dataset {

// Keeps a transaction of the connection open until it is committed; rolls it
// back otherwise.
class Transaction {
public:
    explicit Transaction(platform::db::DbGate11& db) : mDb(db), mOpen(db.BeginTrans()) {}
    ~Transaction() {
        if (mOpen)
            mDb.RollbackTrans();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool IsOpen() const { return mOpen; }
    bool Commit() {
        mOpen = false;
        return mDb.CommitTrans();
    }

private:
    platform::db::DbGate11& mDb;
    bool mOpen;
};

} // namespace dataset
