/*
 * Exercises the account set chooser over real database files, and over a PostgreSQL server when
 * one is available, from listing the rows to opening a set, renaming it and storing column widths.
 * A test adds rows to DBList, calls Form_Load to fill the grid, puts the cursor on a row and then
 * calls the command under test. Message boxes and input boxes are answered by the scripted ui, and
 * dialogs by handlers registered under their object name, so answers must be in place before the
 * call that needs them. Results are read back from the grid, the databases and the global
 * connection state.
 */
#include "AccountSetChooserFixture.h"

#include "startup/AccountSetGrid.h"
#include "startup/AccountSetNames.h"
#include "startup/frmLogin.h"

#include "platform/grid/GridControl.h"
#include "platform/ui/ActiveUi.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"

#include <QAction>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <optional>
#include <utility>

namespace {

using platform::ui::vbCancel;
using platform::ui::vbOK;
using Operation = shell::RecordOperation;

TEST(AccountSetNames, AcceptOnlyPlainNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"qvbiz0", true},     {"qm_tmpdata", true},   {"A1_b2", true},     {"", false},
        {"zt 01", false},     {"zt01'--", false},     {"a]b", false},      {"../x", false},
        {"帐套", false},      {"zt;drop", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::IsSafeDatabaseName(QString::fromUtf8(c.name)), c.safe) << c.name;
    // PostgreSQL cuts identifiers to 63 bytes, so 63 ASCII letters is the longest name that stays
    // whole. A longer one could end up naming a different database.
    EXPECT_TRUE(startup::IsSafeDatabaseName(QString(63, QLatin1Char('a'))));
    EXPECT_FALSE(startup::IsSafeDatabaseName(QString(64, QLatin1Char('a')))) << "the server would cut it";
}

// A stand-alone code only has to stay one file name in the work folder.
TEST(AccountSetNames, AFileSetsCodeIsAnyTextThatStaysOneFileName) {
    struct Case {
        const char* name;
        bool safe;
    };
    // The rule is looser than the one for database names: a space, an apostrophe, a dot or Chinese
    // text pass here. Path separators, wildcards, a colon, control characters, blank text and the
    // two dot names do not.
    const Case cases[] = {
        {"qvbiz0", true},  {"分公司 2024-甲", true}, {"zt01'", true},  {"a.b", true},
        {"", false},       {"  ", false},            {".", false},     {"..", false},
        {"../x", false},   {"a/b", false},           {"a\\b", false}, {"c:x", false},
        {"a*b", false},    {"a?b", false},           {"a|b", false},   {"a\tb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::IsSafeFileBaseName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

// The chooser over the management database core::gDbMng that a derived
// fixture opens, with rows of the test's own.
class ChooserOnList : public testsupport::AccountSetChooserFixture {
protected:
    // The display name is derived from the code, so AddRow("zt01", ...) lists 帐套zt01. Values are
    // bound as parameters, which lets tests use codes with an apostrophe. The assertion leaves
    // only this helper, not the calling test.
    void AddRow(const QString& name, const QString& source, int isDft = 0) {
        ASSERT_TRUE(core::gDbMng->ExecSqlParams(
            "Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (?, ?, ?, ?, ?)",
            {name, QStringLiteral("帐套") + name, source, QStringLiteral("2024-05-06 07:08:09"), isDft}));
    }

    // Gives a set a real file by copying the template into the work folder. QFile::copy does not
    // overwrite, so a name can be used once per test.
    QString AccountSetFile(const QString& name) {
        const QString path = work.filePath(name + ".sys");
        EXPECT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), path));
        return path;
    }

    // Reads the mark from the database and not from the grid. -1 means that the row is missing,
    // which keeps it apart from an unmarked row's 0.
    int DefaultMarks(const QString& name) {
        auto rs = core::gDbMng->OpenRsParams("Select IsDft From DBList Where DBName=?", {name});
        return rs && !rs->Eof() ? rs->Value("IsDft").toInt() : -1;
    }

    int Col(const QString& key) { return chooser.grdPage->ColIndex(key); }
    // The cursor onto a row (0 is the caption row).
    void Choose(int row) { chooser.grdPage->Select(row, chooser.grdPage->FixedCols()); }
    // The user ticks or clears the row's default mark with the space bar.
    void ToggleMark(int row) {
        // The key press acts on the current cell, so the cursor has to be on the mark column
        // first.
        chooser.grdPage->Select(row, Col("IsDft"));
        QTest::keyClick(chooser.grdPage->View(), Qt::Key_Space);
    }
    // Looks up the width under grid type 119, the type the chooser loads for itself, in the
    // configuration database. -1 means that no such column is stored.
    int StoredWidth(const QString& key) {
        auto rs = core::gDbSys->OpenRsParams("Select Width From GridDisp Where GridType=119 And [Key]=?", {key});
        return rs && !rs->Eof() ? rs->Value("Width").toInt() : -1;
    }

    // Registers what the login dialog does when it is next shown: a modal of 1 is a completed
    // login, 2 a cancelled one. Calling it again replaces the earlier behaviour.
    void LoginAs(long modal) {
        Play<frmLogin>("frmLogin", [modal](frmLogin& login) {
            login.Modal = modal;
            login.mstrUserName = QStringLiteral("Admin");
            login.mstrUserPwd = QString();
            login.mlngLoginID = QStringLiteral("2");
        });
    }

    // Constructed with the fixture, before SetUp opens any database. The list is therefore read
    // only when a test calls Form_Load, after its rows are added.
    dlgWzdFile chooser;
};

