// The editor's front-desk mode: how the front desk enters it (InitEx), the
// panes of its layout, and the hand-over of the load, the save and the OK to
// the mode the front desk registered.
#include "OrderState.h"

#include "bills/posting/mdlJxc.h"
#include "controls/ControlItems.h"
#include "controls/InputLayout.h"
#include "controls/RequiredFields.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/UserOptions.h"
#include "lists/BillTables.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

namespace billeditor {

// A function-local static exists from its first use, so a registration made during another file's
// static set-up still finds a constructed factory. It is returned by reference because the setter
// assigns through it.
FrontDeskModeFactory& Factory() {
    static FrontDeskModeFactory factory;
    return factory;
}

// A later call replaces the earlier factory; an editor already past InitEx keeps the mode it was
// given there.
void SetFrontDeskModeFactory(FrontDeskModeFactory factory) { Factory() = std::move(factory); }
bool HasFrontDeskMode() { return static_cast<bool>(Factory()); }

namespace {
LineGiftHandler& GiftHandler() {
    static LineGiftHandler handler;
    return handler;
}
} // namespace

void SetLineGiftHandler(LineGiftHandler handler) { GiftHandler() = std::move(handler); }

bool GiveLineAway(QVector<std::shared_ptr<clsMtl>>& lines, int index, const QString& referenceCode,
                  const QString& userName, const QString& password) {
    // With no handler registered this is false and the lines stay untouched; otherwise the
    // handler's own answer is returned.
    return GiftHandler() && GiftHandler()(lines, index, referenceCode, userName, password);
}

} // namespace billeditor

using billeditor::Factory;

void dlgOrder::InitEx(const std::shared_ptr<clsHotel>& cHotle, long lngOrderType, long lngModal, long lngObjID,
                      const QString& strMsg) {
    try {
        // Leaves before any field is set, so the editor stays as it was when no factory is
        // registered or no hotel is given.
        if (!billeditor::HasFrontDeskMode() || !cHotle)
            return;
        d->mlngID = lngOrderType;
        d->mbHotelMode = true;
        d->mlngModal = lngModal;
        d->mlngObjID = lngObjID;
        d->mlngSeeMode = 0;
        // Provisional until the kind's row is read.
        d->mlngOrderType = lngOrderType;
        // Stays in use when the OrderList row below is missing or the system connection is null; a
        // row that is found replaces both table names.
        d->mstrTableDetail = mdlJxc::GetOrderDetailTableName(static_cast<int>(lngOrderType));
        Init(nullptr, lngOrderType, lngModal, lngObjID, strMsg);
        d->mbHotelMode = true;
        // The front desk's kinds keep their own tables.
        const auto row =
            core::gDbSys
                ? core::gDbSys->OpenRsParams(QStringLiteral("Select TableName, TableProp From OrderList Where ID = ?"),
                                             {qlonglong(lngOrderType)})
                : nullptr;
        if (row && !row->Eof()) {
            d->mstrTableName = row->Value(0).toString();
            d->mstrTableDetail = row->Value(1).toString();
        }
        d->mlngPropType = 1;
        d->mbChanged = false;
        // Consumption leaves the front desk's default warehouse.
        d->mcOrder = std::make_shared<clsOrder>();
        d->mcOrder->OutCK = core::gDftCK;
        d->mstrMsg = strMsg;
        mRet = 2;
        mlngRelOper = 0;
        // Made last, when the kind's tables and the order are in place. If the factory returns
        // null the flag goes off, and Form_Load opens the editor as an ordinary bill.
        d->hotel = Factory()(cHotle);
        if (!d->hotel)
            d->mbHotelMode = false;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitEx"), QStringLiteral("cHotle"));
    }
}

void dlgOrder::SetKDModal(long lType) {
    if (d->hotel)
        d->hotel->SetKDModal(lType);
}

// Both halves count: InitEx raises mbHotelMode before the mode object exists. The hand-over
// methods below rely on a true answer to call d->hotel without a null test of their own.
bool dlgOrder::IsHotelMode() const { return d->mbHotelMode && d->hotel; }
billeditor::FrontDeskMode* dlgOrder::HotelMode() const { return d->hotel.get(); }

bool dlgOrder::SaveOrderEx() {
    if (!IsHotelMode() || d->busy)
        return false;
    // Keeps a second save and a close from coming in while the mode is still saving.
    const billeditor::BusyHold hold(d->busy);
    const platform::ui::WaitCursor wait;
    return d->hotel->SaveOrderEx(*this);
}

void dlgOrder::InsertMtlEx(const QString& sCode, const QString& strName, const QString& sParm) {
    if (IsHotelMode())
        d->hotel->InsertMtlEx(*this, sCode, strName, sParm);
}

// Reached from the two select buttons and from a double click in the left grid, which counts as
// index 0 (>>).
void dlgOrder::cmdSelect_Click(int index) {
    if (IsHotelMode())
        d->hotel->cmdSelect_Click(*this, index);
}

