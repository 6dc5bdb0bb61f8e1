/*
 * Lets the user pick an account set, then one of the entries that belong to it, and mark detail
 * rows in a grid. Form_Load fills the first chooser and, if that leaves a selection, runs
 * cmbZT_Click, which refills the second chooser and the grid for the selected ID; a later choice
 * by the user takes the same path. Init has to run before Form_Load, because the grid type it
 * stores picks the grid layout and the key of the window placement. The answer is read from mRet
 * and mlngGZZTID once the window has gone.
 */
#include "dlgImpSet.h"

#include "controls/ComboLists.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetGridSetup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace {

// Form_Load passes this key to the chooser's loader and done saves the index under it, so both
// must go on using the same text.
QString ImportChooserKey() { return QStringLiteral("dlgImpSetcmbZT"); }

} // namespace

dlgImpSet::dlgImpSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgImpSet"));
    setWindowTitle(QStringLiteral("工资帐套导入设置"));
    auto* layout = new QGridLayout(this);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    for (const auto& [key, caption, tip] :
         {std::tuple{"OK", "确定", "确定操作"}, std::tuple{"Cancel", "取消", "取消操作"}}) {
        QAction* action = tbrTop->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(key));
        action->setToolTip(QString::fromUtf8(tip));
        const QString k = QString::fromLatin1(key);
        // The lambda runs long after the loop has ended, so it holds its own copy of the key.
        connect(action, &QAction::triggered, this, [this, k] { tbrTop_ButtonClick(k); });
    }
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    cmbGZZT = new QComboBox(this);
    cmbGZZT->setObjectName(QStringLiteral("cmbGZZT"));
    grdPage = new platform::grid::GridControl(this);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    layout->addWidget(tbrTop, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("帐套类型"), this), 1, 0);
    layout->addWidget(cmbZT, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("工资帐套"), this), 2, 0);
    layout->addWidget(cmbGZZT, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("导入字段选择"), this), 3, 0, 1, 2);
    layout->addWidget(grdPage, 4, 0, 1, 2);
    connect(cmbZT, &QComboBox::activated, this, [this](int) { cmbZT_Click(); });
    connect(grdPage, &platform::grid::GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button != 2)
            return;
        // Qt does not support exceptions that leave a slot through its event loop, so whatever the
        // menu or its command throws ends here in the log.
        try {
            QMenu menu(this);
            for (const auto& [id, caption] : PopupMenuItems()) {
                if (id == 4)
                    menu.addSeparator();
                // The id travels as the action's data, so a caption can change without touching
                // the dispatch in WinCmdMsg.
                menu.addAction(caption)->setData(qlonglong(id));
            }
            if (QAction* chosen = menu.exec(QCursor::pos()))
                WinCmdMsg(long(chosen->data().toLongLong()));
        } catch (...) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"));
        }
    });
}

dlgImpSet::~dlgImpSet() = default;

void dlgImpSet::Init(long lGridType) { mlngGridType = lGridType; }

void dlgImpSet::Form_Load() {
    // Each loading step runs on past the one before, silently: a placement
    // not restored leaves the designed one,
    core::PassOver([&] { mdlReg::LoadFormPosEx(*this, QString::number(mlngGridType), false); });
    // missing pictures leave the buttons with their captions,
    core::PassOver([&] { startup::SetAccountSetToolBarImages(*tbrTop); });
    // a grid type that cannot be read leaves the grid as designed,
    core::PassOver([&] { mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0); });
    // and unreadable account sets leave the chooser empty, so OK asks for one.
    core::PassOver([&] {
        QString key = ImportChooserKey();
        mdlControl::LoadComboListByTable(cmbZT, core::gDbAdo.get(), QStringLiteral("GZ_ZTB"), QStringLiteral("Name"), key,
                                         true);
        // QComboBox::activated fires for a choice by the user, not for an index set in code, so
        // the dependent lists are loaded by hand here. An empty chooser has index -1 and is
        // skipped.
        if (cmbZT->currentIndex() >= 0)
            cmbZT_Click();
    });
    // Set even if a step above failed. Until then done saves nothing, so a dialog that was never
    // loaded cannot overwrite the stored placement and index.
    mLoaded = true;
}

