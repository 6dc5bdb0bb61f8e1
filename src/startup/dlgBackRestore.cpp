/*
 * Shows one dialog that either backs up or restores an account set, by copying files in local mode
 * or through the server's own statements in network mode. Init must hand over the connection and
 * the operation before the first show, since Form_Load reads both to choose the mode, the visible
 * buttons and the database list. A file copy or a restore closes that connection for a while,
 * although the program goes on using it afterwards. A successful restore ends the program, while
 * closing the dialog saves its settings and reopens a connection left closed.
 */
#include "dlgBackRestore.h"

#include "AccountSetBackupCheck.h"
#include "AccountSetFileRestore.h"
#include "BackupFiles.h"
#include "ProgramEnd.h"
#include "ServerBackup.h"

#include "controls/ControlUtilities.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FailureCause.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using platform::ui::MsgBox;
namespace vb = platform::ui;

const QString kFolderIndexOption = QStringLiteral("BackFilePathIndex");
const QString kMissingDatabase = QStringLiteral("所选择的库不存在，请重新选择！");
// A failed backup with its cause where the system or the engine named one
// (a full disk, a folder that may not be written).
QString BackupFailure(const QString& description) {
    QString text = QStringLiteral("数据库备份失败！");
    if (core::StorageFaultOf(description) != core::StorageFault::Other)
        text += QStringLiteral("\r\n") + core::FailureCauseForUser(description, false);
    return text;
}
// Network mode: no account set chosen in the list ("备份" or "恢复").
const QString kChooseDatabase = QStringLiteral("请先在“数据库”列表中选择要%1的帐套数据库！");

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QComboBox* DropDownList(const QString& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    return combo;
}

// The account sets of the management list, by database name.
QStringList RegisteredAccountSets() {
    QStringList names;
    if (!core::gDbMng || !core::gDbMng->IsOpen())
        return names;
    const platform::db::RecordsetPtr rs = core::gDbMng->OpenRs(QStringLiteral("Select DBName From DBList"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        names << rs->Value(0).toString().trimmed();
    return names;
}

} // namespace

dlgBackRestore::dlgBackRestore(QWidget* parent)
    : QDialog(parent), lblMsg(new QLabel(QStringLiteral("注意：网络版只能在安装PostgreSQL的服务器上执行备份恢复操作"), this)),
      optDbType{new QRadioButton(QStringLiteral("&1.单机版"), this),
                new QRadioButton(QStringLiteral("&2.网络版"), this)},
      cmbDB(DropDownList(QStringLiteral("cmbDB"), this)), txtFileName(new QLineEdit(this)),
      cmbBrow(Button(QStringLiteral("cmbBrow"), QStringLiteral("..."), this)),
      lblFolder(new QLabel(QStringLiteral("文件夹："), this)),
      cmbFilePath(DropDownList(QStringLiteral("cmbFilePath"), this)),
      cmbBrowFilePath(Button(QStringLiteral("cmbBrowFilePath"), QStringLiteral("..."), this)),
      cmdBrowFolder(Button(QStringLiteral("cmdBrowFolder"), QStringLiteral("打开"), this)),
      cmdBackup(Button(QStringLiteral("cmdBackup"), QStringLiteral("备份(&B)"), this)),
      cmdRestore(Button(QStringLiteral("cmdRestore"), QStringLiteral("恢复(&R)"), this)),
      cmdClose(Button(QStringLiteral("cmdClose"), QStringLiteral("关闭(&C)"), this)) {
    setObjectName(QStringLiteral("dlgBackRestore"));
    setWindowTitle(QStringLiteral("备份恢复"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    for (size_t i = 0; i < optDbType.size(); ++i)
        optDbType[i]->setObjectName(QStringLiteral("optDbType(%1)").arg(i));

    // The kind is shown, not chosen: the connection decides the mode.
    auto* kinds = new QGroupBox(QStringLiteral("数据库类别："), this);
    auto* kindButtons = new QButtonGroup(kinds);
    auto* kindLayout = new QHBoxLayout(kinds);
    for (QRadioButton* option : optDbType) {
        kindButtons->addButton(option);
        kindLayout->addWidget(option);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("数据库："), this), 0, 0);
    fields->addWidget(cmbDB, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("备份库："), this), 1, 0);
    fields->addWidget(txtFileName, 1, 1);
    fields->addWidget(cmbBrow, 1, 2);
    fields->addWidget(lblFolder, 2, 0);
    fields->addWidget(cmbFilePath, 2, 1);
    fields->addWidget(cmbBrowFilePath, 2, 2);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBrowFolder);
    buttons->addStretch();
    buttons->addWidget(cmdBackup);
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg);
    layout->addWidget(kinds);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The signal comes from clear, addItem and setCurrentIndex as well as from the user, so
    // LoadDBList sets off cmbDB_Click and need not fill the file name itself.
    connect(cmbDB, &QComboBox::currentIndexChanged, this, &dlgBackRestore::cmbDB_Click);
    connect(cmbBrow, &QPushButton::clicked, this, &dlgBackRestore::cmbBrow_Click);
    connect(cmbBrowFilePath, &QPushButton::clicked, this, &dlgBackRestore::cmbBrowFilePath_Click);
    connect(cmdBrowFolder, &QPushButton::clicked, this, &dlgBackRestore::cmdBrowFolder_Click);
    connect(cmdBackup, &QPushButton::clicked, this, &dlgBackRestore::cmdBackup_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &dlgBackRestore::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &dlgBackRestore::cmdClose_Click);
}

