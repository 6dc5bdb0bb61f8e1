/*
 * Runs creation, import and deletion of account sets through AccountSetMaintenance, without the
 * chooser's window. The grid is replaced by FakeRows and the dialogs by the functions in
 * AccountSetServices, while the management database, the files and the server databases are real.
 * A test arranges the list and the answers, runs one operation and then compares three places that
 * must agree: the DBList table, the rows of the fake grid and the files or databases themselves.
 * The base fixture works on stand-alone files; NetworkAccountSetTest switches the same globals to
 * a PostgreSQL server.
 */
#include "startup/AccountSetConnection.h"
#include "startup/AccountSetMaintenance.h"
#include "startup/AccountSetNames.h"
#include "startup/AccountSetProposal.h"
#include "startup/NewAccountSetData.h"
#include "startup/ServerBackup.h"
#include "startup/mdlSoftParm.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/ui/UiService.h"
#include "support/PgTestDatabase.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

using platform::db::DbGate11;
using platform::ui::ScriptedUi;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

// The chooser's list, kept as rows of cells by key.
class FakeRows final : public startup::AccountSetRows {
public:
    // Both ends are checked: -1 stands for a heading or no selection, and an index equal to the
    // row count is left behind when the last row is removed.
    bool HasCurrentDataRow() const override { return current >= 0 && current < int(rows.size()); }
    QString CurrentCell(const QString& key) const override { return HasCurrentDataRow() ? rows[current].value(key) : QString(); }
    // The new row becomes the current one. With current at 0 of two rows it goes in at index 1;
    // without a current data row it goes in at the top, index 0.
    void InsertRowAfterCurrent(const QMap<QString, QString>& cells) override {
        current = HasCurrentDataRow() ? current + 1 : 0;
        rows.insert(rows.begin() + current, cells);
    }
    // The request is counted before it can be refused, so a test can tell a removal that was
    // declined from one that was never asked for. After a removal current keeps its index, which
    // then points at the following row, or past the end if the last row went.
    bool ConfirmRemoveCurrentRow() override {
        ++confirmations;
        if (!confirmRemoval || !HasCurrentDataRow())
            return false;
        rows.erase(rows.begin() + current);
        return true;
    }

    std::vector<QMap<QString, QString>> rows;
    int current = -1;
    bool confirmRemoval = true;
    int confirmations = 0;
};

