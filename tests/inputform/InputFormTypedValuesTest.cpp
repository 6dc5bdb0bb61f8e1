/*
 * Feeds amounts, dates and an over-long name into the contract form (type 4001, table HTB) and
 * compares what the save reports with what the table then holds. A case starts from a filled but
 * unsaved contract, changes the value under test and calls SaveData. A refusal must bring exactly
 * one message, opening with the input's caption, and leave the table untouched. An accepted value
 * is read back from the stored row through the form's RecordID. The fixture runs it all under a
 * British default locale, and on both engines.
 */
#include "InputFormFixture.h"

#include "controls/RequiredFields.h"

#include <QDateTimeEdit>
#include <QLocale>
#include <QTest>

// What the user types into the numeric and date inputs of a form is stored
// as typed or refused with the input named; never changed without a word.
namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormTypedValues : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // An English process locale must not change how dates show or read.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        // The default locale belongs to the whole process, so without this the tests that run
        // later would inherit the British one.
        QLocale::setDefault(QLocale::c());
        InputFormTest::TearDown();
    }

    // Returns an unsaved contract with code, name and, where the form offers any, the first group
    // filled in, so that a refused save can be put down to the value under test.
    std::unique_ptr<dlgInputEx> NewContract(const QString& code) {
        auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
        form->show();
        Type(*form, "Code", code);
        Type(*form, "Name", QStringLiteral("输入检查合同"));
        if (ControlItem* group = Input(*form, "GroupID"); group && group->cmbBox && group->cmbBox->count() > 0)
            group->cmbBox->setCurrentIndex(0);
        return form;
    }

    // The first date-only picker of the form.
    static ControlItem* DateInput(const dlgInputEx& form) {
        // The display format is matched literally, so a picker that also shows a time is passed
        // over. If the form's date format changes, this finds nothing and the null result stops
        // the date test at its assertion.
        for (ControlItem* item : form.CtrlItems()->Inputs())
            if (item->dtp && item->dtp->displayFormat() == QStringLiteral("yyyy-MM-dd"))
                return item;
        return nullptr;
    }

    // The picker's text typed over as the user types it.
    static void TypeInto(QDateTimeEdit& picker, const QString& text) {
        // Key events go through the picker's own editing, as a user's typing does. Setting a QDate
        // instead could not bring in 2026-02-30, since no valid QDate holds it.
        QTest::keyClick(&picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&picker, Qt::Key_Delete);
        QTest::keyClicks(&picker, text);
    }

    // The code goes into the SQL unescaped, so it must not contain an apostrophe.
    long Contracts(const QString& code) {
        return Count(QStringLiteral("Select Count(*) From HTB Where Code='") + code + QStringLiteral("'"));
    }
};

TEST_P(InputFormTypedValues, AnAmountIsStoredOnlyWhenTheWholeTextIsANumberThatFitsTheColumn) {
    struct Case {
        const char* typed;
        double stored; // < 0: refused
        // Follows the input's caption in the message; left empty and not looked at for amounts
        // that are stored.
        const char* complaint;
    };
    // Grouping commas, full-width digits and surrounding blanks are accepted. Letters are tried at
    // both ends because a parser that stops at the first bad character would take 12 from "12abc".
    // Twenty digits are refused as no number, fifteen as out of range.
    const Case cases[] = {
        {"12,345.60", 12345.6, ""},
        {"１２３４.５", 1234.5, ""},
        {"  8800 ", 8800, ""},
        {"12abc", -1, "必须是数字！"},
        {"abc12", -1, "必须是数字！"},
        {"12345678901234567890", -1, "必须是数字！"},
        {"123456789012345", -1, "超出允许的范围！"}, // 15 whole digits; the column keeps 14
    };
    int n = 0;
    for (const Case& c : cases) {
        // Contracts stored by earlier cases stay in the table, so each case has its own code:
        // HT-NUM-1, HT-NUM-2 and so on. A count of 0 for that code then shows that this very case
        // wrote nothing.
        const QString code = QStringLiteral("HT-NUM-%1").arg(++n);
        auto form = NewContract(code);
        ControlItem* amount = Input(*form, "TotalPrice");
        ASSERT_NE(amount, nullptr);
        const QString caption = mdlControl::CaptionOf(*form->CtrlItems(), QStringLiteral("TotalPrice"));
        amount->SetText(QString::fromUtf8(c.typed));
        // Messages pile up over the whole loop; counting them just before the save leaves only
        // this save's messages in mid(told).
        const qsizetype told = ui.Messages().size();
        const bool saved = form->SaveData(true);
        if (c.stored < 0) {
            EXPECT_FALSE(saved) << c.typed;
            EXPECT_EQ(ui.Messages().mid(told), QStringList{caption + QString::fromUtf8(c.complaint)}) << c.typed;
            EXPECT_EQ(Contracts(code), 0) << c.typed;
            // A refused save must also leave the form without a record ID, still a new contract.
            EXPECT_EQ(form->RecordID(), 0) << c.typed;
        } else {
            ASSERT_TRUE(saved) << c.typed << " " << ui.Messages().join('|').toStdString();
            const auto row = Record(QStringLiteral("HTB"), form->RecordID());
            ASSERT_TRUE(row && !row->Eof());
            EXPECT_DOUBLE_EQ(row->Value(QStringLiteral("TotalPrice")).toDouble(), c.stored) << c.typed;
        }
    }
}

