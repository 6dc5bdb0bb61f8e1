/*
 * Checks the derivation, key and range rules of an input form through the form's own handlers,
 * without opening the calling window. Set-up writes a record type into the definition tables and
 * opens an add form on it, so the inputs under test come from those rows. The tests then type
 * text, set dates, or pass key and validate events, and read the results back from other inputs of
 * the same form. Values stay in the form between the steps of a test, so the order of the steps
 * matters.
 */
#include "InputFormFixture.h"

#include <QDateTimeEdit>
#include <QLineEdit>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

// A record type whose layout holds the fields the panel's rules read and
// write, every one on a row of its own.
class InputFormRules : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be checked here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
                "Values (9902, 9902, '规则', 'HTB', 300, 2400, 1100)");
        int row = 0;
        const auto field = [&](const char* code, int style) {
            ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                                   "Values (9902, '%1', '%1', %2, %3, 2, 2)")
                        .arg(QLatin1String(code))
                        .arg(style)
                        .arg(++row));
        };
        for (const char* text : {"useyears", "usemonths", "ssmoney1", "ssmoney2", "ssmoney", "ycz", "ymz", "ljyz",
                                 "bzrate", "authmoney", "totalprice", "bzmoney", "Period", "amount", "price", "sump",
                                 "perexec", "debitmoney", "creditmoney", "sex", "GCDays"})
            field(text, 0);
        // Style 2 gives these fields the date picker that SetDate needs; the text fields above use
        // style 0.
        for (const char* date : {"begindate", "enddate", "rzdate", "syenddate", "birthday", "txdate"})
            field(date, 2);
        // The form builds its inputs from the definition rows, so it is opened only after they are
        // all inserted.
        form = Open(dlgInputEx::kAdd, 9902, QStringLiteral("HTB"));
        ASSERT_TRUE(form->CtrlItems());
    }
    QString Text(const char* field) const { return Input(*form, field)->Text(); }
    void SetDate(const char* field, const QDate& date) {
        ControlItem* item = Input(*form, field);
        // A failure here leaves only SetDate, not the calling test, whose later checks still run.
        ASSERT_TRUE(item && item->dtp) << field;
        item->dtp->setDate(date);
    }
    std::unique_ptr<dlgInputEx> form;
};

TEST_P(InputFormRules, TypedValuesDeriveTheirDependentFields) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* target;
        const char* expected;
    };
    // The cases share one form and run in order. In the seventh, totalprice still holds 1000 from
    // the sixth, yet 2000 * 4% gives 80, not 40: a nonzero authmoney goes before totalprice. Text
    // such as abc, or an empty ssmoney2, counts as zero.
    const Case cases[] = {
        {{{"useyears", "2"}}, "usemonths", "24"},
        {{{"usemonths", "18"}}, "useyears", "1.5"},
        {{{"useyears", "abc"}}, "usemonths", "0"},
        {{{"ssmoney2", ""}, {"ssmoney1", "100.5"}}, "ssmoney", "100.5"},
        {{{"ycz", "120"}, {"ymz", "150"}}, "ljyz", "30"},
        {{{"authmoney", "0"}, {"totalprice", "1000"}, {"bzrate", "5"}}, "bzmoney", "50"},
        {{{"authmoney", "2000"}, {"bzrate", "4"}}, "bzmoney", "80"},
        // Round results stay plain numbers that a save takes back.
        {{{"useyears", "100000"}}, "usemonths", "1200000"},
        {{{"authmoney", "20000000"}, {"bzrate", "5"}}, "bzmoney", "1000000"},
    };
    for (const Case& c : cases) {
        for (const auto& [field, text] : c.typed)
            Type(*form, field, QString::fromUtf8(text));
        EXPECT_EQ(Text(c.target), QString::fromUtf8(c.expected)) << c.target;
    }

    SetDate("begindate", QDate(2020, 1, 1));
    SetDate("enddate", QDate(2020, 1, 31));
    EXPECT_EQ(Text("GCDays"), QStringLiteral("30"));
    // The difference is signed: 30 December is two days before 1 January.
    SetDate("enddate", QDate(2019, 12, 30));
    EXPECT_EQ(Text("GCDays"), QStringLiteral("-2"));
    // Three months on would be 30 February, so the date falls back to the month's last day, the
    // 28th.
    SetDate("rzdate", QDate(2021, 11, 30));
    EXPECT_EQ(Input(*form, "syenddate")->dtp->date(), QDate(2022, 2, 28));
    Type(*form, "sex", QStringLiteral("男"));
    SetDate("birthday", QDate(1970, 5, 20));
    EXPECT_EQ(Input(*form, "txdate")->dtp->date(), QDate(2030, 5, 20));
    Type(*form, "sex", QStringLiteral("女"));
    // The picker signals only a changed date, so the birthday moves by a day. This time 50 years
    // are added, against 60 above.
    SetDate("birthday", QDate(1970, 5, 21));
    EXPECT_EQ(Input(*form, "txdate")->dtp->date(), QDate(2020, 5, 21));
}

