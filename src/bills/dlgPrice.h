#pragma once
#include "clsMtl.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The price of one goods line, worked out in a small dialog: the list price,
// ratio, deal price and tax-inclusive price are editable, and the other
// prices and the line's totals follow at once. The dialog edits a copy
// (mcMtl); on OK the prices are copied back into the caller's line, which
// keeps everything else it holds.
class dlgPrice : public QDialog {
    Q_OBJECT
public:
    explicit dlgPrice(QWidget* parent = nullptr);

    // Takes a copy of the caller's line; the caller's line is changed only by OK.
    void Init(const clsMtlPtr& cMtl);

    clsMtlPtr mcMtl;
    long mRet = 2; // 1 after OK

    // What the user does, reachable without showing the window.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    // A box loses the focus: its value applies, then every box is refreshed.
    void ApplyBox(QLineEdit* box);

    QLineEdit* txtName;
    QLineEdit* txtUnit;
    QLineEdit* txtAmount;
    QLineEdit* txtOriginPrice;
    QLineEdit* txtAgio;
    QLineEdit* txtCJPrice;
    QLineEdit* txtCess;
    QLineEdit* txtPrice;
    QLineEdit* txtSumHK;
    QLineEdit* txtSumCess;
    QLineEdit* txtSumP;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Refresh();
    clsMtlPtr mCaller;
    bool mLoaded = false;
};
