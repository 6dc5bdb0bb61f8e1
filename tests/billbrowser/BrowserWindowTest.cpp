// The bill browser and the source-bill picker as the user reaches them:
// 应收管理 from the main window settling two customers' issues into receipts,
// a purchase order's open lines taken into a receipt through the editor's
// source-bill command, and a project's approval items reviewed and the
// project released for settlement; on both engines.
#include "billbrowser/dlgFindOrder.h"
#include "billbrowser/dlgRelOrder.h"
#include "billeditor/BillCommands.h"
#include "billeditor/dlgOrder.h"
#include "bills/mdlMtl.h"
#include "admin/dlgInput.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace browserwindowtests {

namespace {

// These ids are what session->Pick takes to open a window through the main window's menu. The
// tests then look for the window by its class, so an id that leads elsewhere stops them at the
// null check.
constexpr long kReceivables = 1404;
constexpr long kContractApproval = 1473;
constexpr long kNewPurchaseReceipt = 1381;

using platform::grid::GridControl;

// Runs the bill browser against seeded tables: the helpers write rows with Exec, drive the grid
// through Type, and read the outcome back from the grid with Cell or from the database with Number
// and Text. The tests are parameterised by engine, so the SQL in them must be understood by both.
class BrowserWindowTest : public testsupport::MainWindowOnEngines {
protected:
    // Reads the first column of the first row as a number. A failed query or an empty result gives
    // -1, which no count or amount expected here equals, so a broken statement cannot pass for 0.
    static double Number(const QString& sql, const QVariantList& params = {}) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    // Gives "-" when the query fails or finds no row. An expected QString() therefore means that
    // the row exists and its column is blank, which the approval test relies on.
    static QString Text(const QString& sql, const QVariantList& params = {}) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("-");
    }
    // ASSERT_TRUE needs a void function and returns from this helper alone. After a failed
    // statement the test is marked as failed but runs on, with the SQL and the engine's error in
    // the log.
    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(sql, params)) << sql.toStdString() << " "
                                                              << core::gDbAdo->ErrorText().toStdString();
    }
    // Searches from the first data row down and returns the first match. An unknown column keeps
    // the loop from starting, so -1 stands for a missing value and a missing column alike. Real
    // hits are above 0 as long as the grid has a header row.
    static int RowOf(const GridControl& grid, const QString& key, const QString& value) {
        const int col = grid.ColIndex(key);
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, col) == value)
                return row;
        return -1;
    }
    static QString Cell(const GridControl& grid, int row, const char* key) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        return col < 0 || row < 0 ? QStringLiteral("<none>") : grid.TextMatrix(row, col);
    }
    // Types into a cell through the grid's editor, as the user does.
    static void Type(GridControl& grid, int row, const char* key, const QString& text) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        // Column 0 is refused along with the -1 of an unknown key. The assertion leaves only this
        // helper, and the caller goes on to its own checks.
        ASSERT_GT(col, 0) << key;
        grid.Select(row, col);
        grid.EditCell();
        // A grid that refuses the edit has no edit window, and setting text would then test
        // nothing. FinishEditing without an argument hands the text in as entered, while passing
        // true drops it.
        ASSERT_NE(grid.EditWindow(), nullptr) << key << " takes typing";
        grid.SetEditText(text);
        grid.FinishEditing();
    }
    // The empty check is needed because back() on an empty list is undefined. The result is the
    // newest message whichever step raised it, so call this directly after the step being tested.
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

