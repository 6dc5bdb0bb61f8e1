/*
 * Lets the user reorder, rename and hide the tab rows that TabPropInfo holds for one soft id. Init
 * has to come before Form_Load, because the load builds its grid layout and query from the numbers
 * Init stores. Every toolbar button arrives in tbrTop_ButtonClick by its key: moves work on the
 * database directly, while OK and Apply go through SaveTabProp and then the refresh callback. An
 * edit in the grid only raises IsChangeGrid, which SaveTabProp tests before it writes. mLoaded
 * pairs each load with one saving of the window placement, whichever way the window is closed.
 */
#include "dlgPropSet.h"

#include "DesignerSupport.h"
#include "dlgGridSet.h"

#include "controls/ControlSources.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;

dlgPropSet::dlgPropSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPropSet"));
    setWindowTitle(QStringLiteral("属性页显示设置"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前表格："), this));
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    const std::vector<std::pair<const char*, QString>> buttons{
        {"Top", QStringLiteral("顶部")}, {"Up", QStringLiteral("向上")}, {"Down", QStringLiteral("向下")},
        {"Bottom", QStringLiteral("底部")}, {"Set", QStringLiteral("设置")}, {"OK", QStringLiteral("确定")},
        {"Apply", QStringLiteral("应用")}, {"Cancel", QStringLiteral("取消")}};
    for (const auto& [key, caption] : buttons) {
        // The key becomes both the action's object name and the text the click handler receives;
        // the lambda holds its own copy because it outlives this loop.
        QAction* action = tbrTop->addAction(caption);
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::triggered, this, [this, k = QString::fromLatin1(key)] { tbrTop_ButtonClick(k); });
    }
    top->addWidget(tbrTop, 1);
    layout->addLayout(top);
    grdPage = new GridControl(this);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    layout->addWidget(grdPage, 1);
    // Both handlers take cancel by reference, so they must run inside the emit; a queued call
    // would answer after the grid had already gone on.
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgPropSet::grdPage_BeforeEdit, Qt::DirectConnection);
    connect(grdPage, &GridControl::ValidateEdit, this, &dlgPropSet::grdPage_ValidateEdit, Qt::DirectConnection);
    resize(640, 420);
}

dlgPropSet::~dlgPropSet() = default;

void dlgPropSet::Init(QWidget* frmP, long lGridType, long lSoftID) {
    mfrmParent = frmP;
    mlngGridType = lGridType;
    mlngSoftID = lSoftID;
    mstrTable = QStringLiteral("TabPropInfo");
}

bool dlgPropSet::Form_Load() {
    core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
    steps.Run([&] {
        if (const auto& pictures = controls::Sources().initToolBarImage)
            pictures(*tbrTop);
    });
    // The placement is kept per grid type number, and Form_Unload saves under the same key.
    steps.Run([&] { mdlReg::LoadFormPosEx(*this, QString::number(mlngGridType)); });
    steps.Run([&] { mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0); });
    // The grid is set up for its type before the rows go in, and sorting by OrderNo makes the row
    // order the tab order that the move buttons change.
    if (core::gDbSys)
        mdlGridEx::LoadGridBySQL(*grdPage, *core::gDbSys,
                                 QStringLiteral("Select * From TabPropInfo Where SoftID=") + QString::number(mlngSoftID) +
                                     QStringLiteral(" Order By OrderNo"),
                                 true, 0, true);
    mLoaded = true;
    return true;
}

// accept() and reject() send no close event, so the OK and Cancel branches call this themselves
// and closeEvent covers the title bar. Clearing mLoaded first makes a second call return at once,
// and a window that was never loaded saves no placement.
void dlgPropSet::Form_Unload() {
    if (!mLoaded)
        return;
    mLoaded = false;
    core::LoggedSteps(this, QStringLiteral("Form_Unload")).Run([&] {
        mdlReg::SaveFormPosEx(*this, QString::number(mlngGridType));
    });
}

void dlgPropSet::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

// Works as a list of permitted columns: header rows and any key outside the list are refused,
// whatever the case of the key. cancel is only ever set to true, so a refusal made elsewhere
// stands.
void dlgPropSet::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    static const QStringList editable{QStringLiteral("TabCaption"), QStringLiteral("TabVisible"), QStringLiteral("IsShow"),
                                      QStringLiteral("DataType"), QStringLiteral("Alignment")};
    if (row < grdPage->FixedRows() || !editable.contains(grdPage->ColKey(col), Qt::CaseInsensitive))
        cancel = true;
}

// The text is not compared with the old one; reaching validation is enough to make the next
// SaveTabProp write the rows.
void dlgPropSet::grdPage_ValidateEdit(int, int, bool&) { IsChangeGrid = true; }

