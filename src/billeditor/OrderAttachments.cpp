// The bill's attachments and the pictures of its goods, through the shared
// picture gallery: the attachment list beside the lines with its toolbar (the
// rows belong to the bill by its ID, in the table named by the header table
// followed by "FJ"), and the picture view of the lines' goods.
#include "OrderState.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/SqlLookup.h"
#include "attachments/PictureGallery.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

// Puts a bill's attachments on screen and shows the pictures of the goods on its lines, leaving
// the picture work itself to mdlDraw. InitAttachmentPane builds the list and its toolbar once, and
// LoadAttachments then fills that list. Toolbar clicks and double-clicks build a new Gallery from
// the editor's state, so they act on the bill held at that moment. ProcSeeImg is independent of
// the pane: it turns the goods codes in the line grid into IDs, queries their picture records and
// shows them in a dialog of its own.
struct PropExButton {
    const char* key;
    const char* caption;
    const char* tip;
};

// Export and Design are on the bar but do nothing for attachments.
constexpr PropExButton kPropExButtons[] = {
    {"Add", "增加", "增加记录"},        {"Edit", "修改", "修改记录"},     {"ReName", "更名", ""},
    {"Delete", "删除", "删除记录"},     {"Find", "查看", "点击查看大图"}, {"Export", "导出", "导出到Excel"},
    {"Design", "设计", "设计输入框形式"},
};

// An unnamed header table leaves the gallery's table empty instead of naming a table just "FJ",
// and an editor without a bill passes owner 0. The callee has to cope with both, because the open,
// rename and delete commands are sent without a check here.
mdlDraw::Gallery AttachmentGallery(const dlgOrder::Private& d) {
    mdlDraw::Gallery gallery;
    gallery.list = d.lstProp;
    gallery.db = core::gDbAdo.get();
    gallery.table = d.mstrTableName.isEmpty() ? QString() : d.mstrTableName + QStringLiteral("FJ");
    gallery.ownerID = d.mcOrder ? d.mcOrder->ID : 0;
    return gallery;
}

} // namespace

void dlgOrder::InitAttachmentPane() {
    // The pane pointer doubles as the "already built" mark; a second build would add another
    // toolbar and another list.
    if (d->elcPic)
        return;
    // This return also leaves lstProp unset, which is the case LoadAttachments tests for.
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box)
        return;
    d->elcPic = new QWidget(this);
    d->elcPic->setObjectName(QStringLiteral("elcPic"));
    auto* column = new QVBoxLayout(d->elcPic);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(d->elcPic);
    bar->setObjectName(QStringLiteral("tbrPropEx"));
    bar->addWidget(new QLabel(QStringLiteral("附件"), bar));
    for (const PropExButton& button : kPropExButtons) {
        QAction* action = bar->addAction(QString::fromUtf8(button.caption));
        // The lambda below outlives the loop, so it keeps its own copy of the key. The object name
        // joins prefix and key: "Add" gives PropExAdd.
        const QString key = QString::fromLatin1(button.key);
        action->setObjectName(QStringLiteral("PropEx") + key);
        action->setToolTip(QString::fromUtf8(button.tip));
        connect(action, &QAction::triggered, this, [this, key] { tbrPropEx_ButtonClick(key); });
    }
    d->lstProp = new QListWidget(d->elcPic);
    d->lstProp->setObjectName(QStringLiteral("lstProp"));
    d->lstProp->setViewMode(QListView::IconMode);
    connect(d->lstProp, &QListWidget::itemDoubleClicked, this, [this] { lstProp_DblClick(); });
    column->addWidget(bar);
    column->addWidget(d->lstProp, 1);
    if (d->elcGrid) {
        // The last pane of the grid area, collapsed until the user drags it
        // open, so that the lines keep the window's height.
        d->elcGrid->addWidget(d->elcPic);
        // QSplitter ignores a stretch factor for an index it does not hold yet, so the pane is
        // added first. Factor 0 leaves extra window height to panes with a larger factor.
        d->elcGrid->setStretchFactor(billeditor::kAttachmentPane, 0);
        ApplyPaneRules();
        return;
    }
    // Without the splitter the user cannot resize the pane, so a fixed limit keeps the list from
    // taking the lines' height.
    d->lstProp->setMaximumHeight(80);
    box->addWidget(d->elcPic);
}

