#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace platform::db {
class DbGate11;
}

// The server connection settings of network mode: server, login, password
// and the management database's name. It tests a connection, writes the
// settings to the system INI (section DBSet, the password in its stored text
// form) and leaves them in its boxes for the caller, who reads Modal (1 OK,
// 2 Cancel) and the trimmed texts afterwards.
class frmLoginDB : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginDB(QWidget* parent = nullptr);
    ~frmLoginDB() override;

    // The connection's server, login, password and database as the initial texts.
    void Init(const platform::db::DbGate11& db);

    // Writes the four settings to DBSet and reads the connection settings again.
    void SaveDBSet();

    void cmdOK_Click();     // Modal 1, SaveDBSet, close
    void cmdCancel_Click(); // Modal 2, close
    void cmdApply_Click();  // SaveDBSet only
    void cmdTest_Click();   // tries the server and the database, writes nothing

    // The texts as the caller uses them: trimmed.
    QString ServerText() const;
    QString UserText() const;
    QString PasswordText() const;
    QString DBNameText() const;

    long Modal = 0;

    QLineEdit* txtServer;
    QLineEdit* txtUserName;
    QLineEdit* txtPwd;
    QLineEdit* txtDBName;
    QPushButton* cmdTest;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;
};
