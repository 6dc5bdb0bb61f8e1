#pragma once
// What the posting services share: one transaction per command with the
// failure trap, sums, row locks and the bill-type table.
#include "BillTraits.h"
#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class clsOrder;

namespace posting {

// Raises a database error with the text.
[[noreturn]] void Fail(const QString& text);

// Runs one service: inside a transaction of the account set (nested in the
// caller's when one is open), committed when the body returns true. A body
// that raises or returns false rolls the command back; a raise is written to
// the error log under "mdlJXC", the procedure and the context.
template <typename Body>
bool Posted(const char* procedure, const QString& context, Body&& body)
{
    try {
        platform::db::Transaction tx(bills::AccountSet());
        if (!tx.IsOpen())
            Fail(bills::AccountSet().ErrorText());
        if (!body())
            return false;
        if (!tx.Commit())
            Fail(bills::AccountSet().ErrorText());
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QString::fromLatin1(procedure), context);
        return false;
    }
}

// The number in the first column of the query's first row; 0 for no row or Null.
double SumOf(const QString& sql, const QVariantList& params = {});

// Takes the write lock on the rows the condition finds (a no-op update), so
// a recount that follows sees every committed row and no other workstation
// rewrites them before this command ends.
void LockRows(const QString& table, const QString& column, const QString& condition, const QVariantList& params);
// The goods' rows, taken in code order: stock rows and the cost price of a
// goods are recounted under its row.
void LockGoods(QStringList codes);

// Writes the operation-log row of an action on a bill: its Code and
// OrderCaption with the action, through the log's own entry for bills.
void LogBillAction(const clsOrder& cOrder, const QString& action);

// The header table's condition of a stored, not void, bill ("FlagE > -1"
// where the structure version has void bills).
QString NotVoid(const QString& alias = QString());

} // namespace posting