// A program folder, a work folder for account-set files, the management
// database open as core::gDbMng and scripted services around the operations.
class AccountSetMaintenanceTest : public ::testing::Test {
protected:
    // core::gDBType keeps its default here, which makes the operations take the stand-alone path.
    // DataSource has to be set before OpenDB, which opens the file it names.
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(work.isValid());
        core::gDftPathWork = work.path();
        startup::gDftDBMtlFile = QStringLiteral("qmMtl.mtl");
        core::gLocalIP = QStringLiteral("192.168.0.5");
        core::gSoftCorp = QStringLiteral("沐岚软件");
        core::gDbMng = std::make_unique<DbGate11>();
        core::gDbMng->DataSource = folder.DataFile("dbmng.sys");
        ASSERT_TRUE(core::gDbMng->OpenDB());
        // Plays the user at the name dialog: what was proposed is recorded, and the proposal is
        // accepted unless typedCode holds another code. Both outputs are filled even when
        // answerBox is false, so the returned flag alone tells whether the user agreed.
        services.askCodeAndName = [this](const QString& caption, const QString& code, QString& outCode,
                                         QString& outName) {
            askedCaptions << caption;
            proposals << code;
            outCode = typedCode.value_or(code);
            outName = QStringLiteral("测试帐套");
            return answerBox;
        };
        // Uses the program's real restore. The returned text is the reason for a failure and is
        // empty on success.
        services.restoreDatabase = [](const QString& file, const QString& name) {
            return mdlSystem::DBRestoreDatabase(file, name, QString(), 1, true);
        };
        // Takes no arguments: source, user and database name come from globals, so the operation
        // must have set them to the chosen set before it calls this. The connection replaces
        // whatever gDbAdo held.
        services.connectAccountSet = [] {
            core::gDbAdo = startup::OpenAccountSetAt(core::gDBSource, core::gDBUser, startup::gDBName);
            return bool(core::gDbAdo);
        };
        services.showBackup = [this] { ++backupsShown; };
        // Reads the member at the time of the call, so a test can change login after SetUp and
        // still affect the next operation. The same holds for missingRights and serverAddress
        // below.
        services.login = [this] { return login; };
        services.loadUserRights = [] {};
        services.lacksRight = [this](long command) { return missingRights.count(command) > 0; };
        services.resolveAddress = [this](const QString&) { return serverAddress; };
    }
    // The globals outlive a test, so each is put back for the next one. This runs before the
    // fixture's members are destroyed, which means the connections are closed while the temporary
    // folders with their files still exist.
    void TearDown() override {
        core::ResetConnections();
        core::ResetSysIni();
        core::ResetUserOptions();
        core::ResetRunGlobals();
        core::ResetEdition();
        startup::ResetSoftParm();
        startup::ResetAccountSetConnection();
    }

    // Gives a new object for each operation, so a test may change the rows, the services or the
    // template between two calls.
    startup::AccountSetMaintenance Maintenance(const QString& templateFile) {
        return startup::AccountSetMaintenance(rows, services, QStringLiteral("帐套"), templateFile);
    }
    // Reads the table and not the fake grid, so that the two can be compared. The names come
    // sorted, which is why expected lists read drop before keep although keep was added first.
    QStringList Listed() {
        QStringList names;
        for (auto rs = core::gDbMng->OpenRs("Select DBName From DBList Order By DBName"); rs && !rs->Eof(); rs->MoveNext())
            names << rs->Value(0).toString();
        return names;
    }
    // Puts a set into both the table and the grid, as the chooser would show it. current is left
    // alone, so a test that needs a selected row sets it afterwards.
    void List(const QString& name, const QString& source) {
        ASSERT_TRUE(core::gDbMng->ExecSqlParams("Insert Into DBList (DBName, DBSource) Values (?, ?)", {name, source}));
        rows.rows.push_back({{"DBName", name}, {"DBSource", source}});
    }
    static QString Stem() { return platform::sys::ProgramName(); }
    // Asks the program for the path, so the tests look for a set's file where the operations put
    // it.
    QString WorkFile(const QString& name) { return startup::AccountSetFilePath(name); }

    testsupport::TestProgramFolder folder;
    QTemporaryDir work;
    ScriptedUi ui;
    FakeRows rows;
    startup::AccountSetServices services;
    QStringList askedCaptions, proposals;
    std::optional<QString> typedCode;
    bool answerBox = true;
    int backupsShown = 0;
    startup::LoginOutcome login{.modal = 1, .userName = QStringLiteral("Admin"), .userPwd = QString(), .loginID = QStringLiteral("1")};
    std::set<long> missingRights;
    QString serverAddress = QStringLiteral("127.0.0.1");
};

TEST_F(AccountSetMaintenanceTest, TheProposalStartsOneBeyondTheFirstNameFreeInTheList) {
    // Numbers 0 to 2 are listed, so 3 is the first one free in the list and the search starts at
    // 4. A file with number 4 already exists, which moves the proposal on to 5. For the import,
    // that same file is the one being imported and does not count as a clash.
    for (int i = 0; i < 3; ++i)
        List(Stem() + QString::number(i), QString());
    ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), WorkFile(Stem() + "4")));
    EXPECT_EQ(startup::ProposeAccountSetName(*core::gDbMng, startup::ProposalKind::FileCreation), Stem() + "5");
    EXPECT_EQ(startup::ProposeAccountSetName(*core::gDbMng, startup::ProposalKind::FileImport, WorkFile(Stem() + "4")),
              Stem() + "4")
        << "the chosen file itself may keep its name";
}

TEST_F(AccountSetMaintenanceTest, AStandAloneSetIsCopiedFromTheTemplateFilledAndRegistered) {
    Maintenance(folder.DataFile("qvtmp.sys")).ProcAddDelFile(shell::RecordOperation::Add);
    EXPECT_EQ(ui.ScriptProblems(), "");
    // Nothing is listed, so 0 is the first free number and the proposal is one beyond it.
    const QString name = Stem() + "1";
    EXPECT_EQ(askedCaptions, QStringList{QStringLiteral("新建帐套")});
    EXPECT_EQ(proposals, QStringList{name});
    EXPECT_EQ(Listed(), QStringList{name});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].value("DBSource"), WorkFile(name));
    EXPECT_EQ(rows.rows[0].value("ChineseName"), QStringLiteral("测试帐套"));
    // A connection of its own reads the finished file, so the checks do not depend on any
    // connection the operation used.
    DbGate11 made;
    made.DataSource = WorkFile(name);
    ASSERT_TRUE(made.OpenDB());
    auto rs = made.OpenRs("Select Cont From Sys_Info Where Code='CorpName'");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_FALSE(rs->Value(0).toString().isEmpty()) << "the demonstration company is written";
    rs = made.OpenRs("Select Count(*) From Pub_CJB");
    EXPECT_GT(rs->Value(0).toInt(), 0) << "the goods library is imported";
}