// The chooser on a stand-alone management file.
class ChooserTest : public ChooserOnList {
protected:
    // Works on a copy of the management file, because the tests insert and update rows in it.
    void SetUp() override {
        ChooserOnList::SetUp();
        const QString mng = work.filePath("dbmng.sys");
        ASSERT_TRUE(QFile::copy(folder.DataFile("dbmng.sys"), mng));
        core::gDbMng = OpenFile(mng);
        ASSERT_TRUE(core::gDbMng->IsOpen());
    }
};

// The chooser in network mode on a management database of the test server.
class NetworkChooserTest : public ChooserOnList {
protected:
    void SetUp() override {
        ChooserOnList::SetUp();
        // Without a server mng stays empty and the management connection is not opened here, so a
        // test must skip before it touches the list.
        if (!testsupport::PgTestServer())
            return; // the test skips itself
        mng.emplace("dbmng");
        ASSERT_TRUE(mng->IsReady()) << mng->ErrorText().toStdString();
        // Network mode is switched on both globally and on the connection itself; the connection's
        // settings must be complete before OpenDB.
        core::gDBType = 1;
        core::gDbMng = std::make_unique<platform::db::DbGate11>();
        core::gDbMng->DBType = 1;
        core::gDbMng->DataSource = mng->Server().DataSource();
        core::gDbMng->UserID = mng->Server().user;
        core::gDbMng->DBName = mng->Name();
        ASSERT_TRUE(core::gDbMng->OpenDB()) << core::gDbMng->ErrorText().toStdString();
    }
    void TearDown() override {
        ChooserOnList::TearDown(); // closes the connections before the database is dropped
        mng.reset();
    }
    // Optional because the database is created only once a server is known to exist, and dropped
    // at a chosen moment in TearDown.
    std::optional<testsupport::PgTestDatabase> mng;
};

TEST_F(ChooserTest, LoadsTheListUnderTheGridTypesCaptionAndColumns) {
    // Sources short enough for the designed width: a longer one widens its
    // column, and the temporary folder's path differs from machine to machine.
    AddRow("zt01", QStringLiteral("/data/zt01.sys"), 1);
    AddRow("zt02", QStringLiteral("/data/zt02.sys"));
    chooser.Form_Load();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("帐套选择"));
    EXPECT_EQ(chooser.mstrCaption, QStringLiteral("帐套"));
    EXPECT_EQ(chooser.mlngGridType, 119);
    const platform::grid::GridControl& grid = *chooser.grdPage;
    EXPECT_EQ(grid.TextMatrix(0, Col("IsDft")), QStringLiteral("缺省帐套"));
    EXPECT_EQ(grid.ColWidth(Col("DBSource")), 4200);
    EXPECT_EQ(grid.ColDataType(Col("IsDft")), platform::grid::DataBoolean);
    // Stops the test here if the count is wrong, since the lines below read rows 1 and 2.
    ASSERT_EQ(startup::DataRowCount(grid), 2);
    EXPECT_EQ(startup::CellText(grid, 2, "DBName"), "zt02");
    EXPECT_EQ(startup::CellText(grid, 1, "CreateTime"), "2024-05-06 07:08:09");
    EXPECT_TRUE(startup::IsMarked(grid, 1));
    EXPECT_FALSE(startup::IsMarked(grid, 2));
    EXPECT_FALSE(chooser.tbrTop->findChild<QAction*>("Set")->isVisible()) << "no server settings stand-alone";
    for (const char* key : {"OK", "Cancel", "Add", "Delete", "Import", "Set"})
        EXPECT_FALSE(chooser.tbrTop->findChild<QAction*>(key)->icon().isNull()) << key << " has its picture";
}

