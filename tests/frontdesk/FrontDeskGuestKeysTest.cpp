// Keys typed into the front-desk editor's header, as the user types them
// into the board's editor: a guest found by name among the members, and
// Enter in a date.
#include "FrontDeskBoardFixture.h"
#include "billeditor/dlgOrder.h"
#include "bills/BillText.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "frontdesk/frmHotel.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "shell/frmMain.h"
#include "startup/AccountSetParameters.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

namespace guestkeystest {
namespace {

using testsupport::MainWindowSession;

dlgOrder& Editor(QDialog& dialog) { return dynamic_cast<dlgOrder&>(dialog); }

ControlItem* Item(dlgOrder& editor, const char* field) {
    return editor.CtrlItems() ? editor.CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
}

QString Field(dlgOrder& editor, const char* field) {
    ControlItem* item = Item(editor, field);
    return item ? item->Text() : QStringLiteral("<no field>");
}

// The field's own input focused, the text typed in and Enter pressed, as the
// keyboard delivers them; then the queued focus move is let happen.
void TypeAndEnter(dlgOrder& editor, const char* field, const QString& text) {
    ControlItem* item = Item(editor, field);
    ASSERT_NE(item, nullptr) << field;
    QWidget* input = item->mCtrl;
    ASSERT_NE(input, nullptr) << field;
    input->setFocus(Qt::TabFocusReason);
    if (!text.isNull())
        item->SetText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(input, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(input, &release);
    QApplication::processEvents();
}

// The header field whose input has the editor's focus, or "" when none has.
QString FocusedField(dlgOrder& editor) {
    QWidget* focus = editor.focusWidget();
    for (const char* field : {"Customer", "Tel", "IDNumber", "BeginDate", "EndDate", "RemainTimes", "CusCount",
                              "YZDays", "YJMoney", "Price", "Remark"})
        if (ControlItem* item = Item(editor, field); item && item->mCtrl && focus &&
                                                      (focus == item->mCtrl || item->mCtrl->isAncestorOf(focus)))
            return QString::fromLatin1(field);
    return {};
}

class FrontDeskGuestKeys : public frontdesktests::FrontDeskBoardFixture {};

// A guest typed by name at the opening is looked up among the members: the
// room takes the member's card and rate, and a member without a rate pays
// full price.
TEST_P(FrontDeskGuestKeys, AGuestTypedByNameIsTheMemberWithItsCardAndDiscount) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Exec(QStringLiteral("Update Member Set YHAgio=0.8, IDNumber='110101199001011234', Sex='女', MemGrade='金卡' "
                       "Where Code='VIP8888'"));
    Exec(QStringLiteral("Insert Into Member (GroupID, Code, Name, UseFlag, TotalJE, YHAgio) "
                       "Values (1, 'VIP9999', '钱会员', '可用', 0, 0)"));
    struct Case {
        const char* room;
        const char* guest;
        const char* card;
        const char* agio;
        const char* price;
    };
    for (const Case& c : {Case{"101", "赵会员", "VIP8888", "0.8", "160"}, Case{"102", "钱会员", "VIP9999", "1", "200"}}) {
        SCOPED_TRACE(c.guest);
        Choose(*board, QString::fromLatin1(c.room));
        session->OnNextModal([&c](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            TypeAndEnter(editor, "Customer", QString::fromUtf8(c.guest));
            EXPECT_EQ(FocusedField(editor), QStringLiteral("Tel")) << "the focus moves on";
            if (QLatin1String(c.card) == QLatin1String("VIP8888")) {
                EXPECT_EQ(Field(editor, "IDNumber"), QStringLiteral("110101199001011234"));
            }
            Item(editor, "YJMoney")->SetText(QStringLiteral("100"));
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        Click(*board, QStringLiteral("cmd1162"));
        const QString stay = Value(QStringLiteral("Select BillCode From Hotel Where Code='%1'").arg(c.room));
        ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
        const QString of = QStringLiteral(" From Hotel_BKKD Where BillCode='%1' And Code='%2'").arg(stay, c.room);
        EXPECT_EQ(Value(QStringLiteral("Select Customer") + of), QString::fromUtf8(c.guest));
        EXPECT_EQ(Value(QStringLiteral("Select CustomerCode") + of), QString::fromLatin1(c.card));
        EXPECT_EQ(Value(QStringLiteral("Select Agio") + of), QString::fromLatin1(c.agio));
        EXPECT_EQ(Value(QStringLiteral("Select Price") + of), QString::fromLatin1(c.price)) << "the room at its rate";
    }
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

// Enter in the booking's arrival time holds the room until just after the
// guest arrives, and moves on to the departure time.
TEST_P(FrontDeskGuestKeys, TheArrivalTimeEnteredSetsTheTimeTheRoomIsHeld) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        Item(editor, "Customer")->SetText(QStringLiteral("孙先生"));
        editor.SetChanged(false);
        TypeAndEnter(editor, "BeginDate", QStringLiteral("2026-12-20 14:00:00"));
        EXPECT_EQ(Field(editor, "RemainTimes"), QStringLiteral("2026-12-20 14:28:48"));
        EXPECT_EQ(FocusedField(editor), QStringLiteral("EndDate"));
        EXPECT_TRUE(editor.IsChanged());
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1163"));
    EXPECT_EQ(Value(QStringLiteral("Select RemainTimes From Hotel_Order Where Code='101' And Customer='孙先生'")).left(19),
              QStringLiteral("2026-12-20 14:28:48"))
        << session->Ui().Messages().join('|').toStdString();
}

// A vendor typed by name into a guest's header is the room's guest: its code
// and name go to the room, a discount it does not carry leaves the room's.
TEST_P(FrontDeskGuestKeys, AVendorTypedByNameIsTheRoomsGuest) {
    ASSERT_TRUE(Started());
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Field, Code, Title, Style, [Row], Col) "
                       "Values (210209, 2102, 2102, 2162, 'Vender', 'Vender', '协议单位', 0, 3, 5)")))
        << core::gDbSys->ErrorText().toStdString();
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        TypeAndEnter(editor, "Vender", QStringLiteral("宏达钢铁贸易公司"));
        EXPECT_EQ(Field(editor, "Customer"), QStringLiteral("宏达钢铁贸易公司"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    const QString of = QStringLiteral(" From Hotel_BKKD Where Code='101'");
    EXPECT_EQ(Value(QStringLiteral("Select CustomerCode") + of), QStringLiteral("V001"))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select Customer") + of), QStringLiteral("宏达钢铁贸易公司"));
    EXPECT_EQ(Value(QStringLiteral("Select Agio") + of), QStringLiteral("1"));
}

// A room opened by the hour: ticking the opening's hourly billing box prices
// the room by its hourly price, which the price box then shows and keeps.
TEST_P(FrontDeskGuestKeys, TheHourlyBillingBoxPricesTheRoomByTheHour) {
    ASSERT_TRUE(Started());
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Field, Code, Title, Style, [Row], Col) "
                       "Values (210209, 2102, 2102, 2162, 'HourJF', 'HourJF', '钟点计费', 3, 3, 5)")))
        << core::gDbSys->ErrorText().toStdString();
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        Item(editor, "Customer")->SetText(QStringLiteral("周先生"));
        EXPECT_EQ(Field(editor, "Price"), QStringLiteral("200")) << "by the day";
        ControlItem* hourly = Item(editor, "HourJF");
        ASSERT_NE(hourly, nullptr);
        ASSERT_NE(hourly->chkBox, nullptr);
        editor.SetChanged(false);
        hourly->chkBox->click();
        EXPECT_EQ(Field(editor, "Price"), QStringLiteral("50"));
        EXPECT_FALSE(Item(editor, "Price")->txtBox->isEnabled());
        EXPECT_TRUE(editor.IsChanged());
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    const QString of = QStringLiteral(" From Hotel_BKKD Where Code='101' And Customer='周先生'");
    EXPECT_EQ(Value(QStringLiteral("Select Price") + of), QStringLiteral("50"))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select HourJF") + of), QStringLiteral("1"));
}

QV_ON_BOTH_ENGINES(Engines, FrontDeskGuestKeys);

} // namespace
} // namespace guestkeystest
