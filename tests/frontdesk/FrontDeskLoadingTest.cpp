// The money the checkout screen starts from, through the real main window and
// its board: the group of resources on one bill totalled stay by stay, and a
// bill below the resource's minimum made up from what was consumed.
#include "FrontDeskBoardFixture.h"
#include "billeditor/dlgOrder.h"
#include "bills/BillText.h"
#include "bills/clsMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "frontdesk/SettlementPane.h"
#include "frontdesk/frmHotel.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "shell/frmMain.h"
#include "startup/AccountSetParameters.h"
#include "startup/NewAccountSetData.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

namespace frontdeskloading {
namespace {

using testsupport::MainWindowSession;

dlgOrder& Editor(QDialog& dialog) { return dynamic_cast<dlgOrder&>(dialog); }

void Header(dlgOrder& editor, const char* field, const QString& text) {
    ControlItem* item = editor.CtrlItems() ? editor.CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    ASSERT_NE(item, nullptr) << field;
    item->SetText(text);
}

// What the checkout screen shows of the bill before anything is typed.
struct CheckoutScreen {
    QString flag;          // 消费金额：...
    QString total;         // the header's amount due
    QStringList left;      // the resources of the group, by code
    QStringList lines;     // the consumption lines' names
    QString makeUp;        // the make-up line's amount, empty without one
};

class FrontDeskLoading : public frontdesktests::FrontDeskBoardFixture {
protected:
    // Opens the resource for a guest, the add-consumption-after box cleared.
    void Open(frmHotel& board, const QString& code) {
        Choose(board, code);
        session->OnNextModal([](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            editor.HotelUI().chkRelOper->setChecked(false);
            Header(editor, "Customer", QStringLiteral("散客"));
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        Click(board, QStringLiteral("cmd1162"));
    }
    // Consumption of the goods, typed into the entry row and kept with OK.
    void Consume(frmHotel& board, const QString& code, const QString& goods, const QString& amount) {
        Choose(board, code);
        session->OnNextModal([goods, amount](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            platform::grid::GridControl& grid = editor.grdPage();
            const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
            int row = grid.FixedRows();
            while (row < grid.Rows() && !grid.TextMatrix(row, codeCol).isEmpty())
                ++row;
            for (const auto& [key, text] : {std::pair{"CLCode", goods}, std::pair{"Amount", amount}}) {
                const int col = grid.ColIndex(QString::fromLatin1(key));
                grid.SetTextMatrix(row, col, text);
                editor.grdPage_AfterEdit(row, col);
            }
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        Click(board, QStringLiteral("cmd1164"));
    }
    // The checkout of the resource looked at and closed without settling.
    CheckoutScreen LookAtCheckout(frmHotel& board, const QString& code) {
        board.Reload();
        CheckoutScreen seen;
        Choose(board, code);
        session->OnNextModal([&seen](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            seen.flag = editor.lblFlag().text();
            if (ControlItem* total = editor.CtrlItems()->GetItem(QStringLiteral("TotalPrice")))
                seen.total = total->Text();
            platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
            for (int row = left.FixedRows(); row < left.Rows(); ++row)
                seen.left << left.TextMatrix(row, left.ColIndex(QStringLiteral("Code")));
            seen.left.sort();
            platform::grid::GridControl& lines = editor.grdPage();
            for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
                if (const auto line = lines.RowData(row).value<clsMtlPtr>()) {
                    seen.lines << line->name;
                    if (line->name == QStringLiteral("最低消费补差价"))
                        seen.makeUp = bills::NumText(line->SumP());
                }
            dialog.reject();
        });
        Click(board, QStringLiteral("cmd1166"));
        return seen;
    }
};

// A table below its minimum is made up to it at checkout. The make-up line an
// earlier look at the checkout wrote is no consumption: a minimum changed
// since is weighed against what was eaten, not against the old make-up.
TEST_P(FrontDeskLoading, ATableBelowItsMinimumIsMadeUpFromWhatWasConsumed) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(22);
    ASSERT_NE(board, nullptr);
    Open(*board, QStringLiteral("B01"));
    const QString stay = Value(QStringLiteral("Select BillCode From CY_Table Where Code='B01'"));
    ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    Consume(*board, QStringLiteral("B01"), QStringLiteral("C2104"), QStringLiteral("4"));
    ASSERT_EQ(Value(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              QStringLiteral("20"));
    struct Case {
        const char* minimum;
        const char* makeUp; // nullptr: no make-up line
        const char* total;
    };
    const Case cases[] = {
        {"500", "480", "500"}, // the table's own minimum
        {"600", "580", "600"}, // raised since the last look
        {"100", "80", "100"},  // lowered since
        {"20", nullptr, "20"}, // consumption equal to the minimum
        {"10", nullptr, "20"}, // above it
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("Update CY_Table Set MinConsume=%1 Where Code='B01'").arg(QString::fromLatin1(c.minimum)));
        const CheckoutScreen seen = LookAtCheckout(*board, QStringLiteral("B01"));
        const QString total = QString::fromLatin1(c.total);
        const QString makeUp = c.makeUp ? QString::fromLatin1(c.makeUp) : QString();
        const std::string at = std::string("minimum ") + c.minimum;
        EXPECT_EQ(seen.total, total) << at;
        EXPECT_EQ(seen.flag, QStringLiteral("消费金额：") + total) << at;
        EXPECT_EQ(seen.makeUp, makeUp) << at;
        EXPECT_EQ(seen.lines.count(QStringLiteral("最低消费补差价")), c.makeUp ? 1 : 0) << at;
        EXPECT_EQ(Value(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(stay)), total) << at;
        EXPECT_EQ(Value(QStringLiteral("Select Sum(SumP) From Hotel_XFMX Where BillCode='%1' And CLName='最低消费补差价'")
                            .arg(stay)),
                  makeUp)
            << at;
    }
}

// Hand plates are never made up to a minimum.
TEST_P(FrontDeskLoading, AHandPlateIsNotMadeUpToAMinimum) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(26);
    ASSERT_NE(board, nullptr);
    Exec(QStringLiteral("Update YL_SP Set MinConsume=1000 Where Code='S01'"));
    Open(*board, QStringLiteral("S01"));
    const QString stay = Value(QStringLiteral("Select BillCode From YL_SP Where Code='S01'"));
    ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    const CheckoutScreen seen = LookAtCheckout(*board, QStringLiteral("S01"));
    EXPECT_EQ(seen.left, QStringList{"S01"});
    EXPECT_LT(seen.total.toDouble(), 1000);
    EXPECT_EQ(seen.makeUp, QString());
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'")), QStringLiteral("0"));
}

// The checkout totals the master's whole group, also when it is reached from
// a merged room's consumption; rooms opened together share one stay, owed
// once.
TEST_P(FrontDeskLoading, AGroupIsTotalledStayByStay) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    // 101 (200 a day) with 201 (480) merged into it; 102 and 202 share one stay.
    for (const char* code : {"101", "201", "102", "202"})
        Open(*board, QString::fromLatin1(code));
    const QString shared = Value(QStringLiteral("Select BillCode From Hotel Where Code='102'"));
    ASSERT_FALSE(shared.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    Exec(QStringLiteral("Update Hotel Set ParentID=(Select ID From Hotel Where Code='101'), ParentCode='101' "
                        "Where Code='201'"));
    Exec(QStringLiteral("Update Hotel Set BillCode='%1', ParentID=(Select ID From Hotel Where Code='102'), "
                        "ParentCode='102' Where Code='202'")
             .arg(shared));
    Exec(QStringLiteral("Delete From Hotel_BKKD Where Code='202'"));
    Exec(QStringLiteral("Update Hotel_XFMX Set BillCode='%1' Where CLCode='202'").arg(shared));
    struct Case {
        const char* from;
        QStringList left;
    };
    for (const Case& c : {Case{"101", {"101", "201"}}, Case{"102", {"102", "202"}}}) {
        const CheckoutScreen seen = LookAtCheckout(*board, QString::fromLatin1(c.from));
        EXPECT_EQ(seen.left, c.left) << c.from;
        EXPECT_EQ(seen.total, QStringLiteral("680")) << c.from;
        EXPECT_EQ(seen.lines.size(), 2) << c.from;
    }
    // From the merged room's consumption on to its checkout: the master's group.
    Choose(*board, QStringLiteral("201"));
    session->OnNextModal([](QDialog& dialog) { Editor(dialog).tbrTop_ButtonClick(QStringLiteral("JZ")); });
    Click(*board, QStringLiteral("cmd1164"));
    dlgOrder* checkout = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<dlgOrder*>(widget); editor && editor->isVisible())
            checkout = editor;
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(checkout->GetMsgID(), 1166);
    EXPECT_EQ(checkout->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))->Text(), QStringLiteral("680"));
    EXPECT_EQ(checkout->HotelUI().grdLeft->Rows() - checkout->HotelUI().grdLeft->FixedRows(), 2);
    checkout->close();
}

// Consumption is typed with the entry aids at hand: codes in the tree and the
// assisted entry; the other operations keep the assisted entry hidden.
TEST_P(FrontDeskLoading, TheConsumptionScreenOffersTheEntryAids) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    struct Case {
        const char* room;
        long command;
        bool aids;
    };
    for (const Case& c : {Case{"108", 1164, true}, Case{"101", 1162, false}, Case{"108", 1166, false}}) {
        Choose(*board, QString::fromLatin1(c.room));
        bool showCode = false, assisted = false;
        session->OnNextModal([&](QDialog& dialog) {
            auto* code = dialog.findChild<QCheckBox*>(QStringLiteral("chkShowCode"));
            auto* assist = dialog.findChild<QCheckBox*>(QStringLiteral("chkShowFZInPut"));
            showCode = code && code->isVisibleTo(&dialog);
            assisted = assist && assist->isVisibleTo(&dialog) && assist->text() == QStringLiteral("辅助输入");
            dialog.reject();
        });
        Click(*board, QStringLiteral("cmd%1").arg(c.command));
        EXPECT_EQ(showCode, c.aids) << c.command;
        EXPECT_EQ(assisted, c.aids) << c.command;
    }
}

