/*
 * Presses the chooser's Add and Delete buttons and follows each operation through the dialogs, the
 * grid, the DBList table and the account-set files. SetUp lists two sets, installs the editing
 * services and wraps the two grid services that insert and delete rows, so that a test can tell
 * whether a row changed through them. The dialogs are played by handlers registered before the
 * button is pressed, because the click runs the whole operation before it returns.
 */
#include "AccountSetChooserFixture.h"

#include "startup/AccountSetEditingInstall.h"
#include "startup/AccountSetGrid.h"
#include "startup/frmLogin.h"

#include "controls/dlgInputDB.h"
#include "platform/grid/GridControl.h"

#include <QFile>
#include <QLineEdit>

namespace {

using platform::ui::vbOK;
using platform::ui::vbYes;

// The chooser's Add and Delete buttons with the program's own services, on a
// stand-alone management file listing two account sets.
class AccountSetEditingTest : public testsupport::AccountSetChooserFixture {
protected:
    // The order matters: the base class prepares the folders, the two rows must be in DBList
    // before Form_Load fills the grid from it, and the installed services must exist before
    // CountToolkitRowOperations can wrap them.
    void SetUp() override {
        AccountSetChooserFixture::SetUp();
        core::gDbMng = OpenFile(folder.DataFile("dbmng.sys"));
        ASSERT_TRUE(core::gDbMng->IsOpen());
        for (const QString name : {"zt01", "zt02"}) {
            const QString path = work.filePath(name + ".sys");
            ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), path));
            ASSERT_TRUE(core::gDbMng->ExecSqlParams("Insert Into DBList (DBName, DBSource) Values (?, ?)", {name, path}));
        }
        startup::InstallAccountSetEditing();
        CountToolkitRowOperations();
        chooser.Form_Load();
        ASSERT_EQ(startup::DataRowCount(*chooser.grdPage), 2);
    }
    // The rows come and go through the grid toolkit the program installs.
    void CountToolkitRowOperations() {
        // Works on a copy of the installed services. Each lambda captures the former function by
        // value before the member is overwritten, so the wrapper notes its word and then calls the
        // real operation; calling services.insertRow from inside would not reach the saved one.
        startup::ChooserGridServices services = startup::InstalledChooserGridServices();
        services.insertRow = [this, insert = services.insertRow](platform::grid::GridControl* grid, bool after) {
            toolkitRowOperations << QStringLiteral("insert");
            return insert(grid, after);
        };
        services.deleteSelectedRows = [this, remove = services.deleteSelectedRows](platform::grid::GridControl& grid,
                                                                                  const QString& prompt, int col) {
            toolkitRowOperations << QStringLiteral("delete");
            return remove(grid, prompt, col);
        };
        startup::SetChooserGridServices(services);
    }
    QStringList toolkitRowOperations;
    QStringList Listed() {
        QStringList names;
        for (auto rs = core::gDbMng->OpenRs("Select DBName From DBList Order By DBName"); rs && !rs->Eof(); rs->MoveNext())
            names << rs->Value(0).toString();
        return names;
    }
    // Starts below the fixed rows so that a heading cannot match, and gives -1 for a name that is
    // not listed. Row numbers shift when rows come or go, so look a name up again after each
    // operation.
    int RowOf(const QString& name) {
        for (int row = chooser.grdPage->FixedRows(); row < chooser.grdPage->Rows(); ++row) {
            if (startup::CellText(*chooser.grdPage, row, "DBName") == name)
                return row;
        }
        return -1;
    }

    dlgWzdFile chooser;
};

TEST_F(AccountSetEditingTest, DeleteRemovesTheOneSelectedSetAfterTheAdministratorsLogin) {
    EXPECT_FALSE(chooser.grdPage->AllowSelection()) << "one row selected is the row deleted";
    chooser.grdPage->Select(RowOf("zt02"), 1);
    Play<frmLogin>("frmLogin", [](frmLogin& login) {
        login.Modal = 1;
        login.mstrUserName = QStringLiteral("Admin");
        login.mlngLoginID = QStringLiteral("1");
    });
    // The cells are read before the click, because the row is gone when the expected question is
    // put together. Column 0 is left out, as it is in the question.
    QStringList cells;
    for (int col = 1; col < chooser.grdPage->Cols(); ++col)
        cells << chooser.grdPage->TextMatrix(RowOf("zt02"), col);
    ASSERT_TRUE(cells.contains("zt02"));
    // The last Yes answers the grid's own question, which comes after the login.
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbYes).AnswerMsgBox(vbYes);
    chooser.tbrTop_ButtonClick("Delete");
    EXPECT_EQ(ui.ScriptProblems(), "");
    // The grids' own question: heading, an empty line, the row's cells.
    ASSERT_EQ(ui.Messages().size(), 3);
    EXPECT_EQ(ui.Messages().at(2),
              QStringLiteral("删除下列行：") + QString(25, ' ') + "\r\r" + cells.join('\t') + "\r");
    EXPECT_EQ(toolkitRowOperations, QStringList{"delete"});
    EXPECT_TRUE(shownDialogs.contains("dlgBackRestore")) << "the backup is offered first";
    EXPECT_EQ(Listed(), QStringList{"zt01"});
    EXPECT_EQ(startup::DataRowCount(*chooser.grdPage), 1);
    // The remaining set moves up to the first row below the heading.
    EXPECT_EQ(RowOf("zt01"), 1);
    EXPECT_FALSE(QFile::exists(work.filePath("zt02.sys")));
    EXPECT_TRUE(QFile::exists(work.filePath("zt01.sys")));
}

TEST_F(AccountSetEditingTest, AddAsksForCodeAndNameAndListsTheNewSet) {
    Play<dlgInputDB>("dlgInputDB", [](dlgInputDB& box) {
        // The code becomes both DBName and the file's base name, here zt03 and zt03.sys, while the
        // name goes to ChineseName. The handler has to press OK itself, or the dialog would end
        // without an entry.
        box.txtCode->setText(QStringLiteral("zt03"));
        box.txtName->setText(QStringLiteral("三号帐套"));
        box.cmdOK_Click();
    });
    chooser.tbrTop_ButtonClick("Add");
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(Listed(), (QStringList{"zt01", "zt02", "zt03"}));
    EXPECT_EQ(toolkitRowOperations, QStringList{"insert"});
    const int row = RowOf("zt03");
    ASSERT_GE(row, 0);
    EXPECT_EQ(chooser.grdPage->Row(), row);
    EXPECT_EQ(startup::CellText(*chooser.grdPage, row, "ChineseName"), QStringLiteral("三号帐套"));
    EXPECT_TRUE(QFile::exists(work.filePath("zt03.sys")));
}

} // namespace