dlgBackRestore::~dlgBackRestore() = default;

// The connection is borrowed here, so it must outlive the dialog, which still uses it in Unload.
void dlgBackRestore::Init(platform::db::DbGate11* dbAdo, long lOperType) {
    mDb = dbAdo;
    mOperType = lOperType;
}

void dlgBackRestore::Init(std::unique_ptr<platform::db::DbGate11> ownDb, long lOperType) {
    // The dialog keeps this connection alive; mDb only points to it, so the rest of the code need
    // not tell an owned connection from a borrowed one.
    mOwnDb = std::move(ownDb);
    Init(mOwnDb.get(), lOperType);
}

// Only kept here; Form_Load puts it into the file name box, and only when restoring, so call this
// before the dialog is first shown.
void dlgBackRestore::ProposeBackup(const QString& backup) { mProposedBackup = backup; }

bool dlgBackRestore::IsNetwork() const { return mDb && mDb->DBType != 0; }

void dlgBackRestore::Form_Load() {
    // While mLoaded is false, cmbDB_Click and LoadDBList return at once, so it has to turn true
    // before LoadDBList is called below. mUnloaded is cleared so that Unload can do its work.
    mLoaded = false;
    mUnloaded = false;
    optDbType[IsNetwork() ? 1 : 0]->setChecked(true);
    mdlReg::LoadFormPos(*this);
    SelectSavedFolder();

    // Operation 0 is a backup, any other value a restore. The folder row belongs to backups alone,
    // the button that picks a backup file to restores.
    const bool restore = mOperType != 0;
    cmdBackup->setVisible(!restore);
    lblFolder->setVisible(!restore);
    cmbFilePath->setVisible(!restore);
    cmbBrowFilePath->setVisible(!restore);
    cmdRestore->setVisible(restore);
    cmbBrow->setVisible(restore);

    mLoaded = true;
    LoadDBList();
    // Set after LoadDBList, because filling the database list runs cmbDB_Click, which clears the
    // file name in restore mode.
    if (restore && !mProposedBackup.isEmpty())
        txtFileName->setText(mProposedBackup);
}

