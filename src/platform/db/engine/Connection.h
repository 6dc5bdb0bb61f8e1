#pragma once

#include "CellStore.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace platform::db {

// The rows of one query, ready to become a recordset: fields, then the cells
// row by row.
struct ResultTable {
    std::vector<FieldInfo> fields;
    CellStore cells;
    int rowCount = 0;
};

// A whole number read from an engine: an int when it fits, else a 64-bit
// integer, as the recordset's field types expect.
QVariant IntegerValue(qlonglong v);

// A name of its own for one of Qt's database connections: "qv-<engine>-<n>".
QString NextConnectionName(const char* engine);

// One open connection of one engine. Statements reach it already translated;
// values always travel as parameters.
class Connection {
public:
    virtual ~Connection() = default;

    virtual Engine Kind() const = 0;
    virtual QString Describe() const = 0;

    virtual bool Exec(const QString& sql, const QVariantList& params, int timeoutSeconds, QString* error,
                      long* rowsAffected = nullptr) = 0;
    // Runs one statement once for each list of values, in order, inside the
    // open transaction, stopping at the first failure. Where a failing
    // statement must leave the transaction usable (GuardsStatements), a
    // failure undoes every run of the series. The engine may send the runs
    // together rather than wait for each one's answer.
    virtual bool ExecEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds,
                          QString* error) = 0;
    // ExecEach in a transaction of its own when none is open, so the series
    // takes effect whole or not at all there too.
    bool ExecSeries(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds, QString* error);
    // spellings: the statement's own spelling of each name, keyed by lower case.
    virtual bool Query(const QString& sql, const QVariantList& params, int timeoutSeconds,
                       const QHash<QString, QString>& spellings, ResultTable* out, QString* error) = 0;

    // False as well when the look-up itself fails; error (when given) then
    // says why and stays untouched otherwise.
    virtual bool RelationExists(const QString& name, bool view, QString* error = nullptr) = 0;
    // The primary-key columns of a table, as the table spells them.
    virtual QStringList PrimaryKey(const QString& table) = 0;

    virtual QString QuoteName(const QString& name) const = 0;
    // The engine's own identity of a row, usable in a WHERE clause.
    virtual QString RowIdentity() const = 0;
    // The ID of the row this connection inserted last, where the engine
    // keeps it without a statement; 0 for an engine that needs one.
    virtual qlonglong LastInsertRowId() const { return 0; }

    // Whether the server has dropped the connection (stopped, restarted,
    // network gone); a file never drops it.
    virtual bool IsLost() const { return false; }
    // Opens a lost connection again in place, with the settings it was first
    // opened with, so the recordsets read through it write again; one
    // attempt. A transaction that was open is gone with the old connection.
    virtual bool Reconnect(QString* error) {
        error->clear();
        return true;
    }

    // Transactions nest: only the outermost begins and ends the real one.
    bool Begin(QString* error);
    bool Commit(QString* error);
    bool Rollback(QString* error);
    bool InTransaction() const { return mTransactionDepth > 0; }
    // The first failure inside the outermost transaction, kept until the next
    // one begins: the cause a rolled-back piece of work is reported with.
    void NoteFailure(const QString& text) {
        if (mTransactionDepth > 0 && mWorkFailure.isEmpty())
            mWorkFailure = text;
    }
    const QString& WorkFailure() const { return mWorkFailure; }
    // After a reconnection: the server knows no transaction of this connection.
    void ForgetTransaction() { mTransactionDepth = 0; }

    // Statements whose caller fails its whole transaction on any failure
    // need no savepoint each; the scopes that say so nest.
    void EnterStatementsFailTogether() { ++mFailTogetherDepth; }
    void LeaveStatementsFailTogether() { --mFailTogetherDepth; }
    // Whether a failed statement must leave the open transaction usable.
    bool GuardsStatements() const { return mTransactionDepth > 0 && mFailTogetherDepth == 0; }

private:
    int mTransactionDepth = 0;
    int mFailTogetherDepth = 0;
    QString mWorkFailure;
};

} // namespace platform::db
