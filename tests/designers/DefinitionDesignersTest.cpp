/*
 * Drives the record-type designer, the column designer, the property-tab settings and the
 * re-coding options on both engines, mostly through the contracts list of a running main window.
 * Modal dialogs are played by a callback that is registered before the click that opens them;
 * other tests create a designer directly and call its load and unload steps themselves. Answers to
 * message boxes and file dialogs are likewise queued before the action that asks. Results are read
 * back with SQL from the configuration and data databases, so a test sees what was stored and not
 * just what a grid shows.
 */
#include "designers/dlgDBStyle.h"
#include "designers/dlgGridSet.h"
#include "designers/dlgPropSet.h"

#include "objlist/dlgCustomer.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "core/Connections.h"
#include "core/UserOptions.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/dlgReCode.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTableView>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

namespace definitiondesignerstests {

// The definition designers as an administrator uses them from the contracts
// list of the running program: the record-type designer with its type list,
// layout, automatic layout and layout styles, the column designer of the
// list, the property-tab settings and the re-coding options.
namespace {

using platform::grid::GridControl;
using testsupport::MainWindowSession;

// Reads one value from the configuration database. A failed query and a query without rows both
// give an invalid variant, which converts to 0 or an empty text; the row checks below use this to
// read 0 for a deleted field.
QVariant SysValue(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// The same for the data database, which holds the contracts and their groups.
QVariant AdoValue(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// Types a text into a cell as the user does: the editor opens, takes the
// text and is closed with Enter.
void Type(GridControl& grid, int row, int col, const QString& text) {
    // A cell that refuses editing leaves no edit window, so this helper fails on read-only
    // columns. The assertion ends the helper only, and the calling test goes on.
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_NE(grid.EditWindow(), nullptr) << "the cell refused the editor";
    grid.SetEditText(text);
    grid.FinishEditing();
}

// Sends a real space key to the view, so the check box changes through the grid's own input
// handling, with whatever the designer does on a change.
void Tick(GridControl& grid, int row, int col) {
    grid.Select(row, col);
    QTest::keyClick(grid.View(), Qt::Key_Space);
}

int Col(const GridControl& grid, const char* key) { return grid.ColIndex(QString::fromLatin1(key)); }

// Searches below the heading rows and returns -1 when nothing matches. Callers assert that the
// result is above 0 before they use it as a row.
int RowOfKey(const GridControl& grid, const char* column, const QString& value) {
    const int col = Col(grid, column);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col) == value)
            return row;
    return -1;
}

// Starts the main window on the engine under test and opens the contracts list that most of the
// tests begin from.
class DefinitionDesigners : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        // The designer remembers the type chosen last from one opening to the next. Without this
        // reset a test would start from whatever an earlier test had chosen.
        dlgDBStyle::ForgetLastTable();
        // Without a started program there is no session to ask for a window.
        if (!Started())
            return;
        contracts = qobject_cast<objlist::dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
        ASSERT_NE(contracts, nullptr);
    }
    // The logged-in user refused one of the user-management commands: no
    // administrator any more.
    static void RefuseUserCommand(long command) {
        // The refusal goes into the permissions held in memory under the logged-in user and
        // command. It takes effect for checks made from then on, and nothing is written to the
        // database.
        security::clsPerm refused;
        refused.UserID = security::gPermUserID;
        refused.MsgID = command;
        refused.PermString = QStringLiteral("XSSSSSSXSSXXXXX");
        security::gDicPerm.insert(refused.Key(), refused);
    }

    objlist::dlgCustomer* contracts = nullptr;
};

// The keys of a toolbar's buttons that show no picture.
static QStringList ButtonsWithoutPicture(const QToolBar& toolbar) {
    // Returns the names instead of a yes or no, so that a failure tells which buttons lack a
    // picture. Separators have none by nature and are passed over.
    QStringList keys;
    for (const QAction* action : toolbar.actions())
        if (!action->isSeparator() && action->icon().isNull())
            keys << action->objectName();
    return keys;
}