bool dlgOrder::ProcPrintPreviewEx() { return IsHotelMode() && d->hotel->ProcPrintPreviewEx(*this); }

// Gives the values at the time of the call: a SetTableName afterwards does not show in a KindInfo
// already taken.
dlgOrder::KindInfo dlgOrder::Kind() const {
    KindInfo kind;
    kind.orderType = d->mlngOrderType;
    kind.caption = d->mstrCaption;
    kind.tableGroup = d->mstrTableGroup;
    kind.tableGroupEx = d->mstrTableGroupEx;
    kind.tableName = d->mstrTableName;
    kind.tableProp = d->mstrTableDetail;
    kind.relGridType = d->mlngRelGridType;
    kind.childGridType = d->mlngGridTypeC;
    kind.preCode = d->mstrPreCode;
    kind.format = d->mstrFormat;
    kind.businessType = d->mlngBusinessType;
    return kind;
}

void dlgOrder::SetTableName(const QString& table) { d->mstrTableName = table; }
void dlgOrder::SetPropType(long propType) { d->mlngPropType = propType; }
long dlgOrder::GetObjID() const { return d->mlngObjID; }
void dlgOrder::SetObjID(long objID) { d->mlngObjID = objID; }
bool dlgOrder::IsSaved() const { return d->mbSaved; }
void dlgOrder::SetSaved(bool saved) { d->mbSaved = saved; }
dlgOrder::HotelControls& dlgOrder::HotelUI() const { return d->hotelUi; }
// This and the two accessors below dereference widgets made by BuildWidgets, so call them after
// Form_Load has built the editor.
platform::grid::GridControl& dlgOrder::grdSum() const { return *d->grdSum; }
QLineEdit& dlgOrder::txtBillMan() const { return *d->txtBillMan; }
QLineEdit& dlgOrder::txtBillDate() const { return *d->txtBillDate; }

QToolBar& dlgOrder::tbrRelOper() {
    if (!d->tbrRelOper) {
        // InitRelOperToolbar gets the first try; if it makes no bar, a hidden empty one stands in,
        // so the reference returned is valid either way.
        InitRelOperToolbar();
        if (!d->tbrRelOper) {
            d->tbrRelOper = new QToolBar(this);
            d->tbrRelOper->setObjectName(QStringLiteral("tbrRelOper"));
            d->tbrRelOper->hide();
            // Goes in just above the layout's last item: with 6 items the index is 5, and max
            // keeps an empty layout at 0 instead of -1.
            if (auto* box = qobject_cast<QBoxLayout*>(layout()))
                box->insertWidget(std::max(0, box->count() - 1), d->tbrRelOper);
        }
    }
    return *d->tbrRelOper;
}

