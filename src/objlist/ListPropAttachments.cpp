#include "dlgCustomer.h"

#include "ListRows.h"
#include "ListState.h"

#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "attachments/AttachmentRows.h"
#include "attachments/AttachmentWebPage.h"
#include "attachments/PictureGallery.h"
#include "attachments/mdlDraw.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordServices.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QFileInfo>
#include <QListWidget>

#include <optional>
#include <vector>

// The attachments of the selected record on its attachment tab, through the
// shared picture gallery: added from chosen files, renamed, deleted, opened,
// made the record's main picture; and the tab's designer and import.
namespace objlist {

namespace {

constexpr long kPropertyRowsPage = 5; // a tab whose rows fill the property grid

// Files on the attachment server are rows of the attachment grid; files kept
// in the database are the thumbnails' items, whichever view the user chose.
bool ListMode() { return startup::gImgSaveMode == 1; }

// The attachment the page points at: the grid's current row in list mode,
// else the selected thumbnail.
long CurrentAttachment(const PropArea& p) {
    if (ListMode())
        return RowID(*p.grdPropPic, p.grdPropPic->Row());
    const QListWidgetItem* item = p.lstProp->currentItem();
    return item && item->isSelected() ? mdlDraw::GalleryRowID(*item) : 0;
}

// What the page shows for that attachment: its stored path and its name.
QString CurrentAttachmentField(const PropArea& p, const char* field) {
    const QString key = QString::fromLatin1(field);
    if (ListMode())
        return CellByKey(*p.grdPropPic, p.grdPropPic->Row(), key);
    const QListWidgetItem* item = p.lstProp->currentItem();
    if (!item)
        return {};
    return key == QLatin1String("FilePath") ? item->data(mdlDraw::kPathRole).toString() : item->text();
}

// The record's upload folder, named as the account set's settings say.
QString UploadFolder(const ListState& d, const clsProp& tab) {
    QString name;
    if (d.adoRs && !d.adoRs->Eof() && d.adoRs->HasField(QStringLiteral("Name")))
        name = d.adoRs->Value(QStringLiteral("Name")).toString();
    return mdlDraw::GetFileDirName(name, QString(), tab.TabCaption, startup::gImgPath).toString();
}

// The folder below the attachment root that a row without a RelPath of its
// own belongs to: the tab's record type's parent path and the record's code;
// nothing when the tab's grid type defines no record type. A type without a
// parent path gives the code alone: a leading separator would name a folder
// at the root, outside the attachment folders.
std::optional<QString> DefaultAttachmentFolder(const ListState& d, const clsProp& tab) {
    if (!core::gDbSys)
        return std::nullopt;
    const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(
        QStringLiteral("Select ParentPath From DBTblList Where ID=?"), {qlonglong(tab.GridType)});
    if (!rs || rs->Eof())
        return std::nullopt;
    const QVariant value = rs->Value(QStringLiteral("ParentPath"));
    const QString parent = value.isNull() ? QString() : value.toString();
    QString code;
    if (d.adoRs && !d.adoRs->Eof() && d.adoRs->HasField(QStringLiteral("Code")))
        code = d.adoRs->Value(QStringLiteral("Code")).toString();
    return parent.isEmpty() ? code : parent + QLatin1Char('\\') + code;
}

} // namespace

// The attachment tab's gallery: its table, the selected record as owner, the
// group tab chosen. A payment's tab already made its contract the selected
// record when it loaded (it shows the contract's attachments): taking the
// contract of the record of that number again would file the files under
// another payment's contract.
mdlDraw::Gallery dlgCustomer::AttachmentGallery() const {
    const PropArea& p = d->prop;
    mdlDraw::Gallery gallery;
    gallery.list = p.lstProp;
    gallery.db = AccountSetOf(*d);
    gallery.table = p.curProp ? p.curProp->TableName : QString();
    gallery.ownerID = d->curID;
    gallery.groupID = p.curPropGroupID > 0 ? p.curPropGroupID : 0;
    gallery.userName = core::gUserName;
    return gallery;
}

void dlgCustomer::AddAttachments() {
    PropArea& p = d->prop;
    if (!p.curProp)
        return;
    // Copies go into the attachment folder, rows and copies all or none.
    if (!ListMode()) {
        mdlDraw::ListViewAddPic(AttachmentGallery());
        return;
    }
    const mdlDraw::Gallery gallery = AttachmentGallery();
    if (mdlDraw::FtpAddFile(*p.grdPropPic, gallery.db, gallery.table, p.curProp->TabCaption, QStringLiteral("ObjID"),
                            gallery.ownerID, UploadFolder(*d, *p.curProp)))
        LoadProp(p.curPropPage, d->curID, false);
}

void dlgCustomer::RenameAttachment() {
    PropArea& p = d->prop;
    if (!p.curProp)
        return;
    if (ListMode()) {
        const mdlDraw::Gallery gallery = AttachmentGallery();
        mdlDraw::FtpEditFile(*p.grdPropPic, gallery.db, gallery.table, p.curProp->TabCaption, QStringLiteral("ObjID"),
                             gallery.ownerID, UploadFolder(*d, *p.curProp));
        return;
    }
    RenameThumbnail();
}

void dlgCustomer::RenameThumbnail() {
    PropArea& p = d->prop;
    if (!p.curProp)
        return;
    const QListWidgetItem* selected = p.lstProp->currentItem();
    const long id = selected && selected->isSelected() ? mdlDraw::GalleryRowID(*selected) : 0;
    if (id <= 0)
        return;
    const std::optional<QString> name =
        mdlDraw::RenamePic(AttachmentGallery(), id, selected->text());
    if (name)
        if (QListWidgetItem* item = p.lstProp->currentItem())
            item->setText(*name);
}

void dlgCustomer::DeleteAttachments() {
    PropArea& p = d->prop;
    if (!p.curProp)
        return;
    if (!ListMode()) {
        mdlDraw::ListViewDelPic(AttachmentGallery());
        return;
    }
    const mdlDraw::Gallery gallery = AttachmentGallery();
    mdlDraw::FtpDelFile(*p.grdPropPic, gallery.db, gallery.table);
}

void dlgCustomer::OpenAttachment() {
    const PropArea& p = d->prop;
    if (startup::gImgSaveMode == 0)
        core::gImgBrowMode = 0;
    // Browsed from the attachment server: the grid's row is opened at its
    // web address.
    if (core::gImgBrowMode == 2) {
        if (p.grdPropPic)
            // The attachment opens in the browser or not at all; nothing is
            // stored, and the command reports nothing of its own.
            core::PassOver([&] { mdlDoc::OpenFileUrl(*p.grdPropPic); });
        return;
    }
    if ((core::gImgBrowMode != 0 && core::gImgBrowMode != 1) || !p.curProp)
        return;
    // A tab whose grid type defines no record type has no folder to open
    // its files from.
    const std::optional<QString> folder = DefaultAttachmentFolder(*d, *p.curProp);
    if (!folder)
        return;
    // Attachment rows in a grid (the list mode, or a rows tab holding files)
    // open through the rows' own opener: the shared folder when the account
    // set shares its files, the record's folder for a row without its own,
    // the copy kept in the database.
    platform::grid::GridControl* grid = nullptr;
    if (p.curProp->ControlType == kPropertyRowsPage) {
        // A rows tab whose rows are no files has nothing to open.
        if (!p.grdProp || p.grdProp->ColIndex(QStringLiteral("FilePath")) < 0)
            return;
        grid = p.grdProp;
    }
    else if (ListMode())
        grid = p.grdPropPic;
    if (grid) {
        mdlDraw::OpenGridFile(*grid, *folder, p.curProp->TableName, AccountSetOf(*d));
        return;
    }
    const long id = CurrentAttachment(p);
    if (id > 0)
        mdlDraw::OpenPic(AttachmentGallery(), id, CurrentAttachmentField(p, "FilePath"));
}

void dlgCustomer::MakeAttachmentMainPicture() {
    const PropArea& p = d->prop;
    const long id = CurrentAttachment(p);
    if (!p.curProp || id <= 0)
        return;
    mdlDraw::Gallery gallery = AttachmentGallery();
    gallery.ownerID = d->curID; // the main picture is the selected record's own
    mdlDraw::SetMainPic(gallery, d->tableName, id, CurrentAttachmentField(p, "FilePath"));
}

void dlgCustomer::OpenRecordTypeDesigner(long gridType) {
    shell::OpenWindow(ModalRequest(shell::WindowKind::Designer, QStringLiteral("设计输入框形式"),
                            {{QStringLiteral("dlgDBStyle.InitEx"), {qlonglong(gridType), qlonglong(d->softID),
                                                                     QStringLiteral("DBTblDftRpt")}}}));
}

void dlgCustomer::ImportPropRows(const clsProp& tab) {
    shell::OpenWindow(ModalRequest(shell::WindowKind::ImportExport, QStringLiteral("导入数据"),
                            {{QStringLiteral("ProcImportProp"), {qlonglong(d->curID), qlonglong(tab.GridType),
                                                                  d->tableName, tab.TableName, tab.TabCaption}}},
                                   this));
}

} // namespace objlist