// However small it was last left, the chooser opens showing every column
// whole and every tool button with its caption.
TEST_F(ChooserTest, OpensLargeEnoughForItsColumnsAndToolBar) {
    AddRow("zt01", work.filePath("zt01.sys"), 1);
    chooser.resize(100, 190);
    chooser.Form_Load();
    chooser.show();
    // Lets the pending layout and show events run, so that the sizes below are the final ones.
    QCoreApplication::processEvents();
    const platform::grid::GridControl& grid = *chooser.grdPage;
    int columns = 0;
    // Grid widths are kept in units of fifteen to a pixel: the 4200 of DBSource is 280 pixels on
    // screen. Hidden columns take no room and are left out.
    for (int col = 0; col < grid.Cols(); ++col)
        if (!grid.ColHidden(col))
            columns += grid.ColWidth(col) / 15;
    EXPECT_GE(grid.width(), columns) << "window " << chooser.width() << "x" << chooser.height();
    // Row heights use the same unit, so this asks for room for at least four rows of the caption's
    // height.
    EXPECT_GE(grid.height(), 4 * grid.RowHeight(0) / 15);
    for (QAction* action : chooser.tbrTop->actions()) {
        // Stand-alone mode hides the "Set" action, which therefore has no button to check.
        if (!action->isVisible())
            continue;
        QWidget* button = chooser.tbrTop->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        // QToolBar hides the buttons that do not fit and moves them to its extension menu, so a
        // visible button proves that the bar is wide enough.
        EXPECT_TRUE(button->isVisible()) << action->text().toStdString() << " is not pushed off the bar";
        EXPECT_FALSE(action->text().isEmpty());
        const auto* tool = qobject_cast<QToolButton*>(button);
        ASSERT_NE(tool, nullptr);
        EXPECT_NE(tool->toolButtonStyle(), Qt::ToolButtonIconOnly) << action->text().toStdString() << " shows its caption";
    }
    chooser.reject();
}

TEST_F(ChooserTest, WithoutTheToolkitTheGridStillTakesTheGridTypesColumns) {
    // Undoes what the fixture's SetUp installed. A new dialog is then used, because the member
    // chooser was constructed while nothing had been reset yet.
    startup::ResetChooserGridServices();
    AddRow("zt01", "a", 1);
    dlgWzdFile alone;
    alone.Form_Load();
    const platform::grid::GridControl& grid = *alone.grdPage;
    EXPECT_EQ(grid.TextMatrix(0, grid.ColIndex("ChineseName")), QStringLiteral("帐套名称"));
    EXPECT_EQ(grid.ColWidth(grid.ColIndex("DBSource")), 4200);
    ASSERT_EQ(startup::DataRowCount(grid), 1);
    EXPECT_EQ(startup::CellText(grid, 1, "ChineseName"), QStringLiteral("帐套zt01"));
    EXPECT_TRUE(startup::IsMarked(grid, 1));
}

TEST_F(ChooserTest, WithoutAGridTypeTheDesignedColumnsStillList) {
    // With the grid type's row gone, the type number falls back to 0, while the title and the
    // columns must still come out usable.
    ASSERT_TRUE(core::gDbSys->ExecSql("Delete From GridList Where tblName='wzdFile'"));
    AddRow("zt01", "a");
    chooser.Form_Load();
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("帐套选择"));
    EXPECT_EQ(chooser.mlngGridType, 0);
    ASSERT_EQ(startup::DataRowCount(*chooser.grdPage), 1);
    EXPECT_EQ(startup::CellText(*chooser.grdPage, 1, "DBName"), "zt01");
}

