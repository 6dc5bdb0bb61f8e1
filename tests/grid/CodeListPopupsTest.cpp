/*
 * Exercises the popup lists that turn typed text into a code: which rows they offer, what a pick
 * or a cancel hands back, and what is left when nothing matches or a query fails. A test that
 * opens a list first gives PlayDialogs a handler, then calls a mdlGridEx function. While that call
 * is running, the handler receives the shown popBillCode, moves the row of its grid and answers
 * with KeyPress; the call then returns true or false and leaves its answer in the code argument.
 * The goods in Pub_CJB and the grid named lines come from the fixture's SetUpData.
 */
#include "GridTestFixture.h"

#include "grid/CodeListPopups.h"
#include "grid/popBillCode.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "security/clsPerm.h"

#include <QFile>
#include <QLineEdit>

namespace codelistpopupstests {

using platform::grid::GridControl;

namespace {

class CodeListPopupsTest : public GridEngineTest {
protected:
    // The goods go in as B200, A100, C300, so a list that comes back A100, B200, C300 was really
    // sorted by code and did not just keep the insertion order. The table is emptied first because
    // tests compare whole lists and a row count of exactly 3.
    void SetUpData() override
    {
        Exec(Ado(), QStringLiteral("Delete From Pub_CJB"));
        AddGoods("B200", "螺丝", "LS");
        AddGoods("A100", "螺母", "LM");
        AddGoods("C300", "垫片", "DP");
        BuildGrid(lines, {"CLCode", "Name"}, {{"", ""}, {"", ""}});
        lines.Select(1, 1);
    }

    void AddGoods(const QString& code, const QString& name, const QString& shortName)
    {
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJB (Code, Name, SName, CostPrice) Values ('%1', '%2', '%3', 5)")
                        .arg(code, name, shortName));
    }

    // Plays the list: picks the data row whose Code is `code` ("" = Escape).
    void PickCode(const QString& code)
    {
        // The handler runs later, when the popup is shown, so it takes code by value; a reference
        // to the caller's temporary string would dangle by then. The cast to a reference throws if
        // some other dialog turns up.
        PlayDialogs([code](QDialog& dialog, int) {
            auto& popup = dynamic_cast<popBillCode&>(dialog);
            GridControl& grid = popup.grdPage();
            if (code.isEmpty()) {
                popup.KeyPress(27);
                return;
            }
            // FindRow gives -1 for a code that is not listed, so callers should pass a code the
            // list will contain. KeyPress takes character codes: 13 is Enter, 27 is Escape.
            const int row = grid.FindRow(code, -1, grid.ColIndex(QStringLiteral("Code")), false);
            grid.SetRow(row);
            popup.KeyPress(13);
        });
    }

    // The Code column of the list's data rows, top to bottom.
    static QStringList DataCodes(GridControl& grid)
    {
        // Starting at FixedRows() leaves out the header, so a list without data rows gives an
        // empty QStringList.
        QStringList codes;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            codes << grid.TextMatrix(r, grid.ColIndex(QStringLiteral("Code")));
        return codes;
    }

    // The user may not audit cost (operation 5 of command 1245) but may see it (6).
    static void clsPermStub()
    {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = 1245;
        // Position in the string is the operation number, counted from 1: the X stands fifth and
        // denies operation 5, while the A in sixth place leaves operation 6 allowed.
        perm.PermString = QStringLiteral("AAAAXAAAAAAAAAA");
        security::gDicPerm.insert(perm.Key(), perm);
    }

    GridControl lines;
};

} // namespace

QV_GRID_ON_BOTH_ENGINES(CodeListPopupsTest);

TEST_P(CodeListPopupsTest, GridTypesOfTheTableLists)
{
    EXPECT_EQ(mdlGridEx::GetPopGridType(QStringLiteral("Member")), QVariant(3001));
    EXPECT_EQ(mdlGridEx::GetPopGridType(QStringLiteral("PUB_CUSTOMER")), QVariant(2013));
    EXPECT_EQ(mdlGridEx::GetPopGridType(QStringLiteral("pub_vender")), QVariant(1001));
    EXPECT_EQ(mdlGridEx::GetPopGridType(QStringLiteral("Pub_TypeDetail")), QVariant(12));
    EXPECT_EQ(mdlGridEx::GetPopGridType(QStringLiteral("RS_Employee")), QVariant(7001));
    // A table without a grid type gives an invalid QVariant, not 0. The last test depends on this:
    // Pub_CJB can be listed there, but the pick cannot be completed.
    EXPECT_FALSE(mdlGridEx::GetPopGridType(QStringLiteral("Pub_CJB")).isValid());
}

