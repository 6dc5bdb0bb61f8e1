#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::db {
class DbGate11;
}

// "修改密码": changes the password of one account. Permission type 0 (the
// logged-in user's own password) asks the old password; any other type (an
// administrator in the permission editor) does not.
class dlgPwd : public QDialog {
    Q_OBJECT
public:
    explicit dlgPwd(QWidget* parent = nullptr);

    void Init(platform::db::DbGate11* db, const QString& strUsrName, long lPermType);

    long ModalResult = 0; // 1 after a successful change

    // The handlers, callable without showing the dialog.
    void Form_Load();
    void cmdOk_Click();
    void cmdCancel_Click();

    QLineEdit* txtPwdOld;
    QLineEdit* txtPwdNew;
    QLineEdit* txtPwdCheck;
    QLabel* lblNote;
    QLabel* lblNote2;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::db::DbGate11* mDbAdo = nullptr;
    QString mstrUserName;
    long mlngPermType = 0;
};
