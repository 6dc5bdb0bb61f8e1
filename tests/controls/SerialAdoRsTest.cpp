/*
 * Checks mdlControl::SerialAdoRs, which copies a recordset row into a panel's inputs when its last
 * argument is true and the inputs into the row when it is false. Saving changes only the
 * recordset; a test that looks at the database calls Update and opens the record again.
 * SerialAdoRsTest covers the conversions on a scratch file, with its own source for the combo box
 * lists. SerialRoundTripTest loads and saves on two database engines and adds user clicks and
 * typed values that a column cannot hold.
 */
#include "ControlsTestSupport.h"

#include "controls/ControlSources.h"
#include "controls/RequiredFields.h"
#include "core/FieldCmb.h"
#include "controls/SerialAdoRs.h"
#include "core/Numbers.h"
#include "platform/base/Variant.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"

#include <QTest>
#include <gtest/gtest.h>

namespace serialadorstests {

namespace {

namespace kind = controls::ctlkind;
using controlstest::PanelWindow;

// One record table of typed columns and a panel with an input per field.
class SerialAdoRsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // BillDate and LZDate both hold Null, the first given as NULL and the second left out of
        // the insert.
        ASSERT_TRUE(scratch.Exec({
            "CREATE TABLE Rec (ID int NOT NULL PRIMARY KEY, Code varchar(20), Qty float, BillDate datetime, "
            "IsStop bit, Flag varchar(10), GroupID int, DBID varchar(10), ObjName varchar(20), zzstate varchar(10), "
            "LZDate datetime)",
            "INSERT INTO Rec (ID, Code, Qty, BillDate, IsStop, Flag, GroupID, DBID, ObjName, zzstate) "
            "VALUES (1, 'A01', 2.5, NULL, 1, 'x', 15, 'd', '不动', '离职')",
        }));
        // The fill function records its call in loads and gives two entries the ID 15, so a test
        // can tell the first match from the last. It captures the fixture, so TearDown has to take
        // it out before the fixture is destroyed.
        rules::SetFieldCmbSources({[this](QComboBox* cmb, const QString& field, bool clear, int inOut) {
                                         loads << QStringLiteral("%1 %2 %3").arg(field).arg(clear).arg(inOut);
                                         if (clear)
                                             cmb->clear();
                                         cmb->addItem("甲", 12);
                                         cmb->addItem("乙", 15);
                                         cmb->addItem("乙'", 15);
                                     },
                                   nullptr, nullptr});
        for (auto [kindCode, code] : std::initializer_list<std::pair<long, const char*>>{
                 {kind::TextBox, "Code"},
                 {kind::TextBox, "Qty"},
                 {kind::DatePicker, "BillDate"},
                 {kind::CheckBox, "IsStop"},
                 {kind::ComboBox, "GroupID"},
                 {kind::TextBox, "ObjName"},
                 {kind::TextBox, "zzstate"},
                 {kind::DatePicker, "LZDate"},
                 {kind::TextBox, "NotInTable"},
             })
            panel.items.AddCtrl(kindCode, code, "", 0, 0, 100, 100);
        rs = scratch.db.OpenRs("Select * From Rec");
        ASSERT_TRUE(rs);
    }
    void TearDown() override {
        controls::ResetControlSources();
        rules::ResetFieldCmbSources();
    }

    ControlItem* Item(const char* field) { return panel.items.GetItem(field); }

    controlstest::ScratchFileDb scratch;
    PanelWindow panel{QString()};
    platform::db::RecordsetPtr rs;
    QStringList loads;
};

