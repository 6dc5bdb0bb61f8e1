#pragma once

#include "core/BoundQueries.h"
#include "core/PassOver.h"
#include "platform/base/AppError.h"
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

// Runs the steps of one procedure, each on its own: a step that meets a
// missing column or input is passed over without a trace; any other failure
// (a statement the database refuses, a query that fails) is written to the
// error log under the owner ("mdlControl" unless named) and the procedure's
// name, and the next step runs. Queries and statements bind their values.
class CaseSteps {
public:
    CaseSteps(platform::db::DbGate11& db, QString procedure, QString context = QString(),
              core::ErrOwner owner = "mdlControl")
        : mDb(db), mLogged(std::move(owner), std::move(procedure)), mContext(std::move(context)) {}

    // Whether the step ran to its end.
    template <typename Step> bool Run(Step&& step) {
        bool done = false;
        mLogged.Run(
            [&] {
                try {
                    step();
                    done = true;
                } catch (const platform::AppError& error) {
                    if (error.Number() != platform::errnum::ItemNotFound)
                        throw;
                }
            },
            mContext);
        return done;
    }

    bool Failed() const { return mLogged.Failed(); }
    platform::db::DbGate11& Db() { return mDb; }

    platform::db::RecordsetPtr Rows(const QString& sql, const QVariantList& params = {}) {
        return core::BoundRows(mDb, sql, params);
    }
    double Number(const QString& sql, const QVariantList& params = {}) { return core::BoundNumber(mDb, sql, params); }
    void Exec(const QString& sql, const QVariantList& params = {}) { core::BoundExec(mDb, sql, params); }

private:
    platform::db::DbGate11& mDb;
    core::LoggedSteps mLogged;
    QString mContext;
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
