// Click rules that fill companion fields or dependent lists from the
// database. Typed and chosen texts holding quotes find their rows: they
// travel as bound values.
#include "PanelFixture.h"

#include "core/MemberCaches.h"

#include <gtest/gtest.h>

namespace eventstest {
namespace {

class LookUpRules : public PanelTest {};

TEST_P(LookUpRules, AProvinceFillsItsCitiesAndACityItsPostCode) {
    ControlItem* province = Combo("CorpProvince", {{QStringLiteral("北京市"), 2}, {QStringLiteral("广东省"), 3}}, 1);
    ControlItem* city = Add(kind::ComboBox, "CorpCity");
    // A leftover entry that must be gone after the province's click: the list is replaced, not
    // extended.
    city->cmbBox->addItem(QStringLiteral("旧城"), 99);
    Add(kind::TextBox, "CorpPost");
    Click(province);
    EXPECT_EQ(Entries("CorpCity"), (QStringList{QStringLiteral("广州"), QStringLiteral("深圳"), QStringLiteral("珠海")}));
    // Index 1 is 深圳 in the list just loaded, which gives the post code 518000.
    city->cmbBox->setCurrentIndex(1);
    Click(city);
    EXPECT_EQ(Text("CorpPost"), QStringLiteral("518000"));
    // Without a province text the post code stays.
    Field("CorpPost")->SetText(QString());
    // Made editable so that the text can be emptied while the province entries stay in the box.
    province->cmbBox->setEditable(true);
    province->cmbBox->setEditText(QString());
    Click(city);
    // The field was emptied before the click, so an empty text means that the city filled nothing
    // without its province.
    EXPECT_EQ(Text("CorpPost"), QString());
}

TEST_P(LookUpRules, ChosenTextsFillTheirCompanionFields) {
    // Doubled quotes are SQL escaping: the stored code is O'B-1 and the stored name 北方'银行. The
    // other rows hold quotes in the same way.
    Exec(QStringLiteral("Insert Into Pub_Bank (ID, Code, Name, BankAccount) Values (9001, 'O''B-1', '北方''银行', '6222')"));
    Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (9001, 1, 'TJ', '土建''工程')"));
    Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, Tel, NewDepartMent) Values (9001, 'E9', '王''五', '555', '工程部')"));
    Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Custom1) Values (9001, 'HT-9001', '大桥''工程', '甲方')"));
    // One click rule per row: the box with its only entry and item data, the field it must fill
    // and the value expected there.
    struct Case {
        const char* combo;
        QString text;
        qlonglong data;
        const char* target;
        QString expected;
    };
    // The two account rules are not mirror images. A code brings the bank's Name, while a name
    // brings the BankAccount 6222 and not the Code. The names also differ in case from row to row,
    // as in accountcode and AccountCode.
    const Case cases[] = {
        {"accountcode", QStringLiteral("O'B-1"), 0, "AccountName", QStringLiteral("北方'银行")},
        {"AccountName", QStringLiteral("北方'银行"), 0, "AccountCode", QStringLiteral("6222")},
        {"gclb", QStringLiteral("土建'工程"), 9001, "GCLBCode", QStringLiteral("TJ")},
        {"EmpMan", QStringLiteral("王'五"), 0, "custom3", QStringLiteral("555")},
        {"reqman", QStringLiteral("王'五"), 0, "NewDepartMent", QStringLiteral("工程部")},
        // An alias of projname fills the contract fields like projname.
        {"newprojname", QStringLiteral("大桥'工程"), 0, "htcode", QStringLiteral("HT-9001")},
        {"projname", QStringLiteral("大桥'工程"), 0, "Custom1", QStringLiteral("甲方")},
    };
    for (const Case& c : cases) {
        // A fresh panel holds just this row's box and target, so a value left by an earlier rule
        // cannot pass for a result.
        NewPanel();
        Add(kind::TextBox, c.target);
        Click(Combo(c.combo, {{c.text, c.data}}, 0));
        EXPECT_EQ(Text(c.target), c.expected) << c.combo;
    }
    // The contract became the owning object of the form.
    EXPECT_EQ(owner->objID, 9001);
}