TEST_P(InputFormTypedValues, DatesShowAndTakeYearMonthDayWhateverTheLocale) {
    struct Case {
        const char* typed;
        QDate stored; // invalid: refused
    };
    // 2024 is a leap year and 2025 is not, so 29 February is stored for the first and refused for
    // the second. A default QDate() is invalid, which marks the refused cases.
    const Case cases[] = {
        {"2026-03-01", QDate(2026, 3, 1)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2026-02-30", QDate()},
        {"2025-02-29", QDate()},
        {"2026-13-01", QDate()},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("HT-DATE-%1").arg(++n);
        auto form = NewContract(code);
        Type(*form, "TotalPrice", QStringLiteral("100"));
        ControlItem* date = DateInput(*form);
        ASSERT_NE(date, nullptr);
        const QString caption = mdlControl::CaptionOf(*form->CtrlItems(), date->FieldName);
        // A new contract's date starts as today. Both the picker and the control item must give it
        // year first, despite the British locale set in SetUp.
        EXPECT_EQ(date->dtp->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(date->Text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        TypeInto(*date->dtp, QString::fromLatin1(c.typed));
        const qsizetype told = ui.Messages().size();
        const bool saved = form->SaveData(true);
        if (!c.stored.isValid()) {
            EXPECT_FALSE(saved) << c.typed;
            EXPECT_EQ(ui.Messages().mid(told), QStringList{caption + QStringLiteral("必须是有效的日期（年-月-日）！")}) << c.typed;
            EXPECT_EQ(date->dtp->text(), QString::fromLatin1(c.typed)) << "the typing is kept to be mended";
            EXPECT_EQ(Contracts(code), 0) << c.typed;
        } else {
            ASSERT_TRUE(saved) << c.typed << " " << ui.Messages().join('|').toStdString();
            const auto row = Record(QStringLiteral("HTB"), form->RecordID());
            ASSERT_TRUE(row && !row->Eof());
            EXPECT_EQ(row->Value(date->FieldName).toDate(), c.stored) << c.typed;
        }
    }
}

// A text input takes no more than its column holds (the contract's name:
// 100 characters); a text stored longer before is shown whole and its save is
// refused with the input named, on every engine alike.
TEST_P(InputFormTypedValues, ATextTakesNoMoreThanItsColumnHolds) {
    auto form = NewContract(QStringLiteral("HT-TEXT-1"));
    ControlItem* name = Input(*form, "Name");
    ASSERT_TRUE(name && name->txtBox);
    const QString caption = mdlControl::CaptionOf(*form->CtrlItems(), QStringLiteral("Name"));
    // The typing has to replace the name given by NewContract. Its 6 characters would otherwise
    // take part of the 100 allowed and leave room for only 94 x.
    name->txtBox->selectAll();
    QTest::keyClicks(name->txtBox, QString(150, QLatin1Char('x')));
    EXPECT_EQ(name->Text(), QString(100, QLatin1Char('x')));
    ASSERT_TRUE(form->SaveData(true)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Record(QStringLiteral("HTB"), form->RecordID())->Value(QStringLiteral("Name")).toString().size(), 100);

    // Only the file engine keeps a text longer than its column.
    if (GetParam() != Engine::File)
        return;
    const QString stored(150, QLatin1Char('y'));
    // Written by SQL straight into the table, because the form's input would stop at 100
    // characters.
    ASSERT_TRUE(Exec(QStringLiteral("Update HTB Set Name='%1' Where ID=1001").arg(stored)));
    auto edit = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    EXPECT_EQ(Input(*edit, "Name")->Text(), stored);
    // A second, valid change goes along with the over-long name, so the check at the end can show
    // that a refused save writes none of the fields.
    Type(*edit, "TotalPrice", QStringLiteral("900"));
    const qsizetype told = ui.Messages().size();
    EXPECT_FALSE(edit->SaveData(false));
    EXPECT_EQ(ui.Messages().mid(told), QStringList{caption + QStringLiteral("不能超过100个字符！")});
    const auto row = Record(QStringLiteral("HTB"), 1001);
    EXPECT_EQ(row->Value(QStringLiteral("Name")).toString(), stored);
    EXPECT_NE(row->Value(QStringLiteral("TotalPrice")).toDouble(), 900);
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormTypedValues, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