TEST_F(SerialAdoRsTest, LoadingShowsTheRowByFieldType) {
    Item("ObjName")->SetText("原样");
    Item("NotInTable")->SetText("旧");
    ASSERT_TRUE(mdlControl::SerialAdoRs(&panel.items, rs.get(), true));
    EXPECT_EQ(Item("Code")->Text(), "A01");
    EXPECT_EQ(Item("Qty")->Text(), "2.5");
    EXPECT_EQ(Item("BillDate")->dtp->date(), QDate(1901, 1, 1)); // Null shows the empty date
    EXPECT_EQ(Item("IsStop")->Text(), "1");
    EXPECT_EQ(Item("ObjName")->Text(), "原样");     // never loaded
    EXPECT_EQ(Item("NotInTable")->Text(), "");      // a missing field empties its text box
    // An ID-valued field selects the last item carrying its ID, after the
    // list was filled once.
    EXPECT_EQ(Item("GroupID")->cmbBox->currentIndex(), 2);
    // IsLoadList marks the list as filled, so the second load below finds the value without
    // calling the source again.
    EXPECT_TRUE(Item("GroupID")->IsLoadList);
    EXPECT_EQ(loads, QStringList{"GroupID 1 0"});
    // LZDate is enabled while zzstate is 离职, as in the inserted row, and disabled once it is 在职.
    EXPECT_TRUE(Item("LZDate")->Enabled());

    // Changed in the recordset only: loading reads the row's current values, so no Update is
    // needed.
    rs->SetValue("zzstate", "在职");
    ASSERT_TRUE(mdlControl::SerialAdoRs(&panel.items, rs.get(), true));
    EXPECT_FALSE(Item("LZDate")->Enabled());
    EXPECT_EQ(loads.size(), 1);
}

TEST_F(SerialAdoRsTest, SavingConvertsByFieldTypeAndKeepsTheChosenId) {
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* field;
        QVariant expected;
    };
    // The cases share one panel and one recordset, and a save writes the whole panel, so a case
    // starts from what the earlier ones left and checks only its own field. The date 1901-01-01,
    // which loading shows for Null, goes back to Null; an empty number and an unchosen ID become
    // 0, and a grey check box is true in a bit column.
    const Case cases[] = {
        {"empty number", [&] { Item("Qty")->SetText(""); }, "Qty", 0.0},
        {"number with blanks and thousands", [&] { Item("Qty")->SetText(" 1,003.5 "); }, "Qty", 1003.5},
        {"empty date", [&] { Item("BillDate")->SetText("1901-01-01"); }, "BillDate", platform::Null()},
        {"date", [&] { Item("BillDate")->SetText("2019-02-20"); }, "BillDate", QDateTime(QDate(2019, 2, 20), QTime(0, 0))},
        {"grey check box", [&] { Item("IsStop")->SetText("2"); }, "IsStop", true},
        {"unchosen id", [&] { Item("GroupID")->cmbBox->setCurrentIndex(-1); }, "GroupID", 0},
        {"chosen id",
         [&] {
             Item("GroupID")->cmbBox->addItem("丙", 21);
             Item("GroupID")->cmbBox->setCurrentIndex(Item("GroupID")->cmbBox->count() - 1);
         },
         "GroupID", 21},
        {"trimmed text", [&] { Item("Code")->SetText("  B02 "); }, "Code", "B02"},
        {"only blanks trimmed", [&] { Item("Code")->SetText(QStringLiteral(" \tB02\t ")); }, "Code", "\tB02\t"},
        {"full-width blank kept", [&] { Item("Code")->SetText(QStringLiteral("\u3000B02\u3000 ")); }, "Code",
         QStringLiteral("\u3000B02\u3000")},
        {"not saved", [&] { Item("ObjName")->SetText("改"); }, "ObjName", "不动"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        ASSERT_TRUE(mdlControl::SerialAdoRs(&panel.items, rs.get(), false));
        rs->Update();
        // A fresh recordset shows what reached the database, not what rs still holds.
        const auto reread = scratch.db.OpenRs("Select * From Rec");
        const QVariant stored = reread->Value(c.field);
        // Compared by type: a bit may come back as a number or a Boolean, whose texts differ,
        // while numbers such as 1003.5 can be compared as text.
        if (platform::IsNull(c.expected))
            EXPECT_TRUE(platform::IsNull(stored));
        else if (c.expected.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(stored.toDateTime(), c.expected.toDateTime());
        else if (c.expected.typeId() == QMetaType::Bool)
            EXPECT_EQ(stored.toBool(), c.expected.toBool());
        else
            EXPECT_EQ(stored.toString(), c.expected.toString());
    }
}

// A text column keeps the grey state as the text 2 instead of reducing it to true or false. The
// unchosen ID overwrites the stored d with empty text, not with 0, and the input dbid finds the
// column DBID, so letter case does not matter.
TEST_F(SerialAdoRsTest, ACheckBoxStateIntoATextFieldAndAnIdIntoATextField) {
    PanelWindow other{QString()};
    other.items.AddCtrl(kind::CheckBox, "Flag", "", 0, 0, 10, 10);
    other.items.AddCtrl(kind::ComboBox, "dbid", "", 0, 0, 10, 10);
    other.items.GetItem("Flag")->SetText("2");
    ASSERT_TRUE(mdlControl::SerialAdoRs(&other.items, rs.get(), false));
    EXPECT_EQ(rs->Value("Flag").toString(), "2");
    EXPECT_EQ(rs->Value("DBID").toString(), "");
}

TEST_F(SerialAdoRsTest, NoRowNoRecordsetOrNoPanelChangesNothing) {
    Item("Code")->SetText("保留");
    EXPECT_FALSE(mdlControl::SerialAdoRs(&panel.items, nullptr, true));
    EXPECT_FALSE(mdlControl::SerialAdoRs(nullptr, rs.get(), true));
    // Rec has one row, so this moves past the end.
    rs->MoveNext();
    EXPECT_FALSE(mdlControl::SerialAdoRs(&panel.items, rs.get(), true));
    EXPECT_EQ(Item("Code")->Text(), "保留");
}

// A01 cannot be a check box state. The message names the field and the log line adds the value;
// Qty, added after Code, stays empty although its column holds 2.5.
TEST_F(SerialAdoRsTest, AValueThatFitsNoControlStopsWithTheFieldNamed) {
    controlstest::ErrorLogWatch log;
    platform::ui::ScriptedUi ui;
    PanelWindow other{QString()};
    other.items.AddCtrl(kind::CheckBox, "Code", "", 0, 0, 10, 10);
    other.items.AddCtrl(kind::TextBox, "Qty", "", 0, 0, 10, 10);
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(mdlControl::SerialAdoRs(&other.items, rs.get(), true));
    EXPECT_EQ(ui.Messages(),
              QStringList{"字段【Code】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"});
    EXPECT_EQ(other.items.GetItem("Qty")->Text(), ""); // later inputs keep what they showed
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains("mdlControlSerialAdoRs(sField=Code sValue=A01)")) << log.Lines()[0].toStdString();
}

