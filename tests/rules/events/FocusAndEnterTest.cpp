// Lists loaded on first focus, and codes and names confirmed with Enter.
#include "PanelFixture.h"

#include "grid/popBillCode.h"
#include "lists/DropDownGlobals.h"

#include <gtest/gtest.h>

namespace eventstest {
namespace {

class FocusLists : public PanelTest {
protected:
    // Calls the focus handler directly, so the tests need neither a visible window nor real
    // keyboard focus.
    void Focus(ControlItem* item, long gridType = 0) { mdlControl::CtrlItems_GotFocus(*items, *item, gridType); }
};

TEST_P(FocusLists, AProvinceListLoadsOnceAndKeepsTheTypedText) {
    ControlItem* province = Add(kind::ComboBox, "CorpProvince");
    // Only an editable box can hold a text before it has entries, which is the state this test
    // starts from.
    province->cmbBox->setEditable(true);
    province->cmbBox->setEditText(QStringLiteral("广东省"));
    Focus(province);
    EXPECT_EQ(Entries("CorpProvince"), (QStringList{QStringLiteral("北京市"), QStringLiteral("广东省"),
                                                    QStringLiteral("浙江省"), QStringLiteral("江苏省")}));
    EXPECT_EQ(province->Text(), QStringLiteral("广东省"));
    EXPECT_TRUE(province->IsLoadList);
    Focus(province);
    // Still four entries: the second focus neither appended the list again nor doubled it.
    EXPECT_EQ(Entries("CorpProvince").size(), 4);
    // The city list comes from the province's click, never from focus.
    ControlItem* city = Add(kind::ComboBox, "CorpCity");
    Focus(city);
    EXPECT_TRUE(Entries("CorpCity").isEmpty());
    EXPECT_FALSE(city->IsLoadList);
    // Other kinds of field get nothing, whatever their name.
    ControlItem* text = Add(kind::TextBox, "jiguan");
    Focus(text);
    EXPECT_FALSE(text->IsLoadList);
}

TEST_P(FocusLists, PartiesComeFromTheirTablesAndMembersWhenAsked) {
    // Both tables are emptied so that each expected list is exactly the one row inserted here.
    Exec(QStringLiteral("Delete From Pub_Customer"));
    Exec(QStringLiteral("Delete From Member"));
    Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (9001, 'C1', '东方客户')"));
    Exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (9001, 'M1', '老会员')"));
    Focus(Add(kind::ComboBox, "customer"));
    EXPECT_EQ(Entries("customer"), QStringList{QStringLiteral("东方客户")});
    // A global switch that moves the party list from customers to members. It is set back right
    // after the focus, before the checks, so later tests do not inherit it.
    lists::gIsMember = 1;
    Focus(Add(kind::ComboBox, "J_CorpName"));
    lists::gIsMember = 0;
    EXPECT_EQ(Entries("J_CorpName"), QStringList{QStringLiteral("老会员")});
}

TEST_P(FocusLists, DiscountKindsFollowTheCardKindOnEveryFocus) {
    Exec(QStringLiteral("Insert Into Mem_YHType (ID, OrderNo, Name, YHType) Values (9001, 1, '十次卡', 3)"));
    Exec(QStringLiteral("Insert Into Mem_YHType (ID, OrderNo, Name, YHType) Values (9002, 2, '充值卡', 1)"));
    // The number beside each name is the item data. The box starts on 折扣卡 with data 1, which has
    // no discount kinds.
    ControlItem* card = Combo("MemCardType", {{QStringLiteral("折扣卡"), 1}, {QStringLiteral("计次卡"), 2}}, 0);
    ControlItem* kinds = Add(kind::ComboBox, "YHType");
    Add(kind::TextBox, "PwdEx");
    Focus(kinds);
    EXPECT_TRUE(Entries("YHType").isEmpty());
    EXPECT_FALSE(kinds->Enabled());
    EXPECT_FALSE(Enabled("PwdEx"));
    // Changing the index alone is not what refills the list; the focus below does it, even though
    // the list was handled once before.
    card->cmbBox->setCurrentIndex(1);
    Focus(kinds);
    // Card kind 2 takes the rows whose YHType is 3, so 十次卡 appears, and 充值卡 with YHType 1 stays
    // out.
    EXPECT_TRUE(Entries("YHType").contains(QStringLiteral("十次卡")));
    EXPECT_FALSE(Entries("YHType").contains(QStringLiteral("充值卡")));
    EXPECT_TRUE(Enabled("PwdEx"));
}

// Sets up one vendor, one employee and the bank fields that a vendor match fills, and replaces the
// pop-up with a runner that counts it and answers at once.
class EnterLookUp : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, CorpBankNumber, CorpBankName) "
                            "Values (9001, 'V9', '长江''建材', '6228-01', '工商银行')"));
        Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (9001, 'E''9', '赵六')"));
        for (const char* field : {"SKCode", "SKBankName", "CusText1"})
            Add(kind::TextBox, field);
        // The pop-up of close matches: its first row is chosen.
        controls::SetModalRunner([this](QDialog& dialog) {
            // Counted before the type is checked, so any modal dialog opened by mistake shows up
            // in popUps too.
            ++popUps;
            // ModalResult carries the answer back to the handler: 1 for a choice, 0 for a
            // cancelled pop-up.
            if (auto* popup = qobject_cast<popBillCode*>(&dialog))
                popup->ModalResult = choose ? 1 : 0;
        });
    }
    void Enter(ControlItem* item, short key = 13) { mdlControl::CtrlItems_KeyPress(*items, *item, key); }

    int popUps = 0;
    bool choose = true;
};

