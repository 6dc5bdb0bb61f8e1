/*
 * Checks the collection that creates a panel's controls and the items that wrap them. AddCtrl
 * creates a control, or takes a multi-line box from the window's pool, and files an item for it;
 * labels are kept apart from the inputs. Tests then reach the items by field, key or position and
 * read, write, lock, enable or move them. User input travels the other way, from the widget
 * through its item to a signal of the collection, where handlers may change key codes or veto a
 * validation through reference arguments.
 */
#include "ControlsTestSupport.h"

#include "controls/ControlGeometry.h"
#include "platform/base/AppError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <gtest/gtest.h>

namespace controlitemstests {

namespace {

namespace kind = controls::ctlkind;
using controlstest::PanelWindow;

// Everything the collection raised, one line per event.
struct EventRecorder {
    // The handlers hold this recorder's address, so it must not be copied or moved while
    // connected. Entries are written in the order the signals arrive, which is what the tests
    // compare.
    explicit EventRecorder(ControlItems& items) {
        QObject::connect(&items, &ControlItems::Change, [this](ControlItem* i) { Log("Change", i); });
        QObject::connect(&items, &ControlItems::Click, [this](ControlItem* i) { Log("Click", i); });
        QObject::connect(&items, &ControlItems::GotFocus, [this](ControlItem* i) { Log("GotFocus", i); });
        QObject::connect(&items, &ControlItems::LostFocus, [this](ControlItem* i) { Log("LostFocus", i); });
        QObject::connect(&items, &ControlItems::UpClick, [this](ControlItem* i) { Log("UpClick", i); });
        QObject::connect(&items, &ControlItems::DownClick, [this](ControlItem* i) { Log("DownClick", i); });
        // cancel is a reference and the call is direct, so the answer is in place as soon as the
        // signal returns to the item.
        QObject::connect(&items, &ControlItems::Validate, [this](ControlItem* i, bool& cancel) {
            Log("Validate", i);
            cancel = vetoValidate;
        });
        QObject::connect(&items, &ControlItems::KeyDown, [this](ControlItem* i, short& code, short& shift) {
            Log(QStringLiteral("KeyDown %1/%2").arg(code).arg(shift), i);
        });
        QObject::connect(&items, &ControlItems::KeyUp, [this](ControlItem* i, short& code, short&) {
            Log(QStringLiteral("KeyUp %1").arg(code), i);
        });
        // The code is logged before it is set to 0, so a swallowed key still shows up in events.
        QObject::connect(&items, &ControlItems::KeyPress, [this](ControlItem* i, short& ascii) {
            Log(QStringLiteral("KeyPress %1").arg(ascii), i);
            if (swallowKeys)
                ascii = 0;
        });
    }
    void Log(const QString& event, ControlItem* item) { events << event + QLatin1Char(':') + item->Key; }