// YHType keeps YHTypeVal in its Tag, and zjmethod stores the ID of its chosen entry in zjtype;
// neither companion column has an input of its own. On loading, 乙 is found by its text at index 1
// although zjtype is 0, and 二号库 shows though the list does not contain it.
TEST_F(SerialAdoRsTest, CombosWithCompanionFields) {
    ASSERT_TRUE(scratch.Exec({"CREATE TABLE Member (ID int NOT NULL PRIMARY KEY, YHType varchar(20), YHTypeVal float, "
                              "zjmethod varchar(20), zjtype int, InCK varchar(20), memcardtype int)",
                              "INSERT INTO Member (ID, YHType, YHTypeVal, zjmethod, zjtype, InCK, memcardtype) "
                              "VALUES (1, '折扣', 0.85, '乙', 0, '二号库', 12)"}));
    PanelWindow member{QString()};
    for (const char* code : {"YHType", "zjmethod", "InCK", "memcardtype"})
        member.items.AddCtrl(kind::ComboBox, code, "", 0, 0, 10, 10);
    auto row = scratch.db.OpenRs("Select * From Member");
    ASSERT_TRUE(row);

    ASSERT_TRUE(mdlControl::SerialAdoRs(&member.items, row.get(), true));
    ControlItem* discount = member.items.GetItem("yhtype");
    ControlItem* method = member.items.GetItem("zjmethod");
    EXPECT_EQ(discount->Text(), "折扣");
    EXPECT_EQ(discount->Tag().toString(), "0.85");
    EXPECT_EQ(method->cmbBox->currentIndex(), 1); // selected by its text after the list was filled
    EXPECT_EQ(member.items.GetItem("inck")->Text(), "二号库");
    ControlItem* card = member.items.GetItem("memcardtype");
    EXPECT_EQ(card->Text(), "甲"); // a number column is shown by the entry carrying it

    discount->SetTag("0.9");
    // Index 2 is 乙' with the ID 15, so its text goes to zjmethod and its ID to zjtype. Index 1 on
    // the card also carries 15, and there the ID alone goes into the number column.
    method->cmbBox->setCurrentIndex(2);
    card->cmbBox->setCurrentIndex(1);
    ASSERT_TRUE(mdlControl::SerialAdoRs(&member.items, row.get(), false));
    EXPECT_EQ(row->Value("YHTypeVal").toDouble(), 0.9);
    EXPECT_EQ(row->Value("zjmethod").toString(), "乙'");
    EXPECT_EQ(row->Value("zjtype").toInt(), 15);
    EXPECT_EQ(row->Value("memcardtype").toInt(), 15) << "stored as the chosen entry, as it is read back";
}