TEST_F(ChooserTest, AnEmptyListOffersTheFirstAccountSet) {
    long creations = 0;
    // Adding the comparison counts 1 for an Add and 0 for another operation. The handler creates
    // no set, so the list is still empty at the second Form_Load and the question comes again.
    startup::SetAccountSetEditing(
        {[&](dlgWzdFile&, Operation oper) { creations += oper == Operation::Add; }, nullptr});
    ui.AnswerMsgBox(vbCancel);
    chooser.Form_Load();
    EXPECT_EQ(creations, 0);
    ui.AnswerMsgBox(vbOK);
    chooser.Form_Load();
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(ui.Messages().value(0),
              QStringLiteral("系统检测到您可能是第一次运行，还未创建帐套数据！单击确定将自动创建一个新的帐套！"));
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(ChooserTest, OpensTheChosenSetAndTakesTheLoggedInUser) {
    const QString file = AccountSetFile("zt01");
    AddRow("zt01", file);
    chooser.Form_Load();

    LoginAs(2);
    // Row 1 is the first account set, as row 0 holds the captions.
    Choose(1);
    chooser.tbrTop_ButtonClick("ok");
    EXPECT_EQ(chooser.ModalResult, 0) << "a cancelled login keeps the chooser open";
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen()) << "the attempted set stays connected";

    LoginAs(1);
    // The cursor is still on row 1 and the first attempt's connection is still open, so this also
    // covers opening a set again after a cancelled login.
    chooser.ProcOpenFile();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(chooser.ModalResult, 2);
    EXPECT_EQ(core::gDbAdo->DataSource, file);
    EXPECT_EQ(core::gDBSource, file);
    EXPECT_EQ(startup::gDBName, "zt01");
    EXPECT_EQ(startup::gDBChineseName, QStringLiteral("帐套zt01"));
    EXPECT_EQ(core::gUserName, "Admin");
    // The login dialog hands over its id as the text "2"; the global user id is the number.
    EXPECT_EQ(core::gUserID, 2);
    EXPECT_EQ(shownDialogs, QStringList({"frmLogin", "frmLogin"}));
}

TEST_F(ChooserTest, AFileSetOpensWhateverItsCodeIsMadeOf) {
    // A space, a hyphen, Chinese text and an apostrophe would all be refused as a database name.
    // Opening a file must apply the file name rule instead.
    const QString code = QStringLiteral("分公司 2024-甲'");
    const QString file = AccountSetFile(code);
    AddRow(code, file);
    chooser.Form_Load();

    LoginAs(1);
    Choose(1);
    chooser.ProcOpenFile();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(chooser.ModalResult, 2);
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen());
    EXPECT_EQ(core::gDbAdo->DataSource, file);
    EXPECT_EQ(startup::gDBName, code);
}

TEST_F(ChooserTest, RefusesWhatCannotBeOpened) {
    AddRow("gone", work.filePath("gone.sys"));
    chooser.Form_Load();

    // The caption row counts as no choice, which gives the first of the two messages expected
    // below. Row 1 then fails because its file was never created.
    Choose(0);
    chooser.ProcOpenFile();
    Choose(1);
    chooser.ProcOpenFile();
    EXPECT_EQ(ui.Messages(),
              QStringList({QStringLiteral("请选定要打开的帐套！"),
                           QStringLiteral("文件") + work.filePath("gone.sys") +
                               QStringLiteral("不存在！可能是由于您没有删掉原来旧的帐套，请删掉这个不存在的帐套后新建一个帐套！")}));
    EXPECT_EQ(chooser.ModalResult, 0);
    EXPECT_FALSE(core::gDbAdo);
    EXPECT_TRUE(shownDialogs.isEmpty()) << "no login without a connection";
}

TEST_F(ChooserTest, DataFolderModeOpensTheTemplateWhateverTheRowSays) {
    // Set before loading and opening. The row points to elsewhere.sys, yet the message must name
    // qvtmp.sys, which shows that the row's source is ignored.
    core::gRunInfo = 1;
    AddRow("zt01", work.filePath("elsewhere.sys"));
    chooser.Form_Load();
    Choose(1);
    // Data-folder mode puts the data folder above the program folder,
    // where this test has none: the message names that file.
    chooser.ProcOpenFile();
    // last() needs a non-empty list, so the test stops here if no message came.
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_TRUE(ui.Messages().last().contains(QStringLiteral("qvtmp.sys"))) << ui.Messages().last().toStdString();
}

