// Building the editor when it is shown (Form_Load), its header controls from
// the kind's field definitions, opening the bill, and the closing question.
#include "OrderState.h"
#include "attachments/PlainNames.h"

#include "bills/mdlMtl.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DateBox.h"
#include "controls/InputFit.h"
#include "controls/InputLayout.h"
#include "controls/SerialAdoRs.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "windows/CommandIds.h"

#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

// Bill types of the front desk, which close without the save question.
bool IsFrontDeskType(long orderType)
{
    return orderType == 2105 || orderType == 2109 || orderType == 2110 || orderType == 2205 || orderType == 2210;
}

// Bill types whose editor shows no audit state.
bool IsUnauditedKind(long orderType)
{
    return orderType == 3 || orderType == 46 || orderType == 47 || orderType == 48;
}

QLineEdit* LockedBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

// The lines are where a bill is entered: the line grid keeps room for a
// few of them however much the header, the bars and the attachments take,
// and the window grows to give it that room.
int LineGridMinimumHeight(const QWidget& grid)
{
    constexpr int kLinesShown = 6;
    const int line = grid.fontMetrics().height() + 8;
    return line * (kLinesShown + 1) + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace

void dlgOrder::BuildWidgets()
{
    if (d->built)
        return;
    d->built = true;
    auto* layout = new QVBoxLayout(this);
    d->tbrTop0 = new QToolBar(this);
    d->tbrTop0->setObjectName(QStringLiteral("tbrTop"));
    d->tbrTop1 = new QToolBar(this);
    d->tbrTop1->setObjectName(QStringLiteral("tbrTop1"));
    auto* bars = new QHBoxLayout();
    bars->addWidget(d->tbrTop0, 1);
    bars->addWidget(d->tbrTop1);
    layout->addLayout(bars);

    auto* status = new QGridLayout();
    d->txtCode = LockedBox(this, "txtCode");
    d->txtBillMan = LockedBox(this, "txtBillMan");
    d->txtBillDate = LockedBox(this, "txtBillDate");
    d->txtAuthMan = LockedBox(this, "txtAuthMan");
    d->txtAuthDate = LockedBox(this, "txtAuthDate");
    // The stamps show a date and a time whole.
    for (QLineEdit* stamp : {d->txtBillDate, d->txtAuthDate})
        stamp->setMinimumWidth(stamp->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 12);
    // The bill date takes typing as typed; a text that is no date is
    // refused when the bill is saved (RefuseTypedBillDate).
    d->dtpDate = new controls::DateBox(this);
    d->dtpDate->setObjectName(QStringLiteral("dtpDate"));
    d->dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->dtpDate->setCalendarPopup(true);
    const std::pair<const char*, QWidget*> boxes[] = {
        {"单据编号", d->txtCode},   {"日期", d->dtpDate},         {"操作员", d->txtBillMan},
        {"制单日期", d->txtBillDate}, {"审核人", d->txtAuthMan}, {"审核日期", d->txtAuthDate},
    };
    int column = 0;
    for (const auto& [caption, box] : boxes) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        if (box == d->txtBillDate)
            label->setObjectName(QStringLiteral("lblBillDate"));
        else if (box == d->txtAuthMan)
            label->setObjectName(QStringLiteral("lblAuthMan"));
        else if (box == d->txtAuthDate)
            label->setObjectName(QStringLiteral("lblAuthDate"));
        status->addWidget(label, 0, column++);
        status->addWidget(box, 0, column++);
    }
    layout->addLayout(status);

    auto* flags = new QHBoxLayout();
    // The bill's name heads the bill, larger than its flags.
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("lblOrderName"));
    QFont title = name->font();
    title.setBold(true);
    title.setPointSizeF(14.4);
    name->setFont(title);
    flags->addWidget(name);
    d->lblFlag = new QLabel(QStringLiteral("审核标志"), this);
    d->lblFlag->setObjectName(QStringLiteral("lblFlag"));
    QFont bold = d->lblFlag->font();
    bold.setBold(true);
    bold.setPointSize(12);
    d->lblFlag->setFont(bold);
    d->lblFlagF = new QLabel(QStringLiteral("引用标志"), this);
    d->lblFlagF->setObjectName(QStringLiteral("lblFlagF"));
    d->lblSFK = new QLabel(this);
    d->lblSFK->setObjectName(QStringLiteral("lblSFK"));
    flags->addWidget(d->lblFlag);
    flags->addWidget(d->lblFlagF);
    flags->addWidget(d->lblSFK);
    flags->addStretch(1);
    // The print bar stands at the right of the flags, leaving the top row
    // to the bill's commands.
    d->tbrTop2 = new QToolBar(this);
    d->tbrTop2->setObjectName(QStringLiteral("tbrTop2"));
    flags->addWidget(d->tbrTop2);
    layout->addLayout(flags);

    d->frameLine = new QFrame(this);
    d->frameLine->setObjectName(QStringLiteral("frameLine"));
    for (int i = 0; i < 3; ++i) {
        d->txtRemark[i] = new QPlainTextEdit(d->frameLine);
        d->txtRemark[i]->setObjectName(QStringLiteral("txtRemark"));
        d->txtRemark[i]->setProperty("Index", i);
        d->txtRemark[i]->hide();
    }
    layout->addWidget(d->frameLine);

    d->grdPage = new GridControl(this);
    d->grdPage->setObjectName(QStringLiteral("grdPage"));
    d->grdPage->setMinimumHeight(LineGridMinimumHeight(*d->grdPage));
    d->grdSum = new GridControl(this);
    d->grdSum->setObjectName(QStringLiteral("grdSum"));
    d->grdSum->setMaximumHeight(60);
    d->grdDetail = new GridControl(this);
    d->grdDetail->setObjectName(QStringLiteral("grdDetail"));
    d->grdDetail->hide();
    d->grdDetailSum = new GridControl(this);
    d->grdDetailSum->setObjectName(QStringLiteral("grdDetailSum"));
    d->grdDetailSum->setMaximumHeight(60);
    d->grdDetailSum->hide();
    layout->addWidget(d->grdPage, 1);
    layout->addWidget(d->grdSum);
    layout->addWidget(d->grdDetail);
    layout->addWidget(d->grdDetailSum);
    resize(1000, 640);

    ConnectLineHandlers();
    connect(d->dtpDate, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (d->mbLoaded)
            d->mbChanged = true;
    });
    connect(d->dtpDate, &QDateTimeEdit::dateTimeChanged, this, &dlgOrder::dtpDate_Change);
    connect(d->grdDetail, &GridControl::DblClick, this, [this] { ProcAuth(shell::RecordOperation::Edit); });
}

