/*
 * Checks which items, item data, selection and control tag mdlSystem::LoadCmbList leaves in a
 * combo box or list box for a given field name. ItemsOf flattens a filled control into one line of
 * text, so a single comparison covers order, data and selection. Fixed lists are tested without a
 * database; the remaining tests insert definitions or table rows first and then load a box from
 * them. Several tests also set globals such as core::gDBVer, lists::gIsMember and
 * lists::gDicRateType before loading, because these change which list a field gets.
 */
#include "QStringPrinting.h"
#include "core/SqlLookupFixture.h"

#include "lists/DropDownGlobals.h"
#include "controls/ListControl.h"
#include "lists/LoadCmbList.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"

#include "core/mdlReg.h"

#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>

namespace loadcmblisttests {

namespace {

// "text(data)" per item, joined with ","; the selected item marked with "*".
QString ItemsOf(QWidget& control) {
    // ListControl wraps the widget whatever its kind, so combo boxes and list boxes are read
    // through the same calls and can share one expected text.
    controls::ListControl list(&control);
    QStringList items;
    // The star depends on the row index, not on the text, so two items with equal names are still
    // told apart. If ListIndex matches no row, no item gets a star.
    for (int i = 0; i < list.ListCount(); ++i)
        items << (i == list.ListIndex() ? QStringLiteral("*") : QString()) + list.ItemText(i) +
                     QStringLiteral("(%1)").arg(list.ItemData(i));
    return items.join(QLatin1Char(','));
}

// The fixed lists need no database.
TEST(FixedDropDownListsTest, FieldKeysGiveTheirItems) {
    core::ResetConnections();
    struct Case {
        const char* field;
        int context;
        const char* items;
    };
    // The star in an expected text tells whether loading also selects: mtltype starts on its first
    // item, CheckFlag on none. Keys are found whatever their case, and the context can narrow a
    // list: PeriodUnit has two units under 6060 but five under 0. Item data need not be unique;
    // three items of action carry 2.
    const Case cases[] = {
        {"CheckFlag", 0, "未审核(0),已审核(1)"},
        {"action", 0, "Login(1),增加操作(2),修改操作(2),删除操作(2)"},
        {"PeriodUnit", 6060, "*小时(0),公里(0)"},
        {"periodunit", 0, "*日(0),月(0),年(0),小时(0),公里(0)"},
        {"mtltype", 0, "*一般商品类(0),菜品类(经营性)(3),费用类(7)"},
        {"JCType", 0, "*奖励(1),惩罚(-1),请假(-2)"},
        {"agiotype", 0, "* (-1)"},
        {"agioflag", 0, "*1 不启用打折(0),0 启用打折(1)"},
        {"zciotype", 0, "出库(-1),入库(1)"},
        {"zjmethod", 0, "*不计提折旧(0),平均年限法(1),年数总和法(2),双倍余额法(3)"},
        {"lxmonth", 0, "1(1),2(2),3(3),4(4),5(5),6(6),7(7),8(8),9(9),10(10),11(11),12(12)"},
        {"clcode", 0, ""},
    };
    for (const Case& c : cases) {
        QComboBox box;
        mdlSystem::LoadCmbList(&box, c.field, true, c.context);
        EXPECT_EQ(ItemsOf(box), QString::fromUtf8(c.items)) << c.field;
    }

    QComboBox years;
    mdlSystem::LoadCmbList(&years, "tjyear", true, 0);
    // The expected years are worked out from today so that the test does not age. Thirteen items
    // run from index 0 to 12, so the last one carries thisYear + 12; a run in 2030 expects 2030 to
    // 2042.
    const int thisYear = QDate::currentDate().year();
    ASSERT_EQ(years.count(), 13);
    EXPECT_EQ(years.itemText(0), QString::number(thisYear));
    EXPECT_EQ(years.itemData(12).toInt(), thisYear + 12);

    QListWidget hours; // a list box is filled the same way
    mdlSystem::LoadCmbList(&hours, "pointtimeb", true, 0);
    // The list holds both midnights, 0 and 24, hence 25 items rather than 24. At the end of the
    // list the row index and the item data are both 24.
    ASSERT_EQ(hours.count(), 25);
    EXPECT_EQ(hours.item(24)->text(), "24:00:00");
    EXPECT_EQ(hours.item(24)->data(Qt::UserRole).toInt(), 24);

    QComboBox appended;
    appended.addItem("已有");
    // Passing false keeps what the control already holds and adds the new items behind it. Qt
    // makes the first item added to an empty combo box the current one, so the star stays on the
    // old item, whose missing data reads as 0.
    mdlSystem::LoadCmbList(&appended, "sex", false, 0);
    EXPECT_EQ(ItemsOf(appended), "*已有(0),男(0),女(0)") << "the first item of the control is selected";
    mdlSystem::LoadCmbList(nullptr, "sex", true, 0); // no control: nothing happens
}

// Adds helpers to the database fixture: Define and Entry write a list and its entries, and Load
// fills a fresh box and reports its items together with its tag.
class DropDownListTest : public LookupAccountSetTest {
protected:
    // Rate types and the member switch are process-wide, so they are reset here, before the base
    // class tears down, to keep one test's settings out of the next.
    void TearDown() override {
        lists::ResetDropDownGlobals();
        LookupAccountSetTest::TearDown();
    }
    // The id doubles as OrderNo and the code as Name. With an empty tblName the items come from
    // Pub_TypeDetail; otherwise they come from the named table. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void Define(int id, const char* code, const char* tblName = "") {
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_TypeList (ID, Code, Name, tblName, OrderNo) Values (?, ?, ?, ?, ?)",
                                       {id, QString(code), QString(code), QString(tblName), id}))
            << Db().ErrorText().toStdString();
    }
    // listID must be the id given to Define, as it links the entry to its list through ObjID. The
    // entry's own id is also its OrderNo, so entries appear in id order.
    void Entry(int id, int listID, const char* name, double data = 0) {
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_TypeDetail (ID, ObjID, Name, OrderNo, Data) Values (?, ?, ?, ?, ?)",
                                       {id, listID, QString::fromUtf8(name), id, data}))
            << Db().ErrorText().toStdString();
    }
    // The tag is set to a marker before loading, so "tag=x" in the result means that LoadCmbList
    // did not touch it, while "tag=0" means that it wrote 0.
    QString Load(const char* field, int context = 0, const char* tagBefore = "x") {
        QComboBox box;
        box.setProperty(controls::kTagProperty, QString::fromLatin1(tagBefore));
        mdlSystem::LoadCmbList(&box, QString::fromLatin1(field), true, context);
        return ItemsOf(box) + QStringLiteral(" tag=") + box.property(controls::kTagProperty).toString();
    }
};

