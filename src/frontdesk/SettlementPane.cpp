/*
 * Turns the checkout's check boxes into changes of the shared bill object. Each toggle runs one
 * handler, which may switch other boxes and so run itself again before it goes on; the order of
 * its steps therefore decides what the bill ends up with. The handler sets the settlement state
 * first and then asks the bill for the amount to collect, which depends on that state. Signing is
 * a separate step: ticking the box only opens the panel, and the signed amount reaches the bill
 * after the user check succeeds.
 */
#include "SettlementPane.h"

#include "bills/BillText.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/DataScope.h"
#include "windows/CommandIds.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using shell::Command;

namespace {

// Signing lets part of a bill go unpaid on a user's word: the signer must
// hold the administrators' right (operation 1 of the user settings), as
// for giving consumption away.
constexpr long kSignRightCommand = Id(Command::UserSettings);

} // namespace

// The bill is held by reference and must outlive the pane.
SettlementPane::SettlementPane(clsHotel& bill, QWidget* parent) : QWidget(parent), mBill(bill)
{
    setObjectName(QStringLiteral("frameFkType"));
    auto* layout = new QVBoxLayout(this);
    // The order must match the Kind values, since the loop index is both the caption's position
    // and the number passed to the handler.
    const char* captions[] = {"签单", "挂账", "免费", "退单", "退押金", "开发票"};
    for (int i = 0; i < 6; ++i) {
        chkFkType[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        chkFkType[i]->setObjectName(QStringLiteral("chkFkType%1").arg(i));
        layout->addWidget(chkFkType[i]);
        connect(chkFkType[i], &QCheckBox::toggled, this, [this, i] { chkFkType_Click(i); });
    }
    chkFkType[kRefundDeposit]->setEnabled(false);

    FrameGZ = new QFrame(this);
    FrameGZ->setObjectName(QStringLiteral("FrameGZ"));
    auto* gz = new QVBoxLayout(FrameGZ);
    gz->addWidget(new QLabel(QStringLiteral("请输入挂账金额"), FrameGZ));
    txtGZMoney = new QLineEdit(FrameGZ);
    txtGZMoney->setObjectName(QStringLiteral("txtGZMoney"));
    gz->addWidget(txtGZMoney);
    // textChanged also fires for text set by code, and the on-account handler relies on this to
    // bring the amount into the bill.
    connect(txtGZMoney, &QLineEdit::textChanged, this, [this] { txtGZMoney_Change(); });
    FrameGZ->hide();
    layout->addWidget(FrameGZ);

    frameQD = new QFrame(this);
    frameQD->setObjectName(QStringLiteral("frameQD"));
    auto* qd = new QGridLayout(frameQD);
    txtUser = new QLineEdit(frameQD);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtPwd = new QLineEdit(frameQD);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setEchoMode(QLineEdit::Password);
    txtQDMoney = new QLineEdit(frameQD);
    txtQDMoney->setObjectName(QStringLiteral("txtQDMoney"));
    cmdOK = new QPushButton(QStringLiteral("确定"), frameQD);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("×"), frameQD);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    qd->addWidget(new QLabel(QStringLiteral("用户"), frameQD), 0, 0);
    qd->addWidget(txtUser, 0, 1);
    qd->addWidget(new QLabel(QStringLiteral("密码"), frameQD), 1, 0);
    qd->addWidget(txtPwd, 1, 1);
    qd->addWidget(new QLabel(QStringLiteral("签单金额"), frameQD), 2, 0);
    qd->addWidget(txtQDMoney, 2, 1);
    qd->addWidget(cmdOK, 3, 0);
    qd->addWidget(cmdExit, 3, 1);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    frameQD->hide();
    layout->addWidget(frameQD);
}

void SettlementPane::SetBox(int index, bool checked)
{
    chkFkType[index]->setChecked(checked); // toggled runs the box's handler only on a change
}