TEST_F(AccountSetMaintenanceTest, AStandAloneSetMayHaveAChineseCodeWithBlanks) {
    // Blanks, a hyphen and Chinese characters are all accepted as they stand, both as DBName and
    // as the file's name.
    typedCode = QStringLiteral("分公司 2024-甲");
    Maintenance(folder.DataFile("qvtmp.sys")).ProcAddDelFile(shell::RecordOperation::Add);
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Listed(), QStringList{*typedCode});
    EXPECT_TRUE(QFile::exists(WorkFile(*typedCode)));
}

TEST_F(AccountSetMaintenanceTest, StandAloneCreationRefusals) {
    struct Case {
        const char* why;
        QString templateFile;
        // Without a value the proposed name is accepted, which suits the case that fails on the
        // template and not on the name.
        std::optional<QString> code;
        QString message; // the start of the one warning
    };
    const QString existing = Stem() + "9";
    ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), WorkFile(existing)));
    const Case cases[] = {
        {"no template", folder.DataFile("missing.sys"), std::nullopt, QStringLiteral("模板文件[")},
        {"a name that would change a path", folder.DataFile("qvtmp.sys"), QStringLiteral("../x"),
         startup::UnsafeFileBaseNameMessage(QStringLiteral("../x"))},
        {"a file that exists", folder.DataFile("qvtmp.sys"), existing, QStringLiteral("帐套") + WorkFile(existing)},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so that the count of one message below belongs to
        // this case alone.
        ui.Reset();
        typedCode = c.code;
        ui.AnswerMsgBox(vbOK);
        Maintenance(c.templateFile).ProcAddDelFile(shell::RecordOperation::Add);
        ASSERT_EQ(ui.Messages().size(), 1) << c.why;
        EXPECT_TRUE(ui.Messages().first().startsWith(c.message)) << c.why << ": " << ui.Messages().first().toStdString();
        EXPECT_TRUE(Listed().isEmpty()) << c.why;
        EXPECT_TRUE(rows.rows.empty()) << c.why;
    }
    EXPECT_FALSE(QFile::exists(work.filePath("x.sys")));
}

TEST_F(AccountSetMaintenanceTest, AFileImportRegistersAFileAlreadyInPlaceWithoutCopying) {
    // The file lies exactly where the program would put a set of that name. The import therefore
    // has nothing to copy, and the folder must still hold this one file afterwards.
    const QString inPlace = WorkFile(Stem() + "1");
    ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), inPlace));
    ui.AnswerOpenFile(inPlace);
    Maintenance(folder.DataFile("qvtmp.sys")).ProcImportDB();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(Listed(), QStringList{Stem() + "1"});
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{Stem() + "1.sys"});
    EXPECT_TRUE(askedCaptions.isEmpty()) << "a stand-alone import asks for no name";
}

TEST_F(AccountSetMaintenanceTest, AFileThatIsNoAccountSetIsNotImported) {
    // The chosen file comes from the program folder, so any file in the work folder afterwards
    // would be a copy left by the refused import.
    ui.AnswerOpenFile(folder.DataFile("qvcfg.sys")).AnswerMsgBox(vbOK);
    Maintenance(folder.DataFile("qvtmp.sys")).ProcImportDB();
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("数据库 不是沐岚软件系列的数据库！请检查后再导入！")});
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());
}

// Two listed stand-alone sets; the second is current.
class StandAloneDeletionTest : public AccountSetMaintenanceTest {
protected:
    // The base class comes first, since WorkFile and List need the work folder and the open
    // management database.
    void SetUp() override {
        AccountSetMaintenanceTest::SetUp();
        for (const QString& name : {QStringLiteral("keep"), QStringLiteral("drop")}) {
            ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), WorkFile(name)));
            List(name, WorkFile(name));
        }
        // Index 1 is drop, because List appends the rows in the order of the loop.
        rows.current = 1;
    }
};