// Marks 500 on X1 and 50 on X3, both of C001, and 800 on X2 of C002. Three marked issues must give
// two receipts, one per customer: 500 + 50 = 550 and 800. X3 had 200 outstanding and keeps 200 -
// 50 = 150.
TEST_P(BrowserWindowTest, ReceivablesMarkedOnTwoCustomersBecomeReceiptsAndTheOutstandingFalls) {
    // Without a started main window there is no session to work with, so the test leaves before it
    // touches one.
    if (!Started())
        return;
    // No dates are set in this test, so the issues carry today's date to fall within the range the
    // browser opens with.
    const QString today = core::Today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
    const char* insert = "Insert Into JXC_IOCK (OrderType, Code, OrderCaption, CustomerCode, Customer, TotalPrice, "
                         "InOutType, FlagE, CheckFlag, BillMan, BillDate) Values (41, ?, '销售出库单', ?, ?, ?, -1, 0, 1, "
                         "'Admin', ?)";
    // X2 of the other customer is inserted between the two issues of C001. In plain insertion
    // order X3 would come last, so finding it above X2 shows that the list is grouped by customer.
    Exec(QString::fromLatin1(insert), {QStringLiteral("X1"), QStringLiteral("C001"), QStringLiteral("华信建设有限公司"), 500, today});
    Exec(QString::fromLatin1(insert), {QStringLiteral("X2"), QStringLiteral("C002"), QStringLiteral("东方电子科技公司"), 800, today});
    Exec(QString::fromLatin1(insert), {QStringLiteral("X3"), QStringLiteral("C001"), QStringLiteral("华信建设有限公司"), 200, today});

    ASSERT_TRUE(session->Pick(kReceivables)) << "the menu carries 应收管理";
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("应收管理"));
    EXPECT_EQ(browser->OrderType(), 41);
    EXPECT_FALSE(browser->chkShowWSF()->isHidden());
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    GridControl& grid = browser->grdPage();
    const int x1 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("X1"));
    const int x2 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("X2"));
    const int x3 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("X3"));
    ASSERT_TRUE(x1 > 0 && x2 > 0 && x3 > 0) << "today's issues are listed";
    EXPECT_LT(x3, x2) << "one customer's bills stand together";
    EXPECT_EQ(Cell(grid, x2, "WSFMoney"), QStringLiteral("800"));

    // The smallest step over the limit: 800.01 against 800 outstanding is refused, and the 800
    // typed further down is accepted. Together they fix the rule as "not greater than", with
    // equality allowed.
    Type(grid, x2, "BCSFMoney", QStringLiteral("800.01"));
    EXPECT_EQ(LastMessage(), QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"));
    grid.FinishEditing(true); // the user leaves the refused amount with Esc
    Type(grid, x1, "BCSFMoney", QStringLiteral("500"));
    Type(grid, x3, "BCSFMoney", QStringLiteral("50"));
    Type(grid, x2, "BCSFMoney", QStringLiteral("800"));
    Type(grid, x3, "BCSFMoney", QStringLiteral("50.50"));
    EXPECT_EQ(Cell(grid, x2, "BCSFMoney"), QStringLiteral("800")) << "the outstanding amount itself is accepted";
    EXPECT_EQ(Cell(grid, x1, "BCSFMoney"), QStringLiteral("500")) << "an accepted amount is written as its number";
    EXPECT_EQ(Cell(grid, x3, "BCSFMoney"), QStringLiteral("50.5"));
    // Replaces the 50.50, which was typed to see how the cell writes a number, so that the totals
    // checked below come out as 550 and 150.
    Type(grid, x3, "BCSFMoney", QStringLiteral("50"));

    // The answers are queued in the order the boxes appear, and before Build, because the boxes
    // come up while that call is still running. The Yes to the second box leads to the receipt
    // being opened.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbYes);
    long shownType = 0;
    int shownLines = 0;
    // The handler runs while the modal dialog is up, so it copies what is needed into locals that
    // outlive it. It closes whatever dialog came, so Build can return; if that was not a bill
    // editor, shownType stays 0 and the check below fails.
    session->OnNextModal([&](QDialog& dialog) {
        if (auto* editor = qobject_cast<dlgOrder*>(&dialog)) {
            shownType = editor->OrderType();
            shownLines = editor->grdPage().Rows() - editor->grdPage().FixedRows();
        }
        dialog.close();
    });
    browser->tbrTop_ButtonClick(QStringLiteral("Build"));
    EXPECT_EQ(shownType, 81) << "the last receipt opens in the editor";
    EXPECT_GE(shownLines, 1);
    // The prefix in Remark separates the receipts built by this step from others the table may
    // hold.
    EXPECT_EQ(Number("Select Count(*) From JXC_SFB Where OrderType = 81 And Remark Like '直接生成%'"), 2);
    // X1 with 500 and X3 with 50 share one receipt. Two separate receipts would make this read 500
    // or 50, as Number takes the first row alone.
    EXPECT_EQ(Number("Select TotalPrice From JXC_SFB Where Customer = '华信建设有限公司' And OrderType = 81 "
                     "And Remark Like '直接生成%'"), 550);
    EXPECT_EQ(Number("Select YSFMoney From JXC_IOCK Where Code = 'X3'"), 50);
    // The build reads the list again, so the row numbers found earlier no longer count and each
    // bill is looked up afresh by its code.
    const int after1 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("X1"));
    const int after3 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("X3"));
    EXPECT_EQ(Cell(grid, after1, "WSFMoney"), QStringLiteral("0")) << "the list is read again";
    EXPECT_EQ(Cell(grid, after3, "WSFMoney"), QStringLiteral("150"));
    EXPECT_EQ(Cell(grid, after3, "BCSFMoney"), QString());
    browser->close();
}