TEST_P(CodeListPopupsTest, PicksAMatchingGoodsByCodeNameOrShortName)
{
    QStringList shownCodes;
    PlayDialogs([&](QDialog& dialog, int) {
        auto& popup = dynamic_cast<popBillCode&>(dialog);
        GridControl& grid = popup.grdPage();
        // The codes are copied out while the popup is open; the assertions on them run after the
        // call has returned.
        shownCodes << DataCodes(grid);
        EXPECT_EQ(grid.Row(), grid.FixedRows()) << "the first row is current";
        // This is the second data row, so with A100 and B200 listed the pick must be B200. Taking
        // the current row instead would give A100 and fail the check below.
        grid.SetRow(grid.FixedRows() + 1);
        popup.KeyPress(13);
    });
    // This character occurs in the names of A100 and B200 but not in that of C300, so two of the
    // three goods match.
    QString code = QStringLiteral("螺");
    EXPECT_TRUE(mdlGridEx::ShowPopCodeList(lines, code, QStringLiteral("old")));
    EXPECT_EQ(shownCodes, (QStringList{"A100", "B200"})) << "ordered by code";
    EXPECT_EQ(code, "B200");

    // The same handler serves the second call and appends to shownCodes, so the codes of the first
    // list have to go first. The lower-case dp must find the stored short name DP.
    shownCodes.clear();
    code = QStringLiteral("dp");
    mdlGridEx::ShowPopCodeList(lines, code, QString());
    EXPECT_EQ(shownCodes, (QStringList{"C300"})) << "short names match too";
}

TEST_P(CodeListPopupsTest, AnEmptyTextListsEverything)
{
    QStringList shownCodes;
    PlayDialogs([&](QDialog& dialog, int) {
        auto& popup = dynamic_cast<popBillCode&>(dialog);
        GridControl& grid = popup.grdPage();
        shownCodes << DataCodes(grid);
        popup.KeyPress(27);
    });
    QString code;
    // Escape returns false and overwrites code with the third argument. That differs from a text
    // without matches, which also returns false but leaves code as typed.
    EXPECT_FALSE(mdlGridEx::ShowPopCodeList(lines, code, QStringLiteral("原值")));
    EXPECT_EQ(shownCodes, (QStringList{"A100", "B200", "C300"}));
    EXPECT_EQ(code, "原值") << "a cancel gives back the restore text";
}