// The 4 by 3 size identifies the picture. It must be unchanged after the empty path, which shows
// that the box was not cleared.
TEST_F(SerialAdoRsTest, PicturesLoadFromAFilePathAndAnEmptyPathLeavesTheBox) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = scratch.dir.filePath("photo.png");
    ASSERT_TRUE(image.save(path));
    ASSERT_TRUE(scratch.Exec({"CREATE TABLE Staff (ID int NOT NULL PRIMARY KEY, Photo varchar(200))"}));
    ASSERT_TRUE(scratch.db.ExecSqlParams("INSERT INTO Staff (ID, Photo) VALUES (1, ?)", {path}));
    PanelWindow staff{QString()};
    staff.items.AddCtrl(kind::PictureBox, "Photo", "", 0, 0, 1500, 1500);
    controls::PictureBox* box = staff.items.GetItem("Photo")->picBox;
    auto row = scratch.db.OpenRs("Select * From Staff");

    ASSERT_TRUE(mdlControl::SerialAdoRs(&staff.items, row.get(), true));
    EXPECT_EQ(box->Picture().size(), QSize(4, 3));

    // In the attachment-server mode an empty path loads nothing.
    controls::SetControlSources({[] { return 1L; }, [](const QString& p) { return "http://srv/" + p; }, nullptr});
    row->SetValue("Photo", "");
    ASSERT_TRUE(mdlControl::SerialAdoRs(&staff.items, row.get(), true));
    EXPECT_EQ(box->Picture().size(), QSize(4, 3));
}

// The near misses pwd and GroupID and the empty name have to give false, so a shared beginning is
// not enough for a match.
TEST(IsNoSerialField, FourNamesInAnyLetterCase) {
    for (const char* name : {"pwdex", "OLDPWD", "GroupName", "objName"})
        EXPECT_TRUE(mdlControl::IsNoSerialField(name)) << name;
    for (const char* name : {"pwd", "GroupID", ""})
        EXPECT_FALSE(mdlControl::IsNoSerialField(name)) << name;
}

// The type classes come from the recordset's field types on either engine.
class SerialRoundTripTest : public controlstest::EngineDbTest {
protected:
    void SetUp() override {
        EngineDbTest::SetUp();
        // The base SetUp may skip the test or fail, and either only returns to this point; without
        // the check the statements below would run without a usable connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        // An ASSERT that fails inside ExecAll leaves only ExecAll; the macro passes the failure on
        // and ends SetUp.
        ASSERT_NO_FATAL_FAILURE(ExecAll({"CREATE TABLE Goods (ID int NOT NULL PRIMARY KEY, Code varchar(20), "
                                         "Price decimal(18,4), Amount int, MadeOn datetime, IsStop bit, Unit varchar(10))",
                                         "INSERT INTO Goods (ID, Code, Price, Amount, MadeOn, IsStop, Unit) "
                                         "VALUES (1, 'G1', 1.5, 3, '2020-02-29 10:15:00', 0, '个')"}));
        for (auto [kindCode, code] : std::initializer_list<std::pair<long, const char*>>{{kind::TextBox, "Code"},
                                                                                       {kind::TextBox, "Price"},
                                                                                       {kind::TextBox, "Amount"},
                                                                                       {kind::DatePicker, "MadeOn"},
                                                                                       {kind::CheckBox, "IsStop"},
                                                                                       {kind::ComboBox, "Unit"}})
            panel.items.AddCtrl(kindCode, code, "", 0, 0, 100, 100, 0, 1);
    }