// A receipt built from an issue is a receipt of its own: not referenced,
// audited or executed because the issue is, and stored in the receipts'
// direction. A first marked issue without a customer builds nothing at all.
TEST_P(BrowserWindowTest, ABuiltReceiptStartsItsOwnLifeAndNeedsAPartyFirst) {
    if (!Started())
        return;
    const QString today = core::Today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
    // FlagF 1, CheckFlag 1 and InOutType -1 are the opposite of what the new receipt should hold
    // (0, 0 and 1). A value carried over from the issue would therefore show up in the checks at
    // the end.
    const char* insert = "Insert Into JXC_IOCK (OrderType, Code, OrderCaption, CustomerCode, Customer, TotalPrice, "
                         "InOutType, FlagE, FlagF, CheckFlag, BillMan, BillDate) Values (41, ?, '销售出库单', ?, ?, ?, -1, "
                         "0, 1, 1, 'Admin', ?)";
    // QString("") is empty but not null in Qt, unlike QString(), so the customer is given as an
    // empty text.
    Exec(QString::fromLatin1(insert), {QStringLiteral("N0"), QString(""), QString(""), 70, today});
    Exec(QString::fromLatin1(insert), {QStringLiteral("Y1"), QStringLiteral("C001"), QStringLiteral("华信建设有限公司"), 300, today});

    ASSERT_TRUE(session->Pick(kReceivables));
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    GridControl& grid = browser->grdPage();
    const int n0 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("N0"));
    const int y1 = RowOf(grid, QStringLiteral("Code"), QStringLiteral("Y1"));
    ASSERT_TRUE(n0 > 0 && y1 > 0);
    // The refusal tested below concerns the first marked row. If Y1 stood above N0, Build would
    // meet a bill with a customer first and the test would cover a different case.
    ASSERT_LT(n0, y1) << "the issue without a customer comes first";
    // Counted beforehand instead of taking the table to be empty, so receipts already in it do not
    // disturb the comparison.
    const double before = Number("Select Count(*) From JXC_SFB");

    // The first amount names no customer: nothing is asked and nothing built.
    Type(grid, n0, "BCSFMoney", QStringLiteral("70"));
    Type(grid, y1, "BCSFMoney", QStringLiteral("300"));
    // Taken after the typing and right before Build, so that a message raised by an edit is not
    // counted as one of the build's.
    const qsizetype shown = session->Ui().Messages().size();
    browser->tbrTop_ButtonClick(QStringLiteral("Build"));
    EXPECT_EQ(session->Ui().Messages().size(), shown);
    EXPECT_EQ(Number("Select Count(*) From JXC_SFB"), before);
    // Y1 names a customer and has an amount, yet nothing is booked on it: the missing customer
    // stops the whole build and not just its own row.
    EXPECT_EQ(Number("Select YSFMoney From JXC_IOCK Where Code = 'Y1'"), 0);

    // Without it, the receipt is built in its own state.
    Type(grid, n0, "BCSFMoney", QStringLiteral("0"));
    // The second answer is No here, and no modal handler is registered. The receipt is examined in
    // the table, not in an editor.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbNo);
    browser->tbrTop_ButtonClick(QStringLiteral("Build"));
    // Asserted, not just expected, because the queries below would all read -1 without the
    // receipt. The messages shown so far are printed to tell why a build stopped.
    ASSERT_EQ(Number("Select Count(*) From JXC_SFB"), before + 1) << session->Ui().Messages().join("|").toStdString();
    // OldCode ties the receipt to the issue it was built from. The text starts with a blank so
    // that each check can put its own column in front.
    const QString built = QStringLiteral(" From JXC_SFB Where OldCode = 'Y1' And OrderType = 81");
    EXPECT_EQ(Number("Select FlagF" + built), 0) << "not referenced";
    EXPECT_EQ(Number("Select CheckFlag" + built), 0) << "not audited";
    EXPECT_EQ(Number("Select InOutType" + built), 1) << "money coming in";
    EXPECT_EQ(Number("Select YSFMoney From JXC_IOCK Where Code = 'Y1'"), 300);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
    browser->close();
}

// Searches with the condition panel open, then with it closed, then with the table gone. Y1 and Y2
// differ in their customer, so which of the two is listed tells whether the condition was applied.
TEST_P(BrowserWindowTest, TheConditionPanelNarrowsTheListAndThePopupFitsTheUse) {
    if (!Started())
        return;
    const QString today = core::Today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
    const char* insert = "Insert Into JXC_IOCK (OrderType, Code, CustomerCode, Customer, TotalPrice, InOutType, FlagE, "
                         "CheckFlag, BillMan, BillDate) Values (41, ?, ?, ?, 100, -1, 0, 1, 'Admin', ?)";
    Exec(QString::fromLatin1(insert), {QStringLiteral("Y1"), QStringLiteral("C001"), QStringLiteral("华信建设有限公司"), today});
    Exec(QString::fromLatin1(insert), {QStringLiteral("Y2"), QStringLiteral("C002"), QStringLiteral("东方电子科技公司"), today});
    ASSERT_TRUE(session->Pick(kReceivables));
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);

    // An entry is a pair of id and caption, and only the ids are collected. They are compared as
    // an ordered list, so an added, dropped or moved entry fails the test.
    std::vector<long> ids;
    for (const auto& entry : browser->PopupEntries(0))
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<long>{1, 4, 5, 8})) << "receipts are built here, never payments";

    // The same click opens and closes the panel: CtrlItems() is set after the first one and null
    // after the second. The customer control belongs to the open panel and must not be used once
    // it is closed.
    browser->cmdSql_Click();
    ASSERT_NE(browser->CtrlItems(), nullptr) << "the bill type's header fields become conditions";
    ControlItem* customer = browser->CtrlItems()->GetItem(QStringLiteral("Customer"));
    ASSERT_NE(customer, nullptr);
    // No customer has a quote in the name, so the list has to be empty. The same text without the
    // quote then finds Y2, whose name merely begins with it, so the condition matches part of a
    // value.
    customer->SetText(QStringLiteral("东方'"));
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    EXPECT_EQ(browser->grdPage().Rows() - browser->grdPage().FixedRows(), 0) << "a quote stays part of the value";
    customer->SetText(QStringLiteral("东方"));
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    EXPECT_GT(RowOf(browser->grdPage(), QStringLiteral("Code"), QStringLiteral("Y2")), 0);
    EXPECT_LT(RowOf(browser->grdPage(), QStringLiteral("Code"), QStringLiteral("Y1")), 0);
    browser->cmdSql_Click();
    EXPECT_EQ(browser->CtrlItems(), nullptr);
    // The customer condition was still filled in when the panel closed. Y1, which it had kept out,
    // is listed again, so a search takes conditions from an open panel only.
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    EXPECT_GT(RowOf(browser->grdPage(), QStringLiteral("Code"), QStringLiteral("Y1")), 0) << "a hidden panel sets nothing";

    // A search whose statement cannot run leaves the bills shown.
    Exec(QStringLiteral("Alter Table JXC_IOCK Rename To JXC_IOCK_Away"));
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    // The table gets its name back before anything is checked, so the steps that follow meet the
    // usual schema.
    Exec(QStringLiteral("Alter Table JXC_IOCK_Away Rename To JXC_IOCK"));
    EXPECT_GT(RowOf(browser->grdPage(), QStringLiteral("Code"), QStringLiteral("Y1")), 0) << "a failed search keeps the list";

    browser->grdPage().Select(browser->grdPage().FixedRows(), 1);
    browser->tbrTop_ButtonMenuClick(QStringLiteral("PrintSel"));
    browser->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    const QStringList shown = session->Ui().Messages();
    // Looked for among all messages instead of as the last one, because two commands have run
    // since the search and either may have spoken.
    EXPECT_TRUE(shown.contains(QStringLiteral("未选定左边单据内容，无法上传附件"))) << shown.join('|').toStdString();
    browser->close();
}

