// Goods-library files from the goods window: one opened as the window's data
// until it closes, the window's goods exported into one, and one imported
// into the account set without a question.
#include "GoodsLibrary.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/SqlWorkTables.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"
#include "security/UserPermissions.h"
#include "startup/DataFolder.h"

#include <QFileInfo>


using namespace goods;
using platform::ui::MsgBox;

namespace {

// The file kind of goods-library files in the system's Open and Save dialogs.
const QString kLibraryKind = QStringLiteral("mtl");

// The Open dialog for a library, opening in the folder of initialPath; a path
// given by the caller is taken without asking.
std::optional<QString> AskOpenPath(const QString& given, const QString& initialPath) {
    if (!given.isEmpty())
        return given;
    QString kind = kLibraryKind;
    const QString chosen = mdlFile::ShowOpenDialog(initialPath, kind);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

void frmGoods::UseDatabase(std::unique_ptr<platform::db::DbGate11> library, const QString& path) {
    d->libraryDb = std::move(library);
    d->libraryPath = path;
    d->db = d->libraryDb ? d->libraryDb.get() : core::gDbAdo.get();
    // A library holds the tables only; the goods view is made on it.
    mdlSystem::CreateGroupView(d->db, d->groupTable, d->table, d->view, QStringLiteral("GroupID"));
    d->curGroupIndex = -1;
    d->nodeIndexs.clear();
    d->grdPage->SetRows(d->grdPage->FixedRows());
    LoadGroupTree();
}

bool frmGoods::RefusedOnLibrary(const QString& action) {
    if (d->db == core::gDbAdo.get())
        return false;
    MsgBox(Utf8("打开商品库时不能") + action + Utf8("！"), platform::ui::vbExclamation);
    return true;
}

void frmGoods::ProcOpenDBFile(const QString& path) {
    // Starts at the template every library is made from.
    const auto chosen = AskOpenPath(path, startup::DataFile(QStringLiteral("qmMtl.mtl")));
    if (!chosen)
        return;
    auto library = OpenLibrary(*chosen);
    if (!library) {
        // The window stays on its data; the log keeps why.
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcOpenDBFile"), *chosen,
                               QStringLiteral("无法打开商品库文件“%1”。").arg(*chosen));
        return;
    }
    UseDatabase(std::move(library), *chosen);
}

void frmGoods::ProcSaveDBFile(const QString& path) {
    if (!d->db)
        return;
    QString target = path;
    if (target.isEmpty()) {
        target = mdlFile::ShowSaveDialog(mdlFile::CombinePath(core::gDftPathOutput, Utf8("导出商品库.mtl")), kLibraryKind);
        if (target.isEmpty())
            return;
    }
    platform::ui::WaitCursor wait;
    QString failure;
    bool opened = true;
    if (!ExportLibrary(*d->db, target, &failure, &opened)) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcSaveDBFile"), target, failure);
        // A file that does not open ends the export quietly; a failure once
        // it is open is told, as nothing was written.
        if (opened)
            MsgBox(failure, platform::ui::vbExclamation);
        return;
    }
    MsgBox(Utf8("保存成功!"), platform::ui::vbExclamation);
}

void frmGoods::ProcImpMtlFile(const QString& path) {
    // The import replaces every goods group and goods item of the window's
    // data: it takes the rights of user management, not those of the window.
    if (!mdlSystem::IsAdministrator()) {
        MsgBox(Utf8("需要有管理员操作权限才能执行此操作，在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
               platform::ui::vbExclamation);
        return;
    }
    if (!d->db)
        return;
    const auto chosen = AskOpenPath(path, mdlFile::CombinePath(core::gDftPathOutput, QString()));
    if (!chosen || !QFileInfo::exists(*chosen))
        return;
    platform::ui::WaitCursor wait;
    QString failure;
    bool opened = true;
    // All or nothing: a failure is told and leaves the goods as they were,
    // never half replaced under a success message. A file that does not open
    // as a library ends the import quietly.
    if (!ImportLibrary(*d->db, *chosen, &failure, &opened)) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcImpMtlFile"), *chosen, failure);
        if (opened)
            MsgBox(Utf8("导入失败，商品资料未变！\r") + failure, platform::ui::vbExclamation);
        return;
    }
    // The tree and grid stay as they were until the window is opened again.
    MsgBox(Utf8("导入成功，请退出该界面后，再重新开启！"), platform::ui::vbExclamation);
}