// Writes every row that has an id, changed or not, as one unit. With no edit flagged it returns
// true without opening a transaction, so true can also mean there was nothing to write.
bool dlgPropSet::SaveTabProp() {
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!IsChangeGrid || !sys)
        return true;
    GridControl& grid = *grdPage;
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const int visibleCol = grid.ColIndex(QStringLiteral("TabVisible"));
    const int captionCol = grid.ColIndex(QStringLiteral("TabCaption"));
    // The column test stands before BeginTrans, so a grid without an ID column returns with no
    // transaction left open.
    if (idCol < 0 || !sys->BeginTrans())
        return false;
    bool ok = true;
    for (int row = grid.FixedRows(); ok && row < grid.Rows(); ++row) {
        bool isNumber = false;
        // toLong reports failure for empty or non-numeric text, so a row without a usable id is
        // passed over instead of failing the whole save.
        const long id = grid.TextMatrix(row, idCol).trimmed().toLong(&isNumber);
        if (!isNumber)
            continue;
        // Only "False" in any case or "0" counts as hidden. So " false " is trimmed, matches and
        // stores 0, while "-1", an empty cell or a missing column stores 1.
        const QString shown = visibleCol >= 0 ? grid.TextMatrix(row, visibleCol).trimmed() : QString();
        const bool hidden = shown.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || shown == QLatin1String("0");
        ok = sys->ExecSqlParams(QStringLiteral("Update TabPropInfo Set TabVisible=?, TabCaption=? Where ID=?"),
                                {hidden ? 0 : 1, captionCol >= 0 ? grid.TextMatrix(row, captionCol) : QString(),
                                 qlonglong(id)});
    }
    // After a failed Update the commit is not tried, and a failed commit takes the same way out,
    // so both end in the rollback.
    if (!ok || !sys->CommitTrans()) {
        // The reason is read before the rollback, which is itself a database call and could
        // replace the error text.
        const QString reason = sys->ErrorText();
        sys->RollbackTrans();
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveTabProp"), QString(), reason);
        platform::ui::MsgBox(QStringLiteral("属性页设置没有保存：") + reason, platform::ui::vbExclamation);
        return false;
    }
    return true;
}

void dlgPropSet::ApplyTabProp() {
    SaveTabProp();
    // A list window that cannot rebuild its tabs keeps the ones it shows; the
    // settings are stored and apply at its next opening.
    core::PassOver([&] {
        // Calling an empty std::function throws, and the callback is empty unless SetTabsRefresh
        // was used.
        if (mRefresh)
            mRefresh();
    });
    // Apply leaves the window open with this result; a later Cancel overwrites it with 2.
    ModalResult = 1;
}

// Keys are compared in lower case, so the constructor's "Top" arrives here as "top". A move
// without a system connection matches no branch and does nothing.
void dlgPropSet::tbrTop_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    platform::db::DbGate11* sys = core::gDbSys.get();
    core::LoggedSteps(this, QStringLiteral("tbrTop_ButtonClick")).Run([&] {
        if (k == QLatin1String("top") && sys)
            mdlGridEx::ProcGridMove(*grdPage, 4, true, *sys, mstrTable);
        else if (k == QLatin1String("up") && sys)
            mdlGridEx::ProcGridMove(*grdPage, 2, true, *sys, mstrTable);
        else if (k == QLatin1String("down") && sys)
            mdlGridEx::ProcGridMove(*grdPage, 3, true, *sys, mstrTable);
        else if (k == QLatin1String("bottom") && sys)
            mdlGridEx::ProcGridMove(*grdPage, 5, true, *sys, mstrTable);
        else if (k == QLatin1String("set")) {
            // The column designer works on this window's grid, so it closes
            // with this window rather than outliving the grid it edits.
            auto* columns = new dlgGridSet(this);
            // The designer is shown without blocking, so this function returns while it is still
            // open; the attribute frees it when the user closes it.
            columns->setAttribute(Qt::WA_DeleteOnClose);
            columns->Init(grdPage, mlngGridType, 0, nullptr);
            columns->Form_Load();
            columns->show();
        } else if (k == QLatin1String("ok")) {
            ApplyTabProp();
            Form_Unload();
            accept();
        } else if (k == QLatin1String("apply")) {
            ApplyTabProp();
        } else if (k == QLatin1String("cancel")) {
            // Cancel runs no undo: moves and earlier Applies are already in the database, and only
            // cell edits made since then are dropped.
            ModalResult = 2;
            Form_Unload();
            reject();
        }
    });
}