TEST_F(ChooserTest, TheDefaultMarkIsTheOnlyEditableCellAndOneRowHoldsIt) {
    AddRow("zt01", "a", 1);
    AddRow("zt02", "b");
    AddRow("zt03", "c");
    chooser.Form_Load();

    // Setting the mark on row 3 must clear it on row 1, both in the table and in the grid already
    // on screen.
    ToggleMark(3);
    EXPECT_EQ(DefaultMarks("zt01"), 0);
    EXPECT_EQ(DefaultMarks("zt03"), 1);
    EXPECT_FALSE(startup::IsMarked(*chooser.grdPage, 1));
    EXPECT_TRUE(startup::IsMarked(*chooser.grdPage, 3));

    // Puts a second mark into the table behind the grid's back. If clearing row 3 reset every row,
    // zt02 would fall back to 0 and the check below would fail.
    ASSERT_TRUE(core::gDbMng->ExecSql("Update DBList Set IsDft=1 Where DBName='zt02'"));
    ToggleMark(3);
    EXPECT_FALSE(startup::IsMarked(*chooser.grdPage, 3));
    EXPECT_EQ(DefaultMarks("zt03"), 0);
    EXPECT_EQ(DefaultMarks("zt02"), 1) << "clearing a mark touches only its row";

    chooser.grdPage->Select(2, Col("ChineseName"));
    // Typing normally starts an editor in an editable cell; here it must neither open one nor
    // change the text.
    QTest::keyClicks(chooser.grdPage->View(), "x");
    EXPECT_EQ(chooser.grdPage->EditWindow(), nullptr) << "no other cell opens an editor";
    EXPECT_EQ(startup::CellText(*chooser.grdPage, 2, "ChineseName"), QStringLiteral("帐套zt02"));
}

TEST_F(ChooserTest, ColumnWidthsChangedInTheGridComeBackAtTheNextOpening) {
    AddRow("zt01", "a");
    chooser.Form_Load();
    EXPECT_EQ(StoredWidth("ChineseName"), 2400);
    // 3315 is 221 times 15, a whole number of pixels, so converting to screen size and back loses
    // nothing.
    chooser.grdPage->SetColWidth(Col("ChineseName"), 3315);
    EXPECT_EQ(StoredWidth("ChineseName"), 2400) << "nothing is stored before the chooser closes";
    // Closing the dialog is what writes the widths, and cancelling counts as closing.
    chooser.reject();
    EXPECT_EQ(StoredWidth("ChineseName"), 3315);
    EXPECT_EQ(StoredWidth("DBSource"), 4200) << "unchanged widths stay";

    // Opened while the cached definitions are still in place, so the cache has to reflect the new
    // width too and not only the table.
    dlgWzdFile sameRun;
    sameRun.Form_Load();
    EXPECT_EQ(sameRun.grdPage->ColWidth(sameRun.grdPage->ColIndex("ChineseName")), 3315);

    grid::ResetGridDispCache(); // the next run reads the definitions afresh
    dlgWzdFile nextRun;
    nextRun.Form_Load();
    EXPECT_EQ(nextRun.grdPage->ColWidth(nextRun.grdPage->ColIndex("ChineseName")), 3315);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(ChooserTest, RenamesTheDisplayNameAsTyped) {
    // The input box takes the application title as its caption, which is checked further down.
    platform::ui::SetApplicationTitle(QStringLiteral("沐岚软件合同管理"));
    AddRow("zt01", "a");
    chooser.Form_Load();
    Choose(1);
    // The apostrophe would end a string literal if the name were pasted into the SQL text, so it
    // checks that the name is stored exactly as typed.
    const QString name = QStringLiteral("O'Brien 的帐套");
    ui.AnswerInput(name);
    chooser.ProcRename();
    // An empty answer must leave the name as it is; the checks below still expect the first one.
    ui.AnswerInput("");
    chooser.ProcRename();
    auto rs = core::gDbMng->OpenRs("Select ChineseName From DBList Where DBName='zt01'");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value("ChineseName").toString(), name);
    EXPECT_EQ(startup::CellText(*chooser.grdPage, 1, "ChineseName"), name);
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::InputBox).at(0).text, QStringLiteral("请输入新的帐套名称"));
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::InputBox).at(0).caption, QStringLiteral("沐岚软件合同管理"));

    // With the cursor on the caption row, the rename must stop at a message. No input answer is
    // queued for it.
    Choose(0);
    ui.AnswerMsgBox(vbOK);
    chooser.ProcRename();
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("还未选择帐套，请选定要修改的帐套！"));
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(ChooserTest, ToolbarDispatchesByKeyInAnyCase) {
    std::vector<Operation> operations;
    long imports = 0;
    startup::SetAccountSetEditing(
        {[&](dlgWzdFile&, Operation oper) { operations.push_back(oper); }, [&](dlgWzdFile&) { ++imports; }});
    // One row keeps Form_Load from asking whether to create a first account set.
    AddRow("zt01", "a");
    chooser.Form_Load();
    chooser.tbrTop_ButtonClick("ADD");
    chooser.tbrTop_ButtonClick("Delete");
    chooser.tbrTop_ButtonClick("import");
    // The "Set" button is hidden in stand-alone mode, but its key still dispatches. No handler is
    // registered for frmLoginDB, so the modal runner records it and rejects it.
    chooser.tbrTop_ButtonClick("Set");
    EXPECT_EQ(operations, (std::vector<Operation>{Operation::Add, Operation::Delete}));
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(shownDialogs, QStringList{"frmLoginDB"});
}

