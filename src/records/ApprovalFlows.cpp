/*
 * Reads flow definitions and approval history through bound queries and turns them into step
 * numbers, step names and comma-joined approver lists. Lookups of a single step share one row
 * query by flow and number; the approver lookup adds a second stage that swaps placeholder texts
 * for leader names found through the maker's group. Failed reads are answered in two ways: most
 * readers treat a null recordset like an empty one, while GetCurAuthStep throws, so that a failed
 * read cannot pass for a record without history. No state is kept between calls.
 */
#include "ApprovalFlows.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/UserLists.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace mdlDoc {

namespace {

// The brackets belong to the text: both placeholders are searched as plain substrings of
// AuthManList, so they must match the stored wording exactly.
const QString kOwnLeaders = QStringLiteral("[本级领导]");
const QString kUpperLeaders = QStringLiteral("[上级领导]");

// Callers have to test the result for null (failed read) before Eof (no such step).
platform::db::RecordsetPtr FlowStep(platform::db::DbGate11& db, long flowID, long stepNo) {
    return db.OpenRsParams(QStringLiteral("Select * From OA_FlowStep Where ObjID=? And StepNo=?"),
                           {qlonglong(flowID), qlonglong(stepNo)});
}

// The names of a group's leaders, joined by commas in the order read.
QString GroupLeaders(platform::db::DbGate11& db, long groupID) {
    const auto rs = db.OpenRsParams(
        QStringLiteral("Select Name From Sys_Users Where GroupID=? And AuthGrade>0 Order By ID"), {qlonglong(groupID)});
    QStringList names;
    // A null recordset ends the loop at once, so a failed read gives the same empty text as a
    // group without leaders.
    for (; rs && !rs->Eof(); rs->MoveNext())
        names << core::ValueText(rs->Value(0));
    return names.join(QLatin1Char(','));
}

long ParentGroup(platform::db::DbGate11& db, long groupID) {
    const auto rs = db.OpenRsParams(QStringLiteral("Select ParentID From Sys_UGroup Where ID=?"), {qlonglong(groupID)});
    return rs && !rs->Eof() ? core::IntegerOf(rs->Value(0)) : 0;
}

} // namespace

long GetUserFlowID(const QString& userName, long gridType) {
    if (!core::gDbAdo)
        return 0;
    try {
        const auto flows = core::FlowsUserMayStart(*core::gDbAdo, gridType, userName);
        return flows.empty() ? 0 : flows.front().id;
    } catch (const platform::AppError&) {
        // No flow found is the answer, without a log line: callers start the
        // record without a flow.
        return 0;
    }
}

long GetFlowMaxStepNo(platform::db::DbGate11& db, long flowID) {
    // Max over no rows still returns one row holding Null, so a flow without steps reaches the
    // conversion and not the Eof branch.
    const auto rs =
        db.OpenRsParams(QStringLiteral("Select Max(StepNo) From OA_FlowStep Where ObjID=?"), {qlonglong(flowID)});
    return rs && !rs->Eof() ? core::IntegerOf(rs->Value(0)) : 0;
}

QString GetFlowStepName(platform::db::DbGate11& db, long flowID, long stepNo) {
    const auto rs = FlowStep(db, flowID, stepNo);
    return rs && !rs->Eof() ? core::ValueText(rs->Value(QStringLiteral("Name"))) : QString();
}

QString GetFlowStepAuthMan(platform::db::DbGate11& db, long flowID, long stepNo, const QString& billMan,
                           QString& stepName) {
    QString list;
    if (const auto rs = FlowStep(db, flowID, stepNo); rs && !rs->Eof()) {
        list = core::ValueText(rs->Value(QStringLiteral("AuthManList")));
        stepName = core::ValueText(rs->Value(QStringLiteral("Name")));
    }
    // Most work is saved here: without a placeholder, or without a step, no group is looked up.
    if (!list.contains(kOwnLeaders) && !list.contains(kUpperLeaders))
        return list;
    const auto maker = db.OpenRsParams(QStringLiteral("Select GroupID From Sys_Users Where Name=?"), {billMan});
    if (!maker || maker->Eof())
        return list;
    const long group = core::IntegerOf(maker->Value(0));
    // With leaders 李四 and 王五, "张三,[本级领导]" becomes "张三,李四,王五"; the joined names fit in because both
    // use the comma.
    if (list.contains(kOwnLeaders))
        list.replace(kOwnLeaders, GroupLeaders(db, group));
    if (list.contains(kUpperLeaders))
        list.replace(kUpperLeaders, GroupLeaders(db, ParentGroup(db, group)));
    return list;
}

long GetCurAuthStep(platform::db::DbGate11& db, long objID, long dbID, long flowID, QString& stepName,
                    QString& nextAuthMan) {
    const auto history = db.OpenRsParams(
        QStringLiteral("Select StepNo, StepName, NextAuthMan From OA_AuthStep Where ObjID=? And DBID=? And FlowID=? "
                       "Order By ID Desc"),
        {qlonglong(objID), qlonglong(dbID), qlonglong(flowID)});
    if (!history)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    // Descending ID puts the latest row first. Its StepNo can be 0 too, after a submission or a
    // rejection, so a result of 0 does not prove that there is no history.
    if (!history->Eof()) {
        stepName = core::ValueText(history->Value(QStringLiteral("StepName")));
        nextAuthMan = core::ValueText(history->Value(QStringLiteral("NextAuthMan")));
        return long(core::RoundHalfEven(core::NumberOf(history->Value(QStringLiteral("StepNo")))));
    }
    // The first step's list is handed out as stored, with its placeholders not replaced.
    const auto first = FlowStep(db, flowID, 1);
    if (!first)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    if (!first->Eof()) {
        stepName = core::ValueText(first->Value(QStringLiteral("Name")));
        nextAuthMan = core::ValueText(first->Value(QStringLiteral("AuthManList")));
    }
    return 0;
}

QString GetAuthedManList(platform::db::DbGate11& db, long objID, long dbID) {
    const auto rs =
        db.OpenRsParams(QStringLiteral("Select AuthMan From OA_AuthStep Where ObjID=? And DBID=? Order By ID"),
                        {qlonglong(objID), qlonglong(dbID)});
    QStringList names;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString name = core::ValueText(rs->Value(0));
        // Rows without a name occur when a finished flow is started again. 张三, an empty name, 李四,
        // 张三 gives "张三,李四".
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names.join(QLatin1Char(','));
}

bool IsFlowAuthMan(const QString& authManList, const QString& userName) {
    if (core::UserListNames(authManList, userName))
        return true;
    platform::ui::MsgBox(QStringLiteral("无审批该流程权限,请联系管理员开通此审批流程权限！") + userName,
                         platform::ui::vbExclamation);
    return false;
}

QString MergeAuthManList(const QString& stepList, const QString& chosenList) {
    QString result = stepList;
    // Each name is tested against the original step list: "A,B" with "B,C" gives "A,B,C".
    for (const QString& name : core::UserListItems(chosenList))
        if (!core::UserListNames(stepList, name))
            result += QLatin1Char(',') + name;
    // An empty step list leaves the comma in front: ",C" becomes "C".
    if (result.startsWith(QLatin1Char(',')))
        result.remove(0, 1);
    return result;
}

bool IsTreeTable(const QString& tableName) {
    // Lower-casing lets spellings such as "EquipMent" match.
    const QString name = tableName.toLower();
    return name == QLatin1String("htb") || name == QLatin1String("equipment") ||
           name == QLatin1String("equip_lbsubject");
}

} // namespace mdlDoc