TEST_P(LookUpRules, MemberGradesAndCardKindsSetDiscountsAndOptions) {
    Exec(QStringLiteral("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (9001, '金卡', 500, 0.85)"));
    // No Agio is given, so the column is left without a value. This is the case that must read as
    // 0, unlike the missing row 9999, which reads as 1.
    Exec(QStringLiteral("Insert Into Mem_Grade (ID, Name, Data) Values (9002, '普通', 0)"));
    Exec(QStringLiteral("Insert Into Mem_YHType (ID, OrderNo, Name, YHType, Agio) Values (9001, 1, '十次卡', 3, 1)"));
    Exec(QStringLiteral("Insert Into Mem_YHType (ID, OrderNo, Name, YHType, Agio) Values (9002, 2, '充值卡', 1, 0.9)"));
    Add(kind::TextBox, "yhagio");
    ControlItem* grade = Combo("memgrade", {{QStringLiteral("金卡"), 9001}, {QStringLiteral("普通"), 9002},
                                            {QStringLiteral("已删除"), 9999}},
                               0);
    // A grade's discount; an empty discount reads 0; a grade without a row 1.
    const std::pair<qlonglong, QString> grades[] = {
        {9001, QStringLiteral("0.85")}, {9002, QStringLiteral("0")}, {9999, QStringLiteral("1")}};
    for (const auto& [id, discount] : grades) {
        // Chosen by item data, so the loop does not depend on the order of the entries in the box.
        grade->cmbBox->setCurrentIndex(grade->cmbBox->findData(id));
        Click(grade);
        // The discount is kept in two places, the box's Tag and the field yhagio, and both must
        // agree.
        EXPECT_EQ(grade->Tag().toString(), discount) << id;
        EXPECT_EQ(Text("yhagio"), discount) << id;
    }

    ControlItem* kinds = Add(kind::ComboBox, "yhtype");
    Add(kind::TextBox, "pwd");
    ControlItem* card = Combo("memcardtype", {{QStringLiteral("折扣卡"), 1}, {QStringLiteral("计次卡"), 2},
                                              {QStringLiteral("储值卡"), 3}},
                              0);
    // Data 1 stands for a card without discount kinds: the list is emptied, and both the list and
    // the password field are switched off.
    Click(card);
    EXPECT_TRUE(Entries("yhtype").isEmpty());
    EXPECT_FALSE(kinds->Enabled());
    EXPECT_FALSE(Enabled("pwd"));
    card->cmbBox->setCurrentIndex(1);
    // Data 2 brings in the kinds with YHType 3 and switches both fields on again, so the earlier
    // click must not have a lasting effect.
    Click(card);
    EXPECT_TRUE(Entries("yhtype").contains(QStringLiteral("十次卡")));
    EXPECT_FALSE(Entries("yhtype").contains(QStringLiteral("充值卡")));
    EXPECT_TRUE(kinds->Enabled());
    EXPECT_TRUE(Enabled("pwd"));

    // A discount kind keeps its rate in the box's Tag.
    rules::gDicYHType.Clear();
    // The kinds are cached in memory. The cache was just cleared and is read again here so that it
    // holds the rows inserted by this test.
    mdlSystem::InitYHType();
    kinds->cmbBox->setCurrentIndex(kinds->cmbBox->findData(9001));
    Click(kinds);
    EXPECT_EQ(kinds->Tag().toString(), QStringLiteral("1"));
    // Empties the caches again, so the kinds inserted here do not reach later tests.
    rules::ResetMemberCaches();
}

