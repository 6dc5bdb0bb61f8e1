#include "AccountSetChooserFixture.h"

#include "startup/AccountSetGrid.h"
#include "startup/AccountSetNames.h"
#include "startup/frmLogin.h"

#include <QAction>
#include <QFile>
#include <QTableWidget>
#include <QToolBar>

namespace {

using platform::ui::vbCancel;
using platform::ui::vbOK;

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
    EXPECT_TRUE(startup::IsSafeDatabaseName(QString(63, QLatin1Char('a'))));
    EXPECT_FALSE(startup::IsSafeDatabaseName(QString(64, QLatin1Char('a')))) << "the server would cut it";
}

// The chooser on a stand-alone management file with rows of the test's own.
class ChooserTest : public testsupport::AccountSetChooserFixture {
protected:
    void SetUp() override {
        AccountSetChooserFixture::SetUp();
        const QString mng = work.filePath("dbmng.sys");
        ASSERT_TRUE(QFile::copy(folder.DataFile("dbmng.sys"), mng));
        core::gDbMng = OpenFile(mng);
        ASSERT_TRUE(core::gDbMng->IsOpen());
    }

    void AddRow(const QString& name, const QString& source, int isDft = 0) {
        ASSERT_TRUE(core::gDbMng->ExecSqlParams(
            "Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (?, ?, ?, ?, ?)",
            {name, QStringLiteral("帐套") + name, source, QStringLiteral("2024-05-06 07:08:09"), isDft}));
    }

    QString AccountSetFile(const QString& name) {
        const QString path = work.filePath(name + ".sys");
        EXPECT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), path));
        return path;
    }

    int DefaultMarks(const QString& name) {
        auto rs = core::gDbMng->OpenRsParams("Select IsDft From DBList Where DBName=?", {name});
        return rs && !rs->Eof() ? rs->Value("IsDft").toInt() : -1;
    }

    void LoginAs(long modal) {
        Play<frmLogin>("frmLogin", [modal](frmLogin& login) {
            login.Modal = modal;
            login.mstrUserName = QStringLiteral("Admin");
            login.mstrUserPwd = QString();
            login.mlngLoginID = QStringLiteral("2");
        });
    }

    dlgWzdFile chooser;
};

TEST_F(ChooserTest, LoadsTheListUnderTheGridTypesCaptionAndColumns) {
    AddRow("zt01", work.filePath("zt01.sys"), 1);
    AddRow("zt02", work.filePath("zt02.sys"));
    chooser.Form_Load();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("帐套选择"));
    EXPECT_EQ(chooser.mstrCaption, QStringLiteral("帐套"));
    EXPECT_EQ(chooser.mlngGridType, 119);
    ASSERT_EQ(chooser.grdPage->rowCount(), 2);
    EXPECT_EQ(startup::CellText(*chooser.grdPage, 1, "DBName"), "zt02");
    EXPECT_EQ(startup::CellText(*chooser.grdPage, 0, "CreateTime"), "2024-05-06 07:08:09");
    EXPECT_TRUE(startup::IsMarked(*chooser.grdPage, 0));
    EXPECT_FALSE(startup::IsMarked(*chooser.grdPage, 1));
    EXPECT_FALSE(chooser.tbrTop->findChild<QAction*>("Set")->isVisible()) << "no server settings stand-alone";
}

TEST_F(ChooserTest, AnEmptyListOffersTheFirstAccountSet) {
    long creations = 0;
    startup::SetAccountSetEditing({[&](dlgWzdFile&, long oper) { creations += oper == 2; }, nullptr});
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
    chooser.grdPage->setCurrentCell(0, 0);
    chooser.tbrTop_ButtonClick("ok");
    EXPECT_EQ(chooser.ModalResult, 0) << "a cancelled login keeps the chooser open";
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen()) << "the attempted set stays connected";

    LoginAs(1);
    chooser.ProcOpenFile();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(chooser.ModalResult, 2);
    EXPECT_EQ(core::gDbAdo->DataSource, file);
    EXPECT_EQ(core::gDBSource, file);
    EXPECT_EQ(startup::gDBName, "zt01");
    EXPECT_EQ(startup::gDBChineseName, QStringLiteral("帐套zt01"));
    EXPECT_EQ(core::gUserName, "Admin");
    EXPECT_EQ(core::gUserID, 2);
    EXPECT_EQ(shownDialogs, QStringList({"frmLogin", "frmLogin"}));
}

