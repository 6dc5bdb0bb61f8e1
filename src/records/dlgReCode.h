#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// The re-coding options: which rows, which field, which rule, and whether
// the old codes are exported beside the new ones. The choices confirmed last
// are kept in the user's settings and offered again. mRet is 1 after OK, 2
// otherwise.
class dlgReCode : public QDialog {
    Q_OBJECT
public:
    explicit dlgReCode(QWidget* parent = nullptr);

    long mRet = 2;
    // The choices, as the dialog leaves them after OK.
    long mlngRange = 0;      // 0 every row, 1 the selected rows
    long mlngReCodeNull = 0; // 1: only rows whose target field is empty
    long mlchkStartNo = 0;   // 1: number from mlngStartNo, else from 1
    long mlngStartNo = 0;
    long mlngType = 0;       // rule 1 writes Code (0) or BarCode (1)
    long mlngReCodeType = 0; // rule 0: prefix and number, 1: Code=CodeEx, 2: CodeEx=Code
    QString mstrPreCode = QStringLiteral("A");
    long mlngCodeLen = 6;
    bool mblnAddID[2] = {false, true}; // "_" and the ID after rules 1 and 2
    bool mblnExport = false;

    void cmdOK_Click();
    void cmdCancel_Click();

    QButtonGroup* optRange;
    QCheckBox* chkReCodeNull;
    QCheckBox* chkStartNo;
    QLineEdit* txtStartNo;
    QButtonGroup* optType;
    QButtonGroup* optReCodeType;
    QLineEdit* txtPreCode;
    QLineEdit* txtCodeLen;
    QCheckBox* chkAddTpye[2];
    QCheckBox* chkRecodeAutoExport;
    QCheckBox* chkReCodeGroup;

private:
    void LoadChoices();
    void SaveChoices();
};
