#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "时间选择": a year and a month for a new salary period. OK hands back a
// year between 1900 and 2999 and a month between 1 and 12, or says which is
// wrong and stays open.
class dlgInputDate : public QDialog {
    Q_OBJECT
public:
    explicit dlgInputDate(QWidget* parent = nullptr);
    ~dlgInputDate() override;

    void Init();
    void SetCaption(const QString& strCaption);
    // The current year and month, the caption, the placement.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    long Modal = 0;        // 1 after OK, 2 after Init, Cancel or Esc
    QString mlngYear;      // decimal text
    QString mlngMonth;

    QLineEdit* txtYear;
    QSpinBox* UpDownYear;
    QComboBox* cmbPeriod;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void done(int result) override;
    // Esc is the Cancel button; the close box leaves Modal as it was.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString mCaption;
};
