#include "dlgCustomer.h"

#include "ListRows.h"
#include "ListState.h"

#include "core/Numbers.h"
#include "exchange/attachments/mdlDraw.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "shell/windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QFileInfo>
#include <QListWidget>

#include <vector>

// The attachments of the selected record on its attachment tab: added from
// chosen files, renamed, deleted; and the tab's designer and import.
namespace objlist {

namespace {

void AttachmentWarning(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

// The attachment the page points at: the grid's current row in list mode,
// else the selected thumbnail.
long CurrentAttachment(const PropArea& p) {
    if (core::gImgBrowMode == 2 || startup::gImgSaveMode == 1)
        return RowID(*p.grdPropPic, p.grdPropPic->Row());
    const QListWidgetItem* item = p.lstProp->currentItem();
    return item ? long(core::LeadingNumber(item->data(Qt::UserRole + 1).toString())) : 0;
}

} // namespace

void dlgCustomer::AddAttachments() {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!p.curProp || !db || d->curID <= 0)
        return;
    platform::ui::FileDialogRequest request;
    request.title = QStringLiteral("选择附件文件");
    request.multiSelect = true;
    const std::optional<QStringList> files = platform::ui::OpenFileDialog(request);
    if (!files || files->isEmpty())
        return;
    // Copies go into the attachment folder, rows and copies all or none.
    const mdlDraw::AddResult added =
        mdlDraw::AddPic(*db, p.curProp->TableName, QStringLiteral("ObjID"), d->curID,
                        p.curPropGroupID > 0 ? p.curPropGroupID : 0, *files, core::gUserName);
    if (!added.ok)
        AttachmentWarning(added.error);
    LoadProp(p.curPropPage, d->curID, false);
}

void dlgCustomer::RenameAttachment() {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    const long id = CurrentAttachment(p);
    if (!p.curProp || !db || id <= 0)
        return;
    const std::optional<QString> name = platform::ui::InputText(QStringLiteral("请输入新的文件名称："), QStringLiteral("重命名文件"));
    if (!name || name->trimmed().isEmpty())
        return;
    if (!db->ExecSqlParams(QStringLiteral("Update ") + p.curProp->TableName + QStringLiteral(" Set FileName=? Where ID=?"),
                           {name->trimmed(), qlonglong(id)}))
        AttachmentWarning(QStringLiteral("重命名失败：") + db->ErrorText());
    LoadProp(p.curPropPage, d->curID, false);
}

void dlgCustomer::DeleteAttachments() {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    const long id = CurrentAttachment(p);
    if (!p.curProp || !db || id <= 0)
        return;
    if (platform::ui::MsgBox(QStringLiteral("确实要删除选定的附件吗？"), platform::ui::vbQuestion | platform::ui::vbYesNo) !=
        platform::ui::vbYes)
        return;
    if (!db->ExecSqlParams(QStringLiteral("Delete From ") + p.curProp->TableName + QStringLiteral(" Where ID=? And ObjID=?"),
                           {qlonglong(id), qlonglong(d->curID)}))
        AttachmentWarning(QStringLiteral("删除失败：") + db->ErrorText());
    LoadProp(p.curPropPage, d->curID, false);
}

void dlgCustomer::OpenRecordTypeDesigner(long gridType) {
    shell::OpenWindow(ModalRequest(shell::WindowKind::Designer, QStringLiteral("设计输入框形式"),
                            {{QStringLiteral("dlgDBStyle.InitEx"), {qlonglong(gridType), qlonglong(d->softID),
                                                                     QStringLiteral("DBTblDftRpt")}}}));
}

void dlgCustomer::ImportPropRows(const clsProp& tab) {
    shell::OpenWindow(ModalRequest(shell::WindowKind::ImportExport, QStringLiteral("导入数据"),
                            {{QStringLiteral("ProcImportProp"), {qlonglong(d->curID), qlonglong(tab.GridType),
                                                                  d->tableName, tab.TableName, tab.TabCaption}}}));
}

} // namespace objlist