// A vendor's name typed in full is then looked up as a code: no vendor has
// it, so nothing is filled; a vendor whose name is also a code fills that
// vendor's bank fields.
TEST_P(EnterLookUp, AVendorNameTypedInFullIsLookedUpAsACode) {
    // The name of this vendor is the code of vendor 9001, so the typed text V9 fits one row by
    // name and another by code.
    Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, CorpBankNumber, CorpBankName) "
                        "Values (9002, 'V8', 'V9', '6228-02', '农业银行')"));
    ControlItem* vendor = Add(kind::ComboBox, "vender");
    vendor->cmbBox->setEditable(true);
    vendor->SetText(QStringLiteral("长江'建材"));
    Enter(vendor);
    EXPECT_EQ(popUps, 0);
    for (const char* field : {"SKCode", "SKBankName", "CusText1"})
        EXPECT_TRUE(Text(field).isEmpty()) << field;
    vendor->SetText(QStringLiteral("V9"));
    Enter(vendor);
    EXPECT_EQ(popUps, 0);
    // V9 names vendor 9002, whose number is 6228-02, but the second step looks V9 up as a code and
    // ends at vendor 9001 with 6228-01.
    EXPECT_EQ(Text("SKCode"), QStringLiteral("6228-01"));
    EXPECT_EQ(Text("SKBankName"), QStringLiteral("工商银行"));
}

TEST_P(EnterLookUp, APartOfANameOffersThePopUpAndTheChoiceFillsTheFields) {
    ControlItem* vendor = Add(kind::TextBox, "SKCorp");
    vendor->SetText(QStringLiteral("长江"));
    Enter(vendor);
    EXPECT_EQ(popUps, 1);
    // The typed part is replaced by the full name of the chosen row, and its bank number is filled
    // with it.
    EXPECT_EQ(vendor->Text(), QStringLiteral("长江'建材"));
    EXPECT_EQ(Text("SKCode"), QStringLiteral("6228-01"));
    // Cancelling leaves the text as typed; nothing matching opens no pop-up.
    choose = false;
    vendor->SetText(QStringLiteral("长"));
    Enter(vendor);
    EXPECT_EQ(vendor->Text(), QStringLiteral("长"));
    vendor->SetText(QStringLiteral("无此单位"));
    Enter(vendor);
    // One pop-up for the accepted part and one for the cancelled part. The text that matches
    // nothing added none.
    EXPECT_EQ(popUps, 2);
    EXPECT_EQ(vendor->Text(), QStringLiteral("无此单位"));
}

TEST_P(EnterLookUp, OnlyEnterInPersonAndVendorFieldsLooksUp) {
    struct Case {
        long kindOf;
        const char* field;
        short key;
    };
    // The first row has the wrong key and the second the wrong kind of control, both in a field
    // that otherwise looks up. The remaining rows press Enter in text boxes whose names have no
    // lookup.
    const Case cases[] = {
        {kind::TextBox, "vender", 65},  {kind::CheckBox, "vender", 13}, {kind::TextBox, "reqman", 13},
        {kind::TextBox, "fbvender", 13}, {kind::TextBox, "factory", 13}, {kind::TextBox, "jsdw", 13},
    };
    for (const Case& c : cases) {
        NewPanel();
        ControlItem* item = Add(c.kindOf, c.field);
        // This text matches the vendor in SetUp and would open the pop-up in a field such as
        // SKCorp, so a count of 0 shows that the field was passed over.
        item->SetText(QStringLiteral("长"));
        Enter(item, c.key);
        EXPECT_EQ(popUps, 0) << c.field << " " << c.key;
    }
    // A person's code within scope is kept as typed, a quote in it is no harm.
    NewPanel();
    ControlItem* person = Add(kind::TextBox, "EmpMan");
    person->SetText(QStringLiteral("E'9"));
    Enter(person);
    EXPECT_EQ(popUps, 0);
    // The code is not exchanged for the employee's name 赵六.
    EXPECT_EQ(person->Text(), QStringLiteral("E'9"));
}

QV_LOOKUP_ON_BOTH_ENGINES(FocusLists);
// Its own line is needed because each fixture class forms a separate suite.
QV_LOOKUP_ON_BOTH_ENGINES(EnterLookUp);

} // namespace
} // namespace eventstest