TEST_P(DefinitionDesigners, TypeRowsFieldTitlesAndTheAutomaticLayoutAreStoredAtOnce) {
    // A callback that is never called would let its checks pass unseen, and a fatal assertion
    // inside it leaves only the callback. The flag, tested after the dialog has closed, shows that
    // the dialog really came up.
    bool played = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* designer = qobject_cast<dlgDBStyle*>(&dialog);
        ASSERT_NE(designer, nullptr) << dialog.objectName().toStdString();
        played = true;
        GridControl& page = *designer->grdPage;
        // The designer opens with a current row, and the row's data is the record type's ID, here
        // that of the contracts.
        const int row = page.Row();
        ASSERT_GE(row, page.FixedRows());
        EXPECT_EQ(page.RowData(row).toLongLong(), 4001);
        EXPECT_EQ(designer->cmbType->currentText(), QStringLiteral("合同管理"));
        EXPECT_EQ(ButtonsWithoutPicture(*designer->tbrToolBar), QStringList()) << "each button takes its key's picture";
        EXPECT_EQ(ButtonsWithoutPicture(*designer->tbrTop), QStringList());

        // A caption with an apostrophe is stored as typed.
        Type(page, row, Col(page, "Caption"), QStringLiteral("合同'资料"));
        EXPECT_EQ(SysValue(QStringLiteral("Select Caption From DBTblList Where ID=4001")).toString(),
                  QStringLiteral("合同'资料"));
        // A number column refuses letters, says why and shows the stored value again.
        const QString height = page.TextMatrix(row, Col(page, "RowHeight"));
        // Clears the messages collected so far, so that the comparison below covers exactly what
        // this edit reports.
        session->Ui().Reset();
        Type(page, row, Col(page, "RowHeight"), QStringLiteral("abc"));
        EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("[abc]不是数字，修改没有保存！")});
        EXPECT_EQ(page.TextMatrix(row, Col(page, "RowHeight")), height);
        EXPECT_EQ(SysValue(QStringLiteral("Select RowHeight From DBTblList Where ID=4001")).toString(), height);
        // The automatic numbering box writes its new state.
        const long autoCode = SysValue(QStringLiteral("Select AutoCode From DBTblList Where ID=4001")).toLongLong();
        // Ticked twice: the first stores the opposite state, the second brings the old one back,
        // so both directions are checked and the type is left as it was.
        Tick(page, row, Col(page, "AutoCode"));
        EXPECT_EQ(SysValue(QStringLiteral("Select AutoCode From DBTblList Where ID=4001")).toLongLong(), autoCode == 0 ? 1 : 0);
        Tick(page, row, Col(page, "AutoCode"));
        EXPECT_EQ(SysValue(QStringLiteral("Select AutoCode From DBTblList Where ID=4001")).toLongLong(), autoCode);
        // The numbering pattern's drop-down, and the read-only name.
        EXPECT_TRUE(page.ColComboList(Col(page, "Format")).startsWith(QStringLiteral("|yyyymmdd|yymmdd|")));
        // For a read-only column the refusal shows as a missing edit window, which is why Type
        // cannot be used here.
        page.Select(row, Col(page, "Name"));
        page.EditCell();
        EXPECT_EQ(page.EditWindow(), nullptr);

        // The title in front of the contract code (layout row 1, content column 2).
        GridControl& field = *designer->grdField;
        // The layout grid works in pairs: columns 1 and 3 hold titles, columns 2 and 4 the fields
        // they belong to. The title typed into column 1 is therefore stored with the field in
        // column 2.
        ASSERT_EQ(field.TextMatrix(1, 2), QStringLiteral("Code"));
        Type(field, 1, 1, QStringLiteral("编号'甲"));
        EXPECT_EQ(SysValue(QStringLiteral("Select Title From DBTblField Where ObjID=4001 And Code='Code'")).toString(),
                  QStringLiteral("编号'甲"));

        // The automatic layout: one transaction; the type's width of 4 takes two fields a row.
        const long expected =
            SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=4001 And ((IsHidden=0 And Caption<>'') "
                                    "Or [Key]='GroupID') And [Key]<>'ID' And [Key]<>'ObjID'"))
                .toLongLong();
        // The count takes the visible columns with a caption, plus GroupID in any case, and leaves
        // out ID and ObjID. More than three fields are needed so that the layout has to fill at
        // least two rows.
        ASSERT_GT(expected, 3);
        // The command asks before it replaces a layout, so the answer must be queued first. After
        // Cancel the title typed above must still be there; had the old fields been deleted before
        // the question, the count would be 0.
        session->Ui().AnswerMsgBox(platform::ui::vbCancel);
        designer->CmdBars_Execute(2);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=4001 And Title=?"),
                           {QStringLiteral("编号'甲")})
                      .toLongLong(),
                  1)
            << "cancel keeps the layout";
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        designer->CmdBars_Execute(2);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=4001")).toLongLong(), expected);
        // Only the content columns of the pairs are stored; a title belongs to its field's record
        // and has no column of its own.
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=4001 And Col Not In (2, 4)")).toLongLong(), 0);
        // Two fields share a row, and the division rounds up: 5 fields give (5 + 1) / 2 = 3 rows,
        // the last one half empty.
        EXPECT_EQ(SysValue(QStringLiteral("Select Max([Row]) From DBTblField Where ObjID=4001")).toLongLong(), (expected + 1) / 2);
        EXPECT_EQ(SysValue(QStringLiteral("Select Cols From DBTblList Where ID=4001")).toLongLong(), 4);
        // The generated style depends on the field: BillDate gets 2, Name gets 0.
        EXPECT_EQ(SysValue(QStringLiteral("Select Style From DBTblField Where ObjID=4001 And Code='BillDate'")).toLongLong(), 2);
        EXPECT_EQ(SysValue(QStringLiteral("Select Style From DBTblField Where ObjID=4001 And Code='Name'")).toLongLong(), 0);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=4001 And Code In ('ID','FlowID')"))
                      .toLongLong(),
                  0)
            << "hidden columns and the ID are not laid out";
        // The generated entry is the column's caption with "@" in front, while Code keeps the
        // plain key. The two must not be mixed up in queries on this table.
        EXPECT_EQ(SysValue(QStringLiteral("Select Field From DBTblField Where ObjID=4001 And Code='Code'")).toString(),
                  QStringLiteral("@合同编号"));
        EXPECT_EQ(field.Rows() - field.FixedRows(), (expected + 1) / 2) << "the layout grid shows every generated row";
        EXPECT_EQ(field.TextMatrix(1, 2), QStringLiteral("@合同编号"));

        // An odd width is never reached: every field goes to row 1, the grid
        // is exactly that wide and the fields beyond it stay stored, unseen.
        ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update DBTblList Set Cols=3 Where ID=4001")));
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        designer->CmdBars_Execute(2);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=4001 And [Row]=1")).toLongLong(), expected);
        EXPECT_EQ(SysValue(QStringLiteral("Select Cols From DBTblList Where ID=4001")).toLongLong(), 3);
        // One fixed column and the width of 3 make four columns. The fields stored beyond that are
        // counted in the query above but have no cell in the grid.
        EXPECT_EQ(field.Cols(), 4);
        EXPECT_EQ(field.Rows() - field.FixedRows(), 1);
        EXPECT_EQ(field.TextMatrix(1, 2), QStringLiteral("@合同编号"));
        // Restores the width and lays the fields out again, as the following steps need the normal
        // grid with the contract code in row 1, column 2.
        ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update DBTblList Set Cols=4 Where ID=4001")));
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        designer->CmdBars_Execute(2);

        // The property grid of the field under the cursor; a coded value stores its code.
        field.Select(1, 2);
        GridControl& props = *designer->grdPropEx;
        // Properties are found by their code, as their row numbers may change; column 2 of this
        // grid holds the value.
        const int style = RowOfKey(props, "Code", QStringLiteral("Style"));
        ASSERT_GT(style, 0);
        EXPECT_EQ(props.TextMatrix(style, 2), QStringLiteral("文本型"));
        // The editor takes the displayed name, but the database must receive the number behind it,
        // which is 5 for this name.
        Type(props, style, 2, QStringLiteral("上传图片型"));
        EXPECT_EQ(SysValue(QStringLiteral("Select Style From DBTblField Where ObjID=4001 And Code='Code'")).toLongLong(), 5);
        const int span = RowOfKey(props, "Code", QStringLiteral("ColCount"));
        // A number property behaves like the number columns of the type list: one message, and the
        // old value of 1 is shown again.
        session->Ui().Reset();
        Type(props, span, 2, QStringLiteral("two"));
        EXPECT_EQ(session->Ui().Messages().size(), 1);
        EXPECT_EQ(props.TextMatrix(span, 2), QStringLiteral("1"));
        // OK leaves 1 in mRet, Close leaves 2; callers tell a choice from a dismissal by it.
        designer->tbrToolBar_ButtonClick(QStringLiteral("OK"));
        EXPECT_EQ(designer->mRet, 1);
    });
    // This call returns when the callback has closed the dialog, so everything above runs inside
    // it.
    contracts->tbrTop_ButtonClick(QStringLiteral("design"));
    EXPECT_TRUE(played) << session->ModalsShown().join(' ').toStdString();
}

