#pragma once

#include "support/journeys/JourneySession.h"
#include "support/journeys/User.h"

#include <QList>
#include <QString>
#include <QStringList>

// Steps the approval and rights journeys share: the users an administrator
// would have set up, and a contract submitted into its flow.
namespace testsupport::journeys {

// A user (no password) in the administrators' group, with the operation
// string `rights` on each of the commands named (none: no rights of his own).
inline void AddOfficeUser(JourneySession& session, int id, const QString& name, const QString& rights = QString(),
                          const QStringList& commands = {}) {
    session.Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID, OrderNo, GroupID, IsGroup, IsTemp, "
                                   "UserAuthID, PermID, AuthGrade) Values (%1, '%2', '', 1, %1, 0, 0, 0, 0, 0, 0)")
                        .arg(id)
                        .arg(name));
    if (commands.isEmpty())
        return;
    session.Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                                   "Select %1, ID, '%2', 0, %1 From Sys_Roles Where Code In ('%3')")
                        .arg(id)
                        .arg(rights, commands.join(QStringLiteral("', '"))));
}

// The contract commands a clerk who enters contracts works with: 合同管理 and
// the record lists 资料列表.
inline QStringList ContractCommands() { return {QStringLiteral("1212"), QStringLiteral("1133")}; }

// A new contract typed in and submitted into the contract flow from its
// form; returns its number.
inline QString SubmitNewContract(User& user, const QString& name) {
    user.WaitForWindow(QStringLiteral("合同管理"));
    user.Menu(QStringLiteral("操作/增加"));
    user.WaitForWindow(QStringLiteral("合同资料_增加"));
    const QString code = user.FieldText(QStringLiteral("合同编号"));
    user.Fill(QStringLiteral("合同名称"), name);
    user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
    user.Click(QStringLiteral("提交"));
    user.WaitForWindow(QStringLiteral("合同管理"));
    return code;
}

// Where a contract stands in its flow: status, step number, waiting approvers.
inline QList<QStringList> ContractApprovalState(JourneySession& session, const QString& code) {
    return session.Rows(
        QStringLiteral("Select AuthStatus, AuthStepNo, NextAuthMan From HTB Where Code='%1'").arg(code));
}

} // namespace testsupport::journeys