TEST_F(StandAloneDeletionTest, AnAdministratorDeletesTheCurrentSetOnly) {
    // The second answer is the one that decides: it says Yes to the question whether to delete.
    // The grid's confirmation needs no answer here, since FakeRows gives it.
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbYes);
    Maintenance(folder.DataFile("qvtmp.sys")).ProcAddDelFile(shell::RecordOperation::Delete);
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(backupsShown, 1);
    EXPECT_EQ(Listed(), QStringList{"keep"});
    EXPECT_FALSE(QFile::exists(WorkFile("drop")));
    EXPECT_TRUE(QFile::exists(WorkFile("keep")));
    // The user who logged in for the deletion becomes the program's current user.
    EXPECT_EQ(core::gUserName, "Admin");
}

// Each case takes the successful deletion above and changes one step. The answers list one entry
// per message box: a missing right shows a third box that needs an OK, while a cancelled login and
// a declined grid confirmation end without a further message.
TEST_F(StandAloneDeletionTest, NothingIsDeletedWithoutEveryConfirmationAndRight) {
    struct Case {
        const char* why;
        std::vector<int> answers;
        // 1 is a completed login and 2 a cancelled one.
        long loginModal;
        std::set<long> missing;
        bool gridConfirms;
    };
    const Case cases[] = {
        {"the question answered No", {vbOK, vbNo}, 1, {}, true},
        {"the login cancelled", {vbOK, vbYes}, 2, {}, true},
        {"right 1073 missing", {vbOK, vbYes, vbOK}, 1, {1073}, true},
        {"right 1249 missing", {vbOK, vbYes, vbOK}, 1, {1249}, true},
        {"the grid confirmation declined", {vbOK, vbYes}, 1, {}, false},
    };
    for (const Case& c : cases) {
        ui.Reset();
        for (int answer : c.answers)
            ui.AnswerMsgBox(answer);
        login.modal = c.loginModal;
        missingRights = c.missing;
        rows.confirmRemoval = c.gridConfirms;
        Maintenance(folder.DataFile("qvtmp.sys")).ProcAddDelFile(shell::RecordOperation::Delete);
        EXPECT_EQ(ui.ScriptProblems(), "") << c.why;
        EXPECT_EQ(Listed(), (QStringList{"drop", "keep"})) << c.why;
        EXPECT_TRUE(QFile::exists(WorkFile("drop"))) << c.why;
        // The operation may have connected to the set before it stopped. Releasing the connection
        // lets the next case start without one, as the first did.
        core::gDbAdo.reset();
    }
}

TEST_F(StandAloneDeletionTest, ASetWhoseFileIsGoneLeavesTheListAfterConfirmation) {
    // With the file gone the connection fails, and the message says that the set cannot be
    // deleted. The entry can still leave the list, but only through the grid's confirmation, which
    // is why exactly one is counted.
    ASSERT_TRUE(QFile::remove(WorkFile("drop")));
    ui.AnswerMsgBox(vbOK);
    Maintenance(folder.DataFile("qvtmp.sys")).ProcAddDelFile(shell::RecordOperation::Delete);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("连接数据库服务器 ") + WorkFile("drop") +
                                         QStringLiteral(" 失败,无法删除！")});
    EXPECT_EQ(rows.confirmations, 1);
    EXPECT_EQ(Listed(), QStringList{"keep"});
}

TEST_F(StandAloneDeletionTest, AFixedRowDeletesNothing) {
    // No data row is current, as when a heading is selected; the operation has to stop at its
    // first message with both sets still listed.
    rows.current = -1;
    ui.AnswerMsgBox(vbOK);
    Maintenance(folder.DataFile("qvtmp.sys")).ProcAddDelFile(shell::RecordOperation::Delete);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("请选定要删除的帐套！")});
    EXPECT_EQ(Listed().size(), 2);
}

