#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// "增加用户": adds one account (a user, or a user group at the root) under a
// parent in Sys_Users on the open account set.
class dlgAddUser : public QDialog {
    Q_OBJECT
public:
    explicit dlgAddUser(QWidget* parent = nullptr);

    void Init(long lParentID);

    long ModalResult = 2;  // 1: an account was added; 2: cancelled
    QString mstrUserName;  // the added account's name (trimmed)
    long mlngUserID = 0;   // the added account's ID
    long mlngGrade = 0;

    void Form_Load();
    void cmdOk_Click();
    void cmdCancel_Click();

    QLineEdit* txtUserName;
    QLineEdit* txtPwdNew;
    QLineEdit* txtPwdCheck;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    long mlngParentID = 0;
};