    PanelWindow panel{QString()};
};

TEST_P(SerialRoundTripTest, LoadEditAndSaveARecord) {
    auto rs = db->OpenRs("Select * From Goods Where ID=1");
    ASSERT_TRUE(rs && !rs->Eof()) << db->ErrorText().toStdString();
    ASSERT_TRUE(mdlControl::SerialAdoRs(&panel.items, rs.get(), true));
    ControlItems& items = panel.items;
    EXPECT_EQ(items.GetItem("Code")->Text(), "G1");
    // Compared as a number, because the text of a decimal(18,4) value may carry trailing zeros.
    EXPECT_EQ(core::LeadingNumber(items.GetItem("Price")->Text()), 1.5);
    EXPECT_EQ(items.GetItem("MadeOn")->dtp->dateTime(), QDateTime(QDate(2020, 2, 29), QTime(10, 15)));
    EXPECT_EQ(items.GetItem("IsStop")->Text(), "0");
    EXPECT_EQ(items.GetItem("Unit")->Text(), "个");

    items.GetItem("Price")->SetText("2.25");
    items.GetItem("Amount")->SetText("");
    items.GetItem("MadeOn")->SetText("1901-01-01");
    items.GetItem("IsStop")->SetText("1");
    items.GetItem("Unit")->SetText("箱");
    ASSERT_TRUE(mdlControl::SerialAdoRs(&items, rs.get(), false));
    rs->Update();

    auto stored = db->OpenRs("Select * From Goods Where ID=1");
    ASSERT_TRUE(stored && !stored->Eof());
    EXPECT_EQ(core::NumberOf(stored->Value("Price")), 2.25);
    EXPECT_EQ(core::NumberOf(stored->Value("Amount")), 0);
    EXPECT_TRUE(platform::IsNull(stored->Value("MadeOn")));
    EXPECT_TRUE(stored->Value("IsStop").toBool());
    EXPECT_EQ(stored->Value("Unit").toString(), "箱");
}

// A flag kept as a whole number holds what the user last clicked: a click
// checks the box or unchecks it, never greys it; grey comes only from code.
TEST_P(SerialRoundTripTest, AUsersClicksOnAFlagStoreOneOrZero) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({"CREATE TABLE Supplier (ID int NOT NULL PRIMARY KEY, IsStop int)",
                                     "INSERT INTO Supplier (ID, IsStop) VALUES (1, 0)"}));
    PanelWindow supplier{QString()};
    supplier.items.AddCtrl(kind::CheckBox, "IsStop", "停用", 0, 0, 1500, 300);
    supplier.window.show();
    ControlItem* flag = supplier.items.GetItem("IsStop");
    QCheckBox* box = flag->chkBox;
    // Close to the left edge and at half height, so the click lands on the box itself and not on
    // free space after the caption.
    const QPoint onTheBox(4, box->height() / 2);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;
        int stored;
    };
    // A step goes on from the state the step before it left. In Qt a check box becomes tri-state
    // once code sets it to partially checked, so the two clicks after grey make sure that the user
    // still gets only 1 and 0.
    const Step steps[] = {
        {"first click", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox); }, "1", 1},
        {"second click", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox); }, "0", 0},
        {"space bar", [&] { QTest::keyClick(box, Qt::Key_Space); }, "1", 1},
        {"grey set by code", [&] { flag->SetText("2"); }, "2", 2},
        {"click on grey", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox); }, "1", 1},
        {"click after grey", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox); }, "0", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(flag->Text(), step.text);
        // The record is opened again in each step, so the value written comes from the box and not
        // from an earlier recordset. IsStop is a whole-number column here and can hold the 2,
        // which a bit column reduces to true.
        auto rs = db->OpenRs("Select * From Supplier Where ID=1");
        ASSERT_TRUE(rs && !rs->Eof()) << db->ErrorText().toStdString();
        ASSERT_TRUE(mdlControl::SerialAdoRs(&supplier.items, rs.get(), false));
        rs->Update();
        auto stored = db->OpenRs("Select IsStop From Supplier Where ID=1");
        ASSERT_TRUE(stored && !stored->Eof());
        EXPECT_EQ(core::IntegerOf(stored->Value("IsStop")), step.stored);
    }
}

