#pragma once

#include "clsHotel.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

// The checkout screen's settlement kinds: six check boxes that keep the bill
// (a room object) in step with how it is settled, the on-account frame and
// the sign-bill panel. A box changed from a handler runs its own handler at
// once, as a click would; a box set to the value it has runs nothing (the
// handlers follow the boxes' toggled signal).
class SettlementPane : public QWidget {
    Q_OBJECT
public:
    enum Kind { kSigned = 0, kOnAccount = 1, kFree = 2, kCancelled = 3, kRefundDeposit = 4, kInvoice = 5 };

    explicit SettlementPane(clsHotel& bill, QWidget* parent = nullptr);

    std::array<QCheckBox*, 6> chkFkType{};
    QFrame* FrameGZ;
    QLineEdit* txtGZMoney;
    QFrame* frameQD;
    QLineEdit* txtUser;
    QLineEdit* txtPwd;
    QLineEdit* txtQDMoney;
    QPushButton* cmdOK;
    QPushButton* cmdExit;

    void chkFkType_Click(int index);
    void txtGZMoney_Change();
    // The signed amount of a user who may sign (user, password and the
    // administrators' right checked); an empty user is the logged-in one. False,
    // with the refusal shown, leaves the amount as it was.
    bool cmdOK_Click();
    void cmdExit_Click();

    // Who signed the bill last; empty when nobody has.
    QString Signer() const { return mSigner; }

signals:
    // The money of the bill changed: the header shows it again.
    void Refreshed();
    // The signed amount changed: the header shows the amount to collect and
    // the change again, and leaves what else was typed there.
    void Signed();

private:
    void SetBox(int index, bool checked);
    void Refresh();

    clsHotel& mBill;
    QString mSigner;
    QString mModeBeforeFree;
};