TEST_P(DropDownListTest, DefinitionsFillFieldsWithoutAListOfTheirOwn) {
    Define(1030, "TestList");
    Entry(7, 1030, "A");
    Entry(9, 1030, "B");
    Define(1031, "EmptyList");
    Define(1032, "BankList", "Pub_Bank");
    Exec("Delete From Pub_Bank"); // the template's demonstration accounts
    Exec("Insert Into Pub_Bank (ID, Name, OrderNo) Values (41, '工行', 2)");
    Exec("Insert Into Pub_Bank (ID, Name, OrderNo) Values (42, '农行', 1)");
    Define(1034, "JCFlag");
    Entry(12, 1034, "加班");
    Define(1035, "CheckFlag");
    Entry(13, 1035, "不该出现");
    Define(1036, "clcode");
    Entry(14, 1036, "不该出现");

    // The item data is the ID of the entry (7 and 9) and the tag is the ID of the list (1030).
    EXPECT_EQ(Load("testlist"), "A(7),B(9) tag=1030");
    // A definition without entries still writes the tag, as 0; that sets it apart from a field
    // with no definition, which keeps the marker.
    EXPECT_EQ(Load("EmptyList"), " tag=0");
    // The rows follow OrderNo, not ID: 农行 has the larger ID 42 but OrderNo 1, so it comes first.
    EXPECT_EQ(Load("BankList"), "农行(0),工行(0) tag=0") << "a table's rows carry no item data";
    EXPECT_EQ(Load("MemCertType"), "身份证(1),护照(2),军官证(3),其他证件(9) tag=64")
        << "certificate types carry their Data";
    EXPECT_EQ(Load("NoSuchField"), " tag=x") << "no definition: the tag stays";
    Define(1037, "BadList", "Pub_Bank; Delete From Pub_Bank");
    EXPECT_EQ(Load("BadList"), " tag=x") << "a list table that is no table name is not run";
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemLoadCmbList"));
    // Both banks inserted above are still there, so the Delete inside tblName had no effect.
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Bank").toInt(), 2);
    // Precedence: lists that go on show their own items, then the definition's.
    EXPECT_EQ(Load("jcflag"), "*奖励(1),惩罚(-1),请假(-2),加班(12) tag=1034");
    // These two fields stop before the definitions are looked up: entries 13 and 14 stay out and
    // the tag keeps its marker, unlike jcflag just above.
    EXPECT_EQ(Load("checkflag"), "未审核(0),已审核(1) tag=x");
    EXPECT_EQ(Load("clcode"), " tag=x");
    // Renamed look-ups read the shipped lists.
    EXPECT_EQ(Load("SKMode").section(',', 0, 0), "*现金(119)") << "the settlement modes select their first entry";
    EXPECT_EQ(Load("zzmm").section(' ', -1), "tag=56");
}