// Fields of one record type may share a caption, or have none: the entry the
// user picks from the drop-down is the field stored, not the first of that caption.
TEST_P(DefinitionDesigners, ALayoutCellStoresThePickedEntryAmongFieldsOfTheSameCaption) {
    // One added field shares the caption of the contract code and two have no caption. The
    // drop-down puts "@" in front of the caption, so the nameless ones both appear as a bare "@".
    const struct {
        const char* key;
        const char* caption;
    } twins[] = {{"TwinCode", "合同编号"}, {"NamelessA", ""}, {"NamelessB", ""}};
    // The IDs are given explicitly, counting on from the largest one in use.
    long id = SysValue(QStringLiteral("Select Max(ID) From GridDisp")).toLongLong();
    // The picks below count entries in list order. They rely on these fields being listed behind
    // the existing contract code and in the order they are inserted here.
    for (const auto& twin : twins)
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Name, Caption) Values (?, 4001, 900, ?, ?, ?)"),
            {qlonglong(++id), QString::fromLatin1(twin.key), QString::fromLatin1(twin.key), QString::fromUtf8(twin.caption)}));
    const struct {
        const char* shown;   // the entry's text in the drop-down
        int occurrence;      // which of the entries with that text is picked
        const char* stored;  // the field the cell must store
    } picks[] = {{"@合同编号", 1, "Code"}, {"@合同编号", 2, "TwinCode"}, {"@", 1, "NamelessA"}, {"@", 2, "NamelessB"}};

    bool played = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* designer = qobject_cast<dlgDBStyle*>(&dialog);
        ASSERT_NE(designer, nullptr) << dialog.objectName().toStdString();
        played = true;
        GridControl& field = *designer->grdField;
        // New rows are added below the stored layout, one for each pick, so that no cell used here
        // holds a field yet. The row number in the grid is also the one stored in the database.
        const int firstRow = field.Rows();
        field.SetRows(firstRow + int(std::size(picks)));
        for (size_t i = 0; i < std::size(picks); ++i) {
            const auto& pick = picks[i];
            const int row = firstRow + int(i);
            field.Select(row, 4);
            field.EditCell();
            // The edit window may be null when the cell refuses the editor; the guard turns that
            // into a failed assertion instead of a crash.
            auto* list = field.EditWindow() ? field.EditWindow()->findChild<QComboBox*>() : nullptr;
            ASSERT_NE(list, nullptr) << pick.stored;
            int index = -1;
            // Counts the entries with the wanted text until the requested one. For the second
            // "@合同编号" the first match only raises seen to 1; the next makes it 2, sets the index
            // and ends the loop.
            for (int seen = 0, j = 0; j < list->count() && seen < pick.occurrence; ++j)
                if (list->itemText(j) == QString::fromUtf8(pick.shown) && ++seen == pick.occurrence)
                    index = j;
            ASSERT_GE(index, 0) << pick.stored;
            // Picked from the open list with the mouse; the pick closes the editor.
            list->showPopup();
            // An entry has to be scrolled into view before it is clicked, because its rectangle
            // could otherwise lie outside the viewport and the click would miss it.
            QAbstractItemView* entries = list->view();
            const QModelIndex entry = entries->model()->index(index, 0);
            entries->scrollTo(entry);
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualRect(entry).center());
            EXPECT_EQ(field.EditWindow(), nullptr) << pick.stored;
            // The key is compared and not the caption, as only the key can tell fields with the
            // same caption apart.
            EXPECT_EQ(SysValue(QStringLiteral("Select Code From DBTblField Where ObjID=4001 And [Row]=? And Col=4"), {row})
                          .toString(),
                      QString::fromLatin1(pick.stored));
        }
        designer->tbrToolBar_ButtonClick(QStringLiteral("Close"));
    });
    contracts->tbrTop_ButtonClick(QStringLiteral("design"));
    EXPECT_TRUE(played) << session->ModalsShown().join(' ').toStdString();
}

TEST_P(DefinitionDesigners, ThePropertyTabsDesignOpensTheTabsRecordTypeAndCloseReportsNoChoice) {
    contracts->LoadMainRSToGrid(QString(), 0);
    // Both start at -1, which neither check accepts, so a dialog that never opened makes the test
    // fail. They are filled inside the callback because the dialog need not outlive the click.
    long type = -1;
    long result = -1;
    session->OnNextModal([&](QDialog& dialog) {
        auto* designer = qobject_cast<dlgDBStyle*>(&dialog);
        ASSERT_NE(designer, nullptr);
        type = designer->mlngObjID;
        EXPECT_EQ(designer->mstrTableList, QStringLiteral("DBTblList"));
        designer->tbrToolBar_ButtonClick(QStringLiteral("Close"));
        result = designer->mRet;
    });
    contracts->tbrPropEx_ButtonClick(QStringLiteral("Design"));
    EXPECT_GT(type, 0) << session->ModalsShown().join(' ').toStdString();
    EXPECT_EQ(result, 2);
}

TEST_P(DefinitionDesigners, LayoutRowsShiftOnInsertAndDeleteAndRepeatsAreRemovedOnOK) {
    // Created without being shown: InitEx names the type, Form_Load fills the grids, and
    // Form_Unload at the end closes the sequence.
    dlgDBStyle designer;
    designer.InitEx(400101, 4, QStringLiteral("DBTblDftRpt"));
    ASSERT_TRUE(designer.Form_Load());
    GridControl& field = *designer.grdField;
    ASSERT_EQ(designer.mlngObjID, 400101);
    // Gives the layout row a field is stored in, or 0 when the field has no record any more.
    const auto rowOf = [](const char* code) {
        return SysValue(QStringLiteral("Select [Row] From DBTblField Where ObjID=400101 And Code=?"),
                        {QString::fromLatin1(code)})
            .toLongLong();
    };
    ASSERT_EQ(rowOf("GroupID"), 2);
    field.Select(2, 2);
    // Inserting at row 2 moves that row and those below it down by one: GroupID goes from 2 to 3,
    // while Code in row 1 stays. The stored rows must follow along with the grid.
    designer.ProcAdd();
    EXPECT_EQ(rowOf("Code"), 1);
    EXPECT_EQ(rowOf("GroupID"), 3);
    EXPECT_EQ(rowOf("BillDate"), 4);
    EXPECT_TRUE(field.TextMatrix(2, 2).isEmpty());

    // Rows 2 and 4 selected: row 4 goes first, then row 2; row 3 moves up to 2.
    field.Select(2, 2);
    field.SetIsSelected(4, true);
    // Deleting rows asks first, so the answer has to be waiting before the call.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    // Deleting from the bottom up keeps the remaining row numbers valid: had row 2 gone first, the
    // row to delete next would have moved from 4 to 3.
    designer.ProcDel(shell::RecordOperation::Delete);
    EXPECT_EQ(rowOf("GroupID"), 2);
    EXPECT_EQ(rowOf("BillDate"), 0) << "deleted with its row";
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=400101")).toLongLong(), 4);

    // Removing the field under the cursor: its title cell names it too.
    designer.LoadTableField(400101);
    field.Select(2, 3);
    // The operation passed in decides what goes: Delete removed the selected rows above, Edit
    // takes out the one field. Column 3 is the title cell of TotalPrice, whose content is in
    // column 4.
    designer.ProcDel(shell::RecordOperation::Edit);
    EXPECT_EQ(rowOf("TotalPrice"), 0);

    // The same field in three cells: the second and third are reported
    // against the first and their rows deleted; "@ID" is never laid out.
    designer.LoadTableField(400101);
    const QString code = field.TextMatrix(1, 2);
    Type(field, 2, 4, QStringLiteral("@合同编号"));
    EXPECT_EQ(field.TextMatrix(2, 3), QStringLiteral("合同编号")) << "the title follows the chosen field";
    // This changes the grid alone; the reload on the next line must bring back the stored entry,
    // which shows that the chosen field had already been written.
    field.SetTextMatrix(2, 4, code);
    designer.LoadTableField(400101);
    ASSERT_EQ(field.TextMatrix(2, 4), QStringLiteral("@合同编号"));
    // The repeats are compared in the form shown in the cells, so the first cell must hold the
    // same "@" text as the others.
    field.SetTextMatrix(1, 2, QStringLiteral("@合同编号"));
    // Four rows including the heading, so that row 3 exists for the third copy of the field.
    field.SetRows(4);
    Type(field, 3, 2, QStringLiteral("@合同编号"));
    field.SetTextMatrix(1, 4, QStringLiteral("@ID"));
    session->Ui().Reset();
    // HasSame does more than answer: it reports the problems and removes the records of the
    // surplus cells. Cell (1, 4) held Name before "@ID" was put there, so the Name record goes as
    // well, and of the three Code records one stays.
    EXPECT_TRUE(designer.HasSame());
    const QStringList messages = session->Ui().Messages();
    ASSERT_EQ(messages.size(), 3) << messages.join('\n').toStdString();
    EXPECT_EQ(messages.at(0), QStringLiteral("ID不能放在设计录入界面！"));
    EXPECT_EQ(messages.at(1), QStringLiteral("@合同编号 在第[1行，第2列]和第[2行，第4列]已经有该字段 重复选择使用了！"));
    EXPECT_EQ(messages.at(2), QStringLiteral("@合同编号 在第[1行，第2列]和第[3行，第2列]已经有该字段 重复选择使用了！"));
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=400101 And Code='Code'")).toLongLong(), 1);
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblField Where ObjID=400101 And Code='Name'")).toLongLong(), 0);
    designer.Form_Unload();
}