void dlgOrder::InitDynamicControl()
{
    try {
        if (d->mCtrlItems)
            d->mCtrlItems->Clear();
        if (!core::gDbSys)
            return;
        // The kind's field rows decide the header; the layout sizes (label and
        // column widths, row height, spacing) come with them from the kind's
        // row where it has one, and a kind whose row is missing still gets
        // its fields.
        const auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select OrderList.RowHeight, OrderList.ColWidth, OrderList.lblWidth, "
                           "OrderList.SpaceColWidth, OrderList.SpaceRowHeight, OrderListField.* From OrderListField "
                           "Left Join OrderList On OrderList.ID = OrderListField.ObjID "
                           "Where OrderListField.ObjID = ? Order By OrderListField.[Row], OrderListField.Col"),
            {qlonglong(d->mlngID)});
        if (!rs || rs->Eof())
            return;
        d->mCtrlItems = std::make_unique<ControlItems>();
        d->mCtrlItems->SetForm(this, d->frameLine);
        d->mCtrlItems->SetRemarkTextBox(this, 3);
        mdlControl::InitControls(d->mCtrlItems.get(), *rs);
        mdlControl::FitControlsToFonts(*d->mCtrlItems);
        // Each header input takes no more than its column of the header
        // table holds: one engine would keep a longer text whole, the other
        // would refuse the bill.
        if (core::gDbAdo && exchange::IsPlainName(d->mstrTableName))
            if (const auto columns = core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + d->mstrTableName +
                                                          QStringLiteral(" Where 1=0")))
                mdlControl::LimitTextsToColumns(d->mCtrlItems.get(), columns.get());
        int bottom = 0;
        int right = 0;
        for (const QWidget* child : d->frameLine->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden()) {
                bottom = std::max(bottom, child->geometry().bottom());
                right = std::max(right, child->geometry().right());
            }
        d->frameLine->setMinimumHeight(bottom + 6);
        d->frameLine->setMinimumWidth(right + 6);
        connect(d->mCtrlItems.get(), &ControlItems::Change, this, [this](ControlItem*) {
            if (d->mbLoaded)
                d->mbChanged = true;
        });
        connect(d->mCtrlItems.get(), &ControlItems::Click, this, [this](ControlItem* item) {
            if (!d->mbLoaded || !item || !d->mcOrder)
                return;
            const QString field = item->FieldName.toLower();
            if (field == QLatin1String("inck") || field == QLatin1String("outck"))
                d->mbCKChanged = mdlJxc::IsExistOrder(*d->mcOrder);
        });
        ConnectHeaderKeys();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitDynamicControl"));
    }
}

