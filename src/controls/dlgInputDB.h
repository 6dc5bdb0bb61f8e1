#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// A small modal box asking for a code and a name. The caller fills it with
// Init, shows it modal and reads Modal (1 OK, 2 cancelled or closed),
// mstrCode and mstrName afterwards.
class dlgInputDB : public QDialog {
    Q_OBJECT
public:
    explicit dlgInputDB(QWidget* parent = nullptr);
    ~dlgInputDB() override;

    // The caption and the proposed code and name (also kept in mstrCode and
    // mstrName until OK replaces them); Modal becomes 2.
    void Init(const QString& caption, const QString& code, const QString& name);

    // OK refuses an empty name field ("名称不能为空!", the focus goes to the
    // name); otherwise keeps the trimmed entries (a name of blanks comes back
    // empty), sets Modal to 1 and closes. The code may be empty.
    void cmdOK_Click();
    // Sets Modal to 2 and closes (also Esc).
    void cmdCancel_Click();

    long Modal = 2;
    QString mstrCode;
    QString mstrName;

    QLabel* lblCode;
    QLineEdit* txtCode;
    QLabel* lblName;
    QLineEdit* txtName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void done(int result) override;
};