TEST_F(NetworkChooserTest, ListsMarksAndKeepsWidthsOverTheServersList) {
    // Has to come first: without a server the management connection was not opened, and AddRow
    // would already fail on it.
    QV_SKIP_WITHOUT_PG_SERVER();
    AddRow("zt01", "srv", 1);
    AddRow("zt02", "srv");
    chooser.Form_Load();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_TRUE(chooser.tbrTop->findChild<QAction*>("Set")->isVisible()) << "server settings in network mode";
    ASSERT_EQ(startup::DataRowCount(*chooser.grdPage), 2);
    // The row order of the server's list is not assumed, so the row of zt02 is looked up. With two
    // rows the other one is 3 - zt02: 2 for 1, and 1 for 2.
    const int zt02 = startup::CellText(*chooser.grdPage, 1, "DBName") == "zt02" ? 1 : 2;
    EXPECT_EQ(startup::CellText(*chooser.grdPage, zt02, "CreateTime"), "2024-05-06 07:08:09");
    EXPECT_FALSE(startup::IsMarked(*chooser.grdPage, zt02));

    ToggleMark(zt02);
    EXPECT_EQ(DefaultMarks("zt01"), 0);
    EXPECT_EQ(DefaultMarks("zt02"), 1);
    EXPECT_FALSE(startup::IsMarked(*chooser.grdPage, 3 - zt02));

    chooser.grdPage->SetColWidth(Col("DBName"), 2010);
    chooser.reject();
    dlgWzdFile reopened;
    reopened.Form_Load();
    EXPECT_EQ(reopened.grdPage->ColWidth(reopened.grdPage->ColIndex("DBName")), 2010);
    // The list lives on the server, but the widths go to the configuration database, which is a
    // file in this mode as well.
    EXPECT_EQ(StoredWidth("DBName"), 2010);
}

TEST_F(NetworkChooserTest, RefusesANameTheServerCannotTakeAndADatabaseThatIsGone) {
    QV_SKIP_WITHOUT_PG_SERVER();
    // The two rows fail for different reasons: the first name breaks the naming rule, while the
    // second is a valid name with no database behind it.
    AddRow("bad'name", "srv");
    AddRow("qv_gone_db", "srv");
    chooser.Form_Load();
    ASSERT_EQ(startup::DataRowCount(*chooser.grdPage), 2);
    // Each attempt must end in its own message without closing the chooser, so the second row can
    // be tried straight after the first.
    for (int row = 1; row <= 2; ++row) {
        Choose(row);
        chooser.ProcOpenFile();
    }
    QStringList expected{startup::UnsafeDatabaseNameMessage("bad'name"),
                         QStringLiteral("数据库qv_gone_db并不存在！请联系您的系统管理员删掉这个并不存在的帐套，"
                                        "然后在安装PostgreSQL服务器所在的机器上新建一个帐套！")};
    // The messages come in row order, which the server decides, so the expected pair is turned
    // round when bad'name is not in row 1.
    if (startup::CellText(*chooser.grdPage, 1, "DBName") != "bad'name")
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(ui.Messages(), expected);
    EXPECT_EQ(chooser.ModalResult, 0);
    EXPECT_TRUE(shownDialogs.isEmpty()) << "no login without a connection";
}

} // namespace
