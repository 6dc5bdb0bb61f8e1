/*
 * Plays a user who adds, edits and deletes rows on the property tabs of a contract or a client,
 * and checks the stored rows together with the totals that depend on them. SetUp selects the first
 * contract; ShowTab brings up a tab, PlayForm queues what happens in the next input form, and a
 * toolbar click or OpenRow then opens that form. PlayForm has to come before the command, because
 * the form is modal and is finished by the time the command returns. The helpers share window and
 * owner, which the client tests point at a list and record of their own.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QDialog>
#include <QTabBar>

#include <gtest/gtest.h>

// The rows of a record's property tabs as the user adds and edits them in the
// running program: each tab's own input form, saved under the selected
// record, and what a contract's receipts do to its payment plan.
namespace proptabforms_test {

using listtest::Scalar;
using objlist::dlgCustomer;

// What the user saw in the form and typed into it.
struct FormVisit {
    // Filled by the handler that PlayForm queues, so it stays empty when the command opened no
    // form; the title checks print the messages shown for that case.
    QString title;
    QStringList shown; // the texts of the fields asked for, as the form opened
};

// Holds the list under test and the ID of its selected record. Both are set from the first
// contract here, and the helpers read them at the time of the call, not at the time of SetUp.
class PropertyTabForms : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        window = listtest::StartWindow(*session);
        ASSERT_NE(window, nullptr);
        window->grdPage()->SetRow(window->grdPage()->FixedRows());
        // Selecting the row is what makes the list hold a current record, so curID is read after
        // SetRow.
        owner = window->State().curID;
        ASSERT_GT(owner, 0);
    }

    // Shows the tab, its rows loaded afresh.
    void ShowTab(const QString& caption) {
        auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) {
                // A tab bar given the index it already has sends no change signal, so another tab
                // is shown first: tab 1 when the wanted tab is 0, otherwise tab 0. Without this
                // detour a tab that is already current would keep the rows it loaded before the
                // test inserted its own.
                tabs->setCurrentIndex(i == 0 ? 1 : 0);
                tabs->setCurrentIndex(i);
                return;
            }
        FAIL() << caption.toStdString();
    }

    // The next input form: notes its caption and the texts of `read`, types
    // `typed` (a combo-box field named in `chosen` is opened and its entry of
    // that text chosen, as the user picks it) and saves.
    void PlayForm(FormVisit& visit, const QStringList& read, const QList<QPair<const char*, QString>>& typed,
                  const QPair<const char*, QString>& chosen = {}) {
        // The visit is captured by reference and has to outlive the command that opens the form.
        // The three lists are copied, because callers pass temporaries that are gone when the
        // handler runs.
        session->OnNextModal([&visit, read, typed, chosen](QDialog& dialog) {
            visit.title = dialog.windowTitle();
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            for (const QString& field : read) {
                ControlItem* item = form->CtrlItems()->GetItem(field);
                // A field the form lacks is noted as a visible mark instead of being read through
                // a null pointer, so the comparison of the texts fails and shows which place was
                // empty.
                visit.shown << (item ? item->Text() : QStringLiteral("<none>"));
            }
            // With the default argument the pair's first pointer is null, and the choice from a
            // box is skipped.
            if (chosen.first) {
                ControlItem* item = form->CtrlItems()->GetItem(QString::fromLatin1(chosen.first));
                ASSERT_TRUE(item && item->cmbBox) << chosen.first;
                // The order copies a user's: the focus handler runs before the entry is looked up,
                // and the click handler after the entry is set. The receipt test depends on the
                // whole sequence, since it expects the chosen instalment to bring its amount due
                // into the form.
                form->mCtrlItems_GotFocus(item);
                const int index = item->cmbBox->findText(chosen.second);
                ASSERT_GE(index, 0) << "the owner's instalments are offered";
                item->cmbBox->setCurrentIndex(index);
                form->mCtrlItems_Click(item);
            }
            // Typing comes after the choice, so a typed text wins over a value that the choice put
            // into the same field.
            for (const auto& [field, text] : typed) {
                ControlItem* item = form->CtrlItems()->GetItem(QString::fromLatin1(field));
                ASSERT_NE(item, nullptr) << field;
                item->SetText(text);
            }
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
    }

    // Double-clicks the tab's row whose `key` cell holds `text`.
    void OpenRow(const char* key, const QString& text) {
        // The double click is sent as a signal, and the form opens and closes inside it. PlayForm
        // has to be called first, and the checks on its visit can follow directly. A text that is
        // not found stops before the signal, so no wrong row is opened.
        platform::grid::GridControl& rows = *window->grdProp();
        const int row = rows.FindRow(text, rows.FixedRows(), rows.ColIndex(QString::fromLatin1(key)));
        ASSERT_GE(row, rows.FixedRows()) << text.toStdString();
        rows.SetRow(row);
        emit rows.DblClick();
    }

    QStringList TabColumn(const char* key) const { return listtest::GridColumn(*window->grdProp(), key); }
    QString Messages() { return session->Ui().Messages().join('|'); }

    // A value of the owner's row of a table, found by a text column.
    QVariant Value(const char* sql, const QString& text) {
        // Binds the owner first and the text second, so the statement needs exactly two place
        // holders in that order.
        return Scalar(QString::fromLatin1(sql), {qlonglong(owner), text});
    }

    // Plain pointer that the client tests redirect to a list they hold themselves; it is usable as
    // long as that list lives.
    dlgCustomer* window = nullptr;
    // Changes together with window: Value binds it to its queries, and a stale ID would look up
    // the rows of another record.
    long owner = 0;
};

QV_ON_BOTH_ENGINES(BothEngines, PropertyTabForms);

TEST_P(PropertyTabForms, PlanRowsAreAddedAndEditedInThePlanFormUnderTheContract) {
    // Stored before the tab is shown, so loading the tab brings the row in. It starts with 800 due
    // and 800 open, nothing received.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into HT_SFJH (ObjID, Code, SFKName, YSMoney, WSFMoney) Values (?, 'JHT01', ?, 800, 800)"),
        {qlonglong(owner), QStringLiteral("测试款")}));
    ShowTab(QStringLiteral("收付款计划"));

    FormVisit added;
    // Types a name and an amount and leaves the rest to saving: the owner, a number and the open
    // amount have to come from the program. With nothing received, 50000 due leaves 50000 open.
    PlayForm(added, {}, {{"SFKName", QStringLiteral("质保金")}, {"YSMoney", QStringLiteral("50000")}});
    window->tbrPropEx_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(added.title, QStringLiteral("收付款计划_增加")) << Messages().toStdString();
    EXPECT_EQ(Value("Select Count(*) From HT_SFJH Where ObjID=? And SFKName=?", QStringLiteral("质保金")).toInt(), 1)
        << "saved under the selected contract";
    EXPECT_FALSE(Value("Select Code From HT_SFJH Where ObjID=? And SFKName=?", QStringLiteral("质保金")).toString().isEmpty())
        << "numbered";
    EXPECT_EQ(Value("Select WSFMoney From HT_SFJH Where ObjID=? And SFKName=?", QStringLiteral("质保金")).toDouble(), 50000)
        << "all of it open";
    EXPECT_TRUE(TabColumn("SFKName").contains(QStringLiteral("质保金"))) << TabColumn("SFKName").join(',').toStdString();

    FormVisit edited;
    // Notes the three texts before typing, so the form has to open on the seeded row with 800 in
    // it. Changing the amount due to 900 has to raise the open amount to 900 as well, since still
    // nothing is received.
    PlayForm(edited, {QStringLiteral("Code"), QStringLiteral("SFKName"), QStringLiteral("YSMoney")},
             {{"YSMoney", QStringLiteral("900")}});
    OpenRow("Code", QStringLiteral("JHT01"));
    EXPECT_EQ(edited.title, QStringLiteral("收付款计划_修改"));
    EXPECT_EQ(edited.shown, QStringList({QStringLiteral("JHT01"), QStringLiteral("测试款"), QStringLiteral("800")}));
    EXPECT_EQ(Value("Select YSMoney From HT_SFJH Where ObjID=? And Code=?", QStringLiteral("JHT01")).toDouble(), 900);
    EXPECT_EQ(Value("Select WSFMoney From HT_SFJH Where ObjID=? And Code=?", QStringLiteral("JHT01")).toDouble(), 900);
    EXPECT_EQ(Messages(), QString());
}

// A receipt names the instalment it pays; the instalment's received and open
// amounts follow the receipts stored for it through adding, changing and
// deleting, and agree with the contract's received sum.
TEST_P(PropertyTabForms, AReceiptOfAnInstalmentKeepsPlanAndContractInStep) {
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into HT_SFJH (ObjID, Code, SFKName, YSMoney, WSFMoney) Values (?, 'JHT02', ?, 800, 800)"),
        {qlonglong(owner), QStringLiteral("测试款")}));
    // The contract's stored sum is compared below with a fresh sum over its receipts, not with a
    // fixed number, so receipts the contract already has do not disturb the check.
    const auto contractReceived = [&] {
        return Scalar(QStringLiteral("Select SumYSFMoney From HTB Where ID=?"), {qlonglong(owner)}).toDouble();
    };
    // With no receipt left the sum is Null, which reads as 0.
    const auto storedReceived = [&] {
        return Scalar(QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=?"), {qlonglong(owner)}).toDouble();
    };
    // Joins the received and the open amount into one text, so a single comparison covers both:
    // 300 received of 800 reads as 300|500. The column name is put into the statement by arg,
    // while the owner is bound.
    const auto instalment = [&] {
        const QString sql = QStringLiteral("Select %1 From HT_SFJH Where ObjID=? And Code='JHT02'");
        return QStringLiteral("%1|%2")
            .arg(Scalar(sql.arg(QStringLiteral("YiShouMoney")), {qlonglong(owner)}).toDouble())
            .arg(Scalar(sql.arg(QStringLiteral("WSFMoney")), {qlonglong(owner)}).toDouble());
    };
    ShowTab(QStringLiteral("收付款记录"));

    FormVisit added;
    // Picks the instalment in the box and types 300 as received. The 800 expected in YSMoney below
    // is not typed anywhere, so it can come only from the choice.
    PlayForm(added, {},
             {{"Code", QStringLiteral("SFT01")}, {"SSMoney", QStringLiteral("300")}, {"SSDate", QStringLiteral("2026-03-06")}},
             {"SFKName", QStringLiteral("测试款")});
    window->tbrPropEx_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(added.title, QStringLiteral("收付款记录_增加")) << Messages().toStdString();
    EXPECT_EQ(Value("Select YSMoney From HT_SFB Where ObjID=? And Code=?", QStringLiteral("SFT01")).toDouble(), 800)
        << "the chosen instalment fills its amount due";
    EXPECT_EQ(instalment(), QStringLiteral("300|500"));
    EXPECT_EQ(contractReceived(), storedReceived());
    const int codeCol = window->grdProp()->ColIndex(QStringLiteral("Code"));
    const int row = window->grdProp()->FindRow(QStringLiteral("SFT01"), window->grdProp()->FixedRows(), codeCol);
    ASSERT_GE(row, window->grdProp()->FixedRows()) << TabColumn("Code").join(',').toStdString();
    EXPECT_EQ(window->grdProp()->TextMatrix(row, window->grdProp()->ColIndex(QStringLiteral("SFKName"))),
              QStringLiteral("测试款"))
        << "the list names the instalment";

    // The receipt list analysis shows the contract's name beside the instalment's.
    const QString stored = core::gDbSys->OpenRs(QStringLiteral("Select SqlQuery From AnlyList Where ID=222"))
                               ->Value(0)
                               .toString();
    // The analysis names the receipt by its own number (BillCode), the
    // contract by its code.
    const auto analysed = core::gDbAdo->OpenRsParams(stored + QStringLiteral(" Where BillCode=?"), {QStringLiteral("SFT01")});
    // A refused statement gives no recordset and a receipt that is not found gives an empty one;
    // both end here with the database's error. The stored text gets a Where appended, so it has to
    // be a query that accepts one at its end.
    ASSERT_TRUE(analysed && !analysed->Eof()) << core::gDbAdo->ErrorText().toStdString();
    EXPECT_EQ(analysed->Value(QStringLiteral("Name")),
              Scalar(QStringLiteral("Select Name From HTB Where ID=?"), {qlonglong(owner)}));
    EXPECT_EQ(analysed->Value(QStringLiteral("SFKName")).toString(), QStringLiteral("测试款"));

    FormVisit edited;
    PlayForm(edited, {QStringLiteral("SFKName")}, {{"SSMoney", QStringLiteral("200")}});
    OpenRow("Code", QStringLiteral("SFT01"));
    EXPECT_EQ(edited.title, QStringLiteral("收付款记录_修改"));
    EXPECT_EQ(edited.shown, QStringList{QStringLiteral("测试款")});
    // The receipt went from 300 to 200, so 800 due leaves 600 open. Adding the new amount to the
    // old one would have given 500|300.
    EXPECT_EQ(instalment(), QStringLiteral("200|600")) << "worked out again, not added to";
    EXPECT_EQ(contractReceived(), storedReceived());

    platform::grid::GridControl& rows = *window->grdProp();
    rows.Select(rows.FindRow(QStringLiteral("SFT01"), rows.FixedRows(), codeCol), 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    // Runs the deletion directly, with the question already answered yes. The instalment has to
    // return to nothing received and 800 open, and the contract's sum has to follow.
    window->ProcProp(4);
    EXPECT_EQ(instalment(), QStringLiteral("0|800"));
    EXPECT_EQ(contractReceived(), storedReceived());
}

// The same add and edit as on a contract, now on the client list: the note is stored under the
// client, and the client's date of last contact is brought up to the note's date.
TEST_P(PropertyTabForms, AClientsContactNotesAreAddedAndEditedInTheNoteForm) {
    std::unique_ptr<dlgCustomer> clients = listtest::Document(2);
    ASSERT_NE(clients, nullptr);
    // The fixture is pointed at the client list, so ShowTab, Value and TabColumn work on the
    // client from here on.
    window = clients.get();
    window->grdPage()->SetRow(window->grdPage()->FixedRows());
    owner = window->State().curID;
    ASSERT_GT(owner, 0);
    ShowTab(QStringLiteral("联系记录"));

    FormVisit added;
    PlayForm(added, {},
             {{"RelDate", QStringLiteral("2026-03-05")},
              {"Name", QStringLiteral("季度回访")},
              {"Remark", QStringLiteral("询问续约意向")}});
    window->tbrPropEx_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(added.title, QStringLiteral("联系记录_增加")) << Messages().toStdString();
    EXPECT_EQ(Value("Select Remark From CRM_NOTE Where ObjID=? And Name=?", QStringLiteral("季度回访")).toString(),
              QStringLiteral("询问续约意向"));
    EXPECT_TRUE(TabColumn("Name").contains(QStringLiteral("季度回访")));
    EXPECT_EQ(Scalar(QStringLiteral("Select LastRelDate From Pub_Customer Where ID=?"), {qlonglong(owner)})
                  .toDate(),
              QDate(2026, 3, 5))
        << "the client's last contact follows its notes";

    FormVisit edited;
    PlayForm(edited, {QStringLiteral("Name")}, {{"Name", QStringLiteral("季度回访（已完成）")}});
    OpenRow("Name", QStringLiteral("季度回访"));
    EXPECT_EQ(edited.title, QStringLiteral("联系记录_修改"));
    EXPECT_EQ(edited.shown, QStringList{QStringLiteral("季度回访")});
    EXPECT_EQ(Value("Select Count(*) From CRM_NOTE Where ObjID=? And Name=?", QStringLiteral("季度回访（已完成）")).toInt(),
              1);
    EXPECT_EQ(Messages(), QString());
}

// The approval steps are the approval engine's rows: no form enters them.
TEST_P(PropertyTabForms, ATabWithoutARecordTypeOpensNoForm) {
    ShowTab(QStringLiteral("审批步骤"));
    // Compared with the count after the command, so forms opened earlier in the session do not
    // matter.
    const int shown = session->ModalsShown().size();
    window->ProcProp(2);
    EXPECT_EQ(session->ModalsShown().size(), shown);
    EXPECT_EQ(Messages(), QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"));
}

} // namespace proptabforms_test

namespace proptabforms_test {

// A bill deleted from a client's bill tab takes its lines with it; another
// bill's lines stay.
TEST_P(PropertyTabForms, ABillDeletedFromItsTabTakesItsLines) {
    std::unique_ptr<dlgCustomer> clients = listtest::Document(2);
    ASSERT_NE(clients, nullptr);
    window = clients.get();
    window->grdPage()->SetRow(window->grdPage()->FixedRows());
    owner = window->State().curID;
    ASSERT_GT(owner, 0);
    platform::db::DbGate11& db = *core::gDbAdo;
    // Two bills of the same client with one line each. XS-T1 is deleted and XS-T2 is the control:
    // a deletion that took lines by client or by goods code would remove its line too.
    for (const char* code : {"XS-T1", "XS-T2"}) {
        ASSERT_TRUE(db.ExecSqlParams(QStringLiteral("Insert Into JXC_IOCK (ObjID, OrderType, Code) Values (?, 41, ?)"),
                                     {qlonglong(owner), QString::fromLatin1(code)}));
        ASSERT_TRUE(db.ExecSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, CLCode) Values (?, 'M1')"),
                                     {QString::fromLatin1(code)}));
    }
    ShowTab(QStringLiteral("销售出库单"));
    platform::grid::GridControl& rows = *window->grdProp();
    const int row = rows.FindRow(QStringLiteral("XS-T1"), rows.FixedRows(), rows.ColIndex(QStringLiteral("Code")));
    ASSERT_GE(row, rows.FixedRows()) << TabColumn("Code").join(',').toStdString();
    // Sets both the current row and the selection to the bill, so the command finds the same row
    // whichever of the two it goes by.
    rows.SetRow(row);
    rows.Select(row, 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->tbrPropEx_ButtonClick(QStringLiteral("Delete"));
    const auto count = [](const char* sql) { return Scalar(QString::fromLatin1(sql)).toInt(); };
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code='XS-T1'"), 0) << Messages().toStdString();
    EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode='XS-T1'"), 0);
    EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode='XS-T2'"), 1);
}

} // namespace proptabforms_test
