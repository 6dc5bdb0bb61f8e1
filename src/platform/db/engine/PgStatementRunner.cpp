#include "PgStatementRunner.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace platform::db {

namespace {

// Texts with their values spliced in are seldom run twice; the server's
// statements start afresh rather than grow without end.
constexpr qsizetype kMostPrepared = 300;

bool RunSucceeded(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// The text, a zero byte, and the parameters' type numbers as they lie in
// memory: the key only has to tell texts and type lists apart.
QByteArray PreparedKey(const QByteArray& text, const PgValues& values) {
    const qsizetype typeBytes = qsizetype(values.count) * qsizetype(sizeof(*values.types));
    QByteArray key;
    key.reserve(text.size() + 1 + typeBytes);
    key += text;
    key += '\0';
    if (typeBytes > 0)
        key.append(reinterpret_cast<const char*>(values.types), typeBytes);
    return key;
}

// A prepared statement whose result columns changed under it (a table it
// reads was altered on another connection) is refused by the server, and
// one the session no longer holds is unknown to it.
bool IsStalePlan(const PGresult* r) {
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return state && (qstrcmp(state, "0A000") == 0 || qstrcmp(state, "26000") == 0);
}

} // namespace

PGresult* PgStatementRunner::Run(PGconn* conn, const QByteArray& text, const PgValues& values, bool inSavepoint,
                                 const QByteArray& setting, bool* settingDone) {
    bool stalePlan = false;
    bool done = false;
    PGresult* r = RunOnce(conn, text, &values, 1, inSavepoint, setting, &done, &stalePlan);
    if (stalePlan) {
        PQclear(r);
        mNames.remove(PreparedKey(text, values));
        bool again = false;
        r = RunOnce(conn, text, &values, 1, inSavepoint, done ? QByteArray() : setting, &again, &stalePlan);
        done = done || again;
    }
    if (settingDone)
        *settingDone = done;
    return r;
}

PGresult* PgStatementRunner::RunEach(PGconn* conn, const QByteArray& text, const std::vector<PgValues>& sets,
                                     const QByteArray& setting, bool* settingDone, bool* stalePlan) {
    PGresult* r = RunOnce(conn, text, sets.data(), int(sets.size()), false, setting, settingDone, stalePlan);
    if (*stalePlan)
        mNames.remove(PreparedKey(text, sets.front()));
    return r;
}

PGresult* PgStatementRunner::RunOnce(PGconn* conn, const QByteArray& text, const PgValues* sets, int count,
                                     bool inSavepoint, const QByteArray& setting, bool* settingDone, bool* stalePlan) {
    *stalePlan = false;
    *settingDone = false;
    const PgValues& values = sets[0]; // every run of a text has the same value types
    const QByteArray key = PreparedKey(text, values);
    QByteArray name = mNames.value(key);
    const bool prepare = name.isEmpty();
    if (prepare) {
        if (mNames.size() >= kMostPrepared)
            Forget(conn);
        name = "qv_p" + QByteArray::number(++mLastName); // never reused, so a forgotten one cannot clash
    }
    if (values.count > 65535 || !PQenterPipelineMode(conn)) {
        PGresult* r = OneByOne(conn, text, sets[0], inSavepoint, setting, settingDone);
        for (int i = 1; i < count && RunSucceeded(r); ++i) {
            PQclear(r);
            bool noSetting = false;
            r = OneByOne(conn, text, sets[i], inSavepoint, QByteArray(), &noSetting);
        }
        return r;
    }
    bool sent = true;
    if (!setting.isEmpty())
        sent = sent && PQsendQueryParams(conn, setting.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (inSavepoint)
        sent = sent && PQsendQueryParams(conn, "SAVEPOINT qv_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (prepare)
        sent = sent && PQsendPrepare(conn, name.constData(), text.constData(), values.count, values.types);
    for (int i = 0; i < count; ++i) {
        const PgValues& run = sets[i];
        sent = sent && PQsendQueryPrepared(conn, name.constData(), run.count, run.values, run.lengths, run.formats, 0);
    }
    if (inSavepoint)
        sent = sent && PQsendQueryParams(conn, "RELEASE SAVEPOINT qv_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(conn);

    // The results in the order sent; each command's ends with a null.
    const int first = setting.isEmpty() ? 0 : 1;
    const int statement = first + (inSavepoint ? 1 : 0) + (prepare ? 1 : 0);
    std::vector<std::unique_ptr<PGresult, decltype(&PQclear)>> results;
    int command = 0;
    int nullsInARow = 0;
    for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            ++command;
            if (++nullsInARow >= 2 || PQstatus(conn) == CONNECTION_BAD)
                break;
            continue;
        }
        nullsInARow = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        while (int(results.size()) <= command)
            results.emplace_back(nullptr, &PQclear);
        if (!results[size_t(command)])
            results[size_t(command)].reset(r);
        else
            PQclear(r);
    }
    PQexitPipelineMode(conn);
    if (!sent) // the connection refused a command: its reason is the statement's failure
        return PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR);
    while (int(results.size()) < statement + count)
        results.emplace_back(nullptr, &PQclear);

    // The first failure of the setting, preparing or running is the statement's;
    // without one, the last run's result.
    const auto failed = [&](int at) { return !results[size_t(at)] || !RunSucceeded(results[size_t(at)].get()); };
    int outcomeAt = statement + count - 1;
    if (first && results[0] && !RunSucceeded(results[0].get()))
        outcomeAt = 0;
    else if (prepare && results[size_t(statement - 1)] && !RunSucceeded(results[size_t(statement - 1)].get()))
        outcomeAt = statement - 1;
    else
        for (int at = statement; at < statement + count; ++at)
            if (failed(at)) {
                outcomeAt = at;
                break;
            }
    PGresult* outcome = results[size_t(outcomeAt)].release();
    if (prepare && results[size_t(statement - 1)] && RunSucceeded(results[size_t(statement - 1)].get()))
        mNames.insert(key, name);
    *settingDone = first && results[0] && RunSucceeded(results[0].get());
    if (!outcome || !RunSucceeded(outcome)) {
        *stalePlan = !prepare && outcomeAt == statement && outcome && IsStalePlan(outcome);
        if (inSavepoint)
            PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT qv_statement"));
    }
    return outcome;
}

// The same without a pipeline: one round trip per command.
PGresult* PgStatementRunner::OneByOne(PGconn* conn, const QByteArray& text, const PgValues& values, bool inSavepoint,
                                      const QByteArray& setting, bool* settingDone) {
    if (!setting.isEmpty()) {
        PGresult* set = PQexec(conn, setting.constData());
        if (!RunSucceeded(set))
            return set;
        PQclear(set);
        *settingDone = true;
    }
    if (inSavepoint)
        PQclear(PQexec(conn, "SAVEPOINT qv_statement"));
    PGresult* r = PQexecParams(conn, text.constData(), values.count, values.types, values.values, values.lengths,
                               values.formats, 0);
    if (inSavepoint)
        PQclear(PQexec(conn, RunSucceeded(r) ? "RELEASE SAVEPOINT qv_statement" : "ROLLBACK TO SAVEPOINT qv_statement"));
    return r;
}

void PgStatementRunner::Forget(PGconn* conn) {
    if (mNames.isEmpty())
        return;
    mNames.clear();
    PGresult* r = PQexec(conn, "DEALLOCATE ALL");
    PQclear(r);
}

} // namespace platform::db