void dlgOrder::LoadAttachments() {
    if (!d->lstProp)
        return;
    try {
        // A failure is logged and goes no further, so the caller carries on without the
        // attachments.
        mdlDraw::LoadOwnerPictures(AttachmentGallery(*d));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadAttachments"));
    }
}

void dlgOrder::tbrPropEx_ButtonClick(const QString& key) {
    // The table's keys are in mixed case, such as "ReName"; the names compared below must
    // therefore be all lower case. A key without a branch falls through with no effect.
    const QString k = key.toLower();
    const mdlDraw::Gallery gallery = AttachmentGallery(*d);
    if (k == QLatin1String("add")) {
        // Without a bill there is nothing to attach to; a bill not stored
        // yet is refused by the gallery with its message.
        if (d->mcOrder)
            mdlDraw::ListViewAddPic(gallery);
    } else if (k == QLatin1String("edit") || k == QLatin1String("find")) {
        mdlDraw::ListViewOpenPic(gallery);
    } else if (k == QLatin1String("rename")) {
        mdlDraw::ListViewRenamePic(gallery);
    } else if (k == QLatin1String("delete")) {
        mdlDraw::ListViewDelPic(gallery);
    }
}

void dlgOrder::lstProp_DblClick() { mdlDraw::ListViewOpenPic(AttachmentGallery(*d)); }

// The pointer is dereferenced unchecked, so InitAttachmentPane must have built the list before
// this is called.
QListWidget& dlgOrder::lstProp() const { return *d->lstProp; }

// A value of 1 takes every line of the grid; other values take the current line only.
void dlgOrder::ProcSeeImg(long lAll) {
    const platform::ui::WaitCursor wait;
    try {
        const GridControl& grid = *d->grdPage;
        const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
        if (codeCol < 0 || !core::gDbAdo)
            return;
        int from = grid.FixedRows();
        // With no lines this lies before the first row, the loop does not run, and the method ends
        // quietly at the empty ID list.
        int to = grid.Rows() - 1;
        if (lAll != 1) {
            // The current row can be a heading or lie outside the grid, where there is no goods
            // code to read.
            if (grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows())
                return;
            from = to = grid.Row();
        }
        QVariantList ids;
        QStringList marks;
        for (int row = from; row <= to; ++row) {
            const QString code = grid.TextMatrix(row, codeCol).trimmed();
            // A blank code, as on the entry row, gets 0 without a lookup, and the test below drops
            // it.
            const int id = code.isEmpty() ? 0 : mdlSystem::GetIDByCode(code, QStringLiteral("Pub_CJB"));
            // Goods on several lines are asked for once. Each accepted ID adds exactly one mark,
            // so IDs 12, 15 and 12 again give two values and "In (?,?)"; the two lists must stay
            // equally long.
            if (id > 0 && !ids.contains(qlonglong(id))) {
                ids << qlonglong(id);
                marks << QStringLiteral("?");
            }
        }
        if (ids.isEmpty())
            return;
        const platform::db::RecordsetPtr rs =
            core::gDbAdo->OpenRsParams(QStringLiteral("Select ID, FilePath, FileName From Pub_CJImg Where ObjID In (") +
                                           marks.join(QLatin1Char(',')) + QStringLiteral(") Order By ObjID, ID"),
                                       ids);
        // Only goods that were found but have no pictures bring this message; lines without known
        // goods have already ended the method silently.
        if (!rs || rs->Eof()) {
            platform::ui::MsgBox(QStringLiteral("所选商品没有图片！"), platform::ui::vbInformation);
            return;
        }
        // The dialog lives on the stack and owns its list, so both are gone when the method
        // returns.
        QDialog view(this);
        view.setObjectName(QStringLiteral("dlgSeeImg"));
        view.setWindowTitle(QStringLiteral("商品图片"));
        auto* pictures = new QListWidget(&view);
        pictures->setObjectName(QStringLiteral("lstImg"));
        pictures->setViewMode(QListView::IconMode);
        (new QVBoxLayout(&view))->addWidget(pictures);
        view.resize(640, 420);
        mdlDraw::LoadListViewPic(*pictures, rs.get());
        controls::ShowModal(view);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcSeeImg"));
    }
}