void dlgImpSet::cmbZT_Click() {
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db || cmbZT->currentIndex() < 0)
        return;
    const long ztID = long(cmbZT->currentData().toLongLong());
    // Cleared ahead of the steps: if the reload fails, the index stays at -1 and OK refuses,
    // instead of offering entries of the previous set.
    cmbGZZT->clear();
    core::LoggedSteps steps(this, QStringLiteral("cmbZT_Click"));
    steps.Run([&] {
        QString none;
        // ztID is a number, so it needs no quoting: for 7 the statement ends in "Where ZTID=7".
        mdlControl::LoadComboListBySql(cmbGZZT, db,
                                       QStringLiteral("Select * From GZ_GZZT Where ZTID=") + QString::number(ztID),
                                       QStringLiteral("Name"), none, false);
        // The first entry is preselected, so OK can follow at once; an empty list stays at -1.
        if (cmbGZZT->count() > 0)
            cmbGZZT->setCurrentIndex(0);
    });
    steps.Run([&] {
        // A step of its own, so that trouble with the chooser need not cost the grid its rows. The
        // same ID is matched against ObjID here, and only rows with TypeF 0 are listed.
        mdlGridEx::LoadGridBySQL(*grdPage, *db,
                                 QStringLiteral("Select * From GZ_ZTDetail Where TypeF=0 And ObjID=") + QString::number(ztID),
                                 true, 0, false);
    });
}

void dlgImpSet::tbrTop_ButtonClick(const QString& key) {
    // The actions are named "OK" and "Cancel" while the comparisons use lower case, so this
    // conversion is what makes them match.
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("ok")) {
            // Returning before mRet is touched keeps the dialog open for another try.
            if (cmbGZZT->currentIndex() < 0) {
                platform::ui::MsgBox(QStringLiteral("请选择要导入的工资帐套！"), platform::ui::vbExclamation);
                cmbGZZT->setFocus();
                return;
            }
            // ID and result are written before hide(), because hiding a modal dialog lets the
            // waiting caller go on and read them.
            mlngGZZTID = long(cmbGZZT->currentData().toLongLong());
            mRet = 1;
            hide();
        } else if (k == QLatin1String("cancel") || k == QLatin1String("exit")) {
            // Set before close(), which does not touch mRet itself: a fresh dialog shut by its
            // close box still reads 0.
            mRet = 2;
            close();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

std::vector<std::pair<long, QString>> dlgImpSet::PopupMenuItems() const {
    return {{2, QStringLiteral("选择所有")}, {3, QStringLiteral("取消所有选择")}, {4, QStringLiteral("显示隐藏列")}};
}

void dlgImpSet::WinCmdMsg(long id) {
    // The marks live only in the grid and the column designer stores its own
    // changes, so a failed menu command loses no data.
    core::PassOver([&] {
        if (id == 2)
            mdlGridEx::SelectGridByCol(*grdPage, QStringLiteral("selall"), QStringLiteral("IsUse"));
        else if (id == 3)
            mdlGridEx::SelectGridByCol(*grdPage, QStringLiteral("unselall"), QStringLiteral("IsUse"));
        else if (id == 4) {
            shell::WindowRequest request = shell::MakeWindowRequest(
                shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
                {{QStringLiteral("dlgGridSet.Init"), {grdPage->objectName(), qlonglong(mlngGridType), 0, QVariant()}}},
                shell::WindowShow::Modal, shell::WindowInstance::New);
            // The request's arguments name the grid by object name and type; the receiver carries
            // the pointer to the grid itself.
            request.receiver = shell::ColumnDesignerGrids{grdPage, nullptr};
            shell::OpenWindow(request);
        }
    });
}

// QDialog brings accept, reject and the close box of a visible dialog through here. Clearing
// mLoaded after the save keeps a second call from saving again. The chooser is stored as its list
// position, not as the ID of the account set.
void dlgImpSet::done(int result) {
    if (mLoaded) {
        core::LoggedSteps steps(this, QStringLiteral("Form_Unload"));
        steps.Run([&] { mdlReg::SaveFormPosEx(*this, QString::number(mlngGridType)); });
        steps.Run([&] { mdlReg::SaveRegSetting(ImportChooserKey(), qlonglong(cmbZT->currentIndex())); });
        mLoaded = false;
    }
    QDialog::done(result);
}