// Uses a seeded purchase order of 2026-02-01 and moves the range around it. From 02-01 to 02-01 it
// is listed, from 02-02 to 02-28 it is not, so the range includes its first day and starts no
// earlier.
TEST_P(BrowserWindowTest, APlainBillSearchListsTheRememberedBillTypeInTheDateRange) {
    if (!Started())
        return;
    session->Pick(1609); // the purchase orders' search
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->cmbType()->isHidden()) << "the bill search offers every visible bill type";
    // Checked before the data is read, because a combo box without a current entry returns an
    // invalid QVariant, which converts to 0 and would hide the real cause.
    ASSERT_GE(browser->cmbType()->currentIndex(), 0);
    EXPECT_EQ(browser->cmbType()->currentData().toLongLong(), 1);
    browser->dtpStart()->setDate(QDate(2026, 2, 1));
    browser->dtpEnd()->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(browser->dtpStart()->text(), QStringLiteral("2026-02-01")) << "dates read as everywhere else";
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    EXPECT_GT(RowOf(browser->grdPage(), QStringLiteral("Code"), QStringLiteral("CD2026020001")), 0)
        << "a bill of the first day of the range is listed";
    browser->dtpStart()->setDate(QDate(2026, 2, 2));
    browser->dtpEnd()->setDate(QDate(2026, 2, 28));
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    EXPECT_LT(RowOf(browser->grdPage(), QStringLiteral("Code"), QStringLiteral("CD2026020001")), 0);
    browser->close();
}

// A bill double-clicked in the browser opens to be looked at: in find mode,
// over the browser, which owns it.
TEST_P(BrowserWindowTest, ABillOpenedFromTheBrowserIsItsOwnInFindMode) {
    if (!Started())
        return;
    session->Pick(1609); // the purchase orders' search
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    browser->dtpStart()->setDate(QDate(2026, 2, 1));
    browser->dtpEnd()->setDate(QDate(2026, 2, 1));
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    GridControl& bills = browser->grdPage();
    const int row = RowOf(bills, QStringLiteral("Code"), QStringLiteral("CD2026020001"));
    ASSERT_GT(row, 0);
    // The double-click handler is called without a position and works on the grid's current row,
    // so the bill has to be selected first.
    bills.Select(row, bills.ColIndex(QStringLiteral("Code")));
    browser->grdPage_DblClick();
    // This editor is not caught by a modal handler. It is searched for among the open windows,
    // once Settle has let the opening finish.
    testsupport::MainWindowSession::Settle();
    auto* editor = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(editor, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(',').toStdString();
    EXPECT_EQ(editor->parentWidget(), browser) << "owned by the browser";
    EXPECT_EQ(editor->SeeMode(), 2);
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("[查找模式]"))) << editor->windowTitle().toStdString();
    EXPECT_EQ(editor->txtCode().text(), QStringLiteral("CD2026020001"));
    // The editor is a child of the browser, and in Qt a parent destroys its children. Closing it
    // first keeps the pointer from being used after its owner has gone.
    editor->close();
    browser->close();
}

// 设置显示订单 under 设置: the ticked bill types leave the type list of the
// next search; the open browser keeps its list, and a cancelled choice
// changes nothing.
TEST_P(BrowserWindowTest, BillTypesTickedAsHiddenLeaveTheNextSearchsTypeList) {
    if (!Started())
        return;
    // OrderList is read through gDbSys, while Number and Text go through gDbAdo, hence a reader of
    // its own. It gives -1 for a missing row, which is neither shown (0) nor hidden (1).
    const auto hidden = [] {
        const auto rs = core::gDbSys->OpenRs(QStringLiteral("Select IsHide From OrderList Where ID=1"));
        return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
    };
    // Ticks or clears the purchase orders in the dialog, then OK or cancel.
    const auto choose = [this](dlgFindOrder& browser, bool tick, bool ok, QString* caption) {
        // Captured by value: the handler runs later than this statement and needs its own copies
        // of tick and ok. The caption is a copied pointer to a string of the test, which outlives
        // the dialog.
        session->OnNextModal([=](QDialog& dialog) {
            auto* input = qobject_cast<dlgInput*>(&dialog);
            if (!input) {
                dialog.close();
                return;
            }
            *caption = input->windowTitle();
            // The entry is recognised by the bill type id stored under UserRole, not by its text
            // or place in the list. The other types keep their ticks, so the change concerns type
            // 1 alone.
            for (int i = 0; i < input->lstBox->count(); ++i)
                if (input->lstBox->item(i)->data(Qt::UserRole).toLongLong() == 1)
                    input->lstBox->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
            ok ? input->cmdOK_Click() : input->cmdCancel_Click();
        });
        QAction* set = browser.ToolButton(QStringLiteral("Set"));
        // A failure here returns from the lambda and not from the test. That is why the calls to
        // choose are wrapped in ASSERT_NO_FATAL_FAILURE, which stops the test as well.
        ASSERT_TRUE(set && set->menu());
        for (QAction* entry : set->menu()->actions())
            if (entry->objectName() == QLatin1String("SetOrderList"))
                entry->trigger();
        testsupport::MainWindowSession::Settle();
    };
    session->Pick(1609); // the purchase orders' search
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    // Type 1 has to be offered at the start, or its absence from the second browser would prove
    // nothing.
    ASSERT_GE(browser->cmbType()->findData(1), 0);
    QString caption;
    ASSERT_NO_FATAL_FAILURE(choose(*browser, true, false, &caption));
    EXPECT_EQ(caption, QStringLiteral("隐藏下拉订单列表"));
    EXPECT_EQ(hidden(), 0) << "cancelled";
    ASSERT_NO_FATAL_FAILURE(choose(*browser, true, true, &caption));
    EXPECT_EQ(hidden(), 1);
    EXPECT_GE(browser->cmbType()->findData(1), 0) << "the open browser keeps its list";
    browser->close();
    // The first browser must be gone before the next Pick. Otherwise the look-up by class could
    // return the old window, which still offers type 1, instead of one that has read the changed
    // list.
    testsupport::MainWindowSession::Settle();

    session->Pick(1609);
    browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    EXPECT_LT(browser->cmbType()->findData(1), 0) << "purchase orders are no longer offered";
    // Type 2 was not ticked and must remain. This also rules out that type 1 is missing because
    // the list came up empty.
    EXPECT_GE(browser->cmbType()->findData(2), 0);
    EXPECT_EQ(browser->cmbType()->currentIndex(), -1) << "the remembered type is hidden: none is chosen";
    // Clears the messages of the earlier steps, so the comparison with a list of one shows that
    // the search raised exactly this message and no other.
    session->Ui().Reset();
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("请选择要查找的订单类型!")});
    // Besides testing that a tick can be removed, this puts the OrderList row back to the state it
    // had at the start.
    ASSERT_NO_FATAL_FAILURE(choose(*browser, false, true, &caption));
    EXPECT_EQ(hidden(), 0) << "cleared again";
    browser->close();
}