// A typed number is stored only when the whole text is one that its column
// holds, a typed text only when its column is wide enough: anything else is
// refused with the input named, and its field keeps what it held.
TEST_P(SerialRoundTripTest, ATypedValueItsColumnCannotHoldIsRefusedWithTheInputNamed) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({"CREATE TABLE Typed (ID int NOT NULL PRIMARY KEY, Qty float, Price decimal(6,2), "
                                     "Code varchar(5))",
                                     "INSERT INTO Typed (ID, Qty, Price, Code) VALUES (1, 7, 1.5, 'old')"}));
    struct Case {
        const char* field;
        const char* typed;
        const char* complaint; // empty: stored
        QVariant stored;
    };
    // The row keeps its values from case to case, so for each field the refused values come before
    // the accepted ones: Qty must still be 7 after 3.5万 and abc, and is 1003.5 afterwards. The
    // leading 3.5 of 3.5万 must not be stored on its own. decimal(6,2) leaves four digits before
    // the point, so 12345 is too large and 1234.5 fits.
    const Case cases[] = {
        {"Qty", "3.5万", "必须是数字！", 7.0},
        {"Qty", "abc", "必须是数字！", 7.0},
        {"Qty", "1,003.5", "", 1003.5},
        {"Price", "12345", "超出允许的范围！", 1.5},
        {"Price", "1234.5", "", 1234.5},
        {"Code", "ABCDEF", "不能超过5个字符！", "old"},
        {"Code", "ABCDE", "", "ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        platform::ui::ScriptedUi ui;
        PanelWindow typed{QString()};
        for (const char* field : {"Qty", "Price", "Code"})
            typed.items.AddCtrl(kind::TextBox, field, "", 0, 0, 10, 10);
        auto rs = db->OpenRs("Select * From Typed Where ID=1");
        ASSERT_TRUE(rs && !rs->Eof()) << db->ErrorText().toStdString();
        // Loading first gives the other two inputs their stored values, so the save writes them
        // back unchanged and only the edited field is on trial.
        ASSERT_TRUE(mdlControl::SerialAdoRs(&typed.items, rs.get(), true));
        typed.items.GetItem(c.field)->SetText(QString::fromUtf8(c.typed));
        // An empty complaint means that the save has to succeed without a message, so no answer is
        // queued.
        if (*c.complaint) {
            ui.AnswerMsgBox(platform::ui::vbOK);
            EXPECT_FALSE(mdlControl::SerialAdoRs(&typed.items, rs.get(), false));
            EXPECT_EQ(ui.Messages(), QStringList{mdlControl::CaptionOf(typed.items, QString::fromLatin1(c.field)) +
                                                 QString::fromUtf8(c.complaint)});
        } else {
            EXPECT_TRUE(mdlControl::SerialAdoRs(&typed.items, rs.get(), false));
            EXPECT_EQ(ui.Messages(), QStringList());
        }
        // Written back either way: a refused value never reached the row.
        rs->Update();
        auto stored = db->OpenRs("Select * From Typed Where ID=1");
        ASSERT_TRUE(stored && !stored->Eof());
        // Numbers are compared by value, so it does not matter in which type or with how many
        // decimals an engine returns them.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_EQ(core::NumberOf(stored->Value(c.field)), c.stored.toDouble());
        else
            EXPECT_EQ(stored->Value(c.field).toString().trimmed(), c.stored.toString());
        EXPECT_EQ(ui.ScriptProblems(), "");
    }
}

// Parameter 0 runs the suite on the file engine and 1 on the server; the generator makes the test
// names end in File or Server instead of a bare index.
INSTANTIATE_TEST_SUITE_P(BothEngines, SerialRoundTripTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "File" : "Server"; });

} // namespace

} // namespace serialadorstests