TEST_F(ChooserTest, RefusesWhatCannotBeOpened) {
    AddRow("gone", work.filePath("gone.sys"));
    AddRow("bad'name", AccountSetFile("bad"));
    chooser.Form_Load();

    chooser.grdPage->setCurrentCell(-1, -1);
    chooser.ProcOpenFile();
    chooser.grdPage->setCurrentCell(0, 0);
    chooser.ProcOpenFile();
    chooser.grdPage->setCurrentCell(1, 0);
    chooser.ProcOpenFile();
    EXPECT_EQ(ui.Messages(),
              QStringList({QStringLiteral("请选定要打开的帐套！"),
                           QStringLiteral("文件") + work.filePath("gone.sys") +
                               QStringLiteral("不存在！可能是由于您没有删掉原来旧的帐套，请删掉这个不存在的帐套后新建一个帐套！"),
                           startup::UnsafeDatabaseNameMessage("bad'name")}));
    EXPECT_EQ(chooser.ModalResult, 0);
    EXPECT_FALSE(core::gDbAdo);
    EXPECT_TRUE(shownDialogs.isEmpty()) << "no login without a connection";
}

TEST_F(ChooserTest, DataFolderModeOpensTheTemplateWhateverTheRowSays) {
    core::gRunInfo = 1;
    AddRow("zt01", work.filePath("elsewhere.sys"));
    chooser.Form_Load();
    chooser.grdPage->setCurrentCell(0, 0);
    // Data-folder mode puts the data folder above the program folder,
    // where this test has none: the message names that file.
    chooser.ProcOpenFile();
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_TRUE(ui.Messages().last().contains(QStringLiteral("qvtmp.sys"))) << ui.Messages().last().toStdString();
}

TEST_F(ChooserTest, OneDefaultMarkAtATime) {
    AddRow("zt01", "a", 1);
    AddRow("zt02", "b");
    AddRow("zt03", "c");
    chooser.Form_Load();

    chooser.grdPage->item(2, startup::ColumnOf(*chooser.grdPage, "IsDft"))->setCheckState(Qt::Checked);
    EXPECT_EQ(DefaultMarks("zt01"), 0);
    EXPECT_EQ(DefaultMarks("zt03"), 1);
    EXPECT_FALSE(startup::IsMarked(*chooser.grdPage, 0));
    EXPECT_TRUE(startup::IsMarked(*chooser.grdPage, 2));

    ASSERT_TRUE(core::gDbMng->ExecSql("Update DBList Set IsDft=1 Where DBName='zt02'"));
    chooser.grdPage->item(2, startup::ColumnOf(*chooser.grdPage, "IsDft"))->setCheckState(Qt::Unchecked);
    EXPECT_EQ(DefaultMarks("zt03"), 0);
    EXPECT_EQ(DefaultMarks("zt02"), 1) << "clearing a mark touches only its row";
}

TEST_F(ChooserTest, RenamesTheDisplayNameAsTyped) {
    AddRow("zt01", "a");
    chooser.Form_Load();
    chooser.grdPage->setCurrentCell(0, 0);
    const QString name = QStringLiteral("O'Brien 的帐套");
    ui.AnswerInput(name);
    chooser.ProcRename();
    ui.AnswerInput("");
    chooser.ProcRename();
    auto rs = core::gDbMng->OpenRs("Select ChineseName From DBList Where DBName='zt01'");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value("ChineseName").toString(), name);
    EXPECT_EQ(startup::CellText(*chooser.grdPage, 0, "ChineseName"), name);
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::InputBox).at(0).text, QStringLiteral("请输入新的帐套名称"));

    chooser.grdPage->setCurrentCell(-1, -1);
    ui.AnswerMsgBox(vbOK);
    chooser.ProcRename();
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("还未选择帐套，请选定要修改的帐套！"));
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(ChooserTest, ToolbarDispatchesByKeyInAnyCase) {
    std::vector<long> operations;
    long imports = 0;
    startup::SetAccountSetEditing(
        {[&](dlgWzdFile&, long oper) { operations.push_back(oper); }, [&](dlgWzdFile&) { ++imports; }});
    AddRow("zt01", "a");
    chooser.Form_Load();
    chooser.tbrTop_ButtonClick("ADD");
    chooser.tbrTop_ButtonClick("Delete");
    chooser.tbrTop_ButtonClick("import");
    chooser.tbrTop_ButtonClick("Set");
    EXPECT_EQ(operations, (std::vector<long>{2, 4}));
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(shownDialogs, QStringList{"frmLoginDB"});
}

} // namespace