// Network mode: the management database and the account sets on the test
// server; the template backup made from a template database there.
class NetworkAccountSetTest : public AccountSetMaintenanceTest {
protected:
    // The skip comes before anything else, so without a server no folder or database is prepared.
    // The management connection opened by the base class is then replaced by one to the server,
    // whose type, source, user and database name must all be set before OpenDB.
    void SetUp() override {
        QV_SKIP_WITHOUT_PG_SERVER();
        AccountSetMaintenanceTest::SetUp();
        mng.emplace(QStringLiteral("dbmng"));
        ASSERT_TRUE(mng->IsReady()) << mng->ErrorText().toStdString();
        core::gDBType = 1;
        core::gDBSource = mng->Server().DataSource();
        core::gDBUser = mng->Server().user;
        core::gDBPwd.clear();
        core::gDbMng = std::make_unique<DbGate11>();
        core::gDbMng->DBType = 1;
        core::gDbMng->DataSource = core::gDBSource;
        core::gDbMng->UserID = core::gDBUser;
        core::gDbMng->DBName = mng->Name();
        ASSERT_TRUE(core::gDbMng->OpenDB());
        // Twelve random hexadecimal digits keep the name apart from databases that other runs may
        // have on the same server. It is also the code typed at the dialog, so the tests know
        // which database to look for and to drop.
        newName = QStringLiteral("qvset_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        typedCode = newName;
    }
    void TearDown() override {
        // googletest calls TearDown even after a skipped SetUp, so gDbMng may still be null.
        // PostgreSQL refuses to drop a database that has open connections, hence gDbAdo is
        // released first. All this precedes the base TearDown, which resets the management
        // connection needed for the drop.
        if (core::gDbMng && core::gDbMng->IsDBExist(newName)) {
            core::gDbAdo.reset();
            core::gDbMng->ExecSql("Drop Database " + newName);
        }
        AccountSetMaintenanceTest::TearDown();
    }
    // Only the backup file is passed on; the template database object ends with this function. The
    // checks use EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one. An empty text from DBBackupDatabase means success.
    QString MakeTemplateBackup() {
        testsupport::PgTestDatabase tmp(QStringLiteral("qvtmp"));
        EXPECT_TRUE(tmp.IsReady());
        const QString file = work.filePath("qvtmp.mdf");
        EXPECT_EQ(mdlSystem::DBBackupDatabase(file, tmp.Name(), tmp.Db()), QString());
        return file;
    }

    std::optional<testsupport::PgTestDatabase> mng;
    QString newName;
};

TEST_F(NetworkAccountSetTest, ASetIsRestoredFromTheTemplateBackupFilledAndRegistered) {
    const QString backup = MakeTemplateBackup();
    // Unlike the stand-alone creation, this one ends with a success message, which needs an
    // answer.
    ui.AnswerMsgBox(vbOK);
    Maintenance(backup).ProcAddDelFile(shell::RecordOperation::Add);
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().first().startsWith(QStringLiteral("帐套") + newName + QStringLiteral("增加成功！")));
    EXPECT_EQ(Listed(), QStringList{newName});
    // Connects by name to the server, so success shows that the database exists there and not
    // merely in the list.
    auto made = startup::OpenAccountSetAt(core::gDBSource, core::gDBUser, newName);
    ASSERT_TRUE(made);
    auto rs = made->OpenRs("Select Count(*) From Pub_CJB");
    ASSERT_TRUE(rs);
    EXPECT_GT(rs->Value(0).toInt(), 0);
}

// A user who sees a message box runs `atMessage` at that moment: what is
// stored then is what a program ended at the message leaves behind.
class LooksAtEachMessage final : public platform::ui::UiService {
public:
    explicit LooksAtEachMessage(std::function<void()> atMessage) : mAtMessage(std::move(atMessage)) {}
    // The callback runs while the operation is still waiting inside this call, so it sees the
    // state before anything that follows the message. Each box is answered with OK.
    int ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        shown << request.text;
        mAtMessage();
        return vbOK;
    }
    // The remaining requests act like a user who cancels, and no program is started.
    std::optional<QString> AskText(const platform::ui::InputBoxRequest&) override { return std::nullopt; }
    std::optional<QStringList> AskFiles(const platform::ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> AskFolder(const platform::ui::FolderDialogRequest&) override { return std::nullopt; }
    bool OpenWithShell(const QString&) override { return false; }
    bool StartProgram(const platform::ui::ProgramRequest&) override { return false; }
    QStringList shown;

private:
    std::function<void()> mAtMessage;
};