    QStringList events;
    bool vetoValidate = false;
    bool swallowKeys = false;
};

// Sends press and release straight to the widget and returns once both are handled. The widget
// needs no focus for this, so most callers never show the window.
void TypeKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Reads the palette, not the screen, so colours can be compared on a window that was never shown.
QColor BackColour(QWidget* widget) { return widget->palette().color(QPalette::Base); }
QColor WindowBackground() { return QApplication::palette().color(QPalette::Base); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// One control of every kind for the field Price.
struct NamingCase {
    // The expected names with a frame called Main and without any; isLabel picks the look-up to
    // use.
    long kind;
    QString withFrame;
    QString withoutFrame;
    bool isLabel;
};

// The frame's name goes between prefix and field: cmd + Main + Price gives cmdMainPrice, and an
// empty frame name leaves cmdPrice. Without a frame the control sits directly on the window.
TEST(ControlItems, ControlsAreNamedAfterTheFrameAndTheCode) {
    const NamingCase cases[] = {
        {kind::Label, "lblMainPrice", "lblPrice", true},       {kind::TextBox, "MainPrice", "Price", false},
        {kind::ComboBox, "MainPrice", "Price", false},         {kind::DatePicker, "MainPrice", "Price", false},
        {kind::CheckBox, "MainPrice", "Price", false},         {kind::CommandButton, "cmdMainPrice", "cmdPrice", false},
        {kind::PictureBox, "picMainPrice", "picPrice", false}, {kind::UpDown, "updMainPrice", "updPrice", false},
    };
    for (const QString& frameName : {QStringLiteral("Main"), QString()}) {
        for (const NamingCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("kind %1 frame '%2'").arg(c.kind).arg(frameName).toStdString());
            PanelWindow panel(frameName);
            // After kind, field and caption come left, top, width and height in twips.
            QWidget* control = panel.items.AddCtrl(c.kind, "Price", "单价", 120, 220, 2000, 300);
            ASSERT_NE(control, nullptr);
            const QString expected = frameName.isEmpty() ? c.withoutFrame : c.withFrame;
            EXPECT_EQ(control->objectName(), expected);
            EXPECT_EQ(control->parentWidget(), frameName.isEmpty() ? &panel.window : panel.frame);
            // Labels have their own look-up and don't add to Count. The field is asked for in
            // lower case to show that letter case doesn't matter.
            ControlItem* item = c.isLabel ? panel.items.GetLableItem("price") : panel.items.GetItem("price");
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Key, expected);
            EXPECT_EQ(item->FieldName, "Price");
            EXPECT_EQ(item->ControlType, c.kind);
            EXPECT_EQ(panel.items.Count(), c.isLabel ? 0 : 1);
        }
    }
}

TEST(ControlItems, LookUpsFindTheInputBeforeItsButtonAndAnswerNoneForMissingKeys) {
    PanelWindow panel;
    ControlItems& items = panel.items;
    items.AddCtrl(kind::Label, "Price", "单价", 120, 270, 1000, 300);
    items.AddCtrl(kind::TextBox, "Price", "单价", 1020, 220, 2100, 300);
    items.AddCtrl(kind::CommandButton, "Price", "...", 3120, 220, 350, 300);
    items.AddCtrl(kind::UpDown, "Price", "...", 3470, 220, 350, 300);

    // Four controls were added, but the label isn't counted.
    EXPECT_EQ(items.Count(), 3);
    // Three items share the field Price; the text box, added first, is the one that answers.
    EXPECT_EQ(items.GetItem("PRICE")->Key, "MainPrice");
    EXPECT_EQ(items.GetItemCtrl("price"), items.GetItem("price")->txtBox.data());
    // Positions start at 1, so 0 and 4 lie just outside the three items and give null instead of
    // an error.
    EXPECT_EQ(items.Item(2)->Key, "cmdMainPrice");
    EXPECT_EQ(items.Item(0), nullptr);
    EXPECT_EQ(items.Item(4), nullptr);
    EXPECT_EQ(items.Item("NoSuchKey"), nullptr);
    // Keys compare without letter case for Item, exactly for IsExist.
    EXPECT_NE(items.Item("mainprice"), nullptr);
    EXPECT_FALSE(items.IsExist("mainprice"));
    EXPECT_TRUE(items.IsExist("MainPrice"));

    // A second control of the same name is refused by the window.
    EXPECT_EQ(items.AddCtrl(kind::TextBox, "Price", "", 0, 0, 10, 10), nullptr);
    EXPECT_EQ(items.Count(), 3);
    // Looking up a missing key answers null, while removing one is an error.
    EXPECT_THROW(items.Remove("NoSuchKey"), platform::AppError);
    EXPECT_THROW(items.RemoveCtrl("NoSuchKey"), platform::AppError);
    EXPECT_THROW(items.txtRemark(11), platform::AppError);
    // An index just past the pool gives null; 11, in the line before, raises an error.
    EXPECT_EQ(items.txtRemark(3), nullptr);

    // The two ways of removing both take the item out of the collection, so each lowers Count by
    // one.
    items.RemoveCtrl("cmdMainPrice");
    EXPECT_EQ(items.Count(), 2);
    items.Remove("updMainPrice");
    EXPECT_EQ(items.Count(), 1);
}

// The eighth argument, 1, asks for a multi-line box. None is created for it: the window's three
// boxes are handed out in order, and a fourth request gets null and files no item.
TEST(ControlItems, MultiLineFieldsTakeThePoolBoxesInOrderAndClearLeavesThemOnTheWindow) {
    PanelWindow panel;
    ControlItems& items = panel.items;
    for (QPlainTextEdit* box : panel.remarks)
        EXPECT_TRUE(box->isHidden());

    EXPECT_EQ(items.AddCtrl(kind::TextBox, "Remark", "", 1020, 620, 5200, 600, 1), panel.remarks[0]);
    EXPECT_EQ(items.AddCtrl(kind::TextBox, "Memo", "", 1020, 1320, 5200, 600, 1), panel.remarks[1]);
    EXPECT_EQ(items.AddCtrl(kind::TextBox, "Note", "", 1020, 2020, 5200, 600, 1), panel.remarks[2]);
    EXPECT_EQ(items.AddCtrl(kind::TextBox, "Extra", "", 1020, 2720, 5200, 600, 1), nullptr);
    EXPECT_EQ(items.RemarkCount(), 3);
    EXPECT_EQ(items.Count(), 3);

    ControlItem* memo = items.GetItem("memo");
    // No Main in front here: a pool box gets the bare field name as its key, and its own object
    // name stays txtRemark.
    EXPECT_EQ(memo->Key, "Memo");
    EXPECT_EQ(memo->txtBoxMul.data(), panel.remarks[1]);
    // An item fills the pointer of its own kind, so code written for single-line boxes finds null
    // here.
    EXPECT_EQ(memo->txtBox, nullptr);
    EXPECT_FALSE(panel.remarks[1]->isHidden());
    EXPECT_EQ(controls::TwipsGeometry(panel.remarks[1]), QRect(1020, 1320, 5200, 600));

    memo->SetText("多行\n备注");
    EXPECT_EQ(panel.remarks[1]->toPlainText(), "多行\n备注");
    // A pool box is the window's own: removing its control is refused and
    // its item stays.
    EXPECT_THROW(items.RemoveCtrl("Memo"), platform::AppError);
    // The refusal must come before the item is dropped, otherwise the box would stay in use with
    // nothing to reach it by.
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.GetItem("memo"), memo);

