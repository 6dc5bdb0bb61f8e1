#pragma once

#include "core/BoundQueries.h"
#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

class ControlItems;

namespace platform::db {
class DbGate11;
}

// What the after-save cases share: the call they answer, a runner for their
// steps and the reading of rows and inputs.
namespace rules::aftersave {

// One call of the after-save update: the saved record's table as the caller
// has it, its owner, its own ID (0 when the caller has no single record) and
// the saving form's inputs (none from the list window).
struct AfterSaveCall {
    platform::db::DbGate11& db;
    ControlItems* items;
    QString table;
    long objID;
    long id;
};

// What a failure other than a missing column or input does to the rest of
// the procedure.
enum class AfterFailure {
    // The next step runs; a statement the database refuses is such a failure.
    NextStep,
    // The procedure ends there, keeping what it did before. A statement the
    // database refuses is no failure: it changes nothing and the next one
    // runs, only Refused() remembers it.
    End,
};

// Runs the steps of one procedure: a step that meets a missing column or
// input is passed over without a trace; any other failure (a query that
// fails, a row that is not there) is written to the error log under the
// owner ("mdlControl" unless named) and the procedure's name, with the
// context given (a procedure that ends at a failure: the statement last
// built, values in place). Queries and statements bind their values.
class CaseSteps {
public:
    CaseSteps(platform::db::DbGate11& db, QString procedure, QString context = QString(),
              core::ErrOwner owner = "mdlControl", AfterFailure afterFailure = AfterFailure::NextStep)
        : mDb(db), mOwner(std::move(owner)), mProcedure(std::move(procedure)), mContext(std::move(context)),
          mAfterFailure(afterFailure) {}

    // A procedure of the "mdlControl" owner that ends at its first failure,
    // logged with the statement it was running.
    static CaseSteps EndingAtFailure(platform::db::DbGate11& db, QString procedure) {
        return CaseSteps(db, std::move(procedure), QString(), "mdlControl", AfterFailure::End);
    }

    // Whether the step ran to its end; once the procedure has ended no step
    // runs.
    template <typename Step> bool Run(Step&& step) {
        if (Ended())
            return false;
        try {
            step();
            return true;
        } catch (const platform::AppError& error) {
            if (error.Number() != platform::errnum::ItemNotFound)
                Log();
        } catch (...) {
            Log();
        }
        return false;
    }

    bool Failed() const { return mFailed; }
    // Whether the database refused a statement of a procedure that goes on
    // after refusals.
    bool Refused() const { return mRefused; }
    platform::db::DbGate11& Db() { return mDb; }

    platform::db::RecordsetPtr Rows(const QString& sql, const QVariantList& params = {}) {
        Built(sql, params);
        return core::BoundRows(mDb, sql, params);
    }
    double Number(const QString& sql, const QVariantList& params = {}) {
        Built(sql, params);
        return core::BoundNumber(mDb, sql, params);
    }
    void Exec(const QString& sql, const QVariantList& params = {}) {
        Built(sql, params);
        if (mAfterFailure == AfterFailure::NextStep)
            core::BoundExec(mDb, sql, params);
        else if (!mDb.ExecSqlParams(sql, params))
            mRefused = true;
    }

private:
    bool Ended() const { return mAfterFailure == AfterFailure::End && mFailed; }
    void Built(const QString& sql, const QVariantList& params) { mLast = core::StatementText(sql, params); }
    // Called in a trap: writes the failure being handled.
    void Log() {
        mFailed = true;
        mdlFile::WriteErrorLog(mOwner, mProcedure, mAfterFailure == AfterFailure::End ? mLast : mContext);
    }

    platform::db::DbGate11& mDb;
    core::ErrOwner mOwner;
    QString mProcedure;
    QString mContext;
    AfterFailure mAfterFailure;
    QString mLast;
    bool mFailed = false;
    bool mRefused = false;
};

// "Select Top 1 * From <table> Where ObjID=? Order By <column> Desc": the
// owner's newest row by a column, undated rows last on both engines; null
// when the owner has none.
platform::db::RecordsetPtr NewestRow(CaseSteps& steps, const QString& table, long objID, const QString& column);

// The sum of expr over the owner's rows of table, narrowed by a condition
// with its own bound values; 0 without rows.
double OwnerSum(CaseSteps& steps, const QString& table, long objID, const QString& expr,
                const QString& narrowing = QString(), const QVariantList& narrowingValues = {});

// The text of the saving form's input for field: a form without inputs or
// without that field is a missing item (passed over by the step).
QString InputText(const AfterSaveCall& call, const char* field);

// A row's value ready to be bound into another row of the same kind: a Null
// or empty date stays Null, a number column's Null becomes 0 and a text
// column's an empty text.
QVariant CopiedValue(const platform::db::Recordset& row, const QString& field);

// A row's value as text (Null gives an empty text) and as a number (the
// leading number of that text).
QString RowText(const platform::db::Recordset& row, const QString& field);
double RowNumber(const platform::db::Recordset& row, const QString& field);

} // namespace rules::aftersave