// The front-desk panes, hidden until an operation's set-up shows them: the
// left pane (navigation tree, left grid, select buttons) beside the lines,
// the settlement pane's frame and the option boxes above them, the clock.
void dlgOrder::BuildHotelWidgets() {
    // paneLeft doubles as the built mark; without this test a second call would wrap the lines in
    // another splitter.
    if (d->hotelUi.paneLeft || !d->grdPage)
        return;
    auto& ui = d->hotelUi;
    auto* box = qobject_cast<QBoxLayout*>(layout());
    QWidget* lines = d->elcGrid ? static_cast<QWidget*>(d->elcGrid) : static_cast<QWidget*>(d->grdPage);
    const int at = box ? box->indexOf(lines) : -1;

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("frameHotelOptions"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<QCheckBox**, const char*> boxes[] = {{&ui.chkRelOper, "chkRelOper"},
                                                         {&ui.chkPrintOrder, "chkPrintOrder"},
                                                         {&ui.chkBCard, "chkBCard"},
                                                         {&ui.chkShowCode, "chkShowCode"}};
    for (const auto& [target, name] : boxes) {
        *target = new QCheckBox(strip);
        (*target)->setObjectName(QString::fromLatin1(name));
        (*target)->hide();
        row->addWidget(*target);
    }
    ui.chkBCard->setText(QStringLiteral("开单时制作门卡"));
    ui.chkShowCode->setText(QStringLiteral("显示编号"));
    ui.lblTipMsg = new QLabel(strip);
    ui.lblTipMsg->setObjectName(QStringLiteral("lblTipMsg"));
    ui.lblTipMsg->hide();
    row->addWidget(ui.lblTipMsg);
    row->addStretch(1);
    ui.frameFkType = new QFrame(this);
    ui.frameFkType->setObjectName(QStringLiteral("frameFkType"));
    ui.frameFkType->setLayout(new QVBoxLayout());
    ui.frameFkType->layout()->setContentsMargins(0, 0, 0, 0);
    ui.frameFkType->hide();

    d->elcBottom = new QSplitter(Qt::Horizontal, this);
    d->elcBottom->setObjectName(QStringLiteral("elcBottom"));
    ui.paneLeft = new QWidget(d->elcBottom);
    ui.paneLeft->setObjectName(QStringLiteral("elcLeft"));
    auto* left = new QHBoxLayout(ui.paneLeft);
    left->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout();
    ui.treeNavigate = new platform::tree::TreeView(ui.paneLeft);
    ui.treeNavigate->setObjectName(QStringLiteral("treeNavigate"));
    ui.grdLeft = new platform::grid::GridControl(ui.paneLeft);
    ui.grdLeft->setObjectName(QStringLiteral("grdLeft"));
    connect(ui.grdLeft, &platform::grid::GridControl::DblClick, this, [this] { cmdSelect_Click(0); });
    connect(ui.grdLeft, &platform::grid::GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(3);
    });
    column->addWidget(ui.treeNavigate, 1);
    column->addWidget(ui.grdLeft, 1);
    left->addLayout(column, 1);
    auto* buttons = new QVBoxLayout();
    const char* captions[] = {">>", "<<"};
    for (int i = 0; i < 2; ++i) {
        ui.cmdSelect[i] = new QPushButton(QString::fromLatin1(captions[i]), ui.paneLeft);
        ui.cmdSelect[i]->setObjectName(QStringLiteral("cmdSelect"));
        ui.cmdSelect[i]->setProperty("Index", i);
        ui.cmdSelect[i]->hide();
        buttons->addWidget(ui.cmdSelect[i]);
        // i is captured by value, so each button keeps its own index after the loop: 0 for >> and
        // 1 for <<.
        connect(ui.cmdSelect[i], &QPushButton::clicked, this, [this, i] { cmdSelect_Click(i); });
    }
    buttons->addStretch(1);
    left->addLayout(buttons);
    // Taking the lines out first frees the place noted in at: if they stood at 4, the options go
    // to 4, the settlement frame to 5 and the splitter holding the lines to 6, ahead of what
    // followed them.
    if (box && at >= 0)
        box->removeWidget(lines);
    d->elcBottom->addWidget(ui.paneLeft);
    d->elcBottom->addWidget(lines);
    // Pane 1 is the lines, so they take the extra width when the window grows.
    d->elcBottom->setStretchFactor(1, 1);
    d->elcBottom->setSizes({240, 760});
    if (box && at >= 0) {
        box->insertWidget(at, strip);
        box->insertWidget(at + 1, ui.frameFkType);
        box->insertWidget(at + 2, d->elcBottom, 1);
    }

    ui.lblBillDate = findChild<QLabel*>(QStringLiteral("lblBillDate"));
    ui.lblDate = new QLabel(this);
    ui.lblDate->setObjectName(QStringLiteral("lblDate"));
    // Item 2 is the flags row by the order in which BuildWidgets adds things: 0 the toolbars, 1
    // the status grid, 2 the flags. Should an item that is no box layout stand there, the cast
    // gives null and lblDate is not placed.
    if (auto* flagsRow = qobject_cast<QBoxLayout*>(box && box->count() > 2 ? box->itemAt(2)->layout() : nullptr))
        flagsRow->addWidget(ui.lblDate);
    ui.Timer1 = new QTimer(this);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui.Timer1->setInterval(1000);
}

void dlgOrder::KeepEntryRow() {
    platform::grid::GridControl& grid = *d->grdPage;
    if (d->mlngPropType != 2 || grid.Cols() == 0) {
        EnsureEntryRow();
        return;
    }
    // A blank last line already serves as the entry row. With 1 fixed row and 1 row in all, one is
    // added (2); a second call finds row 1 blank and adds none.
    if (grid.Rows() > grid.FixedRows() && !billeditor::RowHasData(grid, grid.Rows() - 1))
        return;
    grid.SetRows(grid.Rows() + 1);
}

bool dlgOrder::StoreFeeLines(const QString& billCode) {
    // The rows get their fees before SaveFee reads the same grid; the other way round this save
    // would miss them.
    billeditor::GiveRowsFees(*d->grdPage, billCode);
    return mdlJxc::SaveFee(billCode, *d->grdPage, d->mlngOrderType, d->mstrTableDetail);
}

// OK in front-desk mode: complete header inputs, the operation's save, then
// the editor closes and the operation's follow-up runs.
void dlgOrder::HotelOK() {
    if (!mdlControl::IsValidData(d->mCtrlItems.get()))
        return;
    // False, from a failed save or a busy editor, leaves the window open and runs no follow-up.
    if (!SaveOrderEx())
        return;
    mRet = 1;
    const bool modal = isModal();
    hide();
    // done() ends the modal loop, but exec() returns to its caller only once this method is
    // through, so AfterOK still runs first.
    if (modal)
        done(QDialog::Accepted);
    // The next operation may close this editor, a chained one, on its way.
    const QPointer<dlgOrder> self(this);
    // This call may delete the editor, so no member may be touched after it until self is seen to
    // be non-null. The busy hold of SaveOrderEx is released by now; under it closeEvent would
    // ignore the close() below.
    d->hotel->AfterOK(*this);
    // A modeless editor (one the chaining opened) is unloaded.
    if (self && !modal)
        close();
}
