// The pictures of the goods item shown in the property tabs: the picture
// list beside the tabs and its toolbar, through the shared picture gallery
// on the window's database.
#include "GoodsState.h"
#include "frmGoods.h"

#include "core/ErrorLog.h"
#include "attachments/PictureGallery.h"
#include "security/UserPermissions.h"

using namespace goods;

namespace {

const QString& PictureTable() {
    static const QString table = QStringLiteral("Pub_CJImg");
    return table;
}

} // namespace

mdlDraw::Gallery frmGoods::PictureGallery() const {
    mdlDraw::Gallery gallery;
    gallery.list = d->lstProp;
    gallery.db = d->db;
    gallery.table = PictureTable();
    gallery.ownerID = d->propMtl ? d->propMtl->ID : 0;
    return gallery;
}

void frmGoods::LoadPictures() { mdlDraw::LoadOwnerPictures(PictureGallery()); }

void frmGoods::tbrPropEx_ButtonClick(const QString& key) {
    try {
        const QString k = key.toLower();
        if (k == QLatin1String("edit") || k == QLatin1String("find")) {
            lstProp_DblClick();
            return;
        }
        // Changing the pictures is changing the goods item.
        if (k != QLatin1String("add") && k != QLatin1String("rename") && k != QLatin1String("delete"))
            return;
        if (mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Edit))
            return;
        if (k == QLatin1String("add"))
            mdlDraw::ListViewAddPic(PictureGallery());
        else if (k == QLatin1String("rename"))
            mdlDraw::ListViewRenamePic(PictureGallery());
        else
            mdlDraw::ListViewDelPic(PictureGallery());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPropEx_ButtonClick"), key);
    }
}

void frmGoods::lstProp_DblClick() { mdlDraw::ListViewOpenPic(PictureGallery()); }
