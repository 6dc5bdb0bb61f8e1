// The free-text date box: typing is kept as typed, a date becomes the
// value, and no key or focus change turns a text that is no date into one
// (whoever stores the box reads TypedDateTime and refuses it).
#include "controls/DateBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace dateboxtests {

namespace {

const QDateTime kShownBefore(QDate(2026, 12, 15), QTime(0, 0));

// A date box and a text box beside it in an active window, the date box
// holding kShownBefore.
struct DateBoxWindow {
    explicit DateBoxWindow(const QString& format) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->setDisplayFormat(format);
        box->setDateTime(kShownBefore);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // Selects what the box shows and types over it, as a user does.
    void TypeOver(const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void LeaveBox() {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QWidget window;
    controls::DateBox* box = new controls::DateBox;
    QLineEdit* other = new QLineEdit;
};

TEST(DateBox, TypedTextStaysAsTypedAndOnlyADateBecomesTheValue) {
    struct Case {
        const char* typed;
        QDateTime taken; // invalid: refused
    };
    const Case cases[] = {
        {"2026-03-01", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2026/3/7", QDateTime(QDate(2026, 3, 7), QTime(0, 0))},
        {"2026-02-30", {}},
        {"2025-02-29", {}},
        {"2026-13-01", {}},
        {"12abc", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DateBoxWindow w(QStringLiteral("yyyy-MM-dd"));
        w.TypeOver(QString::fromLatin1(c.typed));
        w.LeaveBox();
        // A date shows in the box's own form; anything else stays as typed,
        // never corrected or put back.
        EXPECT_EQ(w.box->text(), c.taken.isValid() ? c.taken.toString(QStringLiteral("yyyy-MM-dd")) : QString::fromLatin1(c.typed));
        EXPECT_EQ(w.box->TypedDateTime().value_or(QDateTime()), c.taken);
        if (c.taken.isValid()) {
            EXPECT_EQ(w.box->dateTime(), c.taken);
        }
    }
}

TEST(DateBox, ARefusedTextIsTypedOverAfterLeavingTheBox) {
    DateBoxWindow w(QStringLiteral("yyyy-MM-dd"));
    w.TypeOver(QStringLiteral("2026-02-30"));
    w.LeaveBox();
    w.TypeOver(QStringLiteral("2026-13-01"));
    EXPECT_EQ(w.box->text(), QStringLiteral("2026-13-01"));
    w.LeaveBox();
    w.TypeOver(QStringLiteral("2026-03-01"));
    w.LeaveBox();
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 1));
}

TEST(DateBox, HidingTheBoxKeepsATextThatIsNoDate) {
    DateBoxWindow w(QStringLiteral("yyyy-MM-dd"));
    w.TypeOver(QStringLiteral("2026-02-30")); // passes through 2026-02-03 on the way
    w.box->hide();
    EXPECT_EQ(w.box->text(), QStringLiteral("2026-02-30"));
    EXPECT_FALSE(w.box->TypedDateTime());
}

TEST(DateBox, EnterAndStepKeysLeaveATextThatIsNoDate) {
    DateBoxWindow w(QStringLiteral("yyyy-MM-dd"));
    w.TypeOver(QStringLiteral("2026-02-30"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp}) {
        SCOPED_TRACE(key);
        QTest::keyClick(w.box, key);
        EXPECT_EQ(w.box->text(), QStringLiteral("2026-02-30"));
        EXPECT_FALSE(w.box->TypedDateTime());
    }
    // From a date, the arrow keys step it as before.
    w.TypeOver(QStringLiteral("2026-03-01"));
    QTest::keyClick(w.box, Qt::Key_Up);
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 2));
}

TEST(DateBox, F4AndAltDownDropTheCalendarDown) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"F4", Qt::Key_F4, Qt::NoModifier}, {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DateBoxWindow shown(QStringLiteral("yyyy-MM-dd"));
        shown.box->setCalendarPopup(true);
        shown.box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(shown.box, c.key, c.modifiers);
        ASSERT_NE(shown.box->calendarWidget(), nullptr);
        EXPECT_TRUE(shown.box->calendarWidget()->window()->isVisible());
        EXPECT_EQ(shown.box->dateTime(), kShownBefore) << "dropping the calendar down changes no date";
        shown.box->calendarWidget()->window()->hide();
    }
}

TEST(DateBox, ADateOnlyBoxDropsATypedTimeAndADateTimeBoxKeepsIt) {
    DateBoxWindow dateOnly(QStringLiteral("yyyy-MM-dd"));
    dateOnly.TypeOver(QStringLiteral("2026-03-01 08:30:00"));
    EXPECT_EQ(dateOnly.box->TypedDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));

    DateBoxWindow withTime(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    withTime.TypeOver(QStringLiteral("2026-03-01 08:30:00"));
    withTime.LeaveBox();
    EXPECT_EQ(withTime.box->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
}

} // namespace

} // namespace dateboxtests
