// Fields that follow a chosen project or contract, and the employee fill.
#include "PanelFixture.h"

#include "core/Numbers.h"

#include <gtest/gtest.h>

namespace eventstest {
namespace {

class FieldFills : public PanelTest {};

TEST_P(FieldFills, ProjectsAndContractsFillWhatThePanelHas) {
    // The doubled quote is SQL escaping. The stored name is 东湖'大桥, so the lookup below has to cope
    // with a quote inside the text.
    Exec(QStringLiteral("Insert Into HT_XMB (ID, Code, Name, HTCust1, XMVal5) Values (9001, 'XM1', '东湖''大桥', '一标', '五')"));
    Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Custom2) Values (9001, 'HT1', '东湖合同', '乙')"));
    Exec(QStringLiteral("Insert Into HT_SB (ID, Code, Name, BQPrice, CQPrice1) Values (9002, 'SB1', '结算一', 12.5, 3)"));
    for (const char* field : {"XMName", "HTCust1", "XMVal5", "HTCode", "ProjName", "Custom2", "BQPrice", "CQPrice1"})
        Add(kind::TextBox, field);

    long project = 0;
    // The id is an output as well: it stays 0 when no project has the name and becomes the row's
    // id on a match.
    mdlControl::UpdateCtrlByHTXMB(*items, QStringLiteral("无此项目"), project);
    EXPECT_EQ(project, 0);
    EXPECT_EQ(Text("XMName"), QString());
    mdlControl::UpdateCtrlByHTXMB(*items, QStringLiteral("东湖'大桥"), project);
    EXPECT_EQ(project, 9001);
    EXPECT_EQ(Text("XMName"), QStringLiteral("东湖'大桥"));
    EXPECT_EQ(Field("XMName")->Tag().toString(), QStringLiteral("9001"));
    EXPECT_EQ(Text("HTCust1"), QStringLiteral("一标"));
    EXPECT_EQ(Text("XMVal5"), QStringLiteral("五"));

    long contract = 0;
    mdlControl::UpdateCtrlByHTB(QStringLiteral("htb"), *items, QStringLiteral("东湖合同"), contract);
    EXPECT_EQ(contract, 9001);
    // Besides filling fields, a contract match also makes that contract the owner's object.
    EXPECT_EQ(owner->objID, 9001);
    EXPECT_EQ(Text("HTCode"), QStringLiteral("HT1"));
    EXPECT_EQ(Text("Custom2"), QStringLiteral("乙"));
    // The panel has the price field, but the table htb does not fill it, so it must still be
    // empty.
    EXPECT_EQ(Text("BQPrice"), QString());
    // A settlement record's table also fills its prices; its missing custom columns are passed over.
    long settlement = 9002;
    // With an empty name the row is found through the id passed in, here 9002.
    mdlControl::UpdateCtrlByHTB(QStringLiteral("ht_sb"), *items, QString(), settlement);
    EXPECT_EQ(Text("ProjName"), QStringLiteral("结算一"));
    // Compared as a number, so 12.5 and 12.50 would both pass.
    EXPECT_EQ(core::LeadingNumber(Text("BQPrice")), 12.5);
    EXPECT_EQ(core::LeadingNumber(Text("CQPrice1")), 3);
    // A table name that is no plain name reads nothing.
    long none = 0;
    mdlControl::UpdateCtrlByHTB(QStringLiteral("HTB; Delete From HTB"), *items, QStringLiteral("东湖合同"), none);
    EXPECT_EQ(none, 0);
    // The text after the semicolon must not have run as a statement, so the contract is still
    // there.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB Where ID=9001")).toInt(), 1);
}

TEST_P(FieldFills, AnEmployeeCodeFillsNameAndDepartment) {
    Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (9001, 'E''1', '钱七', '财务部')"));
    // The panel has no DepartMent field yet. The fill must succeed with the name alone, and the
    // log checked at the end must stay empty.
    Add(kind::TextBox, "EmpMan");
    EXPECT_TRUE(mdlControl::UpdateCtrlByEmpCode(*items, QStringLiteral("E'1")));
    EXPECT_EQ(Text("EmpMan"), QStringLiteral("钱七"));
    Add(kind::TextBox, "DepartMent");
    // An unknown code returns false and leaves the new department field empty.
    EXPECT_FALSE(mdlControl::UpdateCtrlByEmpCode(*items, QStringLiteral("无此人")));
    EXPECT_EQ(Text("DepartMent"), QString());
    EXPECT_TRUE(mdlControl::UpdateCtrlByEmpCode(*items, QStringLiteral("E'1")));
    EXPECT_EQ(Text("DepartMent"), QStringLiteral("财务部"));
    EXPECT_EQ(ErrorLogText(), QString());
}

QV_LOOKUP_ON_BOTH_ENGINES(FieldFills);

} // namespace
} // namespace eventstest
