#include "Connection.h"

namespace platform::db {

bool Connection::Begin(QString* error) {
    if (mTransactionDepth == 0 && !Exec(QStringLiteral("BEGIN"), {}, 30, error))
        return false;
    ++mTransactionDepth;
    return true;
}

bool Connection::Commit(QString* error) {
    if (mTransactionDepth == 0) {
        *error = QStringLiteral("没有活动的事务。");
        return false;
    }
    if (mTransactionDepth == 1 && !Exec(QStringLiteral("COMMIT"), {}, 600, error))
        return false;
    --mTransactionDepth;
    return true;
}

bool Connection::Rollback(QString* error) {
    if (mTransactionDepth == 0) {
        *error = QStringLiteral("没有活动的事务。");
        return false;
    }
    mTransactionDepth = 0;
    return Exec(QStringLiteral("ROLLBACK"), {}, 600, error);
}

} // namespace platform::db