void dlgBackRestore::SelectSavedFolder() {
    cmbFilePath->clear();
    mdlReg::LoadCmbHistory(*this, *cmbFilePath);
    if (cmbFilePath->count() > 0) {
        const int saved = core::IntegerOf(mdlReg::GetRegSetting(kFolderIndexOption, 0));
        // The saved index may lie past the end of a list that has become shorter: with 3 folders,
        // a saved 5 selects index 2. A saved -1 selects nothing, which leads to the default folder
        // below.
        cmbFilePath->setCurrentIndex(qMin(saved, cmbFilePath->count() - 1));
    }
    if (cmbFilePath->currentText().isEmpty()) {
        mdlControl::AddToComboBoxList(cmbFilePath, core::gDftPathBackup);
        cmbFilePath->setCurrentIndex(0);
    }
}

void dlgBackRestore::LoadDBList() {
    if (!mLoaded)
        return;
    cmbDB->clear();
    mAccountSets.clear();
    if (!mDb)
        return;
    if (!IsNetwork()) {
        // Local mode has a single choice, the file the connection stands on, so cmbDB shows a path
        // that BackupFile later takes as its source.
        cmbDB->addItem(mDb->DataSource);
        cmbDB->setCurrentIndex(0);
        return;
    }
    // A separate connection on the server's master database reads the list of databases, so mDb
    // stays on its account set. If it does not open, the list stays empty and nothing can be
    // chosen.
    platform::db::DbGate11 master;
    master.DBType = 1;
    master.Password = mDb->Password;
    master.UserID = mDb->UserID;
    master.DataSource = mDb->DataSource;
    master.DBName = QStringLiteral("master");
    if (!master.OpenDB())
        return;
    // Only account sets may be backed up or overwritten here: never the
    // server's own databases nor databases of other programs.
    const QStringList registered = RegisteredAccountSets();
    const platform::db::RecordsetPtr rs = master.OpenRs(QStringLiteral("select   [name]   from   sysdatabases"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Value(0).toString();
        if (registered.contains(name, Qt::CaseInsensitive))
            mAccountSets << name;
    }
    // Filling an empty box selects its first entry by itself, which is why the selection is taken
    // back to -1 before the open account set is looked for.
    cmbDB->addItems(mAccountSets);
    // The open account set is proposed; when the list lacks it nothing is,
    // so a restore never overwrites an account set the user did not choose.
    cmbDB->setCurrentIndex(-1);
    for (int i = 0; i < cmbDB->count(); ++i)
        if (cmbDB->itemText(i).compare(mDb->DBName, Qt::CaseInsensitive) == 0)
            cmbDB->setCurrentIndex(i);
}

void dlgBackRestore::cmbDB_Click() {
    if (!mLoaded)
        return;
    // A restore needs a file the user picks, and a backup needs a chosen database. Otherwise the
    // box is emptied, so a name proposed for the database chosen before does not stay behind.
    if (mOperType != 0 || cmbDB->currentIndex() < 0)
        txtFileName->clear();
    else
        txtFileName->setText(startup::BackupFileName(cmbDB->currentText(), QDateTime::currentDateTime()));
}

void dlgBackRestore::cmbBrow_Click() {
    QString kind = QStringLiteral("bak");
    txtFileName->setText(mdlFile::ShowOpenDialog(QStringLiteral("选择恢复库"), kind));
}

void dlgBackRestore::cmbBrowFilePath_Click() {
    const QString folder = mdlFile::BrowseForFolder(QStringLiteral("浏览其他文件夹："));
    if (!folder.isEmpty())
        cmbFilePath->setCurrentIndex(mdlControl::AddToComboBoxList(cmbFilePath, folder));
}

void dlgBackRestore::cmdBrowFolder_Click() { platform::ui::ShellOpen(cmbFilePath->currentText()); }

QString dlgBackRestore::BackupTarget() const {
    return mdlFile::CombinePath(cmbFilePath->currentText(), txtFileName->text());
}

void dlgBackRestore::cmdBackup_Click() {
    if (!mDb)
        return;
    try {
        // This object ends with the try block, before the handler runs, so the failure message
        // appears after it is gone.
        platform::ui::WaitCursor wait;
        if (IsNetwork())
            BackupServerDatabase();
        else
            BackupFile();
    } catch (...) {
        const core::ErrInfo error = core::CurrentError();
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdBackup_Click"));
        MsgBox(BackupFailure(error.Description), vb::vbCritical);
    }
}

void dlgBackRestore::BackupFile() {
    const QString target = BackupTarget();
    const QString source = cmbDB->currentText();
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        MsgBox(kMissingDatabase, vb::vbCritical);
        return;
    }
    // Asked before the connection is closed, so a No leaves the account set open and the old
    // backup as it is.
    if (QFileInfo::exists(target) &&
        MsgBox(QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？"),
               vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
        return;
    // Closed, the file holds everything written so far; the account set is
    // opened again at once so the program goes on working.
    mDb->CloseDB();
    try {
        startup::ReplaceFileWithCopy(source, target);
    } catch (...) {
        // Reopened on failure too; then the same exception goes on to cmdBackup_Click, which shows
        // the cause.
        mDb->OpenDB();
        throw;
    }
    mDb->OpenDB();
    MsgBox(QStringLiteral("数据库") + source + QStringLiteral("备份成功！"), vb::vbInformation);
}

// Passes bAppend as false, which adds the init clause, so a backup file of the same name loses its
// earlier sets. mDb must stay open, because the statement runs through it.
void dlgBackRestore::BackupServerDatabase() {
    // The chosen account set is backed up, so the file holds what its name says.
    const QString database = cmbDB->currentText();
    if (cmbDB->currentIndex() < 0) {
        MsgBox(kChooseDatabase.arg(QStringLiteral("备份")), vb::vbExclamation);
        return;
    }
    if (!mAccountSets.contains(database)) {
        MsgBox(kMissingDatabase, vb::vbCritical);
        return;
    }
    // The server's reason is in the error log already.
    if (!mdlSystem::DBBackupDatabase(BackupTarget(), database, *mDb, false).isEmpty()) {
        MsgBox(QStringLiteral("数据库备份失败！"), vb::vbCritical);
        return;
    }
    MsgBox(QStringLiteral("数据库") + database + QStringLiteral("备份成功！"), vb::vbInformation);
}

void dlgBackRestore::cmdRestore_Click() {
    if (!mDb)
        return;
    try {
        platform::ui::WaitCursor wait;
        if (IsNetwork())
            RestoreServerDatabase();
        else
            RestoreFile();
        return;
    } catch (const startup::ProgramEndRequest&) {
        // ShowRestored ends the program from inside the try block. The request must get past the
        // handler below, or a successful restore would be reported as a failure.
        throw;
    } catch (...) {
        const core::ErrInfo error = core::CurrentError();
        const QString path = IsNetwork() ? QString() : mDb->DataSource;
        const QString prompt =
            error.Number == startup::kErrPermissionDenied
                ? QStringLiteral("当前库[") + path +
                      QStringLiteral("]正在使用，无法恢复，请关闭所有文件单击工具再进行恢复操作！")
                : QStringLiteral("当前库[") + path + QStringLiteral("]正在使用，无法恢复，！") + error.Description;
        MsgBox(prompt, vb::vbExclamation);
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdRestore_Click"));
    }
}

void dlgBackRestore::RestoreFile() {
    const QString backup = txtFileName->text();
    if (backup.isEmpty()) {
        MsgBox(QStringLiteral("请选需要恢复的库！"), vb::vbExclamation);
        return;
    }
    if (!QFileInfo(backup).isFile()) {
        MsgBox(kMissingDatabase, vb::vbExclamation);
        return;
    }
    // Checked while the live connection is still open, so a wrong file is turned away with nothing
    // disturbed.
    if (!startup::IsAccountSetFile(backup, mDb->Password)) {
        MsgBox(startup::NotAnAccountSetBackupMessage(), vb::vbExclamation);
        return;
    }
    // The live file is replaced only by a complete copy, and kept beside it.
    mDb->CloseDB();
    // If this throws, mDb stays closed until the dialog is closed, when Unload opens it again. The
    // same holds after a failed server restore.
    startup::RestoreAccountSetFile(backup, mDb->DataSource, mDb->Password, QDateTime::currentDateTime());
    ShowRestored(cmbDB->currentText());
}

void dlgBackRestore::RestoreServerDatabase() {
    const QString backup = txtFileName->text();
    // The path is tested on this machine although the server reads the file, which fits only when
    // the program runs on the server machine. An empty box is refused here too.
    if (!QFileInfo(backup).isFile()) {
        MsgBox(QStringLiteral("文件【") + backup + QStringLiteral("】不存在，请重新选择！"), vb::vbExclamation);
        return;
    }
    const QString database = cmbDB->currentText();
    if (cmbDB->currentIndex() < 0) {
        MsgBox(kChooseDatabase.arg(QStringLiteral("恢复")), vb::vbExclamation);
        return;
    }
    if (!mAccountSets.contains(database)) {
        MsgBox(QStringLiteral("只能恢复到帐套列表中的帐套数据库，请重新选择！"), vb::vbExclamation);
        return;
    }
    // DBRestoreDatabase ends the sessions on the target database, and this connection could be one
    // of them; the restore works through a connection of its own.
    mDb->CloseDB();
    // Called with the trial database, before the account set is replaced; an empty text accepts
    // it.
    const auto accountSetOnly = [](platform::db::DbGate11& restored) {
        return startup::HoldsAccountSetTables(restored) ? QString() : startup::NotAnAccountSetBackupMessage();
    };
    // The empty folder stands for the folder of the server's own files, and 1 for the backup set
    // that a backup made here leaves in its file. Passing true for bReplace is what makes the
    // trial restore and its check run.
    const QString failure = mdlSystem::DBRestoreDatabase(backup, database, QString(), 1, true, accountSetOnly);
    // A refusal by the check comes back as the text it returned, so comparing texts tells a wrong
    // backup from a failing server.
    if (failure == startup::NotAnAccountSetBackupMessage()) {
        MsgBox(failure, vb::vbExclamation);
        return;
    }
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("数据库导入失败 请确认是在安装PostgreSQL服务器的机器上导入数据库，并确定是否开启了PostgreSQL服务器!"),
               vb::vbExclamation);
        return;
    }
    ShowRestored(database);
}

