#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class DbGate11;
}

// "备份恢复": backs up or restores the open account set. Stand-alone mode
// copies the account-set file; network mode runs the server's backup and
// restore statements on an account set of the management list. A
// successful restore ends the program, so the next start works on the
// restored data.
class dlgBackRestore : public QDialog {
    Q_OBJECT
public:
    explicit dlgBackRestore(QWidget* parent = nullptr);
    ~dlgBackRestore() override;

    // The account-set connection (borrowed; its DBType decides the mode) and
    // the operation: 0 backup, 1 restore. Shows nothing.
    void Init(platform::db::DbGate11* dbAdo, long lOperType);
    // The same with a connection the dialog keeps: the account set the
    // connection settings name, when none could be opened to work in.
    void Init(std::unique_ptr<platform::db::DbGate11> ownDb, long lOperType);
    // A restore shows this backup file chosen when it loads.
    void ProposeBackup(const QString& backup);

    // The load (also run by the first show): placement, folder history, the
    // operation's controls and the database list.
    void Form_Load();
    // Stand-alone: the account-set file. Network: the server's databases that
    // the management list registers as account sets.
    void LoadDBList();

    // Choosing a database proposes the backup file name (restore: clears it).
    void cmbDB_Click();
    void cmbBrow_Click();
    void cmbBrowFilePath_Click();
    void cmdBrowFolder_Click();
    void cmdBackup_Click();
    void cmdRestore_Click();
    void cmdClose_Click();

    QLabel* lblMsg;
    std::array<QRadioButton*, 2> optDbType;
    QComboBox* cmbDB;
    QLineEdit* txtFileName;
    QPushButton* cmbBrow;
    QLabel* lblFolder;
    QComboBox* cmbFilePath;
    QPushButton* cmbBrowFilePath;
    QPushButton* cmdBrowFolder;
    QPushButton* cmdBackup;
    QPushButton* cmdRestore;
    QPushButton* cmdClose;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    bool IsNetwork() const;
    QString BackupTarget() const;
    void BackupFile();
    void BackupServerDatabase();
    void RestoreFile();
    void RestoreServerDatabase();
    // shownDatabase: the database as the message shows it (a file path on a
    // line of its own, a server database by its name).
    void ShowRestored(const QString& shownDatabase);
    void SelectSavedFolder();
    // Saves the folder history, its selection and the placement once.
    void Unload();

    std::unique_ptr<platform::db::DbGate11> mOwnDb;
    platform::db::DbGate11* mDb = nullptr;
    long mOperType = 0;
    bool mLoaded = false;
    bool mUnloaded = false;
    QStringList mAccountSets; // network: the databases the list may offer
    QString mProposedBackup;
};
