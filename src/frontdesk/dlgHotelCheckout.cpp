/*
 * Collects the payment details for a bill that the caller owns; the dialog keeps a reference, so
 * the bill must outlive it. The constructor fills the widgets and proposes an amount, ShowMoney
 * copies the bill into the widgets, and cmdOK_Click copies the widgets back. The settlement pane
 * is given the same bill, and its Refreshed signal runs ShowMoney again so both show the same
 * money.
 */
#include "dlgHotelCheckout.h"

#include "SettlementPane.h"
#include "bills/BillText.h"
#include "core/Numbers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

dlgHotelCheckout::dlgHotelCheckout(clsHotel& bill, QWidget* parent) : QDialog(parent), mBill(bill)
{
    setObjectName(QStringLiteral("dlgHotelCheckout"));
    setWindowTitle(QStringLiteral("宾客结账"));
    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout();
    lblMoney = new QLabel(this);
    lblMoney->setObjectName(QStringLiteral("lblMoney"));
    cmbSKMode = new QComboBox(this);
    cmbSKMode->setObjectName(QStringLiteral("cmbSKMode"));
    cmbSKMode->addItems({QStringLiteral("现金"), QStringLiteral("储值卡扣除"), QStringLiteral("银行卡")});
    // A stored mode that is not among the entries is passed over, which leaves the first entry,
    // 现金, chosen.
    if (!mBill.SKMode.isEmpty() && cmbSKMode->findText(mBill.SKMode) >= 0)
        cmbSKMode->setCurrentText(mBill.SKMode);
    txtCardNo = new QLineEdit(mBill.CustomerCode, this);
    txtCardNo->setObjectName(QStringLiteral("txtCardNo"));
    txtBKZFMoney = new QLineEdit(this);
    txtBKZFMoney->setObjectName(QStringLiteral("txtBKZFMoney"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    form->addRow(lblMoney);
    form->addRow(QStringLiteral("结算方式"), cmbSKMode);
    form->addRow(QStringLiteral("会员卡号"), txtCardNo);
    form->addRow(QStringLiteral("实付金额"), txtBKZFMoney);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    layout->addLayout(form);
    paneFkType = new SettlementPane(mBill, this);
    layout->addWidget(paneFkType);
    connect(paneFkType, &SettlementPane::Refreshed, this, &dlgHotelCheckout::ShowMoney);
    connect(ok, &QPushButton::clicked, this, &dlgHotelCheckout::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &dlgHotelCheckout::cmdCancel_Click);
    // Must come before ShowMoney, which displays this field. A due of 80 proposes 80; a due of -50
    // proposes 0.
    mBill.BKZFMoney = qMax(0.0, mBill.SSMoney());
    ShowMoney();
}

void dlgHotelCheckout::ShowMoney()
{
    lblMoney->setText(QStringLiteral("应收金额：%1　押金：%2　签单：%3　应收：%4")
                          .arg(bills::NumText(mBill.TotalPrice), bills::NumText(mBill.YJMoney),
                               bills::NumText(mBill.QDMoney), bills::NumText(mBill.SSMoney())));
    // While the bill has no mode yet, the user's own choice in the box is kept.
    cmbSKMode->setCurrentText(mBill.SKMode.isEmpty() ? cmbSKMode->currentText() : mBill.SKMode);
    txtBKZFMoney->setText(bills::NumText(mBill.BKZFMoney));
}

void dlgHotelCheckout::cmdOK_Click()
{
    mBill.SKMode = cmbSKMode->currentText();
    mBill.CustomerCode = txtCardNo->text().trimmed();
    mBill.BKZFMoney = core::LeadingNumber(txtBKZFMoney->text());
    // Asked for once the amount paid is on the bill, and stored without its sign: -20 becomes 20.
    mBill.ZLMoney = qAbs(mBill.GetZLMoney());
    mRet = 1;
    accept();
}

void dlgHotelCheckout::cmdCancel_Click()
{
    // The same value mRet starts with, so closing the window without a button also reads as
    // cancelled.
    mRet = 2;
    reject();
}
