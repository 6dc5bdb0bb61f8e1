/*
 * Checks that the discount type and member grade caches match their tables after a load. Each test
 * writes rows with SQL, calls the loader and compares the whole cache as text, so the order of
 * entries counts as well as their content. The caches are global and outlive a test, so the
 * fixture empties them afterwards. A failing load does not throw to the test but shows in the
 * error log.
 */
#include "core/SqlLookupFixture.h"
#include "lists/QStringPrinting.h"

#include "core/MemberCaches.h"

namespace {

// "Key name Value Code" of every entry, in order.
QStringList EntriesOf(const CalcParmDictionary& cache) {
    QStringList texts;
    for (const clsCalcParm& item : cache.Items())
        texts << QStringLiteral("%1 %2 %3 %4").arg(item.Key, item.name).arg(item.Value.toDouble()).arg(item.Code);
    return texts;
}

class MemberCachesTest : public LookupAccountSetTest {
protected:
    void TearDown() override {
        rules::ResetMemberCaches();
        LookupAccountSetTest::TearDown();
    }
};

TEST_P(MemberCachesTest, DiscountTypesAreReloadedWhole) {
    // The query has no order: rows inserted in ID order come back in it on both engines.
    Exec("Delete From Mem_YHType");
    Exec("Insert Into Mem_YHType (ID, Name, YHType, Agio) Values (2, '会员价', 1, 0.85)");
    Exec("Insert Into Mem_YHType (ID, Name, YHType, Agio) Values (4, '次卡', 3, Null)");
    clsCalcParm stale;
    // No row has the ID 9, so this entry disappears only if the load clears the cache before
    // filling it.
    rules::gDicYHType.Add("9K", stale);

    mdlSystem::InitYHType();
    // A key is the ID followed by "K". Agio is kept as the value and YHType as the code, so the
    // Null Agio of row 4 shows as 0.
    EXPECT_EQ(EntriesOf(rules::gDicYHType), QStringList({"2K 会员价 0.85 1", "4K 次卡 0 3"}));

    Exec("Delete From Mem_YHType Where ID = 2");
    mdlSystem::InitYHType();
    EXPECT_EQ(EntriesOf(rules::gDicYHType), QStringList({"4K 次卡 0 3"})) << "a deleted type leaves no entry";
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(MemberCachesTest, GradesStandByThresholdDescending) {
    Exec("Delete From Mem_Grade"); // the template's demonstration grades
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (1, '普通', 0, Null)");
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (2, '金卡', 500, 0.8)");
    Exec("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (3, '银卡', 100, 0.9)");
    mdlSystem::InitMemGrade();
    // The rows went in with thresholds 0, 500 and 100, so this order can come neither from the IDs
    // nor from insertion. Here Data is the value and Agio the code.
    EXPECT_EQ(EntriesOf(rules::gDicMemGrade), QStringList({"2K 金卡 500 0.8", "3K 银卡 100 0.9", "1K 普通 0 "}));
}

TEST_P(MemberCachesTest, ARowWithoutANameEndsTheLoadKeepingEarlierEntries) {
    Exec("Delete From Mem_Grade");
    Exec("Insert Into Mem_Grade (ID, Name, Data) Values (1, '高', 300)");
    Exec("Insert Into Mem_Grade (ID, Name, Data) Values (2, Null, 200)");
    Exec("Insert Into Mem_Grade (ID, Name, Data) Values (3, '低', 100)");
    mdlSystem::InitMemGrade();
    // By descending threshold the row of 300 is loaded first, the nameless one of 200 stops the
    // load with error 94, and the row of 100 is never reached.
    EXPECT_EQ(EntriesOf(rules::gDicMemGrade), QStringList({"1K 高 300 "}));
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemInitMemGrade() Err(94)")) << ErrorLogText().toStdString();
}

TEST_P(MemberCachesTest, AFailedQueryIsLoggedAndLeavesTheCacheEmpty) {
    Exec("Delete From Mem_YHType");
    Exec("Insert Into Mem_YHType (ID, Name) Values (1, '会员价')");
    // The cache is filled once before the table is dropped; otherwise an empty cache at the end
    // would prove nothing.
    mdlSystem::InitYHType();
    Exec("Drop Table Mem_YHType");
    mdlSystem::InitYHType();
    EXPECT_EQ(rules::gDicYHType.Count(), 0);
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemInitYHType()")) << ErrorLogText().toStdString();
}

// TEST_P only defines the cases; this line supplies the engines they run on.
QV_LOOKUP_ON_BOTH_ENGINES(MemberCachesTest);

} // namespace