TEST_P(DropDownListTest, TableListsByFieldFamily) {
    core::gUserName = "Admin";
    EXPECT_EQ(Load("billman"), "*Admin(2) tag=x") << "the bill maker shows the user";
    EXPECT_EQ(Load("ReqMan"), "*系统管理员(1),Admin(2) tag=x") << "people fold onto the users by ID";

    // The structure version picks the source of this list. It stays at 14 for the rest of this
    // test.
    core::gDBVer = 15;
    EXPECT_EQ(Load("InDepartMent"), "*所有(1),综合部(2),业务部(3),财务部(4) tag=x");
    core::gDBVer = 14;
    EXPECT_EQ(Load("InDepartMent"), " tag=x") << "below 15 the list coded InDepartMent is looked up";
    EXPECT_EQ(Load("Department").section(' ', -1), "tag=51");

    EXPECT_EQ(Load("changetype", -1), "*销售出库(162),领料出库(163),盘亏出库(164),调拨出库(165),其他出库(166) tag=x");
    // Nine commas mean ten items, so context 0 gives twice as many change types as the five listed
    // under -1.
    EXPECT_EQ(Load("changetype").count(','), 9);

    Exec("Delete From JXC_CK"); // the template's demonstration warehouses
    Exec("Insert Into JXC_CK (ID, Name, OrderNo) Values (8, '二号库', 2)");
    Exec("Insert Into JXC_CK (ID, Name, OrderNo) Values (9, '一号库', 1)");
    EXPECT_EQ(Load("InCK"), "*一号库(9),二号库(8) tag=x") << "an unlimited user sees every warehouse";

    // Rate types are read from memory rather than from a table; once the value is reset the box
    // stays empty.
    lists::gDicRateType = std::vector<lists::RateType>{{"月息", 4}, {"年息", 5}};
    EXPECT_EQ(Load("ratetype"), "*月息(4),年息(5) tag=x");
    lists::gDicRateType.reset();
    EXPECT_EQ(Load("ratetype"), " tag=x");
    EXPECT_EQ(Load("sizegroupid"), "无尺码组设置(0) tag=x");
}

