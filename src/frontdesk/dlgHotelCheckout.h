#pragma once

#include "clsHotel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class SettlementPane;

// The checkout of a stay (or a group of merged stays): the money of the
// bill, its settlement kinds and the sign-bill panel, the payment mode, the
// member card and the amount paid. OK hands the bill back in mRet 1.
class dlgHotelCheckout : public QDialog {
    Q_OBJECT
public:
    dlgHotelCheckout(clsHotel& bill, QWidget* parent = nullptr);

    long mRet = 2;
    QComboBox* cmbSKMode;
    QLineEdit* txtCardNo;
    QLineEdit* txtBKZFMoney;
    QLabel* lblMoney;
    SettlementPane* paneFkType;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void ShowMoney();
    clsHotel& mBill;
};