void dlgBackRestore::ShowRestored(const QString& shownDatabase) {
    MsgBox(QStringLiteral("数据库") + shownDatabase + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"),
           vb::vbInformation);
    // The restored data takes effect only in a new run, so the program ends here instead of going
    // back to the dialog.
    startup::EndProgram(0);
}

void dlgBackRestore::cmdClose_Click() { close(); }

void dlgBackRestore::showEvent(QShowEvent* event) {
    // The controls are filled on the first show and not in the constructor, because Init comes
    // between the two.
    if (!mLoaded)
        Form_Load();
    QDialog::showEvent(event);
}

void dlgBackRestore::closeEvent(QCloseEvent* event) {
    Unload();
    QDialog::closeEvent(event);
}

void dlgBackRestore::done(int result) {
    Unload();
    QDialog::done(result);
}

void dlgBackRestore::Unload() {
    // Both closeEvent and done come here, and closing the window can pass through both, since
    // QDialog's closeEvent rejects a visible dialog. mUnloaded lets only the first call act, and a
    // dialog that was not loaded has nothing to save.
    if (mUnloaded || !mLoaded)
        return;
    mUnloaded = true;
    mdlReg::SaveCmbHistory(*this, *cmbFilePath);
    mdlReg::SaveRegSetting(kFolderIndexOption, cmbFilePath->currentIndex());
    mdlReg::SaveFormPos(*this);
    // A restore that was not carried out leaves the account set as it was:
    // it is opened again so the program goes on working.
    if (mDb && !mDb->IsOpen())
        mDb->OpenDB();
}