// Opens a sales issue, then the browser with that editor as its receiver. In this use the rows are
// goods lines instead of bills, and a double-click passes the line on to the editor's grid.
TEST_P(BrowserWindowTest, AsLinePickerTheBrowserHandsEarlierSalesLinesToTheEditor) {
    if (!Started())
        return;
    // The goods record for the code picked below is added only if it is not there yet, which
    // avoids a second row with the same code.
    if (Number("Select Count(*) From Pub_CJB Where Code = '010001'") == 0)
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) Values (1, '010001', 'A4复印纸', '包', 22, 18.5)");
    ASSERT_TRUE(session->Pick(28041)) << "the 单据 menu's sales issue";
    auto* editor = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(editor, nullptr);
    // The window is opened by a request naming its kind and the call to make on it, here InitEx
    // with an empty value and bill type 41. The table and grid type checked below follow from
    // that.
    shell::WindowRequest request = shell::MakeWindowRequest(shell::WindowKind::BillBrowser, QStringLiteral("相关订单"),
                                                            {{QStringLiteral("InitEx"), {QVariant(), 41}}});
    // The editor is handed over as its GoodsLineReceiver part, so the cast names that base
    // explicitly. The editor has to stay open as long as the browser may send lines to it.
    request.receiver = static_cast<shell::GoodsLineReceiver*>(editor);
    ASSERT_TRUE(shell::OpenWindow(request));
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->TableName(), QStringLiteral("v_cjSale"));
    EXPECT_EQ(browser->GridType(), 319);
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("Build"))->isVisible() == false);
    browser->dtpStart()->setDate(QDate(2026, 1, 10));
    browser->dtpEnd()->setDate(QDate(2026, 1, 10));
    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    GridControl& list = browser->grdPage();
    const int row = RowOf(list, QStringLiteral("CLCode"), QStringLiteral("010001"));
    ASSERT_GT(row, 0) << "the sales lines of the day";
    // Typing a price shows the arrow of its price list in that cell only.
    const int price = list.ColIndex(QStringLiteral("Price"));
    ASSERT_GT(price, 0);
    bool cancel = false;
    // The grid's events are called by hand here, so no cell editor is really opened. The handler
    // reports through cancel, which must stay false for the price to be editable.
    browser->grdPage_BeforeEdit(row, price, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(list.Cell(platform::grid::CellPicture, row, price).isValid()) << "the arrow while the price is edited";
    EXPECT_EQ(list.Cell(platform::grid::CellPictureAlignment, row, price).toInt(), platform::grid::AlignRightCenter)
        << "at the cell's right edge, centred";
    // The arguments are the old row and column, then the new ones. Moving one column to the right
    // within the row does not take the arrow away.
    browser->grdPage_AfterRowColChange(row, price, row, price + 1);
    EXPECT_TRUE(list.Cell(platform::grid::CellPicture, row, price).isValid()) << "the same row keeps it";
    // FixedRows() - 1 is the last header row, a row that exists whatever the list holds, so this
    // counts as leaving the line even if it is the only one.
    browser->grdPage_AfterRowColChange(row, price, list.FixedRows() - 1, price);
    EXPECT_FALSE(list.Cell(platform::grid::CellPicture, row, price).isValid()) << "gone once the row is left";
    // The row changes above were only reported to the handler. The grid's own current row is set
    // here, because the double-click takes its line from there.
    list.Select(row, 1);
    browser->grdPage_DblClick();
    EXPECT_GT(RowOf(editor->grdPage(), QStringLiteral("CLCode"), QStringLiteral("010001")), 0)
        << "the line went into the calling bill";
    browser->close();
}