TEST_P(LookUpRules, ListsFollowDepartmentGroupsAndEquipmentTypes) {
    // The entry's id is 9002 while the box below carries 9001. The code D01 must therefore be
    // found by the department's name, and the employees by the group id 9001.
    Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (9002, 1, 'D01', '工程部')"));
    Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, GroupID, AuthGrade) Values (9002, 'E1', '可审人', 9001, 1)"));
    Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, GroupID, AuthGrade) Values (9003, 'E2', '不可审', 9001, 0)"));
    Exec(QStringLiteral("Insert Into Equip_TypeX (ID, OrderNo, Name, EquipType) Values (9001, 1, '小挖', '挖掘''机')"));
    Add(kind::TextBox, "deptcode");
    ControlItem* keepers = Add(kind::ComboBox, "BGMan");
    startup::gUseGroup = 1;
    Click(Combo("UseDepartment", {{QStringLiteral("工程部"), 9001}}, 0));
    EXPECT_EQ(Text("deptcode"), QStringLiteral("D01"));
    // Both employees belong to group 9001, but the one with AuthGrade 0 is left out.
    EXPECT_EQ(Entries("BGMan"), QStringList{QStringLiteral("可审人")});
    // Marks the list as loaded, so that a later focus does not replace the group's people.
    EXPECT_TRUE(keepers->IsLoadList);

    ControlItem* kinds = Add(kind::ComboBox, "equiptypex");
    ControlItem* type = Combo("equiptype", {{QStringLiteral("挖掘'机"), 1}}, 0);
    Click(type);
    EXPECT_EQ(Entries("equiptypex"), QStringList{QStringLiteral("小挖")});
    EXPECT_TRUE(kinds->IsLoadList);
    // An empty type keeps the list but lets the next focus load it again.
    type->cmbBox->setCurrentIndex(-1);
    Click(type);
    EXPECT_EQ(Entries("equiptypex"), QStringList{QStringLiteral("小挖")});
    EXPECT_FALSE(kinds->IsLoadList);
}

TEST_P(LookUpRules, PaymentPlanFillsItsAmountsAndAMissingOneIsLogged) {
    Exec(QStringLiteral("Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney, WSFMoney, YiShouMoney, HTSFType) "
                        "Values (9001, 1, '首付', 1000, 850, 150, 2)"));
    Add(kind::TextBox, "YSMoney");
    Add(kind::TextBox, "WSFMoney");
    // The second entry points to id 9999, which has no plan row, as if the plan had been deleted
    // after the list was loaded.
    ControlItem* plan = Combo("SFKName", {{QStringLiteral("首付"), 9001}, {QStringLiteral("不存在"), 9999}}, 0);
    Click(plan);
    // The Tag takes the plan's HTSFType, here 2, while the amounts go to the fields of the same
    // name.
    EXPECT_EQ(plan->Tag().toString(), QStringLiteral("2"));
    EXPECT_EQ(Text("YSMoney"), QStringLiteral("1000"));
    EXPECT_EQ(Text("WSFMoney"), QStringLiteral("850"));
    plan->cmbBox->setCurrentIndex(1);
    Click(plan);
    // The failed lookup must leave the amounts of the first plan standing and not clear them.
    EXPECT_EQ(Text("YSMoney"), QStringLiteral("1000"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("CtrlItems_Click"))) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("sfkname")));
}

TEST_P(LookUpRules, AMissingRequiredTargetEndsTheActionWithOneLogLineNamingTheKey) {
    // The panel holds nothing but this box, so the field that the rule needs is missing.
    Click(Combo("zzstate", {{QStringLiteral("离职"), 1}}, 0));
    // SkipEmptyParts drops the empty piece after the last line break, so the size counts real log
    // lines.
    const QStringList lines = ErrorLogText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << ErrorLogText().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("mdlControl")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("zzstate")));
    // A combo with no chosen entry reads item data 0: no failure, no line.
    Add(kind::TextBox, "DateL");
    // Index -1 means no entry is chosen, so the rule reads 0 and not the 2 of the entry 一次, and
    // DateL stays enabled.
    Click(Combo("jhtype", {{QStringLiteral("一次"), 2}}, -1));
    EXPECT_TRUE(Enabled("DateL"));
    // Still the one line from the zzstate click above, so this click logged nothing.
    EXPECT_EQ(ErrorLogText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);
}

QV_LOOKUP_ON_BOTH_ENGINES(LookUpRules);

} // namespace
} // namespace eventstest
