#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog over the open account set (core::gDbAdo). The caller
// shows it modal and reads Modal (1 logged in, 2 cancelled, 0 closed
// otherwise) and the user fields; every load starts them afresh, so a
// dialog closed by its title bar never hands on an earlier login.
// The user name, the check boxes and (on request, "记住密码") a remembered
// login are kept per system user in the per-user settings store; the
// password itself is never stored there (security/RememberedLogin.h).
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    long Modal = 0;
    QString mstrUserName;
    QString mstrUserPwd; // the password as typed (empty after a remembered login); never logged or shown
    QString mlngLoginID;

    // The designed events, public so that tests can play the user.
    void Form_Load();
    void Form_Unload();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkLoadDB_Click();
    void cmbUserID_Click(); // an entry chosen from the list
    void cmbUserID_Validate();

    QComboBox* cmbUserID = nullptr;
    QComboBox* cmbBranch = nullptr;
    QLineEdit* txtPwd = nullptr;
    QCheckBox* chkIsSave = nullptr;
    QCheckBox* chkLoadDB = nullptr;
    QLabel* lblBranch = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void AddUsersFromAccountSet();
    void ShowRememberedPassword();
    // True when OK is to log in with the remembered login of the shown user:
    // it is still shown and nobody typed over it.
    bool UsesRememberedLogin(const QString& userName) const;

    QString mRemembered;     // the remembered login shown in the password box
    QString mRememberedUser; // the user it was made for
    bool mLoading = false;
    bool mLoaded = false;
};