TEST_P(CodeListPopupsTest, NoMatchOpensNothingAndQuotesStayText)
{
    // No list should open here. If one did, this handler would pick A100, and both the changed
    // code and the count of showings would give it away.
    PickCode(QStringLiteral("A100"));
    // The second text would match every goods row if its quote ended the SQL literal, and a list
    // would open. The third would empty the table, which the count of 3 rules out. The empty error
    // log shows that the quotes did not break the query either.
    for (const QString& typed : {QStringLiteral("无此商品"), QStringLiteral("a' Or '1'='1"), QStringLiteral("x'; Delete From Pub_CJB; --")}) {
        QString code = typed;
        EXPECT_FALSE(mdlGridEx::ShowPopCodeList(lines, code, QStringLiteral("restore")));
        EXPECT_EQ(code, typed);
    }
    EXPECT_EQ(Showings(), 0);
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select Count(*) From Pub_CJB")).toInt(), 3);
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(CodeListPopupsTest, ARefusedPickShowsTheListAgain)
{
    PlayDialogs([&](QDialog& dialog, int showing) {
        auto& popup = dynamic_cast<popBillCode&>(dialog);
        GridControl& grid = popup.grdPage();
        // The showing argument counts from 0 and selects the step: header row, then a goods
        // deleted after it was listed, then a valid row. The first two picks are refused and bring
        // the list back, which makes three showings.
        if (showing == 0) {
            grid.SetRow(0); // Enter on the header row
        } else if (showing == 1) {
            grid.SetRow(grid.FindRow(QStringLiteral("A100"), -1, grid.ColIndex(QStringLiteral("Code")), false));
            Exec(Ado(), QStringLiteral("Delete From Pub_CJB Where Code='A100'")); // deleted meanwhile
        } else {
            EXPECT_EQ(grid.FindRow(QStringLiteral("A100"), -1, grid.ColIndex(QStringLiteral("Code")), false), -1)
                << "re-queried";
            // With A100 gone, B200 is the one match left, so the first data row is the right pick.
            grid.SetRow(grid.FixedRows());
        }
        popup.KeyPress(13);
    });
    QString code = QStringLiteral("螺");
    EXPECT_TRUE(mdlGridEx::ShowPopCodeList(lines, code, QString()));
    EXPECT_EQ(Showings(), 3);
    EXPECT_EQ(code, "B200");
}

TEST_P(CodeListPopupsTest, CostPriceHiddenInTheCellListWithoutAuditRight)
{
    clsPermStub();
    bool costHidden = false;
    PlayDialogs([&](QDialog& dialog, int) {
        auto& popup = dynamic_cast<popBillCode&>(dialog);
        const int col = popup.grdPage().ColIndex(QStringLiteral("CostPrice"));
        // Testing col first keeps a missing column from being taken for a hidden one.
        costHidden = col > 0 && popup.grdPage().ColHidden(col);
        popup.KeyPress(27);
    });
    QString code;
    mdlGridEx::ShowPopCodeList(lines, code, QString());
    EXPECT_TRUE(costHidden);
    // The handler is still in place and overwrites costHidden for this second list. The same
    // permission now gives the opposite result, because operation 6 is allowed.
    QLineEdit box;
    mdlGridEx::ShowPopCodeListByTextBox(box, code, QString());
    EXPECT_FALSE(costHidden) << "the box list hides it only without operation 6";
}

TEST_P(CodeListPopupsTest, TableListGivesCodeAndNameOrTheNameOnCancel)
{
    Exec(Ado(), QStringLiteral("Delete From Pub_Customer"));
    Exec(Ado(), QStringLiteral("Insert Into Pub_Customer (Code, Name, SName, GroupID) Values ('K01', '华东公司', 'HDGS', 1)"));
    Exec(Ado(), QStringLiteral("Insert Into Pub_Customer (Code, Name, SName, GroupID) Values ('K02', '华南公司', 'HNGS', 2)"));
    QLineEdit box;
    PickCode(QStringLiteral("K01"));
    // Both customer names contain this text; the condition on GroupID lets K01 (group 1) through
    // and leaves out K02 (group 2).
    QString code = QStringLiteral("公司");
    QString name = QStringLiteral("旧名");
    EXPECT_TRUE(mdlGridEx::ShowPopTableListByTextBox(box, code, QStringLiteral("Pub_Customer"), name,
                                                     QStringLiteral("GroupID In (1,0)")));
    EXPECT_EQ(code, "K01");
    EXPECT_EQ(name, "华东公司");

    PickCode(QString());
    code = QStringLiteral("公司");
    name = QStringLiteral("旧名");
    EXPECT_FALSE(mdlGridEx::ShowPopTableListByTextBox(box, code, QStringLiteral("Pub_Customer"), name,
                                                      QStringLiteral(" 1=1")));
    // On cancel the old name lands in code. This function has no separate restore text: name
    // serves as input for the cancel and as output for the pick.
    EXPECT_EQ(code, "旧名");
}

TEST_P(CodeListPopupsTest, TheListIsShownOverTheMainWindowNotTheCallersWindow)
{
    QWidget mainWindow;
    // The call is not told about mainWindow, so the object name is what marks this widget as the
    // main window.
    mainWindow.setObjectName(QStringLiteral("frmMain"));
    QWidget caller; // a window of its own, the grid on it
    lines.setParent(&caller);
    QWidget* owner = nullptr;
    PlayDialogs([&](QDialog& dialog, int) {
        owner = dialog.parentWidget();
        dynamic_cast<popBillCode&>(dialog).KeyPress(27);
    });
    QString code;
    mdlGridEx::ShowPopCodeList(lines, code, QString());
    EXPECT_EQ(owner, &mainWindow);
    // A QWidget deletes its children. The grid is a member of the fixture, so it must leave caller
    // before that local is destroyed, or it would be destroyed twice.
    lines.setParent(nullptr);
}

// A list that cannot be queried or picked from ends quietly: logged, no pick,
// the code as it stood.
TEST_P(CodeListPopupsTest, AFailingQueryOrATableWithoutLayoutEndsAsALoggedError)
{
    // The two cases fail at different points: NoSuchTable fails in the query, before a list can be
    // shown, while Pub_CJB is listed once and fails when the row is picked.
    const struct {
        const char* table;
        int showings;
    } cases[] = {{"NoSuchTable", 0}, {"Pub_CJB", 1}};
    for (const auto& c : cases) {
        // The log is removed for each case; otherwise the entry from the first would satisfy the
        // check in the second.
        QFile::remove(folder->Path() + QStringLiteral("/Log/ErrorOper.log"));
        int showings = 0;
        PlayDialogs([&](QDialog& dialog, int) {
            ++showings;
            auto& popup = dynamic_cast<popBillCode&>(dialog);
            popup.grdPage().SetRow(popup.grdPage().FixedRows());
            popup.KeyPress(13);
        });
        QLineEdit box;
        QString code = QStringLiteral("螺");
        QString name = QStringLiteral("旧名");
        EXPECT_FALSE(mdlGridEx::ShowPopTableListByTextBox(box, code, QString::fromLatin1(c.table), name,
                                                          QStringLiteral("1=1")))
            << c.table;
        // A cancel would have put the old name into code, so the unchanged text tells a failure
        // from a cancel.
        EXPECT_EQ(code, "螺") << c.table;
        EXPECT_EQ(showings, c.showings) << c.table;
        EXPECT_TRUE(ErrorLogText().contains("ShowPopTableListByTextBox")) << c.table << ErrorLogText().toStdString();
    }
}

} // namespace codelistpopupstests
