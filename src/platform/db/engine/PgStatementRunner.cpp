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
    PGresult* r = RunOnce(conn, text, values, inSavepoint, setting, &done, &stalePlan);
    if (stalePlan) {
        PQclear(r);
        mNames.remove(PreparedKey(text, values));
        bool again = false;
        r = RunOnce(conn, text, values, inSavepoint, done ? QByteArray() : setting, &again, &stalePlan);
        done = done || again;
    }
    if (settingDone)
        *settingDone = done;
    return r;
}

PGresult* PgStatementRunner::RunOnce(PGconn* conn, const QByteArray& text, const PgValues& values, bool inSavepoint,
                                     const QByteArray& setting, bool* settingDone, bool* stalePlan) {
    *stalePlan = false;
    *settingDone = false;
    const QByteArray key = PreparedKey(text, values);
    QByteArray name = mNames.value(key);
    const bool prepare = name.isEmpty();
    if (prepare) {
        if (mNames.size() >= kMostPrepared)
            Forget(conn);
        name = "qv_p" + QByteArray::number(++mLastName); // never reused, so a forgotten one cannot clash
    }
    if (values.count > 65535 || !PQenterPipelineMode(conn))
        return OneByOne(conn, text, values, inSavepoint, setting, settingDone);
    bool sent = true;
    if (!setting.isEmpty())
        sent = sent && PQsendQueryParams(conn, setting.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (inSavepoint)
        sent = sent && PQsendQueryParams(conn, "SAVEPOINT qv_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (prepare)
        sent = sent && PQsendPrepare(conn, name.constData(), text.constData(), values.count, values.types);
    sent = sent && PQsendQueryPrepared(conn, name.constData(), values.count, values.values, values.lengths,
                                       values.formats, 0);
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
    while (int(results.size()) <= statement)
        results.emplace_back(nullptr, &PQclear);

    // The first failure of the setting, preparing or running is the statement's.
    PGresult* outcome = nullptr;
    if (first && results[0] && !RunSucceeded(results[0].get()))
        outcome = results[0].release();
    else if (prepare && results[size_t(statement - 1)] && !RunSucceeded(results[size_t(statement - 1)].get()))
        outcome = results[size_t(statement - 1)].release();
    else
        outcome = results[size_t(statement)].release();
    if (prepare && results[size_t(statement - 1)] && RunSucceeded(results[size_t(statement - 1)].get()))
        mNames.insert(key, name);
    *settingDone = first && results[0] && RunSucceeded(results[0].get());
    if (!outcome || !RunSucceeded(outcome)) {
        *stalePlan = !prepare && outcome && IsStalePlan(outcome);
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