// Adds the start that the source-bill tests share: a new purchase receipt with its vendor filled
// in, and the command that opens the picker from it.
class SourcePickerTest : public BrowserWindowTest {
protected:
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value. Failures are
    // recorded with EXPECT, and a missing editor is returned as null, which the caller has to
    // assert on.
    dlgOrder* NewReceiptOfVendor() {
        EXPECT_TRUE(session->Pick(kNewPurchaseReceipt));
        auto* editor = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
        if (!editor)
            return nullptr;
        ControlItem* vender = editor->CtrlItems() ? editor->CtrlItems()->GetItem(QStringLiteral("Vender")) : nullptr;
        EXPECT_NE(vender, nullptr);
        if (vender)
            vender->SetText(QStringLiteral("宏达钢铁贸易公司"));
        return editor;
    }
    // The editor's 查找 entry of its line pop-up, as the user picks it.
    static void PickSourceBills(dlgOrder& editor) {
        // The entry may stand in any of the three pop-ups asked for, so the result is gathered
        // over all of them.
        bool offered = false;
        for (long kind : {0L, 1L, 2L})
            for (const dlgOrder::PopupEntry& entry : editor.PopupMenuItems(kind))
                offered = offered || entry.id == billeditor::Id(billeditor::BillCommand::FindRelatedBill);
        EXPECT_TRUE(offered) << "the line pop-up offers the source bills";
        // Runs the command itself, and the picker comes up within this call. A test that wants to
        // act in the picker has to register its OnNextModal handler before calling this.
        editor.CmdBars_Execute(billeditor::Id(billeditor::BillCommand::FindRelatedBill));
    }
};

// Picks one line of a bill: the bill is made current, its lines are loaded into the lower grid,
// and the marked line goes into the receipt. The order CD2026020001 still has 4 of goods 020001
// open, and that 4 must arrive as the amount.
TEST_P(SourcePickerTest, OpenLinesOfAPurchaseOrderGoIntoTheReceiptByLine) {
    if (!Started())
        return;
    dlgOrder* editor = NewReceiptOfVendor();
    ASSERT_NE(editor, nullptr);
    // An ASSERT inside the handler ends the handler alone. The result is carried out in this
    // variable and asserted again after the picker has closed, so the test does not go on to look
    // for a line that was never inserted.
    bool listed = false;
    session->OnNextModal([&](QDialog& dialog) {
        auto* picker = qobject_cast<dlgRelOrder*>(&dialog);
        ASSERT_NE(picker, nullptr);
        const int row = RowOf(picker->grdPage(), QStringLiteral("Code"), QStringLiteral("CD2026020001"));
        listed = row > 0;
        ASSERT_TRUE(listed);
        picker->grdPage().SetRow(row);
        // Fills the lower grid with the lines of the current bill. It has to follow SetRow, since
        // it takes no argument and works on the row set there.
        picker->LoadProp();
        GridControl& lines = picker->grdProp();
        ASSERT_GT(lines.Rows(), lines.FixedRows());
        EXPECT_EQ(Cell(lines, lines.FixedRows(), "UnAmountExec").toDouble(), 4);
        // InsertLines takes the lines marked in the lower grid, so the mark has to be set before
        // the command runs.
        lines.SetIsSelected(lines.FixedRows(), true);
        picker->CmdBars_Execute(RelOrderEntry::InsertLines);
        dialog.close();
    });
    PickSourceBills(*editor);
    ASSERT_TRUE(listed) << "the vendor's open purchase order is listed";
    GridControl& grid = editor->grdPage();
    const int row = RowOf(grid, QStringLiteral("CLCode"), QStringLiteral("020001"));
    ASSERT_GT(row, 0) << "the order's line is in the receipt";
    EXPECT_EQ(Cell(grid, row, "Amount").toDouble(), 4) << "only the open quantity";
    // The link to the source is not read from a column but from the line object behind the row. It
    // holds the order's code and its bill type, 1 for a purchase order.
    const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->RelBillCode, QStringLiteral("CD2026020001"));
    EXPECT_EQ(line->RelOrderType, 1);
}

