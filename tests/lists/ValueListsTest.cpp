/*
 * Checks helpers of mdlSystem against live databases: column texts and name dictionaries built
 * from GridDisp definitions, the key looked up by a name, and rows and field lists of a table. The
 * fixture opens the configuration database on top of its base class's set-up; the tests add their
 * own rows, then compare whole strings, so that order and gaps count too.
 */
#include "QStringPrinting.h"
#include "core/SqlLookupFixture.h"

#include "lists/ValueLists.h"

#include "core/Connections.h"
#include "platform/base/AppError.h"

#include <memory>

namespace valueliststests {

namespace {

class ValueListsTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base set-up ends only that function, so without this
        // check the code below would run on a set-up that never finished.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The grid definitions come from the configuration database of the program folder.
        core::gDbSys = std::make_unique<platform::db::DbGate11>();
        core::gDbSys->DataSource = folder->DataFile("qvcfg.sys");
        ASSERT_TRUE(core::gDbSys->OpenDB()) << core::gDbSys->ErrorText().toStdString();
    }
    void Column(int id, int orderNo, const char* key, const char* caption) {
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption) Values (?, 99001, ?, ?, ?)",
            {id, orderNo, QString::fromUtf8(key), QString::fromUtf8(caption)}))
            << core::gDbSys->ErrorText().toStdString();
    }
    static QString Names(const CalcParmDictionary& dict) {
        QStringList names;
        for (const clsCalcParm& item : dict.Items())
            names << item.Key + "=" + item.name;
        return names.join(',');
    }
};

TEST_P(ValueListsTest, GridColumnsGiveDropDownTextsAndNameDictionaries) {
    CalcParmDictionary dict;
    EXPECT_EQ(mdlSystem::GetGridDispList(99001, dict, "Key"), "|") << "a type without columns";
    EXPECT_EQ(dict.Count(), 0);

    Column(990011, 1, "Code", "编码");
    Column(990012, 2, "Remark", "");
    Column(990013, 3, "Name", "名称");
    // The text opens with a bar and then joins the values. A column without caption keeps its
    // place there, hence the two bars in the middle below, but gets no dictionary entry.
    EXPECT_EQ(mdlSystem::GetGridDispList(99001, dict, "Key"), "|Code|Remark|Name");
    EXPECT_EQ(mdlSystem::GetGridDispList(99001, dict, "Caption"), "|编码||名称");
    EXPECT_EQ(Names(dict), "Code=编码,Name=名称") << "each captioned column once, in column order";
    EXPECT_EQ(mdlSystem::GetGridDispList(99001, dict, "NoSuchColumn"), "|")
        << "a column the definitions lack gives no values, as a type without columns";

    // The look-up goes from the name to the key and needs the whole name: part of one, or none,
    // gives an empty key.
    EXPECT_EQ(mdlSystem::GetCalcParmKey(dict, "名称"), "Name");
    EXPECT_EQ(mdlSystem::GetCalcParmKey(dict, "名"), "");
    EXPECT_EQ(mdlSystem::GetCalcParmKey(dict, ""), "");
    clsCalcParm code;
    code.Key = "code";
    code.name = "Code";
    dict.Add("code", code);
    EXPECT_EQ(mdlSystem::GetCalcParmKey(dict, "CODE"), "") << "names compare with their letter case";
}

TEST_P(ValueListsTest, TableRowsAndFieldLists) {
    Exec("CREATE TABLE T_Groups (ID int, Name varchar(50), Pic image, OrderNo int)");
    Exec("Insert Into T_Groups (ID, Name, OrderNo) Values (5, '乙', 2)");
    Exec("Insert Into T_Groups (ID, Name, OrderNo) Values (3, '甲', 1)");
    Exec("Insert Into T_Groups (ID, Name, OrderNo) Values (Null, '无号', 3)");
    CalcParmDictionary dict;
    mdlSystem::LoadIDNameDict("T_Groups", dict);
    // Row 5 was inserted first, yet 3 leads. The key is the ID with a K behind it, and the row
    // whose ID is Null gives no entry.
    EXPECT_EQ(Names(dict), "3K=甲,5K=乙");
    Exec("Update T_Groups Set Name = '改' Where ID = 3");
    mdlSystem::LoadIDNameDict("T_Groups", dict);
    EXPECT_EQ(Names(dict), "3K=甲,5K=乙") << "keys already there stay";

    EXPECT_EQ(mdlSystem::GetTableFieldList("T_Groups"), "ID,Name,OrderNo") << "long binary fields are left out";
    EXPECT_EQ(mdlSystem::GetTableFieldList(""), "");
    EXPECT_THROW(mdlSystem::GetTableFieldList("T_Missing"), platform::AppError);
}

QV_LOOKUP_ON_BOTH_ENGINES(ValueListsTest);

} // namespace

} // namespace valueliststests
