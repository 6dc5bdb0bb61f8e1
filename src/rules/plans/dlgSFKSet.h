#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The options of a contract's generated plan: equal periods (mode 0, with
// the number of periods) or one instalment per fee column (mode 1). The
// last confirmed choice is kept in the user options "OptPlan" and
// "OptPeriod". mRet is 1 after OK, 2 otherwise; OK hides the dialog, which
// stays for its caller to read.
class dlgSFKSet : public QDialog {
    Q_OBJECT
public:
    // The most periods a plan may have; a larger count typed is limited to it.
    static constexpr long kMaxPeriods = 999;

    explicit dlgSFKSet(QWidget* parent = nullptr);

    long mRet = 2;
    long mlngPlan = 1;
    long mlngPerid = 3;

    void UpDown1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblMsg;
    QRadioButton* optPlan[2];
    QLineEdit* txtPeriod;
    QSpinBox* UpDown1;

private:
    void Form_Load();
};
