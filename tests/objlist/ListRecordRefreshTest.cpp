/*
 * Reads the grid and the page label back from the window after each change, so a record that was
 * saved but is still shown in its old state fails. FillNextForm only queues the form's answers and
 * therefore comes before the button, menu command or double-click that opens the form;
 * AnswerMsgBox likewise comes before a delete. Expected row numbers come from Counting where a
 * page starts at 1 and are written out where it does not. The customers are driven by their own
 * toolbar, the contracts by the main window's commands.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/dlgCustomer.h"

#include "controls/ControlItems.h"
#include "inputform/dlgInputEx.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

// What the list shows after the user adds, edits or deletes a record from
// it: the record's row as saved, the rows numbered in order and the page
// label counting the records. One list window serves every record type:
// the customers (甲方单位, a dialog) and the contracts (the start window).
namespace listrefresh {

using objlist::dlgCustomer;
using testsupport::MainWindowSession;

// Index 0 of the result is the first data row, so an index here is not a grid row number.
QStringList Column(const dlgCustomer& window, const char* key) { return listtest::GridColumn(*window.grdPage(), key); }

// The numbers stand in column 0. Reading starts at FixedRows because Rows also counts the heading.
QStringList RowNumbers(const dlgCustomer& window) {
    QStringList numbers;
    const platform::grid::GridControl& grid = *window.grdPage();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        numbers << grid.TextMatrix(row, 0);
    return numbers;
}

// Counting(3) gives "1", "2", "3", and 0 gives an empty list. The entries are texts because they
// are compared with cell texts.
QStringList Counting(int rows) {
    QStringList numbers;
    for (int i = 1; i <= rows; ++i)
        numbers << QString::number(i);
    return numbers;
}

// The row has to lie on the page now shown, as only the grid is searched. A failed ASSERT leaves
// this helper but not the test that called it.
void SelectCode(dlgCustomer& window, const QString& code) {
    platform::grid::GridControl& grid = *window.grdPage();
    const int row = grid.FindRow(code, -1, grid.ColIndex(QStringLiteral("Code")));
    ASSERT_GE(row, grid.FixedRows()) << code.toStdString();
    grid.SetRow(row);
    grid.SetRowSel(row);
}

// Presses a button of the list's record toolbar.
void Press(dlgCustomer& window, const char* key) {
    QAction* button = window.ToolButton(1, QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    button->trigger();
    MainWindowSession::Settle();
}

class ListRecordRefresh : public testsupport::MainWindowOnEngines {
protected:
    // 甲方单位 from the main window's toolbar: the customers' list dialog.
    dlgCustomer* OpenCustomers() {
        session->Pick(1213);
        QWidget* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
        return host ? host->findChild<dlgCustomer*>() : nullptr;
    }

    // The next input form: these fields typed, then OK.
    void FillNextForm(std::vector<std::pair<const char*, QString>> fields) {
        // The fields are copied into the handler, which runs after this function has returned. The
        // keys are copied as bare pointers, so callers have to pass string literals or other text
        // that lives as long.
        session->OnNextModal([fields](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr) << dialog.objectName().toStdString();
            for (const auto& [key, text] : fields) {
                ControlItem* item = form->CtrlItems()->GetItem(QString::fromLatin1(key));
                ASSERT_NE(item, nullptr) << key;
                // A drop-down takes one of its listed entries, so its text must match one exactly;
                // other fields take the text as typed.
                if (item->cmbBox)
                    item->cmbBox->setCurrentIndex(item->cmbBox->findText(text));
                else
                    item->SetText(text);
            }
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
    }
};

QV_ON_BOTH_ENGINES(BothEngines, ListRecordRefresh);

TEST_P(ListRecordRefresh, TheCustomersListShowsAnEditedAnAddedAndADeletedClientAtOnce) {
    dlgCustomer* list = OpenCustomers();
    ASSERT_NE(list, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    // These three records are the base for the later counts: 4 after the add and 3 again after the
    // delete.
    ASSERT_EQ(listtest::DataRows(*list), 3);
    ASSERT_EQ(list->lblPageInfo()->text(), QStringLiteral("当前页[1]共[1]页：共[3]条记录"));

    SelectCode(*list, QStringLiteral("C002"));
    FillNextForm({{"Name", QStringLiteral("东方电子科技股份公司")}, {"LinkMan", QStringLiteral("周强")}});
    Press(*list, "Edit");
    // C002 is the second data row, hence index 1. QList's value gives an empty text for an index
    // past the end, so a lost row fails the comparison instead of stopping the program.
    EXPECT_EQ(Column(*list, "Name").value(1), QStringLiteral("东方电子科技股份公司"));
    EXPECT_EQ(Column(*list, "LinkMan").value(1), QStringLiteral("周强"));
    // SName was not typed. It holds the initials of the new name's syllables: 东方电子 gives DFDZ, 科技
    // KJ, 股份 GF and 公司 GS.
    EXPECT_EQ(Column(*list, "SName").value(1), QStringLiteral("DFDZKJGFGS")) << "the short code the save made";

    SelectCode(*list, QStringLiteral("C002"));
    FillNextForm({{"Name", QStringLiteral("北京华远科技有限公司")}, {"GroupID", QStringLiteral("一般客户")}});
    Press(*list, "Add");
    EXPECT_EQ(listtest::DataRows(*list), 4);
    EXPECT_TRUE(Column(*list, "Name").contains(QStringLiteral("北京华远科技有限公司")));
    EXPECT_EQ(RowNumbers(*list), Counting(4));
    EXPECT_EQ(list->lblPageInfo()->text(), QStringLiteral("当前页[1]共[1]页：共[4]条记录"));

    // The new client: the others have contracts and bills and stay.
    platform::grid::GridControl& rows = *list->grdPage();
    // The row is looked up by name because neither the new record's code nor its place in the list
    // is known here.
    const int added = rows.FindRow(QStringLiteral("北京华远科技有限公司"), -1, rows.ColIndex(QStringLiteral("Name")));
    ASSERT_GE(added, rows.FixedRows());
    rows.SetRow(added);
    rows.SetRowSel(added);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    Press(*list, "Delete");
    EXPECT_FALSE(session->Ui().Messages().isEmpty()) << "deleting asks first";
    EXPECT_FALSE(Column(*list, "Name").contains(QStringLiteral("北京华远科技有限公司")));
    EXPECT_EQ(listtest::DataRows(*list), 3);
    // Equal to 1, 2, 3 only if the rows left are numbered without a gap.
    EXPECT_EQ(RowNumbers(*list), Counting(3));
    EXPECT_EQ(list->lblPageInfo()->text(), QStringLiteral("当前页[1]共[1]页：共[3]条记录"));
}

TEST_P(ListRecordRefresh, AfterAnAddWithNoGroupChosenTheListOpensAgainOnEveryRecord) {
    dlgCustomer* list = OpenCustomers();
    ASSERT_NE(list, nullptr);
    FillNextForm({{"Name", QStringLiteral("北京华远科技有限公司")}, {"GroupID", QStringLiteral("一般客户")}});
    Press(*list, "Add");
    ASSERT_EQ(listtest::DataRows(*list), 4);
    list->window()->close();
    MainWindowSession::Settle();

    // The pointer is fetched anew, since the earlier one belongs to the window just closed.
    list = OpenCustomers();
    ASSERT_NE(list, nullptr);
    // The new client was filed under 一般客户, but that choice was made in the form and not in the
    // tree, so it must not narrow the list.
    EXPECT_EQ(listtest::DataRows(*list), 4) << "the whole list, as before the add";
    EXPECT_EQ(list->lblPageInfo()->text(), QStringLiteral("当前页[1]共[1]页：共[4]条记录"));

    // A group the user chose is still the one that opens.
    list->treeGroup_NodeClick(QStringLiteral("1K"));
    list->window()->close();
    MainWindowSession::Settle();
    list = OpenCustomers();
    ASSERT_NE(list, nullptr);
    // Two of the four clients show that the group picked in the tree outlived the closing of the
    // window.
    EXPECT_EQ(Column(*list, "Code"), (QStringList{QStringLiteral("C001"), QStringLiteral("C002")}));
}

TEST_P(ListRecordRefresh, TheContractsListShowsAChangedAmountWhetherOpenedFromTheMenuOrByDoubleClick) {
    dlgCustomer* contracts = listtest::StartWindow(*session);
    ASSERT_NE(contracts, nullptr);
    contracts->LoadMainRSToGrid(QString(), 0);
    const auto amountOf = [&](const QString& code) {
        platform::grid::GridControl& grid = *contracts->grdPage();
        const int row = grid.FindRow(code, -1, grid.ColIndex(QStringLiteral("Code")));
        // A missing row gives -1, which equals none of the amounts expected below, so it fails as
        // a wrong amount.
        return row < 0 ? -1.0 : grid.TextMatrix(row, grid.ColIndex(QStringLiteral("TotalPrice"))).toDouble();
    };

    SelectCode(*contracts, QStringLiteral("HT2026002"));
    FillNextForm({{"TotalPrice", QStringLiteral("1300000")}});
    session->Pick(1136); // 修改 in the main window's bars
    EXPECT_EQ(amountOf(QStringLiteral("HT2026002")), 1300000);

    SelectCode(*contracts, QStringLiteral("HT2026004"));
    FillNextForm({{"TotalPrice", QStringLiteral("99000")}});
    // The handler takes no row argument; it works on the row that SelectCode made current.
    contracts->grdPage_DblClick();
    EXPECT_EQ(amountOf(QStringLiteral("HT2026004")), 99000) << "a double-click edits in the list's own row";
    // Asked of the database as well, so that an amount changed only in the grid does not pass.
    EXPECT_EQ(listtest::Scalar(QStringLiteral("Select TotalPrice From HTB Where Code='HT2026004'")).toDouble(), 99000);
    EXPECT_EQ(RowNumbers(*contracts), Counting(listtest::DataRows(*contracts)));
}

TEST_P(ListRecordRefresh, RowsOnALaterPageKeepTheirPlaceInTheWholeList) {
    dlgCustomer* contracts = listtest::StartWindow(*session);
    ASSERT_NE(contracts, nullptr);
    // The page size has to be typed before the load that follows. Twelve contracts at 10 a page
    // leave rows 11 and 12 for the second page.
    contracts->txtPageSize()->setText(QStringLiteral("10"));
    ASSERT_TRUE(contracts->LoadMainRSToGrid(QString(), 0));
    contracts->tbrPage_ButtonClick(QStringLiteral("Next"));
    ASSERT_EQ(RowNumbers(*contracts), (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
    const QStringList lastPage = Column(*contracts, "Code");

    SelectCode(*contracts, lastPage.first());
    FillNextForm({{"Name", QStringLiteral("补充协议")}, {"GroupID", QStringLiteral("销售类")}});
    session->Pick(1134); // 增加
    // The thirteenth record still fits on page 2, which must stay in view and go on numbering from
    // 11.
    EXPECT_EQ(RowNumbers(*contracts), (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
    EXPECT_EQ(contracts->lblPageInfo()->text(), QStringLiteral("当前页[2]共[2]页：共[13]条记录"));

    // The page's last records go: the page before it shows.
    platform::grid::GridControl& grid = *contracts->grdPage();
    grid.SetRow(grid.FixedRows());
    // Row and RowSel span the whole page, so one command and one Yes delete rows 11 to 13. That
    // leaves 13 - 3 = 10 records, and page 2 no longer exists.
    grid.SetRowSel(grid.Rows() - 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    session->Pick(1137); // 删除
    EXPECT_EQ(RowNumbers(*contracts), Counting(10));
    EXPECT_EQ(contracts->lblPageInfo()->text(), QStringLiteral("当前页[1]共[1]页：共[10]条记录"));
}

} // namespace listrefresh