void SettlementPane::chkFkType_Click(int index)
{
    const bool checked = chkFkType[index]->isChecked();
    switch (index) {
    // Ticking leaves the on-account box as it is, so a bill can be partly signed and partly on
    // account. The settlement state is not set here.
    case kSigned:
        frameQD->setVisible(checked);
        frameQD->raise();
        if (checked) {
            SetBox(kFree, false);
            SetBox(kCancelled, false);
            mBill.BKZFMoney = 0;
        } else {
            mBill.JSState.clear();
        }
        break;
    case kOnAccount:
        if (checked) {
            // Boxes are cleared before the state is set, because their own handlers clear JSState
            // on the way out; the other order would lose the new state.
            SetBox(kFree, false);
            SetBox(kCancelled, false);
            mBill.JSState = QStringLiteral("挂账");
            mBill.BKZFMoney = 0;
            // Puts all that is still open on account: a price of 500 with a deposit of 100 and 50
            // signed gives 350. Setting the text updates GZMoney at once through
            // txtGZMoney_Change.
            txtGZMoney->setText(bills::NumText(mBill.TotalPrice - mBill.YJMoney - mBill.QDMoney - mBill.DJQMoney));
            FrameGZ->show();
            // Needs both JSState and GZMoney in place. In the example 500 - 100 - 50 - 350 leaves
            // 0 to collect, as long as the deposit is not being refunded.
            mBill.BKZFMoney = mBill.SSMoney();
        } else {
            SetBox(kRefundDeposit, false);
            mBill.JSState.clear();
            txtGZMoney->setText(QStringLiteral("0"));
            FrameGZ->hide();
            // Comes after the state and the on-account amount are reset, so the sum is that of an
            // ordinary bill again.
            mBill.BKZFMoney = mBill.SSMoney();
        }
        break;
    case kFree:
        if (checked) {
            SetBox(kOnAccount, false);
            SetBox(kCancelled, false);
            // Runs the refund handler at once, which sets mbTYJ and a payment amount worked out
            // before the state is known; the lines below then set the final values. setChecked
            // works even while the box is disabled.
            SetBox(kRefundDeposit, true);
            mBill.JSState = QStringLiteral("免费");
            // Keeps the earlier payment mode only if it is a different one, so that the saved mode
            // is not overwritten by the free mode itself.
            if (mBill.SKMode != QStringLiteral("免费"))
                mModeBeforeFree = mBill.SKMode;
            mBill.SKMode = QStringLiteral("免费");
            mBill.BKZFMoney = 0;
        } else {
            SetBox(kRefundDeposit, false);
            mBill.JSState.clear();
            // A bill that is no longer free is paid in the mode it had.
            if (mBill.SKMode == QStringLiteral("免费"))
                mBill.SKMode = mModeBeforeFree;
        }
        break;
    case kCancelled:
        if (checked) {
            // As for a free bill, the competing boxes go first and the state is written last.
            SetBox(kOnAccount, false);
            SetBox(kFree, false);
            SetBox(kRefundDeposit, true);
            mBill.JSState = QStringLiteral("退单");
            mBill.BKZFMoney = 0;
        } else {
            SetBox(kRefundDeposit, false);
            mBill.JSState.clear();
        }
        break;
    case kRefundDeposit:
        // The flag changes the sum only for an on-account bill, where the deposit is then no
        // longer deducted: 500 less 50 signed and 350 on account leaves 100 to collect instead of
        // 0.
        mBill.mbTYJ = checked ? 1 : 0;
        mBill.BKZFMoney = mBill.SSMoney();
        break;
    case kInvoice:
        mBill.InvoiceFlag = checked ? QStringLiteral("是") : QStringLiteral("否");
        break;
    default:
        return;
    }
    Refresh();
}

void SettlementPane::txtGZMoney_Change() { mBill.GZMoney = core::LeadingNumber(txtGZMoney->text()); }

void SettlementPane::Refresh()
{
    // The refund can be chosen only while a settlement state is set. Nested handlers call this
    // too, so Refreshed may be emitted several times for one click; the outermost call comes last,
    // with the final state.
    chkFkType[kRefundDeposit]->setEnabled(!mBill.JSState.isEmpty());
    emit Refreshed();
}

bool SettlementPane::cmdOK_Click()
{
    QString user = txtUser->text().trimmed();
    const QString password = txtPwd->text().trimmed();
    // An empty name signs as the logged-in user. The password in the box is
    // checked against that user's stored one: a remembered login keeps no
    // password of its own to stand in for it.
    if (user.isEmpty())
        user = core::gUserName;
    bool allowed = false;
    try {
        // The return value and the out flag say different things: false means the user check
        // itself refused, while true with allowed unset means a user without the right.
        if (!mdlSystem::CheckUserPwd(user, password, kSignRightCommand, Code(shell::RecordOperation::Browse), allowed))
            return false; // the refusal has been shown
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdOK_Click"));
        return false;
    }
    if (!allowed) {
        platform::ui::MsgBox(QStringLiteral("用户[%1]没有签单的权限！").arg(user), platform::ui::vbExclamation);
        return false;
    }
    frameQD->hide();
    // The bill changes only after every check has passed, and the signer is set before the signal
    // so that a receiver reading Signer() gets the new name.
    mBill.QDMoney = core::LeadingNumber(txtQDMoney->text());
    mSigner = user;
    emit Signed();
    return true;
}

// Only hides the panel: the box stays ticked and the signed amount stays as it was.
void SettlementPane::cmdExit_Click() { frameQD->hide(); }