// A rule that fails still leaves the record marked changed, so closing
// asks to save what was typed.
TEST_P(InputFormRules, ARuleThatFailsStillMarksTheRecordChanged) {
    // The save clears the changed mark, so the mark checked at the end can only come from typing
    // the rate.
    Type(*form, "bzmoney", QStringLiteral("7"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    ASSERT_FALSE(form->IsChanged());
    Type(*form, "bzrate", QStringLiteral("五"));
    EXPECT_EQ(Text("bzmoney"), QStringLiteral("7"));
    EXPECT_TRUE(form->IsChanged());
}

TEST_P(InputFormRules, EnterComputesAndKeysAreFilteredOnlyWhereTheFieldSaysSo) {
    Type(*form, "amount", QStringLiteral("3"));
    Type(*form, "price", QStringLiteral("2.5"));
    short enter = 13;
    // Enter in amount multiplies 3 by 2.5 and fills both totals.
    form->mCtrlItems_KeyPress(Input(*form, "amount"), enter);
    EXPECT_EQ(Text("sump"), QStringLiteral("7.5"));
    EXPECT_EQ(Text("totalprice"), QStringLiteral("7.5"));

    // The period holds at most four characters; Backspace and typing over
    // a selection still work, and other fields take any length.
    Type(*form, "Period", QStringLiteral("1234"));
    ControlItem* period = Input(*form, "Period");
    short digit = '5';
    form->mCtrlItems_KeyPress(period, digit);
    // The key is passed by reference, and zero means it was swallowed.
    EXPECT_EQ(digit, 0);
    short backspace = 8;
    form->mCtrlItems_KeyPress(period, backspace);
    EXPECT_EQ(backspace, 8);
    period->txtBox->selectAll();
    // The refused key was zeroed above, so it must be set again.
    digit = '5';
    form->mCtrlItems_KeyPress(period, digit);
    EXPECT_EQ(digit, '5');
    Type(*form, "amount", QStringLiteral("1234"));
    digit = '5';
    form->mCtrlItems_KeyPress(Input(*form, "amount"), digit);
    EXPECT_EQ(digit, '5');
}

TEST_P(InputFormRules, LeavingAFieldChecksItsRange) {
    // Both ends of the range are allowed, and text that is not a number is let through.
    for (const auto& [text, refused] : {std::pair{"100", false}, std::pair{"100.5", true}, std::pair{"-1", true},
                                        std::pair{"abc", false}}) {
        Type(*form, "perexec", QString::fromUtf8(text));
        bool cancel = false;
        form->mCtrlItems_Validate(Input(*form, "perexec"), cancel);
        EXPECT_EQ(cancel, refused) << text;
    }
    EXPECT_EQ(ui.Messages().count(QStringLiteral("进度描述在0到100之间，请正确输入！")), 2);

    Type(*form, "creditmoney", QStringLiteral("5"));
    bool cancel = false;
    // Leaving debitmoney empties creditmoney, though nothing was typed into debitmoney here.
    form->mCtrlItems_Validate(Input(*form, "debitmoney"), cancel);
    EXPECT_EQ(Text("creditmoney"), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormRules, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