TEST_P(DefinitionDesigners, TheGroupStyleModeAddsAndDeletesStylesAndGivesTheGroupItsChoice) {
    // A click selects the group and raises the node click.
    contracts->treeGroup()->SetSelectedItem(contracts->treeGroup()->Nodes().Item(QStringLiteral("1K")));
    contracts->treeGroup_NodeClick(QStringLiteral("1K"));
    bool played = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* designer = qobject_cast<dlgDBStyle*>(&dialog);
        ASSERT_NE(designer, nullptr);
        played = true;
        GridControl& page = *designer->grdPage;
        // For a group the choice is limited to the base type and the styles made from it, so there
        // is no list of types to pick from.
        EXPECT_TRUE(designer->cmbType->isHidden());
        EXPECT_TRUE(designer->lblMsg->text().startsWith(QStringLiteral("请为分组【销售类】选择录入界面格式【")))
            << designer->lblMsg->text().toStdString();
        // The base type 4001 comes first and its one existing style, 400101, second. The steps
        // below address them by these positions.
        ASSERT_EQ(page.Rows() - page.FixedRows(), 2);
        EXPECT_EQ(page.RowData(page.FixedRows()).toLongLong(), 4001);
        EXPECT_EQ(page.RowData(page.FixedRows() + 1).toLongLong(), 400101);

        designer->CmdBars_Execute(6);
        ASSERT_EQ(page.Rows() - page.FixedRows(), 3);
        const int added = page.Rows() - 1;
        // A style's number is the base type's number followed by two digits: 4001 and 02 give
        // 400102.
        EXPECT_EQ(page.RowData(added).toLongLong(), 400102) << "one style exists: the counter starts at 2";
        EXPECT_EQ(page.Row(), added);
        EXPECT_EQ(SysValue(QStringLiteral("Select ParentID From DBTblList Where ID=400102")).toLongLong(), 4001);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridList Where GridType=400102")).toLongLong(), 1);
        // A new style brings its own grid definition with as many columns as the base has, so that
        // changes to one do not touch the other.
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=400102")).toLongLong(),
                  SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=4001")).toLongLong());
        EXPECT_EQ(designer->PopupMenuItems(0).size(), 3u);
        // A style's base may be edited; the ID its layout is kept under may not.
        for (const auto& [key, locked] : {std::pair{"ParentID", false}, std::pair{"ID", true}, std::pair{"Name", true}}) {
            // The handler reports a refusal through this reference, so it must start as false for
            // every key.
            bool cancel = false;
            designer->grdPage_BeforeEdit(added, Col(page, key), cancel);
            EXPECT_EQ(cancel, locked) << key;
        }

        // The base type stays whatever the selection holds.
        page.Select(page.FixedRows(), 1);
        designer->CmdBars_Execute(7);
        EXPECT_EQ(page.Rows() - page.FixedRows(), 3) << "nothing with the base type current";
        // Gives the new style a report template, to show that deleting the style leaves the
        // template's record in place.
        core::gDbSys->ExecSql(QStringLiteral("Insert Into DBTblDftRpt (ObjID, FileName) Values (400102, 'style.rpt')"));
        page.SetRow(added);
        // The style is the current row and the base type is selected with it. The deletion must
        // pass over the base with a message and still remove the style.
        page.SetIsSelected(page.FixedRows(), true);
        session->Ui().Reset();
        session->Ui().AnswerMsgBox(platform::ui::vbYes);
        designer->CmdBars_Execute(7);
        for (const char* gone : {"Select Count(*) From GridList Where GridType=400102",
                                 "Select Count(*) From DBTblField Where ObjID=400102"})
            EXPECT_EQ(SysValue(QString::fromLatin1(gone)).toLongLong(), 0) << gone;
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblDftRpt Where ObjID=400102")).toLongLong(), 1)
            << "the style's report files are not the designer's to delete";
        EXPECT_TRUE(session->Ui().Messages().contains(QStringLiteral("基本录入界面样式不能删除，只删除由它生成的样式！")));
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblList Where ID=4001")).toLongLong(), 1);
        // The base must keep all 28 of its columns, although it was part of the selection.
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=4001")).toLongLong(), 28);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblList Where ID=400102")).toLongLong(), 0);
        EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=400102")).toLongLong(), 0);

        // OK hands over the current row, so the existing style is made current first; the group
        // must end up with 400101.
        page.SetRow(page.FixedRows() + 1);
        designer->tbrToolBar_ButtonClick(QStringLiteral("OK"));
    });
    // Opens the designer for the group selected at the start; node "1K" stands for group 1, whose
    // record is read below.
    contracts->WinCmdMsg(1903);
    ASSERT_TRUE(played);
    EXPECT_EQ(AdoValue(QStringLiteral("Select GridType From HT_Group Where ID=1")).toLongLong(), 400101);
}

TEST_P(DefinitionDesigners, OnlyAnAdministratorWithBothRightsOpensTheDesigner) {
    RefuseUserCommand(1249);
    // The refusal above has to be in place before Form_Load, as that is where the right is tested.
    // Form_Load then returns false and leaves exactly one message.
    dlgDBStyle designer;
    designer.InitEx(4001, 4, QStringLiteral("DBTblDftRpt"));
    session->Ui().Reset();
    EXPECT_FALSE(designer.Form_Load()) << "a user refused 1249 is no administrator";
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")});
}