// Takes the bill as a whole: its row is marked in the upper grid and no line is chosen. The
// receipt must end up as in the test by line, with the open 4 and the link to the order.
TEST_P(SourcePickerTest, AWholePurchaseOrderGoesIntoTheReceiptAndTheMissingVendorIsAskedFor) {
    if (!Started())
        return;
    dlgOrder* editor = NewReceiptOfVendor();
    ASSERT_NE(editor, nullptr);
    session->OnNextModal([&](QDialog& dialog) {
        auto* picker = qobject_cast<dlgRelOrder*>(&dialog);
        ASSERT_NE(picker, nullptr);
        const int row = RowOf(picker->grdPage(), QStringLiteral("Code"), QStringLiteral("CD2026020001"));
        ASSERT_GT(row, 0);
        // Marking the bill is enough here. Neither SetRow nor LoadProp is called, since
        // InsertBills goes by the marks in the upper grid.
        picker->grdPage().SetIsSelected(row, true);
        picker->CmdBars_Execute(RelOrderEntry::InsertBills);
        dialog.close();
    });
    PickSourceBills(*editor);
    GridControl& grid = editor->grdPage();
    const int row = RowOf(grid, QStringLiteral("CLCode"), QStringLiteral("020001"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(Cell(grid, row, "Amount").toDouble(), 4);
    const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->RelBillCode, QStringLiteral("CD2026020001"));
    EXPECT_EQ(line->RelOrderType, 1);

    ControlItem* vender = editor->CtrlItems()->GetItem(QStringLiteral("Vender"));
    vender->SetText(QString());
    // No modal handler is registered this time, because the command has to stop at the message
    // before any picker opens.
    PickSourceBills(*editor);
    EXPECT_EQ(LastMessage(), QStringLiteral("请选择供应商！")) << "no picker without the vendor";
}

// Records the number of listed bills after four steps, expected as 1, 0, 1, 0: the first list
// without dates, the code with a quote, the code without it, and the same code with a range that
// starts a day after the bill.
TEST_P(SourcePickerTest, TheSearchAppliesTheDateRangeTheMakerAndTheConditionSlots) {
    if (!Started())
        return;
    dlgOrder* editor = NewReceiptOfVendor();
    ASSERT_NE(editor, nullptr);
    // The counts are collected and compared after the picker has closed, so one expectation shows
    // the whole sequence. A handler that stopped early would leave the list too short.
    std::vector<int> found;
    session->OnNextModal([&](QDialog& dialog) {
        auto* picker = qobject_cast<dlgRelOrder*>(&dialog);
        ASSERT_NE(picker, nullptr);
        const auto listed = [picker] { return picker->grdPage().Rows() - picker->grdPage().FixedRows(); };
        found.push_back(listed()); // the first list has no date range
        picker->dtpStart()->setDate(QDate(2026, 2, 1));
        picker->dtpEnd()->setDate(QDate(2026, 2, 1));
        EXPECT_EQ(picker->dtpEnd()->text(), QStringLiteral("2026-02-01"));
        QComboBox* code = nullptr;
        // Which slot holds the bill code is not fixed by position. Each slot in use carries its
        // column name in the "key" property, and hidden ones are passed over.
        for (int i = 0; i < dlgRelOrder::kSlots; ++i)
            if (!picker->cmbField(i)->isHidden() && picker->cmbField(i)->property("key").toString() == QLatin1String("Code"))
                code = picker->cmbField(i);
        ASSERT_NE(code, nullptr) << "the grid's condition columns become slots";
        code->setEditText(QStringLiteral("CD2026'"));
        // The text typed is just the start of CD2026020001, so the bill can be found only when
        // part of a value is enough.
        picker->chkSqlLike()->setChecked(true);
        picker->tbrPropEx_ButtonClick(QStringLiteral("Find"));
        found.push_back(listed());
        code->setEditText(QStringLiteral("CD2026"));
        picker->tbrPropEx_ButtonClick(QStringLiteral("Find"));
        found.push_back(listed());
        // The code condition stays as it was when it found the bill, so the drop from 1 to 0 comes
        // from the dates alone and both conditions apply together.
        picker->dtpStart()->setDate(QDate(2026, 2, 2));
        picker->dtpEnd()->setDate(QDate(2026, 2, 28));
        picker->tbrPropEx_ButtonClick(QStringLiteral("Find"));
        found.push_back(listed());
        dialog.close();
    });
    PickSourceBills(*editor);
    EXPECT_EQ(found, (std::vector<int>{1, 0, 1, 0}));
}

// Follows one project from its refused release to the final one. Two of its three review templates
// are marked as required, yet approving the contract item is enough here, since the pipeline item
// does not apply to this project. The failure cases in between must leave the tables and the grid
// as they were.
TEST_P(BrowserWindowTest, AProjectIsReleasedForSettlementOnlyOnceItsRequiredItemsAreApproved) {
    if (!Started())
        return;
    // Both tables are emptied first, so the three templates inserted next are the whole list and
    // the row count of 3 below is exact.
    Exec("Delete From HT_AUTHTemp");
    Exec("Delete From HT_Auth");
    Exec("Insert Into HT_AUTHTemp (OrderType, OrderCaption, AuthRequire, NeedAuth) Values (1, '合同审核', '审核合同', 1)");
    Exec("Insert Into HT_AUTHTemp (OrderType, OrderCaption, AuthRequire, NeedAuth) Values (2, '管线表', '管线', 1)");
    // NeedAuth 0 makes this item optional. It also gets no row in HT_Auth, which the refused
    // approval below depends on.
    Exec("Insert Into HT_AUTHTemp (OrderType, OrderCaption, AuthRequire, NeedAuth) Values (3, '备案', '可选', 0)");
    // A blank WGState makes sure that the finished state read at the end was written by the
    // release and was not there before.
    Exec("Update HTB Set GCType = '土建', WGState = '' Where ID = 1");
    // The contract review alone gets an approval row. It points to record 1 of HTB, and its
    // AuthResult is left unset, so it counts as submitted but not yet approved.
    Exec("Insert Into HT_Auth (OrderType, OrderCaption, TableName, OrderID, ObjID, HTCode, BillDate) "
         "Values (1, '合同审核', 'HTB', 1, 1, 'HT2026001', '2026-03-02')");

    session->Pick(kContractApproval);
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("查找订单"));
    browser->cmdAudid_Click();
    EXPECT_EQ(LastMessage(), QStringLiteral("还未选择项目，请先选择项目！"));

    // The project chooser is closed without a choice. The next step then hands the project to the
    // browser directly, with its code, its name and the id 1 of its HTB row.
    session->OnNextModal([](QDialog& dialog) { dialog.close(); });
    browser->cmdSelHT_Click();
    browser->SetControlText(QStringLiteral("HT2026001"), QStringLiteral("办公楼装修工程合同"), 1);
    // The dates are hidden here, the chosen project is not.
    EXPECT_FALSE(browser->dtpStart()->isVisibleTo(browser));
    // isVisibleTo asks whether the widget would show if the browser did, so the answer does not
    // depend on the browser itself being on the screen.
    EXPECT_TRUE(browser->txtCode()->isVisibleTo(browser));
    EXPECT_EQ(browser->txtCode()->text(), QStringLiteral("办公楼装修工程合同"));
    const auto* projectCode = browser->findChild<QLabel*>(QStringLiteral("lblCode"));
    ASSERT_NE(projectCode, nullptr);
    EXPECT_TRUE(projectCode->isVisibleTo(browser));
    EXPECT_EQ(projectCode->text(), QStringLiteral("HT2026001"));
    GridControl& grid = browser->grdPage();
    ASSERT_EQ(grid.Rows() - grid.FixedRows(), 3) << "every review template of the project";
    // Picking the project again while its templates cannot be read keeps them shown.
    Exec("Alter Table HT_AUTHTemp Rename To HT_AUTHTemp_Away");
    browser->SetControlText(QStringLiteral("HT2026001"), QStringLiteral("办公楼装修工程合同"), 1);
    Exec("Alter Table HT_AUTHTemp_Away Rename To HT_AUTHTemp");
    ASSERT_EQ(grid.Rows() - grid.FixedRows(), 3) << "a failed look-up keeps the rows";
    EXPECT_EQ(browser->PopupEntries(0).back().second, QStringLiteral("审核"));

    const int optional = RowOf(grid, QStringLiteral("OrderCaption"), QStringLiteral("备案"));
    grid.SetRow(optional);
    browser->WinCmdMsg(FindOrderEntry::Approve);
    EXPECT_EQ(LastMessage(), QStringLiteral("该项目还没有提交审核的资料，无法审核！"))
        << "a template without its approval row is refused, not written to no table";

    // The contract review is still without a result, and the message names it as the item that
    // holds up the release.
    browser->cmdAudid_Click();
    EXPECT_EQ(LastMessage(), QStringLiteral("[合同审核]还有未审核的项目，请先审核完毕再进行项目结算！"));

    const int contract = RowOf(grid, QStringLiteral("OrderCaption"), QStringLiteral("合同审核"));
    grid.SetRow(contract);
    // Registers the answer for the next dialog only, so it has to be called again before each
    // approval. The opinion is kept as a pointer, which is fine for the string literals passed
    // here.
    const auto reviewWith = [this](const char* opinion) {
        session->OnNextModal([opinion](QDialog& dialog) {
            auto* input = qobject_cast<dlgInput*>(&dialog);
            ASSERT_NE(input, nullptr);
            input->cmbEdit->setEditText(QString::fromUtf8(opinion));
            input->cmdOK_Click();
        });
    };
    // A review left with the dialog's close writes nothing.
    session->OnNextModal([](QDialog& dialog) { dialog.close(); });
    browser->WinCmdMsg(FindOrderEntry::Approve);
    // Coalesce turns a NULL result into an empty text. Since Text gives "-" for a missing row,
    // this shows that the row is still there and has no result.
    EXPECT_EQ(Text("Select Coalesce(AuthResult, '') From HT_Auth Where HTCode = 'HT2026001'"), QString());
    // A review that cannot be stored is told, and neither table keeps half of it.
    Exec("Alter Table HTB Rename To HTB_Away");
    reviewWith("同意");
    // A review is written to HT_Auth and to the record's own table. With HTB renamed the second
    // write cannot succeed, so a result left in HT_Auth would mean that the two are not stored
    // together.
    browser->WinCmdMsg(FindOrderEntry::Approve);
    Exec("Alter Table HTB_Away Rename To HTB");
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("审核保存失败："))) << LastMessage().toStdString();
    EXPECT_EQ(Text("Select Coalesce(AuthResult, '') From HT_Auth Where HTCode = 'HT2026001'"), QString());
    EXPECT_EQ(Cell(grid, contract, "AuthResult"), QString());
    // A row naming no record table is refused aloud.
    const int tableCol = grid.ColIndex(QStringLiteral("TableName"));
    ASSERT_GT(tableCol, 0);
    // The approval takes its table name from the grid row, so changing the cell is enough and the
    // database stays as it is.
    grid.SetTextMatrix(contract, tableCol, QStringLiteral("HT_NoSuchRecords"));
    browser->WinCmdMsg(FindOrderEntry::Approve);
    EXPECT_EQ(LastMessage(), QStringLiteral("表名[HT_NoSuchRecords]无效！"));
    // The real name goes back into the cell, because the approval below reads it from there again.
    grid.SetTextMatrix(contract, tableCol, QStringLiteral("HTB"));

    session->OnNextModal([](QDialog& dialog) {
        auto* input = qobject_cast<dlgInput*>(&dialog);
        ASSERT_NE(input, nullptr);
        input->cmbEdit->setEditText(QStringLiteral("同意"));
        input->cmdOK_Click();
    });
    browser->WinCmdMsg(FindOrderEntry::Approve);
    // The opinion has to arrive in three places: the approval row, the project's own record and
    // the grid row on show.
    EXPECT_EQ(Text("Select AuthResult From HT_Auth Where HTCode = 'HT2026001'"), QStringLiteral("同意"));
    EXPECT_EQ(Text("Select AuthResult From HTB Where ID = 1"), QStringLiteral("同意"));
    EXPECT_EQ(Cell(grid, contract, "AuthResult"), QStringLiteral("同意"));

    // A later search by date shows other rows; the check still reads the
    // project's own items, and the pipeline table is not needed here.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    browser->cmdAudid_Click();
    EXPECT_EQ(Text("Select WGState From HTB Where ID = 1"), QStringLiteral("完工"));
    browser->close();
}

QV_ON_BOTH_ENGINES(Engines, BrowserWindowTest);
// Each fixture needs its own line, because GoogleTest instantiates by suite. Deriving from
// BrowserWindowTest does not repeat its tests under SourcePickerTest.
QV_ON_BOTH_ENGINES(Engines, SourcePickerTest);

} // namespace

} // namespace browserwindowtests