// The parties are capped as the table gives its rows, not re-sorted; members
// take the customers' place in the member edition.
TEST_P(DropDownListTest, CustomersAndVendorsAreTheFirstRowsOfTheirTable) {
    Exec("Delete From Pub_Customer"); // the template's demonstration rows
    Exec("Delete From Member");
    Exec("Delete From Pub_Vender");
    // With 85 rows both limits, 50 and 80, cut something off. OrderNo runs against the ID (row 1
    // has 99, row 85 has 15), so a box sorted by OrderNo would start at 85 and differ from the
    // table's own order.
    for (int i = 1; i <= 85; ++i) {
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Customer (ID, Code, Name, OrderNo) Values (?, ?, ?, ?)",
                                       {i, QStringLiteral("C%1").arg(i), QStringLiteral("客户%1").arg(i), 100 - i}));
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Vender (ID, Code, Name, OrderNo) Values (?, ?, ?, ?)",
                                       {i, QStringLiteral("V%1").arg(i), QStringLiteral("供应商%1").arg(i), 100 - i}));
    }
    const auto idsOf = [&](const char* sql) {
        QStringList ids;
        // A query that cannot be opened gives a null recordset and so an empty list; the
        // comparison then fails instead of the test crashing.
        const platform::db::RecordsetPtr rs = Db().OpenRs(QString::fromLatin1(sql));
        for (; rs && !rs->Eof(); rs->MoveNext())
            ids << rs->Value(0).toString();
        return ids;
    };
    const auto listedIds = [](const QComboBox& box) {
        QStringList ids;
        for (int i = 0; i < box.count(); ++i)
            ids << box.itemData(i).toString();
        return ids;
    };
    QComboBox box;
    mdlSystem::LoadCmbList(&box, "J_CorpName", true, 0);
    ASSERT_EQ(box.count(), 50);
    EXPECT_EQ(listedIds(box), idsOf("Select Top 50 ID From Pub_Customer"));

    mdlSystem::LoadCmbList(&box, "FBVender", true, 0);
    ASSERT_EQ(box.count(), 80);
    EXPECT_EQ(listedIds(box), idsOf("Select Top 80 ID From Pub_Vender"));

    Exec("Insert Into Member (ID, Code, Name, OrderNo) Values (1, 'M1', '会员甲', 1)");
    lists::gIsMember = 1;
    // The same box is used again: the clearing load removes the 80 vendors, and the one member is
    // left as the only item.
    mdlSystem::LoadCmbList(&box, "customer", true, 0);
    EXPECT_EQ(ItemsOf(box), "*会员甲(1)");
}

// Table lists are filled by the shared loaders: a box in a document of the
// main window finds the choice kept under its form's name, or else the one
// kept under the main window's name earlier; a list box like a combo box.
TEST_P(DropDownListTest, TableListsRestoreTheChoiceKeptForTheirBox) {
    Exec("Delete From Pub_Bank");
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Bank (ID, Name, OrderNo) Values (?, ?, ?)",
                                       {i, QStringLiteral("银行%1").arg(i), i}));
    // Settings outlive a single test, so they are cleared both before and after; a choice left
    // over from elsewhere would move the star.
    mdlReg::DelSettingKey();
    QMainWindow main;
    main.setObjectName("frmMain");
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* document = new QWidget;
    document->setObjectName("frmPay");
    auto* combo = new QComboBox(document);
    combo->setObjectName("cmbBank");
    auto* list = new QListWidget(document);
    list->setObjectName("lstBank");
    auto* own = new QComboBox(document);
    own->setObjectName("cmbOwn");
    area->addSubWindow(document);
    // A key is the form's object name followed by the control's, and its value is a row index from
    // 0. For cmbBank only the main window's key exists, so 2 selects 银行3; cmbOwn has both keys,
    // and its form's 1 selects 银行2 where the main window's 3 would select 银行4.
    mdlReg::SaveRegSetting("frmMaincmbBank", 2);
    mdlReg::SaveRegSetting("frmMainlstBank", 3);
    mdlReg::SaveRegSetting("frmPaycmbOwn", 1);
    mdlReg::SaveRegSetting("frmMaincmbOwn", 3);

    mdlSystem::LoadCmbList(combo, "InAccount", true, 0);
    EXPECT_EQ(ItemsOf(*combo), "银行1(1),银行2(2),*银行3(3),银行4(4)");
    mdlSystem::LoadCmbList(list, "AccountName", true, 0);
    EXPECT_EQ(ItemsOf(*list), "银行1(1),银行2(2),银行3(3),*银行4(4)");
    mdlSystem::LoadCmbList(own, "OutAccount", true, 0);
    EXPECT_EQ(ItemsOf(*own), "银行1(1),*银行2(2),银行3(3),银行4(4)") << "the form's own key wins";
    mdlReg::DelSettingKey();
}

QV_LOOKUP_ON_BOTH_ENGINES(DropDownListTest);

} // namespace

} // namespace loadcmblisttests