// Above the bill's total, a typed character in the on-account box takes the
// last one away; the keys that type nothing still move the cursor and edit.
TEST_P(FrontDeskLoading, TheOnAccountBoxAboveTheTotalOnlyRefusesTypedCharacters) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("108"));
    struct Case {
        Qt::Key key;
        const char* typed;
        const char* text; // the box afterwards
        int cursor;       // and its cursor
    };
    const Case cases[] = {
        {Qt::Key_Left, "", "250", 2},
        {Qt::Key_Home, "", "250", 0},
        {Qt::Key_Delete, "", "250", 3},
        {Qt::Key_1, "1", "25", 2},
        {Qt::Key_A, "a", "25", 2},
    };
    session->OnNextModal([&cases](QDialog& dialog) {
        auto* pane = dialog.findChild<SettlementPane*>();
        ASSERT_NE(pane, nullptr);
        pane->chkFkType[SettlementPane::kOnAccount]->setChecked(true);
        QLineEdit& box = *pane->txtGZMoney;
        for (const Case& c : cases) {
            box.setText(QStringLiteral("250")); // the stay owes 200
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.typed));
            QApplication::sendEvent(&box, &press);
            EXPECT_EQ(box.text(), QString::fromLatin1(c.text)) << c.key;
            EXPECT_EQ(box.cursorPosition(), c.cursor) << c.key;
        }
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1166"));
}

QV_ON_BOTH_ENGINES(Engines, FrontDeskLoading);

} // namespace
} // namespace frontdeskloading