TEST_P(DefinitionDesigners, HiddenAndRenamedColumnsReachTheListOnApply) {
    contracts->WinCmdMsg(shell::Id(shell::Command::RecordColumns));
    // This designer is a window of its own and not a modal dialog, so it is looked up after the
    // command instead of being played by a callback.
    auto* columns = MainWindowSession::OpenWindowOf<dlgGridSet>(QStringLiteral("dlgGridSet"));
    ASSERT_NE(columns, nullptr) << MainWindowSession::OpenWindowNames().join(' ').toStdString();
    EXPECT_EQ(ButtonsWithoutPicture(*columns->tbrTop), QStringList()) << "each button takes its key's picture";
    GridControl& grid = *columns->grdCols;
    GridControl& list = *contracts->grdPage();
    const int billDate = RowOfKey(grid, "Key", QStringLiteral("BillDate"));
    const int name = RowOfKey(grid, "Key", QStringLiteral("Name"));
    ASSERT_GT(billDate, 0);
    ASSERT_GT(name, 0);
    ASSERT_FALSE(list.ColHidden(list.ColIndex(QStringLiteral("BillDate"))));
    // The grid asks whether a column is shown, the database stores whether it is hidden: unticking
    // must end as IsHidden = 1.
    Tick(grid, billDate, Col(grid, "IsShow"));
    Type(grid, name, Col(grid, "Caption"), QStringLiteral("合同'标题"));
    columns->tbrTop_ButtonClick(QStringLiteral("Apply"));
    // The open list itself changes on Apply, without being closed and loaded again.
    EXPECT_TRUE(list.ColHidden(list.ColIndex(QStringLiteral("BillDate"))));
    EXPECT_EQ(list.TextMatrix(0, list.ColIndex(QStringLiteral("Name"))), QStringLiteral("合同'标题"));
    EXPECT_EQ(SysValue(QStringLiteral("Select IsHidden From GridDisp Where GridType=4001 And [Key]='BillDate'")).toLongLong(), 1);

    // Added columns: a key the table lacks is named, an exempt one is not;
    // a key repeated in another letter case is refused and keeps its row.
    session->Ui().Reset();
    const int first = columns->AddGridDispRow();
    ASSERT_GT(first, 0);
    Type(grid, first, Col(grid, "Key"), QStringLiteral("NoSuchField"));
    const int second = columns->AddGridDispRow();
    Type(grid, second, Col(grid, "Key"), QStringLiteral("SumHK"));
    const int third = columns->AddGridDispRow();
    // The row is remembered by its ID, since its new key is going to be refused and cannot be used
    // to find it.
    const long thirdID = grid.RowData(third).toLongLong();
    Type(grid, third, Col(grid, "Key"), QStringLiteral("name"));
    columns->tbrTop_ButtonClick(QStringLiteral("Apply"));
    // The repeated key is reported before the missing fields. SumHK is not named in the message,
    // yet both it and NoSuchField are marked as absent from the table below.
    EXPECT_EQ(session->Ui().Messages(),
              (QStringList{QStringLiteral("编码【name】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"),
                           QStringLiteral("[NoSuchField]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！")}));
    EXPECT_EQ(SysValue(QStringLiteral("Select DBNotExist From GridDisp Where GridType=4001 And [Key]='NoSuchField'")).toLongLong(), 1);
    EXPECT_EQ(SysValue(QStringLiteral("Select DBNotExist From GridDisp Where GridType=4001 And [Key]='SumHK'")).toLongLong(), 1);
    EXPECT_NE(SysValue(QStringLiteral("Select [Key] From GridDisp Where ID=?"), {qlonglong(thirdID)}).toString(),
              QStringLiteral("name"));

    // The protected keys are tested on every selected row, not only the current one.
    grid.Select(first, 1);
    // The current row could be deleted, but Name is protected and only selected along with it. One
    // message appears and the Name column stays.
    grid.SetIsSelected(name, true);
    session->Ui().Reset();
    columns->tbrTop_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=4001 And [Key]='Name'")).toLongLong(), 1);

    // The query flag: administrators only.
    RefuseUserCommand(1073);
    // The right is withdrawn while the window is already open, so the refusal shows that it is
    // tested when the box is ticked and not just on opening.
    const QString flag = grid.TextMatrix(name, Col(grid, "SQLFlag"));
    session->Ui().Reset();
    Tick(grid, name, Col(grid, "SQLFlag"));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("只有管理员权限才能设置查询标志！")});
    EXPECT_EQ(grid.TextMatrix(name, Col(grid, "SQLFlag")), flag);
    columns->tbrTop_ButtonClick(QStringLiteral("Cancel"));
}

TEST_P(DefinitionDesigners, PropertyTabsMoveAtOnceAndHideOnApply) {
    contracts->WinCmdMsg(shell::Id(shell::Command::PropTabs));
    auto* tabs = MainWindowSession::OpenWindowOf<dlgPropSet>(QStringLiteral("dlgPropSet"));
    ASSERT_NE(tabs, nullptr) << MainWindowSession::OpenWindowNames().join(' ').toStdString();
    EXPECT_EQ(ButtonsWithoutPicture(*tabs->tbrTop), QStringList()) << "each button takes its key's picture";
    GridControl& grid = *tabs->grdPage;
    ASSERT_GT(grid.Rows() - grid.FixedRows(), 3);
    // Both IDs are read before the move, because afterwards the two rows have changed places in
    // the grid.
    const long firstID = grid.TextMatrix(grid.FixedRows(), Col(grid, "ID")).toLong();
    const long secondID = grid.TextMatrix(grid.FixedRows() + 1, Col(grid, "ID")).toLong();
    grid.Select(grid.FixedRows(), Col(grid, "TabCaption"));
    // Down writes at once, without Apply: the first tab is stored as number 2 and the second as
    // number 1.
    tabs->tbrTop_ButtonClick(QStringLiteral("Down"));
    EXPECT_EQ(SysValue(QStringLiteral("Select OrderNo From TabPropInfo Where ID=?"), {qlonglong(firstID)}).toLongLong(), 2);
    EXPECT_EQ(SysValue(QStringLiteral("Select OrderNo From TabPropInfo Where ID=?"), {qlonglong(secondID)}).toLongLong(), 1);

    const int project = RowOfKey(grid, "TabCaption", QStringLiteral("项目"));
    ASSERT_GT(project, 0);
    Tick(grid, project, Col(grid, "TabVisible"));
    const int remark = RowOfKey(grid, "TabCaption", QStringLiteral("备注"));
    Type(grid, remark, Col(grid, "TabCaption"), QStringLiteral("备注'说明"));
    // Visibility and captions, in contrast to the order, wait for Apply before they reach the
    // contracts window.
    tabs->tbrTop_ButtonClick(QStringLiteral("Apply"));
    EXPECT_EQ(SysValue(QStringLiteral("Select TabVisible From TabPropInfo Where SoftID=4 And TabCaption='项目'")).toLongLong(), 0);
    auto* strip = contracts->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
    ASSERT_NE(strip, nullptr);
    QStringList captions;
    int hidden = -1;
    // A hidden tab is still counted by the strip and keeps its text, so it can be found here and
    // its visibility asked for by index.
    for (int i = 0; i < strip->count(); ++i) {
        captions << strip->tabText(i);
        if (strip->tabText(i) == QStringLiteral("项目"))
            hidden = i;
    }
    ASSERT_GE(hidden, 0) << captions.join(' ').toStdString();
    EXPECT_FALSE(strip->isTabVisible(hidden));
    EXPECT_TRUE(captions.contains(QStringLiteral("备注'说明")));
    // The two tabs at the top have changed places in the window too: the payment plan now comes
    // directly after the payment records.
    EXPECT_EQ(captions.indexOf(QStringLiteral("收付款计划")), captions.indexOf(QStringLiteral("收付款记录")) + 1);
    tabs->tbrTop_ButtonClick(QStringLiteral("OK"));
}

