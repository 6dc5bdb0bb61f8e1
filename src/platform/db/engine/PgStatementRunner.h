#pragma once

#include <QByteArray>
#include <QHash>

#include <vector>

struct pg_conn;
struct pg_result;

namespace platform::db {

// One statement's values as libpq takes them.
struct PgValues {
    int count = 0;
    const unsigned int* types = nullptr;
    const char* const* values = nullptr;
    const int* lengths = nullptr;
    const int* formats = nullptr;
};

// Runs single statements of one server connection: each text is prepared
// once under a name of its own and then only executed, and a statement that
// must not abort the surrounding transaction when it fails runs inside a
// savepoint sent together with it, so it still costs one round trip.
class PgStatementRunner {
public:
    // The statement's own result (the caller frees it), or its failure;
    // after a failure in a savepoint the transaction is as it was before.
    // A setting, when given, is sent ahead in the same round trip; *settingDone
    // tells whether it took effect (its failure is the statement's).
    pg_result* Run(pg_conn* conn, const QByteArray& text, const PgValues& values, bool inSavepoint,
                   const QByteArray& setting = QByteArray(), bool* settingDone = nullptr);
    // The statement run once for each list of values, all in one round trip
    // and without savepoints: the first failure's result, or the last run's.
    // Runs after a failure do not happen. *stalePlan tells that the
    // statement's prepared form was out of date (it is prepared afresh next
    // time; the runs failed).
    pg_result* RunEach(pg_conn* conn, const QByteArray& text, const std::vector<PgValues>& sets,
                       const QByteArray& setting, bool* settingDone, bool* stalePlan);
    // After the schema changed: statements are prepared afresh.
    void Forget(pg_conn* conn);
    // After the session was opened anew: the server holds no prepared
    // statement of the old one.
    void ForgetSession() { mNames.clear(); }

private:
    pg_result* RunOnce(pg_conn* conn, const QByteArray& text, const PgValues* sets, int count, bool inSavepoint,
                       const QByteArray& setting, bool* settingDone, bool* stalePlan);
    pg_result* OneByOne(pg_conn* conn, const QByteArray& text, const PgValues& values, bool inSavepoint,
                        const QByteArray& setting, bool* settingDone);

    QHash<QByteArray, QByteArray> mNames; // statement name by text and value types
    qint64 mLastName = 0;
};

} // namespace platform::db
