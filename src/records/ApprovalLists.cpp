/*
 * Copies a record's approval state into OA_FlowAuthList and its review details into HT_Auth. Both
 * writers take the same path: they collect column and value pairs, look for an existing row by its
 * keys, then insert when there is none or update that row by ID. The insert and update helpers
 * bind the values and join table and column names into the statement. The flow-list writer reports
 * failure to its caller, which can then abandon the approval step, while the review-list writer
 * logs a database error and returns normally. IsCanSubmitAuth reads the flow list back to decide
 * whether a new submission is allowed.
 */
#include "ApprovalLists.h"

#include "RecordValues.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QStringList>

#include <utility>
#include <vector>

namespace mdlDoc {

namespace {

using Assignments = std::vector<std::pair<QString, QVariant>>;

// Record tables differ in their columns, so the field is tested before it is read. A missing
// column and an empty one give the same empty text.
QString TextOfField(const platform::db::Recordset& record, const QString& field) {
    return record.HasField(field) ? core::ValueText(record.Value(field)) : QString();
}

// "A=?, B=?" over the assignments, and their values in the same order.
QString SetList(const Assignments& values, QVariantList& params) {
    // One pass fills both lists, which keeps the marks and the values in step: Code and Name give
    // "Code=?, Name=?" and two values. Column names enter the statement as they are, and the
    // callers here pass fixed ones.
    QStringList parts;
    for (const auto& [column, value] : values) {
        parts << column + QStringLiteral("=?");
        params << value;
    }
    return parts.join(QStringLiteral(", "));
}

bool UpdateRow(platform::db::DbGate11& db, const QString& table, const Assignments& values, long id) {
    QVariantList params;
    const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + SetList(values, params) +
                        QStringLiteral(" Where ID=?");
    // The ID belongs to the last mark, in the Where clause, so it is appended after SetList has
    // put in the values of the Set clause.
    params << qlonglong(id);
    return db.ExecSqlParams(sql, params);
}

// The ID is supplied to the lambda by InsertWithNewID; an empty optional from that call means the
// row was not inserted and becomes false here.
bool InsertRow(platform::db::DbGate11& db, const QString& table, Assignments values) {
    return mdlIndex::InsertWithNewID(&db, table, QString(),
                                     [&](int id) {
                                         // Columns, marks and values are built afresh inside the
                                         // lambda from the ID it is given, so a further call with
                                         // another ID would not pile up on the first. ID comes
                                         // first in all three lists, and they must grow together.
                                         QStringList columns{QStringLiteral("ID")};
                                         QStringList marks{QStringLiteral("?")};
                                         QVariantList params{id};
                                         for (const auto& [column, value] : values) {
                                             columns << column;
                                             marks << QStringLiteral("?");
                                             params << value;
                                         }
                                         return db.ExecSqlParams(
                                             QStringLiteral("Insert Into ") + table + QStringLiteral(" (") +
                                                 columns.join(QLatin1Char(',')) + QStringLiteral(") Values (") +
                                                 marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                             params);
                                     })
        .has_value();
}

} // namespace

bool IsCanSubmitAuth(platform::db::DbGate11& db, long objID, long dbID) {
    const auto rs =
        db.OpenRsParams(QStringLiteral("Select AuthStepNo From OA_FlowAuthList Where ObjID=? And DBID=? Order By ID"),
                        {qlonglong(objID), qlonglong(dbID)});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    // The query does not filter by flow, and the row with the lowest ID decides. No row, step 0 or
    // step 1 lets the submission through; step 2 or higher brings up the message and false.
    if (rs->Eof() || core::NumberOf(rs->Value(0)) <= 1)
        return true;
    platform::ui::MsgBox(
        QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！"),
        platform::ui::vbExclamation);
    return false;
}

// The recordset must stand on the record's row, reread after the step was written, because most
// values are copied from it. Errors raised as AppError end in the log and in false, which makes
// WriteStep give up and RunApprovalAction roll everything back.
bool AddEditOAAuth(platform::db::DbGate11& db, platform::db::Recordset& record, const QString& orderCaption, long dbID,
                   long flowID, const QString& authEdManList, const QVariantHash& stepValues) {
    try {
        const long objID = core::IntegerOf(record.Value(QStringLiteral("ID")));
        // The record's own column, or the step's value where its table has none.
        const auto stepValue = [&](const QString& field) {
            // The presence of the column decides, not its content: an empty column in the record
            // still wins over stepValues. A field found in neither place yields an invalid
            // QVariant.
            return record.HasField(field) ? record.Value(field) : stepValues.value(field);
        };
        const auto stepText = [&](const QString& field) { return core::ValueText(stepValue(field)); };
        Assignments values;
        // BillCode wins over Code, Title over Name; neither leaves the column as it was.
        for (const char* field : {"BillCode", "Code"})
            if (record.HasField(QLatin1String(field))) {
                // An empty BillCode is still written as Code, because the loop stops at the first
                // column that exists. Without the break, a table with both columns would put Code
                // into the statement twice.
                values.emplace_back(QStringLiteral("Code"), TextOfField(record, QLatin1String(field)));
                break;
            }
        for (const char* field : {"Title", "Name"})
            if (record.HasField(QLatin1String(field))) {
                values.emplace_back(QStringLiteral("Name"), TextOfField(record, QLatin1String(field)));
                break;
            }
        // Kept in a variable because it serves twice: as the AuthStatus column and as the test
        // that sets the end date.
        const QString status = stepText(QStringLiteral("AuthStatus"));
        // The text form serves just to detect an empty date; the value written is the field's own,
        // so its type is kept.
        const QString billDate = TextOfField(record, QStringLiteral("BillDate"));
        const QVariant authTime = stepValue(QStringLiteral("AuthTime"));
        // FlowEDate is the current time for 办理审结 and Null for other statuses, so a row whose flow
        // is started again loses its old end date. BillMan and BillDate come from the record
        // alone, without falling back on stepValues.
        values.insert(
            values.end(),
            {{QStringLiteral("OrderCaption"), orderCaption},
             {QStringLiteral("AuthStepName"), stepText(QStringLiteral("AuthStepName"))},
             {QStringLiteral("AuthStepNo"), qlonglong(core::LeadingInteger(stepText(QStringLiteral("AuthStepNo"))))},
             {QStringLiteral("BillMan"), TextOfField(record, QStringLiteral("BillMan"))},
             {QStringLiteral("BillDate"),
              billDate.isEmpty() ? records::NullValue() : record.Value(QStringLiteral("BillDate"))},
             {QStringLiteral("AuthTime"), core::ValueText(authTime).isEmpty() ? records::NullValue() : authTime},
             {QStringLiteral("AuthMan"), stepText(QStringLiteral("AuthMan"))},
             {QStringLiteral("AuthResult"), stepText(QStringLiteral("AuthResult"))},
             {QStringLiteral("AuthStatus"), status},
             {QStringLiteral("NextAuthMan"), stepText(QStringLiteral("NextAuthMan"))},
             {QStringLiteral("AuthEdManList"), authEdManList},
             {QStringLiteral("FlowEDate"),
              status == QStringLiteral("办理审结") ? QVariant(QDateTime::currentDateTime()) : records::NullValue()}});
        // All three keys are needed: IDs of different record types can coincide, and a record may
        // have one row for each flow it has run through.
        const auto row =
            db.OpenRsParams(QStringLiteral("Select ID From OA_FlowAuthList Where ObjID=? And DBID=? And FlowID=?"),
                            {qlonglong(objID), qlonglong(dbID), qlonglong(flowID)});
        if (!row)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        bool written;
        if (row->Eof()) {
            // The keys and FlowSDate are part of the insert alone, so later updates leave the
            // start date as it was first written.
            Assignments created{{QStringLiteral("ObjID"), qlonglong(objID)},
                                {QStringLiteral("DBID"), qlonglong(dbID)},
                                {QStringLiteral("FlowID"), qlonglong(flowID)},
                                {QStringLiteral("FlowSDate"), QDateTime::currentDateTime()}};
            created.insert(created.end(), values.begin(), values.end());
            written = InsertRow(db, QStringLiteral("OA_FlowAuthList"), std::move(created));
        } else {
            written = UpdateRow(db, QStringLiteral("OA_FlowAuthList"), values, core::IntegerOf(row->Value(0)));
        }
        // Thrown to the handler below, so a failed write and a failed read are logged in one
        // place.
        if (!written)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        return true;
    } catch (const platform::AppError& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("AddEditOAAuth"), QString(), error.Description());
        return false;
    }
}