TEST_P(DefinitionDesigners, ReCodingSelectedRowsTouchesOnlyEmptyCodesWhenAsked) {
    contracts->LoadMainRSToGrid(QString(), 0);
    GridControl& grid = *contracts->grdPage();
    ASSERT_GE(grid.Rows() - grid.FixedRows(), 2);
    const int first = grid.FixedRows();
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    // The second row is the one to receive a new code; the first keeps its own and serves as the
    // comparison.
    const long emptyID = grid.TextMatrix(first + 1, grid.ColIndex(QStringLiteral("ID"))).toLong();
    const QString kept = grid.TextMatrix(first, codeCol);
    ASSERT_FALSE(kept.isEmpty());
    // The code is cleared in the table here and in the grid on the next line, so that both agree
    // that it is empty whichever of them the command looks at.
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set Code='' Where ID=?"), {qlonglong(emptyID)});
    grid.SetTextMatrix(first + 1, codeCol, QString());
    grid.Select(first, 1, first + 1, 1);

    // First use: the stored defaults.
    session->OnNextModal([&](QDialog& dialog) {
        auto* options = qobject_cast<dlgReCode*>(&dialog);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->optType->checkedId(), 0);
        EXPECT_EQ(options->optReCodeType->checkedId(), 0);
        EXPECT_EQ(options->optRange->checkedId(), 0);
        EXPECT_EQ(options->txtPreCode->text(), QStringLiteral("A"));
        EXPECT_EQ(options->txtCodeLen->text(), QStringLiteral("6"));
        EXPECT_FALSE(options->chkAddTpye[0]->isChecked());
        EXPECT_TRUE(options->chkAddTpye[1]->isChecked());
        EXPECT_FALSE(options->chkReCodeNull->isChecked());
        EXPECT_FALSE(options->chkStartNo->isChecked());
        QStringList headings;
        for (const QLabel* label : options->findChildren<QLabel*>())
            headings << label->text();
        for (const char* heading : {"重编编码 字段", "编码规则", "编码范围"})
            EXPECT_TRUE(headings.contains(QString::fromUtf8(heading))) << heading;
        // Choice 1 of the range covers the two selected rows. Ticking the box for empty codes then
        // leaves only the second of them to be changed.
        options->optRange->button(1)->click();
        options->chkReCodeNull->click();
        options->chkStartNo->setChecked(true);
        options->txtStartNo->setText(QStringLiteral("100"));
        options->txtPreCode->setText(QStringLiteral("N"));
        options->txtCodeLen->setText(QStringLiteral("4"));
        options->cmdOK_Click();
        // OK copies the controls into these members; they must hold the choices after the click.
        EXPECT_EQ(options->mlngRange, 1);
        EXPECT_EQ(options->mlchkStartNo, 1);
        EXPECT_EQ(options->mlngStartNo, 100);
    });
    session->Pick(shell::Command::ReCode);
    // The prefix N and the start number 100, filled up to 4 digits, give N0100. The length counts
    // the digits without the prefix.
    EXPECT_EQ(AdoValue(QStringLiteral("Select Code From HTB Where ID=?"), {qlonglong(emptyID)}).toString(),
              QStringLiteral("N0100"));
    EXPECT_EQ(grid.TextMatrix(first, codeCol), kept) << "a code that is not empty stays";

    // The choices come back at the next opening; Cancel changes nothing.
    session->OnNextModal([&](QDialog& dialog) {
        auto* options = qobject_cast<dlgReCode*>(&dialog);
        ASSERT_NE(options, nullptr);
        // The dialog is a new one, so these values come from what the first OK kept and not from
        // controls left open.
        EXPECT_EQ(options->optRange->checkedId(), 1);
        EXPECT_TRUE(options->chkReCodeNull->isChecked());
        EXPECT_EQ(options->txtStartNo->text(), QStringLiteral("100"));
        EXPECT_EQ(options->txtPreCode->text(), QStringLiteral("N"));
        options->cmdCancel_Click();
        EXPECT_EQ(options->mRet, 2);
    });
    session->Pick(shell::Command::ReCode);
    EXPECT_EQ(AdoValue(QStringLiteral("Select Code From HTB Where ID=?"), {qlonglong(emptyID)}).toString(),
              QStringLiteral("N0100"));
}

TEST_P(DefinitionDesigners, ReportTemplatesAreCopiedIntoTheTypesFolderAndReplaceOnesOfTheSameName) {
    // The source lies in a temporary folder outside the report folder, so the file can reach its
    // target only by being copied.
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("合同资料.tab"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first");
    file.close();
    // The type's path becomes the subfolder of the report folder into which templates are copied.
    core::gDbSys->ExecSql(QStringLiteral("Update DBTblList Set ParentPath='合同' Where ID=4001"));
    // The input form's two templates; the list's own print template stays out.
    core::gDbSys->ExecSql(QStringLiteral("Delete From DBTblDftRpt Where ObjID=4001 And FileName='合同列表'"));
    dlgDBStyle designer;
    designer.InitEx(4001, 4, QStringLiteral("DBTblDftRpt"));
    ASSERT_TRUE(designer.Form_Load());
    GridControl& reports = *designer.grdProp;
    ASSERT_EQ(reports.Rows() - reports.FixedRows(), 2);
    const int row = reports.FixedRows() + 1;
    const int fileCol = Col(reports, "FileName");
    // The button opens a file dialog, and the chosen path must be queued before the click.
    session->Ui().AnswerOpenFile(chosen);
    designer.grdProp_CellButtonClick(row, fileCol);
    const QString target = core::gDftPathRpt + QStringLiteral("/合同/合同资料.tab");
    ASSERT_TRUE(QFile::exists(target)) << target.toStdString();
    // The cell keeps the name without folder and extension; the folder follows from the type's
    // path.
    EXPECT_EQ(reports.TextMatrix(row, fileCol), QStringLiteral("合同资料"));

    // The same name again from elsewhere replaces the file, and the user is told so.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Other content under the same name, so that the comparison at the end can tell the new file
    // from the old.
    file.write("second");
    file.close();
    session->Ui().Reset();
    session->Ui().AnswerOpenFile(chosen);
    designer.grdProp_CellButtonClick(row, fileCol);
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("[") + core::gDftPathRpt + QStringLiteral("/合同]路径下已经存在文件[合同资料],新的文件将会替换原来的文件")});
    // The low bits of the style hold the set of buttons. With OK alone the user is informed and
    // has no choice to keep the old file.
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::MessageBox).at(0).style & 0x7, platform::ui::vbOKOnly);
    QFile replaced(target);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("second"));

    // Adding a row stores it for the type at once; a move renumbers the rows.
    reports.Select(reports.FixedRows(), fileCol);
    designer.tbrTop_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblDftRpt Where ObjID=4001")).toLongLong(), 3);
    EXPECT_EQ(reports.Rows() - reports.FixedRows(), 3);
    reports.Select(reports.Rows() - 1, fileCol);
    // The ID is read before the move, since the row has another position afterwards.
    const long last = reports.TextMatrix(reports.Rows() - 1, Col(reports, "ID")).toLong();
    designer.tbrTop_ButtonClick(QStringLiteral("Top"));
    EXPECT_EQ(SysValue(QStringLiteral("Select OrderNo From DBTblDftRpt Where ID=?"), {qlonglong(last)}).toLongLong(), 1);

    // A type folder that climbs out of the report folder is refused.
    core::gDbSys->ExecSql(QStringLiteral("Update DBTblList Set ParentPath='../..' Where ID=4001"));
    // The path was changed behind the designer's back, so the type list must be loaded again
    // before the new value counts.
    designer.LoadTableList(4);
    session->Ui().Reset();
    session->Ui().AnswerOpenFile(chosen);
    designer.grdProp_CellButtonClick(row, fileCol);
    EXPECT_EQ(session->Ui().Messages().size(), 1);
    designer.Form_Unload();
}

