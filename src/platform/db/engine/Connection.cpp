/*
 * Counts transaction nesting for the engines and builds all-or-nothing series on it. Begin sends
 * BEGIN only at depth 0 and Commit sends COMMIT only at depth 1, while Rollback ends all levels at
 * once. ExecSeries puts this pair around the engine's ExecEach when no transaction is open yet.
 */
#include "Connection.h"

#include <QAtomicInt>

#include <climits>

namespace platform::db {

QVariant IntegerValue(qlonglong v) {
    if (v >= INT_MIN && v <= INT_MAX)
        return QVariant(int(v));
    return QVariant(v);
}

QString NextConnectionName(const char* engine) {
    static QAtomicInt counter;
    return QStringLiteral("qv-%1-%2").arg(QLatin1String(engine)).arg(counter.fetchAndAddRelaxed(1) + 1);
}

bool Connection::ExecSeries(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds,
                            QString* error) {
    if (rows.empty()) {
        error->clear();
        return true;
    }
    const bool own = !InTransaction();
    if (own && !Begin(error))
        return false;
    bool ok = ExecEach(sql, rows, timeoutSeconds, error);
    if (own) {
        if (ok)
            ok = Commit(error);
        QString ignored;
        if (!ok)
            Rollback(&ignored);
    }
    return ok;
}

bool Connection::Begin(QString* error) {
    if (mTransactionDepth == 0) {
        mWorkFailure.clear();
        if (!Exec(QStringLiteral("BEGIN"), {}, 30, error))
            return false;
    }
    ++mTransactionDepth;
    return true;
}

bool Connection::Commit(QString* error) {
    if (mTransactionDepth == 0) {
        *error = QStringLiteral("没有活动的事务。");
        return false;
    }
    // A failed COMMIT leaves the depth at 1, so ExecSeries can still roll back.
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
    // Cleared from any depth: after a rollback at an inner level, the outer Commit finds depth 0
    // and fails.
    mTransactionDepth = 0;
    return Exec(QStringLiteral("ROLLBACK"), {}, 600, error);
}

} // namespace platform::db
