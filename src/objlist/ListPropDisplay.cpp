/*
 * Lays out the property area for one tab and turns toolbar clicks into commands. LoadPropDisp
 * takes a clsProp, sets up the grids, chooses the attachment view, then shows the buttons and the
 * page for the tab's ControlType; it relies on the widgets and page order made by
 * BuildPropertyArea. The click handlers mostly send command ids through WinCmdMsg, while a few act
 * directly on d->prop.curProp or the thumbnails. Layout and handlers share core::gImgBrowMode,
 * which decides how attachments are viewed and opened.
 */
#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListRows.h"
#include "ListState.h"
#include "ListToolbars.h"

#include "attachments/PictureGallery.h"
#include "attachments/mdlDraw.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/PassOver.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExSetup.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordServices.h"
#include "startup/AccountSetParameters.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>

// The property area laid out for the tab shown (grids, panes, which toolbar
// buttons it offers, its page), and the property toolbars' commands.
namespace objlist {

using shell::Command;
using shell::Id;

namespace {

// 1440 twips to the inch at 96 pixels to the inch. A GridChildWidth of 3000 becomes 200 pixels.
constexpr int kTwipsPerPixel = 15;
// Each value is both a tab's ControlType and the index of its page in TabProp; kLastKind is the
// highest index that has a page.
enum DisplayKind { kRowsKind = 5, kAttachmentsKind = 6, kRemarkKind = 7, kLastKind = 8 };

// A key without a button is skipped. Buttons not named in a call keep the visibility the previous
// tab left them, so a tab kind has to name each button whose state matters to it.
void ShowButtons(QToolBar* bar, std::initializer_list<const char*> keys, bool visible) {
    for (const char* key : keys)
        if (QAction* action = FindToolButton(bar, QLatin1String(key)))
            action->setVisible(visible);
}

void SetEditCaption(QToolBar* bar, const QString& caption) {
    if (QAction* edit = FindToolButton(bar, QStringLiteral("Edit")))
        edit->setText(caption);
}

} // namespace

// The order counts: general resets first, then the switch on the tab's kind, then the mode's
// restriction, and last the page. An exception ends the layout at the step reached and is logged,
// not passed on.
void dlgCustomer::LoadPropDisp(const clsProp& tab) {
    PropArea& p = d->prop;
    // Drop-down lists that cannot be read leave their columns typed by hand;
    // the page is laid out all the same.
    core::LoggedSteps lists(this, QStringLiteral("LoadPropDisp"));
    try {
        mdlGridEx::InitGridByType(*p.grdProp, tab.GridType, true, 0);
        mdlGridEx::InitGridByType(*p.grdPropSum, tab.GridType, false, 0);
        // The sum grid shares the column setup of the grid above it and needs no header row of its
        // own.
        p.grdPropSum->SetFixedRows(0);
        p.grdPropSum->setVisible(d->showPropSum != 0);
        lists.Run([&] { mdlGridEx::InitGridComboList(*p.grdProp, tab.GridType, false); });
        // A splitter not yet laid out may report hardly any width; the minimum of 2 keeps the
        // sizes positive. With 900 pixels and a child of 200 the panes get 700 and 200.
        const int total = std::max(p.elcGrid->width(), 2);
        if (tab.GridChild != 0) {
            const int child = std::max(int(tab.GridChildWidth / kTwipsPerPixel), 0);
            p.elcGrid->setSizes({std::max(total - child, 1), child});
            mdlGridEx::InitGridByType(*p.grdPropEx, tab.GridChild, true, 0);
            lists.Run([&] { mdlGridEx::InitGridComboList(*p.grdPropEx, tab.GridChild, false); });
        } else {
            // A size of 0 collapses the pane of grdPropEx, so the row grid has the full width.
            p.elcGrid->setSizes({total, 0});
        }
        if (tab.HasToolBar) {
            p.tbrPropEx->show();
            p.TabProp->setCurrentIndex(kRowsKind);
            // Keeps TabPropPic_Switch from running while the code below picks the tab, though the
            // page in picViews still follows it.
            p.building = true;
            if (startup::gImgSaveMode != 0) {
                // The thumbnail tab is offered when gImgSaveMode is 0. Otherwise browse mode 1
                // moves to tab 1 unless a later tab is already chosen, and other browse modes go
                // to the attachment grid on tab 2.
                p.TabPropPic->setTabVisible(0, false);
                if (core::gImgBrowMode == 1) {
                    if (p.TabPropPic->currentIndex() <= 0)
                        p.TabPropPic->setCurrentIndex(1);
                } else {
                    p.TabPropPic->setCurrentIndex(2);
                }
            } else {
                p.TabPropPic->setTabVisible(0, true);
                p.TabPropPic->setCurrentIndex(0);
            }
            // Set explicitly because a tab that was already current emits no signal. QTabBar gives
            // -1 when no tab is current, which is raised to 0.
            p.picViews->setCurrentIndex(std::max(p.TabPropPic->currentIndex(), 0));
            p.building = false;
        } else if (core::gRunInfo == 0) {
            p.tbrPropEx->hide();
        }
        // Undoes what an earlier attachment or remark tab may have left, before the switch shows
        // or renames these again.
        ShowButtons(p.tbrPropEx, {"ReName", "Find"}, false);
        SetEditCaption(p.tbrPropEx, QStringLiteral("修改"));
        switch (tab.ControlType) {
        case 0:
        case 1:
        case 2:
        case 3:
            ShowButtons(p.tbrPropEx, {"Edit", "Design"}, true);
            ShowButtons(p.tbrPropEx, {"Add", "Delete", "Export"}, false);
            p.tbrPropEx->show();
            break;
        // Kind 9 has no page of its own, so the range check at the end leaves the stack where it
        // is.
        case 4:
        case 9:
            p.tbrPropEx->hide();
            break;
        case kRowsKind:
            ShowButtons(p.tbrPropEx, {"Add", "Edit", "Delete", "Export", "Design"}, true);
            // Import is offered for these two grid types and hidden for other rows tabs.
            ShowButtons(p.tbrPropEx, {"Import"}, tab.GridType == 3034 || tab.GridType == 3004);
            d->chkShowPropSum->show();
            break;
        case kAttachmentsKind:
            ShowButtons(p.tbrPropEx, {"Add", "Edit", "Delete", "Find"}, true);
            // The button runs RenameThumbnail, which works on the selected thumbnail, so it is
            // offered in browse mode 0 alone.
            ShowButtons(p.tbrPropEx, {"ReName"}, core::gImgBrowMode == 0);
            ShowButtons(p.tbrPropEx, {"Import", "Export", "Design"}, false);
            p.lstProp->setProperty("Tag", QString::number(tab.ID));
            d->chkShowPropSum->hide();
            break;
        case kRemarkKind:
            ShowButtons(p.tbrPropEx, {"Edit"}, true);
            ShowButtons(p.tbrPropEx, {"Add", "Delete", "Import", "Export", "Design"}, false);
            // On a remark tab the Edit button keeps its key and command, and just the caption
            // changes.
            SetEditCaption(p.tbrPropEx, QStringLiteral("保存修改"));
            p.tbrPropEx->show();
            d->chkShowPropSum->hide();
            break;
        default:
            break;
        }
        // The mode's rule outlasts every tab: the tab's kind cannot offer
        // these buttons again in an approval or view-only list.
        if (ModeHidesPropertyDesign(*d))
            ShowButtons(p.tbrPropEx, {"Import", "Export", "Design"}, false);
        // A kind outside 0 to 8 keeps the current page, which is the rows page if the tab has a
        // toolbar.
        if (tab.ControlType >= 0 && tab.ControlType <= kLastKind)
            p.TabProp->setCurrentIndex(int(tab.ControlType));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadPropDisp"));
    }
}

// Keys other than these two return before the stored mode is touched.
void dlgCustomer::tbrPropEx_ButtonMenuClick(const QString& key) {
    long mode = 0;
    if (key == QLatin1String("FindHttp"))
        mode = 1;
    else if (key == QLatin1String("FindGrid"))
        mode = 3;
    else
        return;
    try {
        // Must be set before LoadProp, so that the reload runs under the new mode; the saved
        // setting keeps the choice beyond this window.
        core::gImgBrowMode = mode;
        mdlReg::SaveRegSetting(QStringLiteral("ImgBrowMode"), int(mode));
        LoadProp(d->prop.curPropPage, d->curID, true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPropEx_ButtonMenuClick"));
    }
}

void dlgCustomer::tbrTab_ButtonClick() { WinCmdMsg(Id(Command::PropTabs)); }

void dlgCustomer::tbrPropEx_ButtonClick(const QString& key) {
    try {
        // The comparisons below are in lower case, so a new key must be written that way here.
        // Design and import also need a current tab and do nothing without one.
        const QString k = key.toLower();
        PropArea& p = d->prop;
        if (k == QLatin1String("rename")) {
            RenameThumbnail();
        } else if (k == QLatin1String("find")) {
            // In browse mode 2 the attachments are grid rows and PropFind opens the current one;
            // otherwise the selected thumbnail is opened.
            if (core::gImgBrowMode != 2)
                lstProp_DblClick();
            else
                WinCmdMsg(Id(Command::PropFind));
        } else if (k == QLatin1String("add")) {
            WinCmdMsg(Id(Command::PropAdd));
        } else if (k == QLatin1String("edit")) {
            WinCmdMsg(Id(Command::PropEdit));
        } else if (k == QLatin1String("delete")) {
            WinCmdMsg(Id(Command::PropDelete));
        } else if (k == QLatin1String("export")) {
            WinCmdMsg(Id(Command::PropExport));
        } else if (k == QLatin1String("design") && p.curProp) {
            OpenRecordTypeDesigner(p.curProp->GridType);
        } else if (k == QLatin1String("import") && p.curProp) {
            ImportPropRows(*p.curProp);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPropEx_ButtonClick"));
    }
}

void dlgCustomer::tbrProp_ButtonClick(const QString& key) {
    // Both buttons need a data row selected in the main grid: a header row or a position past the
    // end does nothing. Unlike the other toolbar's keys, these are compared with their case.
    const platform::grid::GridControl& grid = *d->grdPage;
    if (grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows())
        return;
    if (key == QLatin1String("Open")) {
        // The picked picture becomes the record's only picture row in the
        // list's table, copied into the attachment folder; a table that
        // cannot hold it keeps its rows and the user is told why.
        platform::db::DbGate11* db = AccountSetOf(*d);
        if (!db)
            return;
        QString kind = QStringLiteral("pic");
        const QString picked = mdlFile::ShowOpenDialog(QString(), kind);
        if (picked.isEmpty())
            return;
        const mdlDraw::AddResult filed = mdlDraw::SetObjPic(*db, d->tableName, d->curID, picked);
        // Success needs at least one copied file as well as the ok flag. On failure the picture
        // box and its Tag stay unchanged.
        if (!filed.ok || filed.copies.isEmpty()) {
            mdlFile::WriteErrorLog(this, QStringLiteral("tbrProp_ButtonClick"), d->tableName, filed.error);
            platform::ui::MsgBox(filed.error, platform::ui::vbExclamation);
            return;
        }
        // The picked file fills the whole box, and the box remembers it.
        QLabel& photo = *d->prop.picPhoto;
        mdlDraw::DrawPicFile(photo, picked, photo.width(), photo.height());
        // Preview reads this path back and opens it outside browse mode 2; an empty Tag opens
        // nothing.
        photo.setProperty("Tag", picked);
    } else if (key == QLatin1String("Preview")) {
        // In grid mode the preview is the row's page on the attachment
        // server, whatever the storage mode.
        if (core::gImgBrowMode == 2) {
            if (d->prop.grdPropPic)
                core::LoggedSteps(this, QStringLiteral("tbrProp_ButtonClick")).Run([&] {
                    mdlDoc::OpenFileUrl(*d->prop.grdPropPic);
                });
        } else if (const QString file = d->prop.picPhoto->property("Tag").toString(); !file.isEmpty())
            platform::ui::ShellOpen(file);
    }
}

// The double-clicked picture opens with the program the system gives its
// file; with nothing selected nothing opens, and the view mode stays as it is.
void dlgCustomer::lstProp_DblClick() {
    // AttachmentGallery takes its table name from curProp and would be left without one if no tab
    // were loaded.
    if (d->prop.curProp)
        mdlDraw::ListViewOpenPic(AttachmentGallery());
}

// The same command the Find button sends in browse mode 2.
void dlgCustomer::grdPropPic_DblClick() { WinCmdMsg(Id(Command::PropFind)); }

} // namespace objlist
