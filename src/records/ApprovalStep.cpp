/*
 * Carries out one approval action on a record: submitting it, passing its waiting step or
 * rejecting it. RunApprovalAction reads where the record stands, settles in a StepWrite what is to
 * be stored, and only then opens a transaction, in which it locks the record, reads the position
 * again and lets WriteStep do the writing. The latest OA_AuthStep row ties the two halves
 * together: the decision rests on it, and a changed row ID stops the write. Refusals travel back
 * as text in the outcome, and SaveAuthInfoOne shows them. A failure within the transaction undoes
 * history, record, flow list and postings together.
 */
#include "ApprovalStep.h"

#include "ApprovalChecks.h"
#include "ApprovalFlows.h"
#include "ApprovalLists.h"
#include "ApprovalPostings.h"
#include "core/TableNames.h"

#include "RecordValues.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "core/UserLists.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QStringList>

#include <utility>
#include <vector>

namespace mdlDoc {

namespace {

// These words are stored in the tables and compared as text later, so a changed wording would no
// longer match existing rows.
const QString kPass = QStringLiteral("通过");
const QString kReject = QStringLiteral("未通过");
const QString kWaiting = QStringLiteral("等待办理");
// AddEditOAAuth compares against the same wording to set the flow's end date, so the two must stay
// equal.
const QString kFinished = QStringLiteral("办理审结");
const QString kNotSubmitted = QStringLiteral("未提交/未通过");

// Where the record stands under the flow, as its history says.
struct RecordPosition {
    bool found = false; // the record exists
    QString billMan;
    long step = 0; // its current step
    // Needed beside step, because step 0 occurs without history as well as after a submission or a
    // rejection.
    bool hasHistory = false;
    QString waitingFor;    // the NextAuthMan of its latest history row
    bool returned = false; // that row is a rejection: back with its maker
    long historyID = 0;    // the ID of that row
};

// Called twice per action, before the decision and again under the lock. A missing record is
// reported through found, a failed read by an exception.
RecordPosition ReadPosition(platform::db::DbGate11& db, const ApprovalAction& a) {
    RecordPosition p;
    const auto record = db.OpenRsParams(QStringLiteral("Select * From ") + a.tableName + QStringLiteral(" Where ID=?"),
                                        {qlonglong(a.recordID)});
    if (!record)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    if (record->Eof())
        return p;
    p.found = true;
    if (record->HasField(QStringLiteral("BillMan")))
        p.billMan = core::ValueText(record->Value(QStringLiteral("BillMan")));
    // Limited to the one flow: history the record has under other flows does not count towards its
    // position.
    const auto history = db.OpenRsParams(
        QStringLiteral(
            "Select ID, StepNo, NextAuthMan, AuthStatus From OA_AuthStep Where ObjID=? And DBID=? And FlowID=? "
            "Order By ID Desc"),
        {qlonglong(a.recordID), qlonglong(a.dbID), qlonglong(a.flowID)});
    if (!history)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    if (!history->Eof()) {
        p.hasHistory = true;
        p.historyID = core::IntegerOf(history->Value(QStringLiteral("ID")));
        p.step = long(core::RoundHalfEven(core::NumberOf(history->Value(QStringLiteral("StepNo")))));
        p.waitingFor = core::ValueText(history->Value(QStringLiteral("NextAuthMan")));
        p.returned = core::ValueText(history->Value(QStringLiteral("AuthStatus"))) == kReject;
    }
    return p;
}

// The flow's starters, when the flow serves the record type.
std::optional<QString> FlowStarters(platform::db::DbGate11& db, long flowID, long dbID) {
    const auto rs = db.OpenRsParams(QStringLiteral("Select UserListPerm From OA_FlowList Where ID=? And DBID=?"),
                                    {qlonglong(flowID), qlonglong(dbID)});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    // A flow of another record type gives nullopt, which the caller keeps apart from a flow whose
    // starter list is empty.
    if (rs->Eof())
        return std::nullopt;
    return core::ValueText(rs->Value(0));
}

// What one action writes.
struct StepWrite {
    long stepNo = 0;
    QString stepName;
    QString result;
    // Goes to the history row, whereas recordStatus goes to the record and the flow list and
    // decides whether the postings run.
    QString historyStatus;
    QString recordStatus = kWaiting;
    // The name in the history row. A restart clears it, so that GetAuthedManList passes over that
    // row, while the record's own AuthMan still receives the real user.
    QString actor;
    QString note;
    QString nextAuthMan;
    // Has the flow's old history of this record deleted before the new row goes in.
    bool restart = false;
};

// "张三" becomes "张三,", and an empty list becomes ",". Tests for an empty list therefore have to
// come before this call.
QString WithComma(const QString& list) { return list + QLatin1Char(','); }

// The first of the names chosen for the next step that is no user of the
// account set; empty when every one is. A step waiting for a name nobody
// logs in with could never be decided.
QString FirstUnknownUser(platform::db::DbGate11& db, const QString& chosen) {
    for (const QString& name : core::UserListItems(chosen)) {
        // Rows marked as groups are not counted, so the name of a group is reported as unknown.
        const auto rs = db.OpenRsParams(
            QStringLiteral("Select Count(*) From Sys_Users Where Name=? And (IsGroup=0 Or IsGroup Is Null)"), {name});
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        if (rs->Eof() || core::IntegerOf(rs->Value(0)) < 1)
            return name;
    }
    return QString();
}

// Writes the history row, the record's approval columns, its flow-list row
// and, at the end of the flow, the postings; false at the first failure.
bool WriteStep(platform::db::DbGate11& db, const ApprovalAction& a, const StepWrite& w, const QString& actor,
               const QDateTime& now) {
    // Has to precede the insert, which would otherwise be deleted with the rest, and the
    // collecting of names, which would still find the old approvers of this flow.
    if (w.restart && !db.ExecSqlParams(QStringLiteral("Delete From OA_AuthStep Where DBID=? And FlowID=? And ObjID=?"),
                                       {qlonglong(a.dbID), qlonglong(a.flowID), qlonglong(a.recordID)}))
        return false;
    // The twelve values follow the column order. The note is bound twice, for AuthNote and for
    // AuthCont.
    if (!db.ExecSqlParams(
            QStringLiteral("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepName, StepNo, AuthTime, AuthMan, "
                           "AuthResult, AuthNote, AuthCont, NextAuthMan, AuthStatus) Values (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {qlonglong(a.dbID), qlonglong(a.flowID), qlonglong(a.recordID), w.stepName, qlonglong(w.stepNo), now,
             w.actor, w.result, w.note, w.note, w.nextAuthMan, w.historyStatus}))
        return false;
    // Read after the insert, so that the person acting now is already in the list.
    const QString authedMen = WithComma(GetAuthedManList(db, a.recordID, a.dbID));
    const auto record = db.OpenRsParams(QStringLiteral("Select * From ") + a.tableName + QStringLiteral(" Where ID=?"),
                                        {qlonglong(a.recordID)});
    if (!record || record->Eof())
        return false;
    // A record table may lack any of the approval columns.
    std::vector<std::pair<QString, QVariant>> columns{
        {QStringLiteral("AuthStepName"), w.stepName},
        {QStringLiteral("AuthStepNo"), qlonglong(w.stepNo)},
        {QStringLiteral("AuthTime"), now},
        {QStringLiteral("AuthMan"), actor},
        {QStringLiteral("AuthResult"), w.result},
        {QStringLiteral("AuthNote"), w.note},
        {QStringLiteral("AuthStatus"), w.recordStatus},
        {QStringLiteral("NextAuthMan"), w.nextAuthMan},
        {QStringLiteral("AuthEdManList"), authedMen},
        {QStringLiteral("FlowID"), qlonglong(a.flowID)},
        {QStringLiteral("FlowEDate"), w.recordStatus == kFinished ? QVariant(now) : records::NullValue()}};
    // At other steps FlowSDate is left out of the update, and the record keeps the value it has.
    if (w.stepNo == 1)
        columns.emplace_back(QStringLiteral("FlowSDate"), now);
    QStringList sets;
    QVariantList values;
    // Mark and value are added under the same test, so they stay paired whichever columns the
    // table lacks.
    for (const auto& [column, value] : columns)
        if (record->HasField(column)) {
            sets << column + QStringLiteral("=?");
            values << value;
        }
    values << qlonglong(a.recordID);
    // Holds all the columns, including those the table lacks; AddEditOAAuth takes from here what
    // it cannot find in the record.
    QVariantHash stepValues;
    for (const auto& [column, value] : columns)
        stepValues.insert(column, value);
    // With none of the columns present the Set clause would be empty and the statement invalid, so
    // it is skipped.
    if (!sets.isEmpty() && !db.ExecSqlParams(QStringLiteral("Update ") + a.tableName + QStringLiteral(" Set ") +
                                                 sets.join(QStringLiteral(", ")) + QStringLiteral(" Where ID=?"),
                                             values))
        return false;
    // Read again after the update, because the flow-list row is copied from the record as it now
    // stands.
    const auto updated = db.OpenRsParams(QStringLiteral("Select * From ") + a.tableName + QStringLiteral(" Where ID=?"),
                                         {qlonglong(a.recordID)});
    if (!updated || updated->Eof() || !AddEditOAAuth(db, *updated, a.caption, a.dbID, a.flowID, authedMen, stepValues))
        return false;
    // An unfinished flow ends here with true; the postings run last, and just for the pass that
    // finishes the flow.
    return w.recordStatus != kFinished || SaveAuthInfoOneAfter(db, a.dbID, a.tableName, a.recordID);
}

const QString kChanged = QStringLiteral("该记录的审核状态已被他人更新，请刷新后重新办理！");

} // namespace

// The action is told by a.result: 通过 passes, 未通过 rejects, an empty text submits, and other texts
// are refused. The outcome is done only after the commit. It can also come back neither done nor
// with a refusal, when there is no flow or a validity check declines.
ApprovalOutcome RunApprovalAction(platform::db::DbGate11& db, const QString& actor, const ApprovalAction& a) {
    ApprovalOutcome outcome;
    bool inTransaction = false;
    if (a.flowID < 1)
        return outcome;
    // The table name is joined into several statements below, so it has to pass this check before
    // the first of them.
    if (!records::IsPlainName(a.tableName) || a.recordID < 1) {
        outcome.refusal = QStringLiteral("没有可以审核的记录！");
        return outcome;
    }
    try {
        // Read without a lock, so it may be outdated by the time of writing; the comparison inside
        // the transaction covers that.
        const RecordPosition seen = ReadPosition(db, a);
        if (!seen.found) {
            outcome.refusal = QStringLiteral("该记录已经不存在，不能审核！");
            return outcome;
        }
        const long max = GetFlowMaxStepNo(db, a.flowID);
        const long c = seen.step;
        StepWrite w;
        w.result = a.result;
        w.actor = actor;
        if (a.result == kPass || a.result == kReject) {
            // Without a submission there is no waiting step, and step 0 alone would not show it.
            if (!seen.hasHistory) {
                outcome.refusal = QStringLiteral("该记录还没有提交审核，不能审核！");
                return outcome;
            }
            // A rejected record waits for its maker to submit it again.
            if (seen.returned) {
                outcome.refusal = QStringLiteral("该记录已被退回，请修改后重新提交审核！");
                return outcome;
            }
            if (!core::UserListNames(seen.waitingFor, actor)) {
                outcome.refusal = QStringLiteral("无审批该流程权限,请联系管理员开通此审批流程权限！") + actor;
                return outcome;
            }
        }
        if (a.result == kPass) {
            // History holds the last completed step, so a pass completes the one after it. With
            // three steps and c=1, s is 2: the name of step 2 is stored and the approvers of step
            // 3 come next. The following pass gives s=3 and finishes the flow.
            const long s = c + 1;
            w.stepNo = s;
            w.stepName = GetFlowStepName(db, a.flowID, s);
            w.historyStatus = QStringLiteral("审结");
            // The approver's own words are the record of why it passed;
            // only a pass without any reads as plain consent.
            w.note = a.note.isEmpty() ? QStringLiteral("同意") : a.note;
            // The comparison is not a plain equality, so a flow shortened while the record was
            // under way still ends: c=3 with two steps left gives s=4.
            if (s >= max) {
                w.recordStatus = kFinished;
                const auto record =
                    db.OpenRsParams(QStringLiteral("Select * From ") + a.tableName + QStringLiteral(" Where ID=?"),
                                    {qlonglong(a.recordID)});
                if (!record || record->Eof() || !IsValidAuthFields(a.dbID, *record))
                    return outcome;
            } else {
                // Takes the out value of the call and is not used further; the stored name is that
                // of the step just completed.
                QString name;
                w.nextAuthMan = GetFlowStepAuthMan(db, a.flowID, s + 1, seen.billMan, name);
            }
        } else if (a.result == kReject) {
            // Step 0 lets the record be submitted afresh, while the name stored is that of the
            // step at which it was rejected, c+1.
            w.stepNo = 0;
            w.stepName = GetFlowStepName(db, a.flowID, c + 1);
            w.recordStatus = kNotSubmitted;
            w.historyStatus = kReject;
            w.note = a.note.isEmpty() ? QStringLiteral("不同意") : a.note;
            // The maker becomes the one waited for, and the status 未通过 in the history blocks
            // further decisions until a new submission.
            w.nextAuthMan = WithComma(seen.billMan);
        } else if (a.result.isEmpty()) {
            const std::optional<QString> starters = FlowStarters(db, a.flowID, a.dbID);
            if (!starters) {
                outcome.refusal = QStringLiteral("该审核流程不属于这类记录，不能提交！");
                return outcome;
            }
            if (!core::UserListAdmits(*starters, actor)) {
                outcome.refusal = QStringLiteral("无发起该流程的权限,请联系管理员开通此审批流程权限！") + actor;
                return outcome;
            }
            if (max < 1) {
                outcome.refusal = QStringLiteral("该审核流程还没有设置审核步骤，不能提交！");
                return outcome;
            }
            // A record running past its first step cannot be submitted
            // again: it is told at once, before a check whose question
            // could change nothing.
            if (c > 1 && c != max) {
                outcome.refusal = QStringLiteral("该记录正在审核中，不能重新提交！");
                return outcome;
            }
            const auto record =
                db.OpenRsParams(QStringLiteral("Select * From ") + a.tableName + QStringLiteral(" Where ID=?"),
                                {qlonglong(a.recordID)});
            if (!record || record->Eof() || !IsValidAuthAmount(db, a.dbID, *record))
                return outcome;
            // With three steps, c=2 was refused above. Steps 0 and 1 write their row under the
            // same number and keep the history; c=3 is a finished flow, which starts again at step
            // 0 with its history deleted.
            if (c <= 1) {
                w.stepNo = c;
                w.result = kPass;
                w.note = QStringLiteral("同意");
                w.historyStatus = QStringLiteral("提交");
            } else {
                w.restart = true;
                w.stepNo = 0;
                w.result = QStringLiteral("提交");
                w.actor.clear();
                w.note = a.note;
            }
            // The flow's own steps count from 1, so step 0 has no row to take a name from.
            w.stepName = w.stepNo == 0 ? QStringLiteral("发起申请") : GetFlowStepName(db, a.flowID, w.stepNo);
            QString name;
            w.nextAuthMan = GetFlowStepAuthMan(db, a.flowID, w.stepNo + 1, seen.billMan, name);
        } else {
            outcome.refusal = QStringLiteral("审核结果只能是“通过”或“未通过”！");
            return outcome;
        }
        // A rejection goes back to the maker, so names chosen for a next step are neither checked
        // nor added.
        if (a.result != kReject) {
            if (const QString unknown = FirstUnknownUser(db, a.chosenNext); !unknown.isEmpty()) {
                outcome.refusal =
                    QStringLiteral("下阶段审核人[") + unknown + QStringLiteral("]不是系统用户，请重新选择下阶段审核人！");
                return outcome;
            }
            w.nextAuthMan = MergeAuthManList(w.nextAuthMan, a.chosenNext);
            // An unfinished step without a name could be decided by nobody, since deciding
            // requires being named in the list. A finished flow needs no successor.
            if (w.recordStatus != kFinished && core::UserListItems(w.nextAuthMan).isEmpty()) {
                outcome.refusal = QStringLiteral("下一审核步骤没有审核人，请先选择下阶段审核人！");
                return outcome;
            }
            w.nextAuthMan = WithComma(w.nextAuthMan);
        }

        // The record is locked first, then read again: what was decided
        // above holds only when nobody has acted on it in between.
        if (!db.BeginTrans())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        // Set once the transaction is open, so that the handler below rolls back in that case
        // alone.
        inTransaction = true;
        // Changes no value; the statement is there for the write lock, which lasts until commit or
        // rollback and makes a second action on the record wait.
        bool written = db.ExecSqlParams(
            QStringLiteral("Update ") + a.tableName + QStringLiteral(" Set ID=ID Where ID=?"), {qlonglong(a.recordID)});
        if (written) {
            const RecordPosition now = ReadPosition(db, a);
            // A seen ID of 40 and a present one of 41 mean that somebody acted in between. Without
            // history the ID is 0, so a first submission made meanwhile is noticed as well.
            if (!now.found || now.historyID != seen.historyID) {
                db.RollbackTrans();
                outcome.refusal = kChanged;
                return outcome;
            }
            // One time is taken for the whole step, so the history row and the record carry the
            // same AuthTime.
            written = WriteStep(db, a, w, actor, QDateTime::currentDateTime());
        }
        if (!written || !db.CommitTrans()) {
            // Fetched before the rollback, because a further call on the connection may replace
            // the error text.
            const QString reason = db.ErrorText();
            db.RollbackTrans();
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoOne"), QString(), reason);
            outcome.refusal = QStringLiteral("审核保存失败：") + reason;
            return outcome;
        }
        outcome.done = true;
        return outcome;
    } catch (const platform::AppError& error) {
        if (inTransaction)
            db.RollbackTrans();
        // A PostingFailed was logged where it arose; logging it here would enter the same error
        // twice.
        if (!dynamic_cast<const mdlDoc::PostingFailed*>(&error))
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoOne"), QString(), error.Description());
        outcome.refusal = QStringLiteral("审核保存失败：") + error.Description();
        return outcome;
    }
}

// Runs the action for the logged-in user on the global connection and shows a refusal, if there is
// one. False without a message is possible, for example when no connection is open.
bool SaveAuthInfoOne(const QString& caption, long flowID, long dbID, const QString& tableName, long recordID,
                     const QString& result, const QString& note, const QString& chosenNext) {
    if (!core::gDbAdo)
        return false;
    // The braces fill the action by position, so the values must keep the order of its fields.
    const ApprovalOutcome outcome = RunApprovalAction(
        *core::gDbAdo, core::gUserName, {caption, flowID, dbID, tableName, recordID, result, note, chosenNext});
    if (!outcome.refusal.isEmpty())
        platform::ui::MsgBox(outcome.refusal, platform::ui::vbExclamation);
    return outcome.done;
}

} // namespace mdlDoc
