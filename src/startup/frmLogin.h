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
// The user name, the check boxes and (on request) the password are
// remembered per system user in the per-user settings store.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    long Modal = 0;
    QString mstrUserName;
    QString mstrUserPwd; // the password as typed; never logged or shown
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

    bool mLoading = false;
    bool mLoaded = false;
};