TEST_P(DefinitionDesigners, NewStylesSkipTakenNumbersAndAFiveDigitBaseCopiesNothing) {
    // Styles N(1) and N(3) exist: two children, so the counter starts at 3,
    // finds N(3) taken and hands out N(4).
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral(
        "Insert Into DBTblList (ID, ParentID, GridType, SoftID, Caption, tblName) Values (400103, 4001, 400103, 4, 'x', 'HTB')")));
    dlgDBStyle designer;
    // The base is passed in with the call, so the designer needs no loading beforehand.
    EXPECT_EQ(designer.GenNewType(QStringLiteral("DBTblList"), QStringLiteral("4001")), 400104);
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=400104")).toLongLong(), 28);
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridList Where GridType=400104")).toLongLong(), 1);
    EXPECT_NE(SysValue(QStringLiteral("Select ID From GridList Where GridType=400104")).toLongLong(),
              SysValue(QStringLiteral("Select ID From GridList Where GridType=4001")).toLongLong())
        << "the copy has a number of its own";

    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID, Caption) Values (40011, 0, 40011, 4, 'y')")));
    // Counted after the five-digit type was added, so that any record left behind by the refused
    // copy would show as a difference.
    const long lists = SysValue(QStringLiteral("Select Count(*) From GridList")).toLongLong();
    const long types = SysValue(QStringLiteral("Select Count(*) From DBTblList")).toLongLong();
    EXPECT_EQ(designer.GenNewType(QStringLiteral("DBTblList"), QStringLiteral("40011")), 0);
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridList")).toLongLong(), lists);
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblList")).toLongLong(), types);

    // A source without a grid definition copies nothing at all.
    EXPECT_EQ(designer.GenNewType(QStringLiteral("DBTblList"), QStringLiteral("6026")), 0);
    // A return value of 0 alone would not rule out a type record without a grid, so the children
    // of the source are counted too.
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From DBTblList Where ParentID=6026")).toLongLong(), 0);
}

TEST_P(DefinitionDesigners, AColumnSaveThatFailsHalfwayWritesNothing) {
    // Form_Load is called by hand here, as the designer is used without being shown.
    dlgGridSet columns;
    columns.Init(nullptr, 4001, 0, nullptr);
    ASSERT_TRUE(columns.Form_Load());
    GridControl& grid = *columns.grdCols;
    const int code = RowOfKey(grid, "Key", QStringLiteral("Code"));
    const int name = RowOfKey(grid, "Key", QStringLiteral("Name"));
    const int vender = RowOfKey(grid, "Key", QStringLiteral("Vender"));
    ASSERT_TRUE(code > 0 && name > 0 && vender > 0);
    // This edit is valid by itself and comes before the failing one. If its caption reached the
    // database, the save would have been carried out halfway.
    Type(grid, code, Col(grid, "Caption"), QStringLiteral("新编号"));
    // The second "code" is refused and keeps its stored key "Name", which a
    // later row then asks for: the database refuses, and the whole save goes.
    Type(grid, name, Col(grid, "Key"), QStringLiteral("code"));
    // Name keeps its key because "code" repeats an existing one, so two rows of the same GridType
    // now ask for "Name", which the unique key does not allow.
    Type(grid, vender, Col(grid, "Key"), QStringLiteral("Name"));
    // 确定 with the failing save: the designer stays open with its edits,
    // and the unsaved formula list reaches no cached definition.
    const clsGridDisp* cached = grid::FindGridDisp(4001);
    const QString cachedFormulas = cached ? cached->GetFuncList() : QString();
    columns.txtFuncList->setPlainText(QStringLiteral("Custom1='未保存';"));
    session->Ui().Reset();
    columns.tbrTop_ButtonClick(QStringLiteral("OK"));
    // Neither way of reading the dialog's outcome may report success, as a caller would otherwise
    // go on as if the columns were stored.
    EXPECT_NE(columns.ModalResult, 1);
    EXPECT_NE(columns.result(), int(QDialog::Accepted));
    EXPECT_EQ(grid.TextMatrix(code, Col(grid, "Caption")), QStringLiteral("新编号"));
    if (const clsGridDisp* after = grid::FindGridDisp(4001)) {
        EXPECT_EQ(after->GetFuncList(), cachedFormulas);
    }
    const QStringList messages = session->Ui().Messages();
    // Two messages are expected: the refused key first, then the failed save with the database's
    // reason.
    ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("表格设置没有保存：")));
    EXPECT_EQ(SysValue(QStringLiteral("Select Caption From GridDisp Where GridType=4001 And [Key]='Code'")).toString(),
              QStringLiteral("合同编号"));
    EXPECT_EQ(SysValue(QStringLiteral("Select Count(*) From GridDisp Where GridType=4001 And [Key]='Vender'")).toLongLong(), 1);
    columns.Form_Unload();
}

// A configuration database from before sort directions: opening the column
// designer adds the column, so that a later save of the columns still works.
TEST_P(DefinitionDesigners, AConfigurationWithoutSortDirectionsGetsThemAtTheFirstOpening) {
    // Removes the column to bring the configuration back to its older form, after the session has
    // started with the full one.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Alter Table GridDisp Drop Column SortMode")))
        << core::gDbSys->ErrorText().toStdString();
    dlgGridSet columns;
    columns.Init(nullptr, 4001, 0, nullptr);
    ASSERT_TRUE(columns.Form_Load());
    // The condition returns no record. What counts is that the query opens at all, which it does
    // only when the column exists.
    EXPECT_NE(core::gDbSys->OpenRs(QStringLiteral("Select SortMode From GridDisp Where 1=-1")), nullptr);
    GridControl& grid = *columns.grdCols;
    const int code = RowOfKey(grid, "Key", QStringLiteral("Code"));
    ASSERT_GT(code, 0);
    EXPECT_EQ(grid.TextMatrix(code, Col(grid, "SortMode")), QString()) << "no direction is stored yet";
    Type(grid, code, Col(grid, "Caption"), QStringLiteral("新编号"));
    session->Ui().Reset();
    // Triggers the button itself instead of calling its handler, so the link between the two is
    // covered as well.
    columns.tbrTop->findChild<QAction*>(QStringLiteral("OK"))->trigger();
    EXPECT_EQ(columns.ModalResult, 1) << session->Ui().Messages().join('\n').toStdString();
    EXPECT_EQ(SysValue(QStringLiteral("Select Caption From GridDisp Where GridType=4001 And [Key]='Code'")).toString(),
              QStringLiteral("新编号"));
}

