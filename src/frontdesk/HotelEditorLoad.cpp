// The front-desk layout of the bill editor and its loading by operation:
// what each operation's screen shows and which working-copy fields it
// starts from.
#include "HotelEditorMode.h"

#include "PlainNames.h"
#include "SettlementPane.h"
#include "bills/BillText.h"
#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/GroupTreeLoad.h"
#include "core/Clock.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOutline.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "lists/LoadCmbList.h"
#include "lists/OrderNumbering.h"
#include "mdlHotel.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using shell::Command;

namespace frontdesk {

namespace {

// Fractions of a day are allowed: 0.1 is 8640 seconds, so 2 hours 24 minutes from now, and 0.02 is
// 1728 seconds, just under 29 minutes.
QString NowPlusDays(double days) { return TimeText(core::Now().addSecs(qint64(days * 86400.0))); }

// Callers pass the result of ToolButton straight in, so a button the editor does not have is
// skipped here and not at each call.
void Show(QAction* action, bool visible) {
    if (action)
        action->setVisible(visible);
}

void SetFontSize(QLabel& label, int size) {
    QFont font = label.font();
    font.setPointSize(size);
    label.setFont(font);
}

// The first level of the kind's group table in the tree: with codes (and
// the first node opened) or without.
void FirstTreeLevel(dlgOrder& editor, bool withCodes) {
    platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
    // The tag holds the group table's name. InitHotelUI sets it before LoadOrderEx runs, and with
    // an empty one there is no group level to load.
    if (tree.Tag().toString().isEmpty())
        return;
    auto& db = AccountSet();
    if (!withCodes) {
        mdlIndex::LoadIndexEx(tree, &db, {}, 0, false, QString());
        return;
    }
    bool showCode = true;
    QString extra;
    mdlIndex::LoadIndex(tree, &db, {}, 0, showCode, QString(), extra);
    // The node collection counts from 1, so Item(1) may be asked for only when the tree is not
    // empty.
    if (tree.Nodes().Count() > 0)
        tree.Nodes().Item(1).Root().SetExpanded(true);
}

// The on-account box takes digits and the point only; once its amount is
// above the bill's total, a further key takes the last character away.
class OnAccountKeys final : public QObject {
public:
    // The box is the filter's parent and deletes it. The bill is held by reference, so it has to
    // outlive the box, and a total changed later is seen at the next key.
    OnAccountKeys(const clsHotel& bill, QLineEdit& box) : QObject(&box), mBill(bill), mBox(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &mBox || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys that type nothing (the arrows, Home, End, Delete) move and
        // edit as usual: only a typed character counts as a keystroke here.
        if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
            return false;
        // The test looks at the text before the new key is added, so the amount can pass the total
        // by one key. With a total of 100 and "100" in the box, a typed 5 is let through and gives
        // 1005; the next typed key then removes the 5 and is itself dropped.
        if (core::LeadingNumber(mBox.text()) > mBill.TotalPrice) {
            mBox.backspace();
            return true;
        }
        // Only the ASCII digits: a full-width digit reads as no number.
        const QChar typed = text.at(0);
        if (text.size() == 1 && ((typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == QLatin1Char('.')))
            return false;
        // Returning true ends the key press here, so the box does not get the character.
        return !text.isEmpty();
    }

private:
    const clsHotel& mBill;
    QLineEdit& mBox;
};

} // namespace

// Copies the working copy into the header inputs. Set-up methods that fill in starting values do
// so before this call; a field changed later needs its own SetText, as in ShowPayment.
void HotelEditorMode::FillHeader(dlgOrder& editor) { mcHotel->SerialControls(true, editor.CtrlItems()); }

// The number is drawn for the day in dtpDate, which LoadOrderEx sets to today before a set-up
// method gets here. It goes into the working copy alone; LoadOrderEx writes it to the code box
// once the set-up is done.
void HotelEditorMode::NewBillCode(dlgOrder& editor) {
    const auto kind = editor.Kind();
    mcHotel->BillCode = mdlSystem::GetOrderCodeEx(
        0, kind.tableName, QStringLiteral("BillCode"), kind.preCode, kind.format,
        editor.dtpDate().date().toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("BillDate"));
}

// The order matters: the tree's tag and the handlers have to be in place before LoadOrderEx fills
// the panes, the payment is shown after the header is filled, and the snapshot of the inputs comes
// last.
void HotelEditorMode::InitHotelUI(dlgOrder& editor) {
    auto& ui = editor.HotelUI();
    const auto kind = editor.Kind();
    for (const char* name : {"txtAuthMan", "txtAuthDate"})
        if (auto* box = editor.findChild<QWidget*>(QString::fromLatin1(name)))
            box->hide();
    // These labels are found by their caption, so changing the caption elsewhere would leave them
    // on screen beside the hidden boxes.
    for (auto* label : editor.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("审核人") || label->text() == QStringLiteral("审核日期"))
            label->hide();
    // Hidden for all operations at first; AddLineButtons shows the bar again for those that work
    // on lines.
    editor.tbrRelOper().hide();
    // FirstTreeLevel reads this tag during LoadOrderEx and loads nothing while it is empty.
    ui.treeNavigate->SetTag(kind.tableGroup);
    if (!kind.tableGroup.isEmpty() && kind.relGridType != 0)
        mdlGridEx::InitGridByType(*ui.grdLeft, kind.relGridType, true, editor.GetMsgID());
    ui.grdLeft->hide();
    // The totals under the lines are a single row, the one every recount of
    // the lines writes: a loaded bill's totals and those typed since are one.
    platform::grid::GridControl& sums = editor.grdSum();
    sums.SetFixedRows(0);
    sums.SetRows(1);
    // Zero counts as not entered yet and is replaced by the amount due; a payment already on the
    // bill is kept.
    if (mcHotel->BKZFMoney == 0)
        mcHotel->BKZFMoney = mcHotel->SSMoney();
    // Connected before the load, so the boxes that LoadOrderEx ticks already run through the
    // toggled handlers and their flags follow.
    ConnectPanes(editor);
    LoadOrderEx(editor);
    if (ControlItems* items = editor.CtrlItems()) {
        // This runs after the header fill, so a list with entries shows its first one whatever the
        // fill had put there.
        for (const char* field : {"inaccount", "skmode"}) {
            ControlItem* item = items->GetItem(QString::fromLatin1(field));
            if (item && item->cmbBox) {
                mdlSystem::LoadCmbList(item->cmbBox, item->FieldName, true, 0);
                if (item->cmbBox->count() > 0)
                    item->cmbBox->setCurrentIndex(0);
            }
        }
    }
    editor.setWindowTitle(kind.caption + QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】"));
    ControlItems* items = editor.CtrlItems();
    ControlItem* paid = items ? items->GetItem(QStringLiteral("BKZFMoney")) : nullptr;
    if (paid)
        ShowPayment(*paid, *items);
    // What the inputs show now; a save writes only what the user changes.
    mShownInputs = InputTexts(items);
}

// Splits the amount due into payment and change. A due of 120 proposes a payment of 120 and leaves
// ZLMoney as it was; a due of -30 proposes a payment of 0 and a ZLMoney of 30. Both the working
// copy and the inputs are written, so they agree.
void HotelEditorMode::ShowPayment(ControlItem& paid, ControlItems& items) {
    paid.SetFocus();
    const double due = mcHotel->SSMoney();
    if (due >= 0) {
        mcHotel->BKZFMoney = due;
    } else {
        mcHotel->BKZFMoney = 0;
        mcHotel->ZLMoney = qAbs(due);
    }
    paid.SetText(bills::NumText(mcHotel->BKZFMoney));
    // With the proposal selected, the first digit typed replaces it instead of being added to it.
    if (paid.txtBox)
        paid.txtBox->selectAll();
    if (ControlItem* change = items.GetItem(QStringLiteral("ZLMoney")))
        change->SetText(bills::NumText(mcHotel->ZLMoney));
}

// Sets up what the operations share, then hands over to the one for the message id. An exception
// from a set-up method ends up in the log, and the steps after the switch are skipped, so the
// code, date and operator boxes are not filled from the working copy in that case.
void HotelEditorMode::LoadOrderEx(dlgOrder& editor) {
    const long msgID = editor.GetMsgID();
    try {
        auto& ui = editor.HotelUI();
        for (const char* name : {"chkFZUnit", "chkShowFZInPut"})
            if (auto* box = editor.findChild<QWidget*>(QString::fromLatin1(name)))
                box->hide();
        // The date box is hidden but still used: NewBillCode reads the day from it. While it is
        // hidden, the timer keeps the time label running.
        editor.dtpDate().setDate(core::Now().date());
        editor.dtpDate().hide();
        editor.SetPropType(1);
        ui.lblDate->setText(QStringLiteral("时间:") + QChar(13) + TimeText(core::Now()));
        ui.lblDate->setMinimumHeight(40);
        ui.Timer1->start();
        // For these soft ids a booking is made for a room whatever it was opened on. Both fields
        // change together because AfterOK writes mlngKDModal back into IsHotel.
        if (msgID == Id(Command::Reserve) && (mlngSoftID == 26 || mlngSoftID == 27 || mlngSoftID == 29)) {
            mcHotel->IsHotel = 1;
            mlngKDModal = 1;
        }
        // The noun and the table depend on IsHotel, so they are worked out after the booking
        // override above.
        mstrResName = ResourceNoun(mlngSoftID, mcHotel->IsHotel);
        mstrResTable = mlngSoftID == 22 ? QStringLiteral("CY_Table") : ResourceTable(mlngSoftID, mcHotel->IsHotel == 1);
        editor.lblFlag().setText(mstrResName + QStringLiteral("号：") + mcHotel->Code);
        SetFontSize(editor.lblFlag(), 11);
        switch (msgID) {
        case Id(Command::CheckIn):
            SetUpOpen(editor);
            break;
        case Id(Command::Reserve):
            SetUpBooking(editor);
            break;
        case Id(Command::AddConsumption):
            SetUpConsumption(editor);
            break;
        case Id(Command::Deposit):
            SetUpDeposit(editor);
            break;
        case Id(Command::CheckOut):
            SetUpCheckout(editor);
            break;
        case Id(Command::MergeBills):
            SetUpMerge(editor, false);
            break;
        case Id(Command::SplitBill):
            SetUpMerge(editor, true);
            break;
        case Id(Command::ChangeRoom):
            SetUpChangeRoom(editor);
            break;
        case Id(Command::EditGuest):
            FillHeader(editor);
            break;
        case Id(Command::Takeaway):
            SetUpDirectBill(editor);
            break;
        case Id(Command::Expenses):
            SetUpExpense(editor);
            break;
        // An operation without a screen of its own keeps the common layout.
        default:
            break;
        }
        // Filled after the switch, because most set-up methods draw a new bill number or set the
        // bill date.
        editor.txtCode().setText(mcHotel->BillCode);
        editor.txtBillDate().setText(mcHotel->BillDate);
        if (ui.lblBillDate)
            ui.lblBillDate->setText(QStringLiteral("制单时间"));
        // The current user replaces the operator the bill came with, also when a stored bill is
        // shown.
        mcHotel->BillMan = core::gUserName;
        editor.txtBillMan().setText(mcHotel->BillMan);
    } catch (...) {
        mdlFile::WriteErrorLog(&editor, QStringLiteral("LoadOrderEx"),
                               QStringLiteral("MSGID=") + QString::number(msgID));
    }
}

void HotelEditorMode::SetUpOpen(dlgOrder& editor) {
    auto& ui = editor.HotelUI();
    const auto kind = editor.Kind();
    // Type 3 makes a double-click in the tree add a further resource to the opening; with type 1
    // it would add goods.
    editor.SetPropType(3);
    // In state 2 the deposit and day prices are read again from the stored resource. This has to
    // come before YJMoney and OriginPrice are worked out from them; a resource that is not found
    // keeps the prices it came with.
    if (mcHotel->State == 2) {
        if (const auto stored = mdlHotel::GetHotelByCode(mcHotel->Code, kind.tableGroupEx, QStringLiteral("Code"))) {
            mcHotel->PriceYJ = stored->PriceYJ;
            mcHotel->PriceDay = stored->PriceDay;
        }
    }
    NewBillCode(editor);
    mcHotel->BillDate = TimeText(core::Now());
    mcHotel->EndDate = NowPlusDays(1);
    // Starts with the deposit for one day: a PriceYJ of 200 gives 1 * 200 = 200. In the remaining
    // cases days and deposit stay as they came.
    if (mcHotel->IsHotel != 0 || mlngSoftID == 21) {
        mcHotel->YZDays = 1;
        mcHotel->YJMoney = mcHotel->YZDays * mcHotel->PriceYJ;
    }
    // The day price is used when the soft id is 21 and HourJF is 0, and the hour price otherwise.
    // With PriceDay 300 and PriceHour 60, soft id 21 starts at 300, or at 60 once HourJF is set.
    mcHotel->OriginPrice = mlngSoftID == 21 && mcHotel->HourJF == 0 ? mcHotel->PriceDay : mcHotel->PriceHour;
    mcHotel->Price = mcHotel->OriginPrice;
    mcHotel->Agio = 1;
    mcHotel->CusCount = 1;
    FillHeader(editor);
    ui.grdLeft->hide();
    FirstTreeLevel(editor, false);
    // A table name cannot be bound as a parameter, so it has to pass IsPlainName before it is put
    // into the SQL text. The code goes in as a quoted literal with its apostrophes doubled: A'1
    // becomes A''1. A name that fails the test leaves the grid without the resource's row.
    if (IsPlainName(kind.tableGroupEx))
        mdlHotel::LoadHotelInfo(
            editor.grdPage(), AccountSet(),
            QStringLiteral("Select * From ") + kind.tableGroupEx + QStringLiteral("  Where Code='") +
                QString(mcHotel->Code).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'"));
    editor.grdSum().hide();
    // Soft id 21 is not offered the step on to consumption, so its mlngRelOper is not loaded from
    // the settings here.
    if (mlngSoftID != 21) {
        ui.chkRelOper->setText(QStringLiteral("开单后立即增加消费"));
        ui.chkRelOper->show();
        // The default of 1 means the box starts ticked until another choice has been stored.
        editor.mlngRelOper =
            core::LeadingInteger(mdlReg::GetRegSetting(QStringLiteral("chkRelOper1162"), 1).toString());
        ui.chkRelOper->setChecked(editor.mlngRelOper != 0);
    }
    ui.chkPrintOrder->setText(QStringLiteral("开单后立即打印单据"));
    ui.chkPrintOrder->show();
    // The key holds the editor's object name and the order list id, so each kind of bill remembers
    // its own choice. Nothing stored reads as 0, and the box starts unticked.
    mlngPrintOrder = core::LeadingInteger(mdlReg::GetRegSetting(editor.objectName() + QStringLiteral("chkPrintOrder") +
                                                                    QString::number(editor.OrderListID()),
                                                                0)
                                              .toString());
    ui.chkPrintOrder->setChecked(mlngPrintOrder != 0);
}

void HotelEditorMode::SetUpBooking(dlgOrder& editor) {
    const auto kind = editor.Kind();
    editor.SetPropType(3);
    // A bill with FlagF 3 keeps its number, dates and guest count. Others start tomorrow at this
    // time and end a day later.
    if (mcHotel->FlagF != 3) {
        NewBillCode(editor);
        mcHotel->BillDate = TimeText(core::Now());
        mcHotel->BeginDate = NowPlusDays(1);
        mcHotel->EndDate = NowPlusDays(2);
        // Counted from now, not from BeginDate: 1.2 days is 28 hours 48 minutes, so 4 hours 48
        // minutes after the proposed start, while 0.02 days is about 29 minutes from now.
        mcHotel->RemainTimes = NowPlusDays(mlngSoftID == 21 || mlngSoftID == 29 ? 1.2 : 0.02);
        mcHotel->CusCount = 1;
    }
    FillHeader(editor);
    // With OrderType 2 the rows come from the bill kind's own table, otherwise from the resource
    // table. The filter on Code is the same for both.
    const QString source = mcHotel->OrderType == 2 ? kind.tableName : kind.tableGroupEx;
    // Emptied before the name is tested, so an unusable table name leaves an empty list and not
    // old rows.
    editor.grdPage().SetRows(editor.grdPage().FixedRows());
    // The booking is saved from the rows' code, name and group cells.
    if (IsPlainName(source))
        mdlGridEx::LoadGridBySQL(editor.grdPage(), AccountSet(),
                                 QStringLiteral("Select * From ") + source + QStringLiteral(" Where Code='") +
                                     QString(mcHotel->Code).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                     QStringLiteral("'"),
                                 true, 0, true);
    editor.grdSum().hide();
    editor.HotelUI().grdLeft->hide();
    FirstTreeLevel(editor, false);
}

// The keys in this table are a contract: each action is named "rel" plus its key, ButtonClick gets
// the same text, and SetUpConsumption finds relAddLike and relDelete by it. A renamed key has to
// change in all three places. Without printNew the print button is left out and the delete caption
// is shorter.
void HotelEditorMode::AddLineButtons(dlgOrder& editor, bool printNew) {
    QToolBar& bar = editor.tbrRelOper();
    const std::pair<const char*, const char*> buttons[] = {
        {"Add", "增加消费"}, {"AddLike", "消费退单"}, {"Delete", printNew ? "删除消费" : "删除"}, {"PrintNew", "打印"}};
    for (const auto& [key, caption] : buttons) {
        if (!printNew && QLatin1String(key) == QLatin1String("PrintNew"))
            continue;
        // The bar is not cleared first, so a second call on the same editor would double the
        // buttons.
        QAction* action = bar.addAction(QString::fromUtf8(caption));
        action->setObjectName(QStringLiteral("rel") + QString::fromLatin1(key));
        action->setData(QString::fromLatin1(key));
        if (QLatin1String(key) == QLatin1String("PrintNew"))
            action->setToolTip(QStringLiteral("打印新增加的消费(Ctrl+P)"));
        // The handler runs long after this loop has ended, so it captures its own copy of the key.
        const QString k = QString::fromLatin1(key);
        QObject::connect(action, &QAction::triggered, &editor,
                         [this, &editor, k] { ButtonClick(editor, QStringLiteral("rel") + k); });
    }
    Show(editor.ToolButton(QStringLiteral("relorder")), false);
    bar.show();
    editor.HotelUI().grdLeft->hide();
}

// The steps build on each other: the buttons exist before the handler that switches them, and the
// bill is recounted before the header shows it. The lines are loaded before their ids are noted
// and summed.
void HotelEditorMode::SetUpConsumption(dlgOrder& editor) {
    auto& ui = editor.HotelUI();
    const auto kind = editor.Kind();
    if (QWidget* bar = editor.findChild<QToolBar*>(QStringLiteral("tbrTop1")))
        bar->show();
    Show(editor.ToolButton(QStringLiteral("SaveAdd")), false);
    Show(editor.ToolButton(QStringLiteral("JZ")), true);
    ui.chkShowCode->show();
    if (auto* assist = editor.findChild<QWidget*>(QStringLiteral("chkShowFZInPut")))
        assist->show();
    AddLineButtons(editor, true);
    // The line under the cursor decides whether it can be returned (a stored
    // one with a quantity) or deleted (one not stored yet).
    QObject::connect(&editor.grdPage(), &platform::grid::GridControl::AfterRowColChange, &editor,
                     [&editor](int oldRow, int oldCol, int newRow, int newCol) {
                         platform::grid::GridControl& lines = editor.grdPage();
                         // Moves within the same cell or onto the heading leave the buttons as
                         // they were.
                         if ((oldRow == newRow && oldCol == newCol) || newRow < lines.FixedRows()
                             || newRow >= lines.Rows())
                             return;
                         const clsMtlPtr line = mdlMtl::LineOfRow(lines, newRow);
                         // A row that carries no line, such as a free entry row, does not change
                         // the buttons either.
                         if (!line)
                             return;
                         QToolBar& bar = editor.tbrRelOper();
                         // A stored line with quantity 2 can be returned but not deleted. A stored
                         // one with quantity -1 allows neither, and an unsaved one can be deleted
                         // but not returned.
                         if (QAction* giveBack = bar.findChild<QAction*>(QStringLiteral("relAddLike")))
                             giveBack->setEnabled(line->IsSaved && line->Amount() > 0);
                         if (QAction* remove = bar.findChild<QAction*>(QStringLiteral("relDelete")))
                             remove->setEnabled(!line->IsSaved);
                     });
    editor.lblFlag().setText(mstrResName + QStringLiteral("号：") + mcHotel->Code);
    // Done before CalcHotel and before the lines are loaded, so neither the totals nor the grid
    // hold what this takes out. Checkout runs ApplyMinConsume for the same soft ids.
    if (mlngSoftID == 21 || mlngSoftID == 22 || mlngSoftID == 24)
        mdlHotel::DelMinConsumeLine(*mcHotel);
    mdlHotel::CalcHotel(mcHotel->BillCode, mcHotel.get());
    FillHeader(editor);
    mdlHotel::LoadPropMtlRs(editor.grdPage(), kind.tableProp, mcHotel->BillCode, true);
    // Noted before the user can change anything and before KeepEntryRow runs, so the list holds
    // just what the load brought in.
    mLoadedLines = LineIDs(editor.grdPage());
    mdlGridEx::CalcGridSumRow(editor.grdPage(), editor.grdSum());
    FirstTreeLevel(editor, true);
    editor.KeepEntryRow();
}

// A deposit is a record of its own: amount, days and total start at zero, and the number is drawn
// from Hotel_YJGL, which is why NewBillCode with the kind's table is not used. The line grids are
// hidden because no lines are entered here.
void HotelEditorMode::SetUpDeposit(dlgOrder& editor) {
    const auto kind = editor.Kind();
    editor.lblFlag().setText(mstrResName + QStringLiteral("号：") + mcHotel->Code);
    mcHotel->YJMoney = 0;
    mcHotel->XZDays = 0;
    mcHotel->BillCode = mdlSystem::GetOrderCodeEx(0, QStringLiteral("Hotel_YJGL"), QStringLiteral("BillCode"),
                                                  kind.preCode, kind.format, QString(), QStringLiteral("BillDate"));
    mcHotel->TotalPrice = 0;
    FillHeader(editor);
    editor.grdPage().hide();
    editor.grdSum().hide();
}

// Shows either the money of a group still open or a bill that is on account or already settled.
// JSState and FlagF choose the way, and FlagF decides again at the end whether the bill keeps its
// number or gets a new one.
void HotelEditorMode::SetUpCheckout(dlgOrder& editor) {
    auto& ui = editor.HotelUI();
    const auto kind = editor.Kind();
    auto& db = AccountSet();
    // Switches on grdLeft_AfterRowColChange, which ignores row moves without it, so it is set
    // before the left grid is loaded.
    mlngCheckOut = 1;
    ui.chkRelOper->setText(QStringLiteral("结帐后立刻打印账单"));
    ui.chkRelOper->show();
    // In this screen the box and its flag mean printing the bill after checkout, and AfterOK reads
    // them that way. The default is 0, so nothing is printed until the user asks for it.
    editor.mlngRelOper = core::LeadingInteger(mdlReg::GetRegSetting(QStringLiteral("chkRelOper1166"), 0).toString());
    ui.chkRelOper->setChecked(editor.mlngRelOper != 0);
    // The frame is the pane's parent and deletes it. The pane is given the mode's working copy, so
    // the handlers below read the new amounts from mcHotel.
    mPane = new SettlementPane(*mcHotel, ui.frameFkType);
    mPane->setObjectName(QStringLiteral("paneFkType"));
    ui.frameFkType->layout()->addWidget(mPane);
    ui.frameFkType->show();
    QObject::connect(mPane, &SettlementPane::Refreshed, &editor, [this, &editor] { RefreshMoney(editor); });
    // Rewrites two amounts and leaves the other inputs alone, where Refreshed refills the whole
    // header.
    QObject::connect(mPane, &SettlementPane::Signed, &editor, [this, &editor] {
        if (ControlItems* items = editor.CtrlItems()) {
            if (ControlItem* item = items->GetItem(QStringLiteral("SSMoney")))
                item->SetText(bills::NumText(mcHotel->SSMoney()));
            if (ControlItem* item = items->GetItem(QStringLiteral("ZLMoney")))
                item->SetText(bills::NumText(mcHotel->GetZLMoney()));
        }
    });
    QObject::connect(mPane->txtGZMoney, &QLineEdit::textChanged, &editor,
                     [this, &editor] { txtGZMoney_Change(editor); });
    // The filter belongs to the box it watches, so no pointer to it needs keeping.
    mPane->txtGZMoney->installEventFilter(new OnAccountKeys(*mcHotel, *mPane->txtGZMoney));
    ui.cmdSelect[0]->hide();
    ui.cmdSelect[1]->hide();
    SetFontSize(editor.lblFlag(), 9);
    if (QAction* ok = editor.ToolButton(QStringLiteral("OK")))
        ok->setText(QStringLiteral("结账"));
    // FlagF follows JSState: empty gives 0, settled gives 3, and another state such as on account
    // keeps the flag the bill came with. The branches below depend on it.
    if (mcHotel->JSState.isEmpty())
        mcHotel->FlagF = 0;
    if (mcHotel->JSState == QStringLiteral("已结账"))
        mcHotel->FlagF = 3;
    ui.treeNavigate->hide();
    ui.grdLeft->show();
    const QString table = kind.tableGroupEx;
    // Checkout cannot list bills without a usable table, so it stops here where a booking would go
    // on with an empty list. LoadOrderEx catches and logs the exception.
    if (!IsPlainName(table))
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("表名无效"));
    if (mcHotel->JSState != QStringLiteral("挂账") && mcHotel->FlagF != 3) {
        const bool merged = mcHotel->ParentID != 0;
        // A merged resource is settled through its master. For ID 12 with ParentID 7 the top row
        // is 7 and 12 appears among its children; with ParentID 0 the resource itself is the top
        // row and the rows merged into it follow.
        const long masterID = merged ? mcHotel->ParentID : mcHotel->ID;
        const QString top =
            QStringLiteral("Select * From %1 Where State=1 And ID=%2 Order By ObjID,OrderNo ").arg(table).arg(masterID);
        const QString children = merged ? QStringLiteral("Select * From %1 ").arg(table)
                                        : QStringLiteral("Select * From %1 Where ID<>%2").arg(table).arg(mcHotel->ID);
        mdlGridEx::LoadGridIndexEx(*ui.grdLeft, db, top, children, QStringLiteral("ParentID"), QStringLiteral("ID"),
                                   false);
        // If the master gives no row, because none with that ID is in state 1, the resource is
        // tried as its own top row so that its bill can still be listed.
        if (ui.grdLeft->Rows() <= ui.grdLeft->FixedRows())
            mdlGridEx::LoadGridIndexEx(
                *ui.grdLeft, db,
                QStringLiteral("Select * From %1 Where State=1 And ID=%2 Order By ObjID,OrderNo ")
                    .arg(table)
                    .arg(mcHotel->ID),
                QStringLiteral("Select * From %1 Where ID<>%2").arg(table).arg(mcHotel->ID), QStringLiteral("ParentID"),
                QStringLiteral("ID"), false);
        // The group's money, each stay's totals worked out from its lines.
        const auto retotal = [&table](clsHotel& bill) { mdlHotel::CalcHotels(bill, true, table); };
        // For these soft ids ApplyMinConsume gets the recount as a callback; for the others the
        // recount runs directly. TotalSumHK is shown after this step, so it must not move above
        // it.
        if (mlngSoftID == 21 || mlngSoftID == 22 || mlngSoftID == 24 || mlngSoftID == 29)
            mdlHotel::ApplyMinConsume(*mcHotel, retotal);
        else
            retotal(*mcHotel);
        editor.lblFlag().setText(QStringLiteral("消费金额：") + bills::NumText(mcHotel->TotalSumHK));
    } else {
        mPane->chkFkType[1]->setEnabled(false);
        editor.lblFlag().setText(QStringLiteral("结账单号：") + mcHotel->BillCode);
        // Here the left grid lists the rows stored under this settlement's number, without a tree
        // of masters and children.
        mdlGridEx::LoadGridBySQL(*ui.grdLeft, db,
                                 QStringLiteral("Select * From Hotel_BKKD Where RelBillCode='") +
                                     QString(mcHotel->BillCode).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                     QStringLiteral("'"),
                                 true, 0, false);
        // Cleared after it has chosen the branch. From here on FlagF alone tells a settled bill
        // from the rest, so no later step should test JSState.
        mcHotel->JSState.clear();
    }
    platform::grid::GridControl& lines = editor.grdPage();
    // Emptied once before the loop, so the lines of all the listed bills can gather in the one
    // grid.
    lines.SetRows(lines.FixedRows());
    const int billCol = ui.grdLeft->ColIndex(QStringLiteral("BillCode"));
    QStringList loaded;
    // Without a BillCode column the index is negative and the loop does not run. Rows with the
    // codes A, A, empty and B load the lines of A and B once each.
    for (int row = ui.grdLeft->FixedRows(); billCol >= 0 && row < ui.grdLeft->Rows(); ++row) {
        const QString billCode = ui.grdLeft->TextMatrix(row, billCol);
        // A bill shared by resources opened together is listed once.
        if (billCode.isEmpty() || loaded.contains(billCode))
            continue;
        loaded << billCode;
        mdlHotel::LoadPropMtlRs(lines, QStringLiteral("v_HotelXF"), billCode, false);
    }
    mdlGridEx::CalcGridSumRow(lines, editor.grdSum());
    // A settled bill keeps its ID and number, and its total can be edited. Any other gets a new ID
    // and number for the checkout.
    if (mcHotel->FlagF == 3) {
        if (ControlItems* items = editor.CtrlItems())
            if (ControlItem* total = items->GetItem(QStringLiteral("TotalPrice"))) {
                if (total->txtBox)
                    total->txtBox->setReadOnly(false);
                total->SetEnabled(true);
            }
    } else {
        // Replaces the resource's own ID in the working copy, so it has to come after the queries
        // above that search by that ID. If no ID can be had, it becomes 0.
        mcHotel->ID = mdlIndex::GetNewID(&db, kind.tableName).value_or(0);
        NewBillCode(editor);
    }
    ui.chkBCard->setText(QStringLiteral("结账时自动退房卡"));
    // Comes last, so the header shows the recounted totals and the new bill number.
    FillHeader(editor);
}

// Merging (the other open resources that belong to no bill but their own)
// and cancelling a merge (the masters with their merged resources): the
// left grid lists them, the select buttons move them into the lines.
void HotelEditorMode::SetUpMerge(dlgOrder& editor, bool cancel) {
    auto& ui = editor.HotelUI();
    const auto kind = editor.Kind();
    if (mlngSoftID == 24 && mcHotel->IsHotel == 0)
        editor.SetTableName(QStringLiteral("YL_Hotel"));
    if (!cancel)
        FillHeader(editor);
    ui.grdLeft->show();
    ui.treeNavigate->hide();
    ui.cmdSelect[0]->show();
    // Cancelling works in one direction, from the left grid into the lines, so the button that
    // moves rows back is not offered.
    ui.cmdSelect[1]->setVisible(!cancel);
    if (!cancel)
        editor.lblFlag().hide();
    editor.grdSum().hide();
    editor.grdPage().SetRows(editor.grdPage().FixedRows());
    const QString table = kind.tableGroupEx;
    // Both lists are read from this table, so an unusable name ends the set-up; LoadOrderEx logs
    // it.
    if (!IsPlainName(table))
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("表名无效"));
    // A merge offers the other open resources without a master and leaves out the current one by
    // its code, since it cannot be merged with itself. A cancel keeps it in, because it may be a
    // master.
    const QString others =
        cancel ? QStringLiteral("Select * From %1 Where State=1 And ParentID=0 Order By ObjID,OrderNo ").arg(table)
               : QStringLiteral("Select * From %1 Where State=1 And ParentID=0 And Code<>'%2' Order By ObjID,OrderNo ")
                     .arg(table, QString(mcHotel->Code).replace(QLatin1Char('\''), QStringLiteral("''")));
    mdlGridEx::LoadGridIndexEx(*ui.grdLeft, AccountSet(), others, QStringLiteral("Select * From %1").arg(table),
                               QStringLiteral("ParentID"), QStringLiteral("ID"), false);
    // A master and a single resource both have ParentID 0, so the query cannot tell them apart.
    // That is possible only after the children are loaded, when rows without any are dropped.
    if (cancel)
        mdlGridEx::GridDelNoChild(*ui.grdLeft);
}

void HotelEditorMode::SetUpChangeRoom(dlgOrder& editor) {
    auto& ui = editor.HotelUI();
    editor.lblFlag().setText(QStringLiteral("原") + mstrResName + QStringLiteral("号：") + mcHotel->Code +
                             QStringLiteral("类型：") + mcHotel->GroupName);
    SetFontSize(editor.lblFlag(), 9);
    if (editor.Kind().orderType == 2110) {
        ui.lblTipMsg->setText(QStringLiteral("注意：调换同类型房间时，房价更改无效！") + QStringLiteral("\r\n") +
                              QStringLiteral("类型不同时，不输入房价则目标房价同原房间相同！"));
        ui.lblTipMsg->show();
    }
    editor.HotelUI().paneLeft->hide();
}

// The amount put on account lowers what is paid and still to collect.
void HotelEditorMode::txtGZMoney_Change(dlgOrder& editor) {
    mcHotel->GZMoney = core::LeadingNumber(mPane->txtGZMoney->text());
    ControlItems* items = editor.CtrlItems();
    if (!items)
        return;
    // With a total of 500, a YJMoney of 200 and 100 on account, both fields show 200. Only the
    // inputs are set here; of the working copy just GZMoney has changed.
    const QString rest = bills::NumText(mcHotel->TotalPrice - mcHotel->YJMoney - mcHotel->GZMoney);
    for (const char* field : {"BKZFMoney", "SSMoney"})
        if (ControlItem* item = items->GetItem(QString::fromLatin1(field)))
            item->SetText(rest);
    if (mcHotel->mbTYJ != 0)
        if (ControlItem* item = items->GetItem(QStringLiteral("ZLMoney")))
            item->SetText(bills::NumText(mcHotel->GetZLMoney()));
}

// There is no resource behind this bill, so the flag label is emptied and the header starts from a
// new number and the current time. Lines are entered as for consumption, but without the print
// button.
void HotelEditorMode::SetUpDirectBill(dlgOrder& editor) {
    if (QAction* ok = editor.ToolButton(QStringLiteral("OK")))
        ok->setText(QStringLiteral("开始结账"));
    Show(editor.ToolButton(QStringLiteral("Save")), true);
    AddLineButtons(editor, false);
    editor.lblFlag().clear();
    editor.SetPropType(1);
    NewBillCode(editor);
    mcHotel->BillDate = TimeText(core::Now());
    mcHotel->BeginDate = mcHotel->BillDate;
    // A tenth of a day, so 2 hours 24 minutes after the start.
    mcHotel->EndDate = NowPlusDays(0.1);
    FillHeader(editor);
    FirstTreeLevel(editor, true);
    // Emptied before KeepEntryRow, so the grid starts with nothing but the row it keeps free.
    editor.grdPage().SetRows(editor.grdPage().FixedRows());
    editor.KeepEntryRow();
}

void HotelEditorMode::SetUpExpense(dlgOrder& editor) {
    const auto kind = editor.Kind();
    // With type 2 a double-click in the tree adds nothing: treeNavigate_DblClick acts on types 1
    // and 3.
    editor.SetPropType(2);
    Show(editor.ToolButton(QStringLiteral("Audit")), false);
    editor.HotelUI().paneLeft->hide();
    // The expense's fee lines are typed into the line grid, one row kept free.
    editor.grdPage().SetRows(editor.grdPage().FixedRows());
    editor.KeepEntryRow();
    // The ID is set before the header is filled. An unusable table name leaves the old ID in
    // place, and a failed request gives 0.
    if (IsPlainName(kind.tableName))
        mcHotel->ID = mdlIndex::GetNewID(&AccountSet(), kind.tableName).value_or(0);
    NewBillCode(editor);
    FillHeader(editor);
}

} // namespace frontdesk