    items.Clear();
    QApplication::processEvents();
    EXPECT_EQ(items.Count(), 0);
    // Clear drops the items but neither the pool boxes nor their text, so the pool still counts
    // three.
    EXPECT_EQ(items.RemarkCount(), 3);
    EXPECT_EQ(panel.window.findChildren<QPlainTextEdit*>("txtRemark").size(), 3);
    EXPECT_EQ(panel.remarks[1]->toPlainText(), "多行\n备注");
}

TEST(ControlItems, ClearRemovesTheCreatedControlsSoTheirNamesCanBeUsedAgain) {
    PanelWindow panel;
    panel.items.AddCtrl(kind::Label, "Code", "编号", 0, 0, 100, 100);
    panel.items.AddCtrl(kind::TextBox, "Code", "", 0, 0, 100, 100);
    panel.items.Clear();
    EXPECT_EQ(panel.items.GetLableItem("Code"), nullptr);
    // The name is used again at once, with no events processed in between. A control left on the
    // window under the old name would make AddCtrl answer null.
    EXPECT_NE(panel.items.AddCtrl(kind::TextBox, "Code", "", 0, 0, 100, 100), nullptr);
}

TEST(ControlItems, EnalbleByFieldTakesOnlyNamesFollowedByABar) {
    // A name counts only up to its closing bar: "Code|Name" switches off Code and leaves Name
    // alone. Unknown names are passed over, letter case is ignored and an empty list changes
    // nothing.
    struct Case {
        QString list;
        bool codeEnabled;
        bool nameEnabled;
    } cases[] = {
        {"Code|Name|", false, false},
        {"Code|Name", false, true},
        {"", true, true},
        {"Missing|code|", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        PanelWindow panel;
        panel.items.AddCtrl(kind::TextBox, "Code", "", 0, 0, 100, 100);
        panel.items.AddCtrl(kind::ComboBox, "Name", "", 0, 0, 100, 100);
        panel.items.EnalbleByField(c.list, false);
        EXPECT_EQ(panel.items.GetItem("Code")->Enabled(), c.codeEnabled);
        EXPECT_EQ(panel.items.GetItem("Name")->Enabled(), c.nameEnabled);
    }
}

// A panel with one input of every kind, for the whole-panel matrices.
struct AllKinds : PanelWindow {
    // The fields are short names of the kinds, so keys come out as MainTxt or cmdMainCmd. Rem
    // takes a pool box through the last argument.
    AllKinds() {
        items.AddCtrl(kind::Label, "Lbl", "标题", 0, 0, 100, 100);
        items.AddCtrl(kind::TextBox, "Txt", "", 0, 0, 100, 100);
        items.AddCtrl(kind::TextBox, "Rem", "", 0, 0, 100, 100, 1);
        items.AddCtrl(kind::ComboBox, "Cmb", "", 0, 0, 100, 100);
        items.AddCtrl(kind::DatePicker, "Dtp", "", 0, 0, 100, 100);
        items.AddCtrl(kind::CheckBox, "Chk", "", 0, 0, 100, 100);
        items.AddCtrl(kind::CommandButton, "Cmd", "...", 0, 0, 100, 100);
        items.AddCtrl(kind::PictureBox, "Pic", "", 0, 0, 100, 100);
        items.AddCtrl(kind::UpDown, "Upd", "...", 0, 0, 100, 100);
    }
    // Inputs are tried first and labels second. The field must be one added in the constructor, as
    // the label look-up isn't checked for null.
    QWidget* Control(const char* field) {
        ControlItem* item = items.GetItem(field);
        return item ? item->mCtrl.data() : items.GetLableItem(field)->mCtrl.data();
    }
    // Each kind has its own notion of being locked, so the widget's type decides which one is
    // asked. Kinds without one, such as check boxes and buttons, count as not read-only.
    bool ReadOnly(const char* field) {
        QWidget* w = Control(field);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return plain->isReadOnly();
        if (auto* combo = qobject_cast<controls::ComboField*>(w))
            return combo->Locked();
        return false;
    }
};

TEST(ControlItems, LockAllLocksTypingInputsAndDisablesTheOthers) {
    AllKinds panel;
    // Disabled beforehand to show that unlocking doesn't bring back an earlier state: it enables
    // both.
    panel.Control("Dtp")->setEnabled(false);
    panel.Control("Chk")->setEnabled(false);
    // Text and combo boxes stay enabled but refuse typing, while picker, check box and button are
    // disabled. The remark box, picture, up-down and label are left as they are.
    struct Row {
        const char* field;
        bool readOnlyWhenLocked;
        bool enabledWhenLocked;
    } rows[] = {
        {"Txt", true, true},  {"Rem", false, true}, {"Cmb", true, true},  {"Dtp", false, false},
        {"Chk", false, false}, {"Cmd", false, false}, {"Pic", false, true}, {"Upd", false, true},
        {"Lbl", false, true},
    };
    // Taken before locking, because a locked text box must keep its colour; only disabling greys
    // it.
    const QColor textColour = BackColour(panel.Control("Txt"));
    panel.items.LockAll(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(panel.ReadOnly(row.field), row.readOnlyWhenLocked);
        EXPECT_EQ(panel.Control(row.field)->isEnabled(), row.enabledWhenLocked);
    }
    EXPECT_EQ(BackColour(panel.Control("Txt")), textColour);

    panel.items.LockAll(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_FALSE(panel.ReadOnly(row.field));
        EXPECT_TRUE(panel.Control(row.field)->isEnabled()); // disabled pickers and boxes included
    }
    EXPECT_TRUE(panel.items.Enalble());
}

TEST(ControlItems, EnalbleAllGreysTypingInputsAndLeavesUpDownsPicturesAndLabels) {
    AllKinds panel;
    panel.items.EnalbleAll(false);
    EXPECT_FALSE(panel.items.Enalble());
    // Unlike locking, this does reach the remark box. Picture, up-down and label stay enabled.
    struct Row {
        const char* field;
        bool enabled;
    } rows[] = {{"Txt", false}, {"Rem", false}, {"Cmb", false}, {"Dtp", false}, {"Chk", false},
                {"Cmd", false}, {"Pic", true},  {"Upd", true},  {"Lbl", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(panel.Control(row.field)->isEnabled(), row.enabled);
    }
    EXPECT_EQ(BackColour(panel.Control("Txt")), ButtonFace());
    EXPECT_EQ(BackColour(panel.Control("Cmb")), ButtonFace());

    panel.items.EnalbleAll(true);
    EXPECT_TRUE(panel.items.Enalble());
    // Enabling has to undo the grey as well, or a usable box would go on looking disabled.
    EXPECT_EQ(BackColour(panel.Control("Txt")), WindowBackground());
}

TEST(ControlItems, MoveStepMovesInputsAndLabelsByRowsOfTheLayout) {
    PanelWindow panel;
    panel.items.RowHeight = 300;
    QWidget* label = panel.items.AddCtrl(kind::Label, "Code", "编号", 120, 670, 1000, 300);
    QWidget* text = panel.items.AddCtrl(kind::TextBox, "Code", "", 1020, 620, 2100, 300);
    // Counts in rows: -1 with a row height of 300 moves the label from 670 to 370 and the text box
    // from 620 to 320.
    panel.items.MoveStep(-1);
    EXPECT_EQ(controls::TwipsGeometry(label), QRect(120, 370, 1000, 300));
    EXPECT_EQ(controls::TwipsGeometry(text), QRect(1020, 320, 2100, 300));
    // On a single item the step is a distance, not a number of rows: 320 - 300 = 20. The label
    // doesn't move along.
    panel.items.GetItem("Code")->MoveStep(-300);
    EXPECT_EQ(controls::TwipsGeometry(text), QRect(1020, 20, 2100, 300));
}

TEST(ControlItems, DatePickersShowDateAndTimeOnlyForDataTypeOne) {
    PanelWindow panel;
    // One second earlier, so that a picker which drops the milliseconds still passes the
    // comparison below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The eighth argument is the multi-line switch and the ninth the data type: 1 shows the time
    // too, while 7 stands for a type that doesn't.
    auto* withTime = qobject_cast<QDateTimeEdit*>(panel.items.AddCtrl(kind::DatePicker, "A", "", 0, 0, 10, 10, 0, 1));
    auto* dateOnly = qobject_cast<QDateTimeEdit*>(panel.items.AddCtrl(kind::DatePicker, "B", "", 0, 0, 10, 10, 0, 7));
    ASSERT_TRUE(withTime && dateOnly);
    EXPECT_EQ(withTime->displayFormat(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_GE(withTime->dateTime(), before);
    EXPECT_EQ(dateOnly->displayFormat(), "yyyy-MM-dd");
    EXPECT_EQ(dateOnly->date(), QDate::currentDate());
    EXPECT_EQ(panel.items.GetItem("A")->DateType, 1);
}

TEST(ControlItem, CheckBoxTextIsItsStateAndRefusesStatesBeyondTwo) {
    PanelWindow panel;
    panel.items.AddCtrl(kind::CheckBox, "IsStop", "停用", 0, 0, 100, 100);
    ControlItem* item = panel.items.GetItem("IsStop");
    // Text is read as a number and rounded, halves going to the even neighbour: 1.5 becomes 2 but
    // 0.5 becomes 0. A leading space is skipped, and empty or non-numeric text counts as 0.
    struct Case {
        QString written;
        QString read;
    } cases[] = {{"1", "1"}, {"", "0"}, {"2", "2"}, {"abc", "0"}, {" 1.5", "2"}, {"0.5", "0"}};
    for (const Case& c : cases) {
        item->SetText(c.written);
        EXPECT_EQ(item->Text(), c.read) << c.written.toStdString();
    }
    item->SetText("1");
    // 5 is no check state, so the error must come before anything is written: the box still reads
    // 1 afterwards.
    EXPECT_THROW(item->SetText("5"), platform::AppError);
    EXPECT_EQ(item->Text(), "1");
    EXPECT_EQ(item->Value().toInt(), 1);
    item->SetValue(0);
    EXPECT_EQ(item->chkBox->checkState(), Qt::Unchecked);
}

TEST(ControlItem, ReadingAndWritingByKind) {
    AllKinds panel;
    ControlItems& items = panel.items;

    ControlItem* picker = items.GetItem("Dtp");
    picker->SetText("2019-02-20");
    EXPECT_EQ(picker->dtp->date(), QDate(2019, 2, 20));
    // Text that is no date is ignored without an error and the earlier date stays.
    picker->SetText("不是日期");
    EXPECT_EQ(picker->dtp->date(), QDate(2019, 2, 20));
    EXPECT_EQ(picker->Text(), "2019-02-20");
    picker->SetValue(QDateTime(QDate(2020, 1, 2), QTime(8, 30)));
    // The time shows up in the text once the value has one; the date set from plain text above
    // reads back without it.
    EXPECT_EQ(picker->Text(), "2020-01-02 08:30:00");

    ControlItem* combo = items.GetItem("Cmb");
    combo->SetText("华东公司");
    EXPECT_EQ(combo->Text(), "华东公司");
    // A combo box has text but no Value: reading it gives an invalid variant, not an error.
    EXPECT_FALSE(combo->Value().isValid());

    ControlItem* text = items.GetItem("Txt");
    text->SetValue(12.5);
    EXPECT_EQ(text->Text(), "12.5");
    text->SetTag("Amount");
    EXPECT_EQ(text->Tag().toString(), "Amount");

    // For these two kinds the setters go through without an error, but the item goes on reporting
    // disabled, hidden and empty, whatever the widget does.
    for (const char* field : {"Pic", "Upd"}) {
        ControlItem* item = items.GetItem(field);
        item->SetEnabled(true);
        item->SetVisible(true);
        EXPECT_FALSE(item->Enabled()) << field;
        EXPECT_FALSE(item->Visible()) << field;
        EXPECT_TRUE(item->Text().isEmpty());
    }
    ControlItem* button = items.GetItem("Cmd");
    // A button reports Enabled but never Visible here, and a tag written to it is dropped without
    // an error.
    EXPECT_FALSE(button->Visible());
    EXPECT_TRUE(button->Enabled());
    button->SetTag("x");
    EXPECT_FALSE(button->Tag().isValid());

    // A remark box takes text, enabling and showing, but no Value, Tag or
    // reading of Visible.
    ControlItem* remark = items.GetItem("Rem");
    EXPECT_THROW(remark->Value(), platform::AppError);
    EXPECT_THROW(remark->SetTag("x"), platform::AppError);
    EXPECT_THROW(remark->Visible(), platform::AppError);
    // Writing Visible works although reading it throws, so the test looks at the widget itself.
    remark->SetVisible(false);
    EXPECT_TRUE(remark->mCtrl->isHidden());
}

TEST(ControlItem, BackColourFollowsEnabledAndShowingATextBox) {
    AllKinds panel;
    ControlItem* text = panel.items.GetItem("Txt");
    ControlItem* combo = panel.items.GetItem("Cmb");
    ControlItem* remark = panel.items.GetItem("Rem");
    text->SetEnabled(false);
    combo->SetEnabled(false);
    EXPECT_EQ(BackColour(text->mCtrl), ButtonFace());
    EXPECT_EQ(BackColour(combo->mCtrl), ButtonFace());
    combo->SetEnabled(true);
    EXPECT_EQ(BackColour(combo->mCtrl), WindowBackground());

    // Showing a text box gives it the normal background even though it stays disabled, so colour
    // alone doesn't tell whether it can be used.
    text->SetVisible(true);
    EXPECT_FALSE(text->Enabled());
    EXPECT_EQ(BackColour(text->mCtrl), WindowBackground());

    remark->SetEnabled(false);
    EXPECT_EQ(BackColour(remark->mCtrl), ButtonFace());
    // The remark box differs from the text box: showing it leaves the grey in place.
    remark->SetVisible(true);
    EXPECT_EQ(BackColour(remark->mCtrl), ButtonFace());
}

TEST(ControlItems, EventsReachTheOwnerWithTheItem) {
    // One action and the exact list of signals it may cause. Comparing the whole list also catches
    // signals that should not have come.
    struct Case {
        const char* what;
        std::function<void(AllKinds&)> act;
        QStringList expected;
        // A date box commits a typed section when it sees fit (at once, or
        // on Enter), so its own change is left out where keys are the point.
        bool keysOnly = false;
    };
    // In the key entries KeyDown and KeyUp carry the key (65 for A) and KeyPress the character (97
    // for a). Change falls between press and release, since the text is altered while the press is
    // handled; Enter inserts nothing and so has no Change.
    const Case cases[] = {
        {"text change", [](AllKinds& p) { p.items.GetItem("Txt")->SetText("x"); }, {"Change:MainTxt"}},
        {"key in text box",
         [](AllKinds& p) { TypeKey(p.Control("Txt"), Qt::Key_A, "a"); },
         {"KeyDown 65/0:MainTxt", "KeyPress 97:MainTxt", "Change:MainTxt", "KeyUp 65:MainTxt"}},
        {"enter in text box",
         [](AllKinds& p) { TypeKey(p.Control("Txt"), Qt::Key_Return, "\r"); },
         {"KeyDown 13/0:MainTxt", "KeyPress 13:MainTxt", "KeyUp 13:MainTxt"}},
        {"combo choice",
         [](AllKinds& p) {
             auto* combo = p.items.GetItem("Cmb")->cmbBox.data();
             // An empty QComboBox selects the first item it gets, which gives the first Click.
             // Going to -1 raises none, and choosing 0 again gives the second.
             combo->addItem("甲");
             combo->setCurrentIndex(-1);
             combo->setCurrentIndex(0);
         },
         {"Click:MainCmb", "Click:MainCmb"}},
        {"combo typing", [](AllKinds& p) { TypeKey(p.Control("Cmb"), Qt::Key_B, "b"); }, {"KeyPress 98:MainCmb"}},
        {"combo focus",
         [](AllKinds& p) {
             // A hand-made event reaches the box without a visible, active window, which real
             // focus would need.
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(p.Control("Cmb"), &in);
         },
         {"GotFocus:MainCmb"}},
        {"picker change", [](AllKinds& p) { p.items.GetItem("Dtp")->SetText("2001-01-01"); }, {"Change:MainDtp"}},
        {"enter in picker",
         [](AllKinds& p) { TypeKey(p.Control("Dtp"), Qt::Key_Return, "\r"); },
         {"KeyPress 13:MainDtp"},
         true},
        {"key in picker",
         [](AllKinds& p) {
             p.items.GetItem("Dtp")->dtp->setFocus();
             TypeKey(p.Control("Dtp"), Qt::Key_5, "5");
         },
         {"KeyPress 53:MainDtp"},
         true},
        {"check box", [](AllKinds& p) { p.items.GetItem("Chk")->SetText("1"); }, {"Click:MainChk"}},
        {"button", [](AllKinds& p) { p.items.GetItem("Cmd")->cmdButton->click(); }, {"Click:cmdMainCmd"}},
        {"up arrow",
         [](AllKinds& p) { p.items.GetItem("Upd")->updDown->stepBy(1); },
         {"Change:updMainUpd", "UpClick:updMainUpd"}},
        {"down arrow",
         [](AllKinds& p) {
             // Setting 5 from code raises Change alone; the step down to 4 raises Change and then
             // DownClick.
             p.items.GetItem("Upd")->updDown->setValue(5);
             p.items.GetItem("Upd")->updDown->stepBy(-1);
         },
         {"Change:updMainUpd", "Change:updMainUpd", "DownClick:updMainUpd"}},
        {"remark box relays nothing",
         [](AllKinds& p) {
             p.items.GetItem("Rem")->SetText("x");
             TypeKey(p.Control("Rem"), Qt::Key_A, "a");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel for every case, with the recorder connected after the controls exist, so
        // nothing raised while building is recorded.
        AllKinds panel;
        EventRecorder recorder(panel.items);
        c.act(panel);
        if (c.keysOnly)
            recorder.events.removeAll(QStringLiteral("Change:MainDtp"));
        EXPECT_EQ(recorder.events, c.expected);
    }
}

TEST(ControlItems, KeyAsciiWrittenBackDecidesWhatIsTyped) {
    AllKinds panel;
    EventRecorder recorder(panel.items);
    auto* text = qobject_cast<QLineEdit*>(panel.Control("Txt"));
    auto* combo = qobject_cast<QComboBox*>(panel.Control("Cmb"));

    // A code of 0 written back by the handler stops the character before it reaches the box.
    recorder.swallowKeys = true;
    TypeKey(text, Qt::Key_A, "a");
    EXPECT_EQ(text->text(), "");
    recorder.swallowKeys = false;
    TypeKey(text, Qt::Key_A, "a");
    EXPECT_EQ(text->text(), "a");

    // The owner may type another character in place of the user's.
    QObject::disconnect(&panel.items, &ControlItems::KeyPress, nullptr, nullptr);
    // The old handler must be gone first, or both would run on the same code. Here 'b' is 98, and
    // 98 - 32 = 66 is 'B', which lands behind the 'a' already typed.
    QObject::connect(&panel.items, &ControlItems::KeyPress, [](ControlItem*, short& ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii = static_cast<short>(ascii - 32);
    });
    TypeKey(text, Qt::Key_B, "b");
    EXPECT_EQ(text->text(), "aB");

    // A combo box of style 1 takes no typing, and its owner still hears of it.
    QObject::disconnect(&panel.items, &ControlItems::KeyPress, nullptr, nullptr);
    QList<short> heard;
    QObject::connect(&panel.items, &ControlItems::KeyPress, [&](ControlItem*, short& ascii) { heard << ascii; });
    // With style 1 the code is already 0 when the owner hears of the key, hence the 0 in front of
    // 'c' in the expected list.
    panel.items.GetItem("Cmb")->CmbStyle = 1;
    TypeKey(combo, Qt::Key_C, "c");
    EXPECT_EQ(combo->currentText(), "");
    panel.items.GetItem("Cmb")->CmbStyle = 0;
    TypeKey(combo, Qt::Key_C, "c");
    EXPECT_EQ(combo->currentText(), "c");
    EXPECT_EQ(heard, (QList<short>{0, 'c'}));
}

TEST(ControlItems, ValidateVetoKeepsTheFocusInTheTextBox) {
    // An empty frame name keeps the keys bare, so the events read Code and not MainCode.
    PanelWindow panel{QString()};
    QLineEdit* first = qobject_cast<QLineEdit*>(panel.items.AddCtrl(kind::TextBox, "Code", "", 0, 0, 1500, 300));
    QLineEdit* second = qobject_cast<QLineEdit*>(panel.items.AddCtrl(kind::TextBox, "Name", "", 0, 600, 1500, 300));
    EventRecorder recorder(panel.items);
    // Focus really moves in this test, and Qt gives it only to a widget in the active window; the
    // events are processed so that activation has taken effect before the first setFocus.
    panel.window.show();
    panel.window.activateWindow();
    QApplication::setActiveWindow(&panel.window);
    QApplication::processEvents();

    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Stops here if the focus never arrived, as a veto could not be told from a window that was
    // never active.
    ASSERT_TRUE(first->hasFocus());

    recorder.vetoValidate = true;
    second->setFocus(Qt::TabFocusReason);
    // Lets queued events run before the check, so a focus that is handed back late is counted too.
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());
    // A veto ends the sequence after Validate: the box never lost the focus for its owner, so
    // LostFocus must not appear.
    EXPECT_EQ(recorder.events, QStringList{"Validate:Code"});

    recorder.events.clear();
    recorder.vetoValidate = false;
    second->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
    // Without the veto the same move goes through, and Validate comes before LostFocus.
    EXPECT_EQ(recorder.events, (QStringList{"Validate:Code", "LostFocus:Code"}));
}

} // namespace

} // namespace controlitemstests