void dlgOrder::Form_Load()
{
    d->mbLoaded = false;
    d->mbSaved = false;
    BuildWidgets();
    try {
        InitToolBar();
        if (d->mlngGridTypeC != 0) {
            mdlGridEx::InitGridByType(*d->grdPage, d->mlngGridTypeC, true, d->mlngMsgID);
            mdlGridEx::InitGridByType(*d->grdSum, d->mlngGridTypeC, false, d->mlngMsgID);
            d->grdSum->SetRows(d->grdSum->FixedRows() + 1);
            d->mlngGridTypeD = d->mlngOrderType == 9 ? 92 : 90;
            mdlGridEx::InitGridByType(*d->grdDetail, d->mlngGridTypeD, true, d->mlngMsgID);
            mdlGridEx::InitGridByType(*d->grdDetailSum, d->mlngGridTypeD, false, d->mlngMsgID);
            d->grdDetailSum->SetRows(d->grdDetailSum->FixedRows() + 1);
            d->grdPage->SetEditable(platform::grid::EditKbdMouse);
            InitLineGridLists();
            ShowLineCellButtons();
        } else {
            d->grdPage->hide();
            d->grdSum->hide();
        }
        InitLinePanes();
        InitAttachmentPane();
        InitDynamicControl();
        if (auto* name = findChild<QLabel*>(QStringLiteral("lblOrderName")))
            name->setText(d->mstrCaption);
        if (IsHotelMode()) {
            BuildHotelWidgets();
            d->hotel->InitHotelUI(*this);
        } else {
            const QString suffix = d->mlngSeeMode == 1   ? QStringLiteral("[查看模式]")
                                   : d->mlngSeeMode == 2 ? QStringLiteral("[查找模式]")
                                                         : QString();
            setWindowTitle(d->mstrCaption + suffix);
            OpenBill();
        }
        InitMainPanes();
        if (d->mlngModal == 1 && !d->mstrMsg.isEmpty()) {
            QFont font = d->lblFlag->font();
            font.setPointSize(9);
            d->lblFlag->setFont(font);
            d->lblFlag->setText(d->mstrMsg);
        }
        InitToolBar();
        RestoreWindowState();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
    d->mbLoaded = true;
    d->mbChanged = false;
}

void dlgOrder::OpenBill()
{
    // Quotations and the kinds that are never audited show no audit state.
    if (IsUnauditedKind(d->mlngOrderType))
        for (QWidget* audit : std::initializer_list<QWidget*>{d->lblFlag, d->txtAuthMan, d->txtAuthDate,
                                                              findChild<QLabel*>(QStringLiteral("lblAuthMan")),
                                                              findChild<QLabel*>(QStringLiteral("lblAuthDate"))})
            if (audit)
                audit->hide();
    if (!d->mcOrder) {
        ProcOrder(shell::RecordOperation::Add, true);
    } else {
        clsOrderPtr given = d->mcOrder;
        if (!given->Code.isEmpty() && mdlJxc::GetOrderInfo(*given, static_cast<int>(d->mlngOrderType))) {
            d->mlngOperType = shell::Code(shell::RecordOperation::Edit);
            d->mcOrderOld = given->Clone();
            LoadUIFromOrder(given);
        } else {
            d->mcOrder.reset();
            ProcOrder(shell::RecordOperation::Add, true);
            // A new bill for the party the caller named.
            if (d->mcOrder) {
                d->mcOrder->Customer = given->Customer;
                d->mcOrder->CustomerCode = given->CustomerCode;
                d->mcOrder->Vender = given->Vender;
                d->mcOrder->Agio = given->Agio;
                d->mcOrder->MemGrade = given->MemGrade;
                d->mcOrder->ObjID = given->ObjID;
                mdlJxc::LoadOrderToCtrls(d->mCtrlItems.get(), d->mcOrder.get());
            }
        }
    }
    if (!d->pendingLines.empty() && d->grdPage->Cols() > 0) {
        GridControl& grid = *d->grdPage;
        grid.SetRows(grid.FixedRows());
        for (const clsMtlPtr& line : d->pendingLines) {
            grid.SetRows(grid.Rows() + 1);
            mdlMtl::UpdateMtlToGrid(grid, line, grid.Rows() - 1, true);
        }
        d->pendingLines.clear();
        CalcOrderMtlPrice();
    }
    if (d->mlngPropType == 1 && d->grdPage->Cols() > 0 && d->mlngSeeMode != 1)
        EnsureEntryRow();
}

bool dlgOrder::HoldsUnsavedWork() const
{
    if (d->mbChanged)
        return true;
    if (!IsHotelMode() || !d->grdPage)
        return false;
    // Front-desk lines are typed straight into the grid and stored only by OK.
    const GridControl& grid = *d->grdPage;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (const auto line = grid.RowData(row).value<clsMtlPtr>(); line && !line->IsSaved && !line->Code.isEmpty())
            return true;
    return false;
}

void dlgOrder::CloseDroppingChanges()
{
    d->dropChanges = true;
    close();
    d->dropChanges = false;
}

bool dlgOrder::Form_Unload()
{
    // An audited bill (any level above 0) has nothing the user may still save;
    // at the front desk the typed consumption is asked about as on any bill.
    const bool ask = !d->dropChanges && d->mcOrder && d->mcOrder->CheckFlag == 0 && HoldsUnsavedWork() &&
                     !IsFrontDeskType(d->mlngOrderType) && d->mlngSeeMode == 0;
    if (ask
        && platform::ui::MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"),
                                platform::ui::vbQuestion | platform::ui::vbYesNo)
               == platform::ui::vbYes) {
        // The window stays open: the user sees the saved bill, or why it was not saved.
        if (ProcSaveOrder(false))
            mRet = 1;
        return false;
    }
    StoreWindowState();
    StoreMainPanes();
    StoreOptions();
    return true;
}

void dlgOrder::closeEvent(QCloseEvent* event)
{
    if (d->busy || !Form_Unload()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