// 检查 runs each formula before the last ";" as an update of no record and
// says whether all of them ran; a formula whose own condition reaches every
// record (Or 1=1) changes none either.
TEST_P(DefinitionDesigners, TheFormulaCheckRunsEachFormulaOnNoRecord) {
    dlgGridSet columns;
    columns.Init(nullptr, 4001, 0, nullptr);
    ASSERT_TRUE(columns.Form_Load());
    // The name goes straight into the queries below, which an empty one would break.
    ASSERT_FALSE(columns.mstrTable.isEmpty());
    // The table holds records, so a formula that reached them would show.
    ASSERT_GT(AdoValue(QStringLiteral("Select Count(*) From ") + columns.mstrTable).toLongLong(), 0);
    const QString names = AdoValue(QStringLiteral("Select Count(*) From ") + columns.mstrTable +
                                   QStringLiteral(" Where Custom1='改了'")).toString();
    struct Case {
        const char* formulas;
        bool correct;
    };
    // Texts without a ";" run nothing and count as correct. The conditions with Or matter because
    // And binds tighter: in "1=1 Or 1=1 And ID=-1" the limit would apply to the second half alone,
    // and every record would be changed.
    for (const Case& c : {Case{"", true}, Case{"Custom1='改了'", true}, Case{"Custom1='改了';", true},
                          Case{"Custom1='改了' Where 1=1;", true}, Case{"Custom1='改了' Where 1=1 Or 1=1;", true},
                          Case{"Custom1='改了' Where ID>0 Or ID<=0;", true},
                          Case{"NoSuchColumn=1;Custom1='改了';", false}}) {
        SCOPED_TRACE(c.formulas);
        columns.txtFuncList->setPlainText(QString::fromUtf8(c.formulas));
        session->Ui().Reset();
        ASSERT_EQ(columns.cmdCheck->text(), QStringLiteral("检查公式"));
        columns.cmdCheck->click();
        const QStringList messages = session->Ui().Messages();
        // One message for the whole list, however many formulas it holds.
        ASSERT_EQ(messages.size(), 1);
        if (c.correct) {
            EXPECT_EQ(messages.at(0), QStringLiteral("公式完全正确"));
        } else {
            EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("公式有错误：请仔细检查\nUpdate ")));
            // The failing statement is quoted with its formula in small letters and with the
            // condition that keeps it away from every record.
            EXPECT_TRUE(messages.at(0).contains(QStringLiteral("nosuchcolumn=1 Where ID=-1")));
            EXPECT_FALSE(messages.at(0).contains(QStringLiteral("改了"))) << "only the failing formula is named";
        }
    }
    EXPECT_EQ(AdoValue(QStringLiteral("Select Count(*) From ") + columns.mstrTable +
                       QStringLiteral(" Where Custom1='改了'")).toString(),
              names)
        << "no record changes";
    // Still empty after all the cases, although the text box was filled for most of them.
    EXPECT_EQ(SysValue(QStringLiteral("Select FuncList From GridList Where GridType=4001")).toString(), QString())
        << "the check does not save the list";
    columns.Form_Unload();
}

TEST_P(DefinitionDesigners, ThePreviewShowsTheLayoutButCannotSaveARecord) {
    dlgDBStyle designer;
    designer.InitEx(4001, 4, QStringLiteral("DBTblDftRpt"));
    ASSERT_TRUE(designer.Form_Load());
    const QAction* preview = designer.tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview"));
    ASSERT_NE(preview, nullptr);
    // SetUp has cleared the remembered type, so this counts as a first opening and the preview
    // button stays hidden.
    EXPECT_FALSE(preview->isVisible()) << "no type chosen at an earlier opening";
    designer.Form_Unload();
    // The next opening starts from the type chosen at the last one.
    dlgDBStyle again;
    again.InitEx(4001, 4, QStringLiteral("DBTblDftRpt"));
    ASSERT_TRUE(again.Form_Load());
    EXPECT_TRUE(again.tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview"))->isVisible());
    // The number of contracts before the attempt to save; it must be the same afterwards.
    const long before = AdoValue(QStringLiteral("Select Count(*) From HTB")).toLongLong();
    bool shown = false;
    session->OnNextModal([&](QDialog& host) {
        // The input form sits inside the preview's dialog, so it is searched for among the
        // dialog's children.
        auto* form = host.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr) << host.objectName().toStdString();
        shown = true;
        // Calls the save directly instead of looking for a button, so the record must be held back
        // by the form itself and not by a hidden control.
        form->SaveData(true);
        // The preview is modal and has to be closed here, or the click that opened it would not
        // return.
        host.reject();
    });
    again.tbrToolBar_ButtonClick(QStringLiteral("PrintPreview"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(AdoValue(QStringLiteral("Select Count(*) From HTB")).toLongLong(), before);
    again.Form_Unload();
}

TEST_P(DefinitionDesigners, TheBillEditorsDesignRequestOpensTheBillTypes) {
    long result = 0;
    // The window is asked for by kind, with the arguments for its Init step: type 31 first and the
    // report table last. That table makes the designer work on the bill tables, where the
    // contracts use DBTblList.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("单据样式设计"),
        {{QStringLiteral("Init"), {31, 1, QStringLiteral("OrderDftRpt")}}}, shell::WindowShow::Modal);
    // The outcome is written through this pointer, so the variable must live until the modal
    // window has closed.
    request.result = &result;
    session->OnNextModal([&](QDialog& dialog) {
        auto* designer = qobject_cast<dlgDBStyle*>(&dialog);
        ASSERT_NE(designer, nullptr);
        EXPECT_EQ(designer->mstrTableList, QStringLiteral("OrderList"));
        EXPECT_EQ(designer->mstrTableField, QStringLiteral("OrderField"));
        QStringList groups;
        for (int i = 0; i < designer->cmbType->count(); ++i)
            groups << designer->cmbType->itemText(i);
        EXPECT_EQ(groups, (QStringList{QStringLiteral("所有单据"), QStringLiteral("进货管理"), QStringLiteral("销售管理"),
                                       QStringLiteral("仓库管理"), QStringLiteral("现金银行"), QStringLiteral("其他单据")}))
            << "the edition's bill types sit in a group of their own";
        const GridControl& page = *designer->grdPage;
        // The type named in the request must be the current row, so that the user starts at the
        // bill they came from.
        EXPECT_EQ(page.RowData(page.Row()).toLongLong(), 31);
        designer->tbrToolBar_ButtonClick(QStringLiteral("OK"));
    });
    EXPECT_TRUE(shell::OpenWindow(request));
    EXPECT_EQ(result, 1);
}

QV_ON_BOTH_ENGINES(Engines, DefinitionDesigners);

} // namespace

} // namespace definitiondesignerstests
