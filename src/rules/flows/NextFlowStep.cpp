/*
 * Finds the approval step in two queries: the last row of the caller's table sets the step number,
 * then that number and the flow ID fetch the step's name from OA_FlowDetail. Failed checks and
 * failed queries are thrown as exceptions and meet in one catch, which logs them.
 */
#include "NextFlowStep.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "core/TableNames.h"


namespace mdlSystem {

namespace {

// Never returns null, so callers may test Eof directly; a query without rows is a normal result,
// not an error.
platform::db::RecordsetPtr Rows(platform::db::DbGate11& db, const QString& sql, const QVariantList& values) {
    auto rs = db.OpenRsParams(sql, values);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    return rs;
}

} // namespace

QString GetNextFlowStep(long flowID, long ownerID, const QString& table, long& stepNo) {
    try {
        if (!core::gDbAdo)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("没有打开的帐套"));
        // The name is joined into the SQL text, since a table name cannot be a bound value, so it
        // must be checked before the query is built.
        if (!records::IsPlainName(table))
            throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("无效的表名"));
        platform::db::DbGate11& db = *core::gDbAdo;
        const auto last = Rows(db,
                               // Rows without a step number come last on both engines.
                               QStringLiteral("Select Top 1 FlowCurNo,AuthResult From ") + table +
                                   QStringLiteral(" Where ObjID=? Order By Case When FlowCurNo Is Null Then 1 Else 0 "
                                                  "End, FlowCurNo Desc"),
                               {qlonglong(ownerID)});
        if (last->Eof()) {
            stepNo = 1;
        } else {
            // A last row at step 2 gives 3 when its result is the passing word, otherwise 2.
            stepNo = long(core::RoundHalfEven(core::LeadingNumber(core::ValueText(last->Value(0)))));
            if (core::ValueText(last->Value(1)) == QStringLiteral("通过"))
                ++stepNo;
        }
        const auto step = Rows(db, QStringLiteral("Select * From OA_FlowDetail Where ObjID=? And OrderNo=?"),
                               {qlonglong(flowID), qlonglong(stepNo)});
        if (step->Eof() || !step->HasField(QStringLiteral("Name")))
            return QString();
        return core::ValueText(step->Value(QStringLiteral("Name")));
    } catch (const std::exception& e) {
        // stepNo keeps the caller's value if the first query failed, and the computed step if the
        // second did.
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("GetNextFlowStep"), table, QString::fromUtf8(e.what()));
    }
    return QString();
}

} // namespace mdlSystem
