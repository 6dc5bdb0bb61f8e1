#include "RecordWindows.h"

#include "InputFormState.h"

#include "core/ErrorLog.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "shell/windows/WindowRegistry.h"

#include <QApplication>

namespace {

QVariant Arg(const QVariantList& args, int index) { return index < args.size() ? args.at(index) : QVariant(); }
long LongArg(const QVariantList& args, int index) { return long(Arg(args, index).toLongLong()); }

bool OpenRecordForm(const shell::WindowRequest& request) {
    for (const shell::SetUpCall& call : request.setUp)
        if (call.name == QStringLiteral("ObjectAddEdit"))
            return mdlDoc::ObjectAddEdit(call.args, request.owner, request.result);
    return false;
}

} // namespace

namespace inputform {

void RegisterWindows() { shell::RegisterWindowOpener(shell::WindowKind::InputForm, OpenRecordForm); }

} // namespace inputform

namespace mdlDoc {

bool ObjectAddEdit(const QVariantList& args, QWidget* owner, long* ret) {
    const long operation = LongArg(args, 0);
    const long parentID = LongArg(args, 1);
    auto* grid = qobject_cast<platform::grid::GridControl*>(Arg(args, 2).value<QObject*>());
    const long gridType = LongArg(args, 3);
    const QString table = Arg(args, 4).toString();
    const QString detail = Arg(args, 5).toString();
    const QString groupTable = Arg(args, 7).toString();
    const long rightsID = LongArg(args, 8);
    const bool addChild = LongArg(args, 10) != 0;
    const long relatedID = LongArg(args, 11);
    const long needAuth = LongArg(args, 12);
    const long recordID = LongArg(args, 13);

    const long tested = operation == dlgInputEx::kCopyAdd ? dlgInputEx::kAdd
                        : operation == dlgInputEx::kEdit ? 1
                                                         : operation;
    if (mdlSystem::IsNoPermMsg(rightsID, tested))
        return false;
    auto* db = inputform::AccountSet();
    if (!db || gridType == 0)
        return false;
    platform::db::RecordsetPtr rs;
    if (inputform::IsPlainName(table)) {
        rs = db->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                              {qlonglong(operation == dlgInputEx::kAdd ? 0 : recordID)});
        if (!rs)
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectAddEdit"), table, db->ErrorText());
    }
    dlgInputEx form;
    form.Init(operation, gridType, parentID, grid, rs, detail, nullptr, groupTable, rightsID);
    if (addChild)
        form.SetPID(parentID);
    if (relatedID != 0)
        form.SetRelID(relatedID);
    if (needAuth != 0)
        form.SetNeedAuth(needAuth);
    form.ShowModal(owner ? owner : QApplication::activeWindow());
    if (ret)
        *ret = form.mRet;
    return true;
}

} // namespace mdlDoc