// The row is found by OrderID and OrderType. The work is skipped silently without an open
// connection, and a database error is logged but not passed on, so the caller cannot tell whether
// the row was written.
void AddEditAuthList(long orderType, const QString& orderCaption, const QString& tableName,
                     platform::db::Recordset& record) {
    if (!core::gDbAdo)
        return;
    platform::db::DbGate11& db = *core::gDbAdo;
    try {
        const long orderID = core::IntegerOf(record.Value(QStringLiteral("ID")));
        Assignments values{{QStringLiteral("OrderType"), qlonglong(orderType)},
                           {QStringLiteral("OrderCaption"), orderCaption},
                           {QStringLiteral("TableName"), tableName},
                           {QStringLiteral("OrderID"), qlonglong(orderID)}};
        // Columns the record's table lacks are left out of the statement, so an existing HT_Auth
        // row keeps what it holds there.
        for (const char* field :
             {"Cont", "BillMan", "HTCode", "ProjName", "BillCode", "FileName", "RelPath", "FilePath", "FileExt"})
            if (record.HasField(QLatin1String(field)))
                values.emplace_back(QLatin1String(field), TextOfField(record, QLatin1String(field)));
        // These two are stored as numbers: the field's text is cut down to its leading integer
        // before it is bound.
        for (const char* field : {"ObjID", "FileLength"})
            if (record.HasField(QLatin1String(field)))
                values.emplace_back(QLatin1String(field),
                                    qlonglong(core::LeadingInteger(TextOfField(record, QLatin1String(field)))));
        // Two cases are kept apart: an empty BillDate is replaced by the current time, while a
        // table without the column leaves BillDate out of the write altogether.
        if (record.HasField(QStringLiteral("BillDate"))) {
            const QVariant date = record.Value(QStringLiteral("BillDate"));
            values.emplace_back(QStringLiteral("BillDate"),
                                core::ValueText(date).isEmpty() ? QVariant(QDateTime::currentDateTime()) : date);
        }
        const auto row = db.OpenRsParams(QStringLiteral("Select ID From HT_Auth Where OrderID=? And OrderType=?"),
                                         {qlonglong(orderID), qlonglong(orderType)});
        if (!row)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        bool written;
        if (row->Eof()) {
            written = InsertRow(db, QStringLiteral("HT_Auth"), values);
        } else {
            // The row moves to the end of the list: a new, highest ID each save.
            const std::optional<int> newID = mdlIndex::GetNewID(&db, QStringLiteral("HT_Auth"));
            if (!newID)
                throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
            // The new ID joins the Set clause while the Where clause still uses the old one. A row
            // with ID 7 and a new ID of 31 is written with "Set ..., ID=? Where ID=?" and the
            // values 31 and 7 at the end.
            values.emplace_back(QStringLiteral("ID"), *newID);
            written = UpdateRow(db, QStringLiteral("HT_Auth"), values, core::IntegerOf(row->Value(0)));
        }
        if (!written)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    } catch (const platform::AppError& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("AddEditAuthList"), QString(), error.Description());
    }
}

} // namespace mdlDoc