// The success message waits on the user; a program ended there must not
// leave a database on the server that the list does not show.
TEST_F(NetworkAccountSetTest, ASetIsListedAsSoonAsItsDatabaseExists) {
    const QString backup = MakeTemplateBackup();
    QStringList listedAtMessage;
    // Captures by reference, so the lists must outlive the operation. A second message would
    // overwrite the first snapshot; the check for a single message below rules that out.
    LooksAtEachMessage user([&] { listedAtMessage = Listed(); });
    {
        // Limits the replacement of the UI service to the one operation.
        const platform::ui::ScopedUiService installed(user);
        Maintenance(backup).ProcAddDelFile(shell::RecordOperation::Add);
    }
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_TRUE(user.shown.first().startsWith(QStringLiteral("帐套") + newName + QStringLiteral("增加成功！")));
    EXPECT_EQ(listedAtMessage, QStringList{newName});
    EXPECT_EQ(Listed(), QStringList{newName}) << "listed once";
}

TEST_F(NetworkAccountSetTest, CreationRefusalsLeaveTheListUnchanged) {
    const QString backup = MakeTemplateBackup();
    // The database exists on the server but is not in DBList, which is what leads the second case
    // to its question.
    ASSERT_TRUE(core::gDbMng->ExecSql("Create Database " + newName));
    struct Case {
        const char* why;
        QString address;
        std::vector<int> answers;
        std::function<QString(const QString&, const QString&)> restore;
        // Tells how far the operation came: a client machine is turned away before the name
        // dialog, while an existing database can be noticed only once its name is known.
        bool asksName;
    };
    // Stands for a restore that fails; its text must turn up as the reason at the end of the
    // message. It is installed only after the loop.
    const auto failing = [](const QString&, const QString&) { return QStringLiteral("磁盘已满"); };
    const Case cases[] = {
        {"a client machine", QStringLiteral("10.9.9.9"), {vbOK}, services.restoreDatabase, false},
        {"an existing database not added", QStringLiteral(""), {vbNo}, services.restoreDatabase, true},
    };
    for (const Case& c : cases) {
        ui.Reset();
        // askCodeAndName appends to this list, so an entry from an earlier case would look like a
        // dialog in this one.
        proposals.clear();
        serverAddress = c.address;
        for (int answer : c.answers)
            ui.AnswerMsgBox(answer);
        services.restoreDatabase = c.restore;
        Maintenance(backup).ProcAddDelFile(shell::RecordOperation::Add);
        EXPECT_EQ(ui.ScriptProblems(), "") << c.why;
        EXPECT_EQ(!proposals.isEmpty(), c.asksName) << c.why;
        EXPECT_TRUE(Listed().isEmpty()) << c.why;
    }
    // A restore that fails registers nothing.
    ASSERT_TRUE(core::gDbMng->ExecSql("Drop Database " + newName));
    ui.Reset();
    // A local address and a name that is free again take the operation past both refusals above,
    // so that it reaches the failing restore.
    serverAddress = QStringLiteral("127.0.0.1");
    services.restoreDatabase = failing;
    ui.AnswerMsgBox(vbOK);
    Maintenance(backup).ProcAddDelFile(shell::RecordOperation::Add);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("帐套") + newName + QStringLiteral("未成功增加!错误原因:磁盘已满")});
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(rows.rows.empty());
}

TEST_F(NetworkAccountSetTest, TheFirstProposalOnTheServerIsBeyondTheListedNames) {
    // The listed numbers 0 to 2 make the search start at 4. The server may already hold databases
    // with such names, so the number can be higher and only the lower bound is checked.
    for (int i = 0; i < 3; ++i)
        List(Stem() + QString::number(i), QString());
    const QString proposal = startup::ProposeAccountSetName(*core::gDbMng, startup::ProposalKind::ServerDatabase);
    ASSERT_TRUE(proposal.startsWith(Stem()));
    EXPECT_GE(proposal.mid(Stem().size()).toInt(), 4);
}

TEST_F(NetworkAccountSetTest, AnAdministratorDropsTheCurrentSetsDatabase) {
    // An empty database is enough, since the deletion needs only something to connect to and drop.
    // List adds the matching row, and current must then point at it.
    ASSERT_TRUE(core::gDbMng->ExecSql("Create Database " + newName));
    List(newName, core::gDBSource);
    rows.current = 0;
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbYes);
    Maintenance(QString()).ProcAddDelFile(shell::RecordOperation::Delete);
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(core::gDbMng->IsDBExist(newName));
}

} // namespace
