// The bill editor's header panel bound to the bill header by field name.
#include "BillsDbTest.h"
#include "bills/clsOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/RunGlobals.h"
#include "lists/LoadCmbList.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace headercontrolstests {

namespace {

namespace kind = controls::ctlkind;

// Each test puts inputs on the shared window through items, moves a clsOrder to or from them, and
// checks both the order and the messages the user was shown. A control and an order field meet by
// the field name given to Add, and the walk takes controls in the order they were added, so the
// sequence of Add calls is part of what several tests check.
class HeaderControlsTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        items.SetForm(&window, nullptr);
        // Saving puts this name into BillMan whatever its box says, so a test that saves a maker
        // needs a known user here.
        core::gUserName = "Admin";
    }
    void TearDown() override
    {
        // The name is global and outlives the fixture; left set, it would carry over into whatever
        // test runs next.
        core::gUserName.clear();
        BillsDbTest::TearDown();
    }
    // Adds an input of that kind for the field; its control.
    template <typename Widget = QWidget>
    Widget* Add(long controlKind, const char* field)
    {
        // The cast gives null when the control made for that kind is not a Widget, which is how a
        // test sees that a label yields no QLineEdit. Count is read before the new control is
        // added, so the first sits at 100, the second at 500 and the third at 900, without
        // overlap.
        return qobject_cast<Widget*>(items.AddCtrl(controlKind, field, field, 100, 100 + 400 * items.Count(), 1500, 300));
    }
    QComboBox* AddList(const char* field, const QList<QPair<QString, int>>& entries)
    {
        auto* box = Add<QComboBox>(kind::ComboBox, field);
        for (const auto& [text, value] : entries)
            box->addItem(text, value);
        box->setCurrentIndex(-1);
        return box;
    }

    QWidget window;
    // Declared after window, so it is destroyed first, while the form it was given still exists.
    ControlItems items;
};

} // namespace

BILLS_ENGINES(HeaderControlsTest);

TEST_P(HeaderControlsTest, FieldsShowAndComeBackByNameInAnyCase)
{
    auto* customer = Add<QLineEdit>(kind::TextBox, "Customer");
    // The upper-case name must still find Remark, both when showing and when saving.
    auto* remark = Add<QLineEdit>(kind::TextBox, "REMARK");
    auto* code = Add<QLineEdit>(kind::TextBox, "Code");
    auto* label = Add<QLineEdit>(kind::Label, "Remark");
    auto* total = Add<QLineEdit>(kind::TextBox, "TotalPrice");
    auto* jf = Add<QLineEdit>(kind::TextBox, "TotalJF");
    auto* limit = Add<QLineEdit>(kind::TextBox, "SFKTimeLimit");
    auto* discount = Add<QLineEdit>(kind::TextBox, "YHMoney");
    auto* maker = Add<QLineEdit>(kind::TextBox, "BillMan");
    clsOrder order;
    order.Customer = "华信建设有限公司";
    order.CustomerCode = "C001";
    order.Remark = "备注";
    order.Code = "CK1";
    // YHMoney has no value of its own set here: it shows TotalSumHK less TotalPrice, 100 - 90 =
    // 10.
    order.TotalSumHK = 100;
    order.TotalPrice = 90;
    order.SFKTimeLimit = 30;
    order.BillMan = "李四";
    ASSERT_TRUE(mdlJxc::LoadOrderToCtrls(&items, &order));
    EXPECT_EQ(customer->text(), "华信建设有限公司");
    EXPECT_EQ(remark->text(), "备注");
    EXPECT_EQ(code->text(), "") << "the bill number is the editor's";
    EXPECT_EQ(label, nullptr) << "labels are no inputs";
    EXPECT_EQ(total->text(), "90");
    EXPECT_EQ(discount->text(), "10");
    EXPECT_EQ(limit->text(), "30");
    EXPECT_EQ(maker->text(), "李四");

    remark->setText("改过");
    // The text is refused silently and TotalPrice stays 90. The discount of 20 is then taken off
    // the gross sum, 100 - 20 = 80, which is why the check below expects neither 90 nor 70.
    total->setText("abc");
    // A comma that groups thousands is accepted, so this is 1200 and not 1 or an error.
    jf->setText("1,200");
    // Halves round to the even neighbour: 2.5 becomes 2 here, and 3.5 becomes 4 further down.
    // Ordinary rounding up would give 3 for the first.
    limit->setText("2.5");
    discount->setText("20");
    ASSERT_TRUE(mdlJxc::SaveCtrlsToOrder(&items, &order));
    EXPECT_EQ(order.Remark, "改过");
    EXPECT_DOUBLE_EQ(order.TotalSumHK, 100);
    EXPECT_DOUBLE_EQ(order.TotalPrice, 80) << "a total that is no number stays; the discount then moves it";
    EXPECT_DOUBLE_EQ(order.TotalJF, 1200);
    EXPECT_EQ(order.SFKTimeLimit, 2);
    EXPECT_EQ(order.BillMan, "Admin") << "the maker is the logged-in user";
    EXPECT_EQ(order.CustomerCode, "C001") << "a customer with a code keeps it";
    limit->setText("3.5");
    mdlJxc::SaveCtrlsToOrder(&items, &order);
    EXPECT_EQ(order.SFKTimeLimit, 4);
    // A null panel or a null order makes the save answer false instead of being dereferenced.
    EXPECT_FALSE(mdlJxc::SaveCtrlsToOrder(nullptr, &order));
    EXPECT_FALSE(mdlJxc::SaveCtrlsToOrder(&items, nullptr));
}

// The totals take only a finite number: "nan" or "inf" would be stored as a
// bill amount no report can add, and a discount the totals overflow with
// must not break off the walk.
TEST_P(HeaderControlsTest, TotalsTakeOnlyFiniteNumbers)
{
    auto* total = Add<QLineEdit>(kind::TextBox, "TotalPrice");
    auto* gross = Add<QLineEdit>(kind::TextBox, "TotalSumHK");
    auto* discount = Add<QLineEdit>(kind::TextBox, "YHMoney");
    // Added last, so its text reaches the order only if the walk got past the three totals before
    // it.
    auto* after = Add<QLineEdit>(kind::TextBox, "LinkMan");
    // Text conversion can accept "nan" and "inf" as numbers, so a check that merely asks whether
    // the text converts would let them in; "abc" is the plain failure beside them.
    for (const char* typed : {"nan", "inf", "-inf", "NaN", "abc"}) {
        total->setText(typed);
        gross->setText(typed);
        discount->setText(typed);
        after->setText("王五");
        clsOrder order;
        // Both sums start from known values, and all three boxes get the same bad text, so a
        // change to 90 or 100 means one of the boxes was let through.
        order.TotalSumHK = 100;
        order.TotalPrice = 90;
        EXPECT_TRUE(order.SaveControls(&items)) << typed;
        EXPECT_DOUBLE_EQ(order.TotalPrice, 90) << typed;
        EXPECT_DOUBLE_EQ(order.TotalSumHK, 100) << typed;
        EXPECT_EQ(order.LinkMan, "王五") << typed;
    }

    // Each number is finite by itself. The totals already imply a discount of 0 - 1e308 = -1e308,
    // and going from there to the typed 1e308 is a step of 2e308, beyond the largest double of
    // about 1.8e308.
    total->setText("1e308");
    gross->setText("0");
    discount->setText("1e308");
    clsOrder order;
    EXPECT_TRUE(order.SaveControls(&items)) << "an overflowing discount is passed over";
    EXPECT_DOUBLE_EQ(order.TotalPrice, 1e308);
    EXPECT_DOUBLE_EQ(order.TotalSumHK, 0);
    EXPECT_EQ(order.LinkMan, "王五") << "the walk goes on after it";
}

// The panel's designer may put a field on a control of another kind (a date
// on a text box, the maker on a drop-down): the step that needs the missing
// control is passed over and the rest of the panel still shows and saves.
TEST_P(HeaderControlsTest, AFieldOnAControlOfAnotherKindIsPassedOver)
{
    struct Case {
        long kind;
        const char* field;
        const char* refusal; // the list keys that refuse without a chosen entry
    };
    // The first ten pairs are passed over both ways. The last two, SKType and ChangeType, are list
    // keys that need a chosen entry, so a control that has no entries counts as nothing chosen and
    // the save is refused.
    const Case cases[] = {
        {kind::TextBox, "JHDate", nullptr},       {kind::TextBox, "BillDate", nullptr},
        {kind::CheckBox, "DHDate", nullptr},      {kind::TextBox, "ZZCXType", nullptr},
        {kind::TextBox, "SKMode", nullptr},       {kind::TextBox, "MemGrade", nullptr},
        {kind::ComboBox, "BillMan", nullptr},     {kind::DatePicker, "AuthMan", nullptr},
        {kind::ComboBox, "RealSFMoney", nullptr}, {kind::CheckBox, "InOutType", nullptr},
        {kind::TextBox, "SKType", "请选择收款类型"}, {kind::DatePicker, "ChangeType", "请选择变动类型"},
    };
    for (const Case& c : cases) {
        // A new panel for each case keeps the odd control alone with Remark, so one case cannot
        // influence the next.
        QWidget panel;
        ControlItems odd;
        odd.SetForm(&panel, nullptr);
        odd.AddCtrl(c.kind, c.field, c.field, 100, 100, 1500, 300);
        // Placed after the odd control, so seeing its text shown and saved proves the walk went
        // on.
        auto* remark = qobject_cast<QLineEdit*>(odd.AddCtrl(kind::TextBox, "Remark", "Remark", 100, 500, 1500, 300));
        clsOrder order;
        // These values differ from what an empty or unset control would give, so a step that wrote
        // through the wrong control would show up in the checks at the end of the loop.
        order.JHDate = order.DHDate = "2026-01-02";
        order.ZZCXType = 1;
        order.InOutType = -1;
        order.Agio = 0.8;
        order.MemGrade = "金卡";
        order.Remark = "备注";
        // Loading succeeds even for the two refusing keys; the demand for a chosen entry belongs
        // to saving.
        EXPECT_TRUE(order.LoadControls(&odd)) << c.field;
        EXPECT_EQ(remark->text(), "备注") << c.field;

        remark->setText("改过");
        const size_t shown = ui.Messages().size();
        EXPECT_EQ(order.SaveControls(&odd), c.refusal == nullptr) << c.field;
        if (c.refusal) {
            // Exactly one message more: the user is told once. The order's fields are not checked
            // after a refusal, because the walk ended before Remark.
            ASSERT_EQ(ui.Messages().size(), shown + 1) << c.field;
            EXPECT_EQ(ui.Messages().back(), c.refusal);
            continue;
        }
        EXPECT_EQ(order.Remark, "改过") << c.field;
        EXPECT_EQ(order.JHDate, "2026-01-02") << c.field;
        EXPECT_EQ(order.DHDate, "2026-01-02") << c.field;
        EXPECT_EQ(order.ZZCXType, 1) << c.field;
        EXPECT_EQ(order.InOutType, -1) << c.field;
        EXPECT_DOUBLE_EQ(order.Agio, 0.8) << c.field;
    }
}

TEST_P(HeaderControlsTest, ARateOrSumThatIsNoNumberIsRefusedByItsName)
{
    QHash<QString, QLineEdit*> boxes;
    for (const char* field : {"Agio", "Cess", "YUSFK", "RealSFMoney"})
        boxes[field] = Add<QLineEdit>(kind::TextBox, field);
    auto* after = Add<QLineEdit>(kind::TextBox, "LinkMan");
    struct Case {
        const char* field;
        const char* typed;
        bool taken;
        double stored;
    };
    // A comma passes only where it groups thousands: "1,000" is 1000, but "0,9" is refused and not
    // read as 9 or 0.9. Blanks around a number are dropped, and an empty box is a valid 0. A
    // refused text leaves the 0.5 the order started with.
    const Case cases[] = {
        {"Agio", "abc", false, 0.5},     {"Agio", "12abc", false, 0.5}, {"Cess", "0,9", false, 0.5},
        {"YUSFK", "1.2.3", false, 0.5},  {"Agio", " 0.9 ", true, 0.9},  {"Cess", "", true, 0},
        {"RealSFMoney", "1,000", true, 1000},
    };
    for (const Case& c : cases) {
        // All four boxes go back to a valid number, so only the box under test can cause a
        // refusal.
        for (QLineEdit* box : boxes)
            box->setText("1");
        boxes[c.field]->setText(c.typed);
        after->setText("王五");
        clsOrder order;
        order.Agio = order.Cess = order.YUSFK = order.RealSFMoney = 0.5;
        const size_t shown = ui.Messages().size();
        EXPECT_EQ(order.SaveControls(&items), c.taken) << c.field << " " << c.typed;
        // Looks the stored value up by the name in the case, so one check serves all four fields.
        const QHash<QString, double> stored = {
            {"Agio", order.Agio}, {"Cess", order.Cess}, {"YUSFK", order.YUSFK}, {"RealSFMoney", order.RealSFMoney}};
        EXPECT_DOUBLE_EQ(stored[c.field], c.stored) << c.field << " " << c.typed;
        if (c.taken) {
            EXPECT_EQ(ui.Messages().size(), shown);
            EXPECT_EQ(order.LinkMan, "王五");
        } else {
            ASSERT_EQ(ui.Messages().size(), shown + 1);
            // No label exists for the field yet, so the message falls back to the field name
            // itself; the caption added after the loop replaces it.
            EXPECT_EQ(ui.Messages().back(), QString(c.field) + "必须是数字！");
            EXPECT_EQ(order.LinkMan, "") << "the walk stops at the refusal";
        }
    }

    // A required field's label carries its mark; the refusal names the field
    // as the warehouse refusal does, without it.
    auto* caption = Add<QLabel>(kind::Label, "Agio");
    ASSERT_NE(caption, nullptr);
    caption->setText(QStringLiteral("折扣*"));
    // The last case left the other boxes with valid numbers, so the refusal can only come from
    // this one.
    boxes["Agio"]->setText("abc");
    clsOrder order;
    EXPECT_FALSE(order.SaveControls(&items));
    EXPECT_EQ(ui.Messages().back(), "折扣必须是数字！");
}

TEST_P(HeaderControlsTest, ListsAreFilledOnceAndKeepAStoredValueTheyLack)
{
    auto* kinds = Add<QComboBox>(kind::ComboBox, "SKType");
    auto* changes = Add<QComboBox>(kind::ComboBox, "ChangeType");
    clsOrder order;
    order.SKType = 1;
    // The direction narrows the change types offered: with -1 the list holds the issuing ones and
    // leaves the receiving ones out.
    order.InOutType = -1;
    order.ChangeType = "销售出库";
    order.Customer = "x";
    mdlJxc::LoadOrderToCtrls(&items, &order);
    ASSERT_EQ(kinds->count(), 4);
    EXPECT_EQ(kinds->currentText(), "预收款");
    EXPECT_EQ(changes->currentText(), "销售出库");
    EXPECT_EQ(changes->findText("采购入库"), -1) << "only the issuing change types";
    EXPECT_TRUE(items.GetItem("SKType")->IsLoadList);

    // The entry's value is stored, not its text: this entry gives 2, and the first one, chosen
    // later, gives 0.
    kinds->setCurrentIndex(2);
    ASSERT_TRUE(mdlJxc::SaveCtrlsToOrder(&items, &order));
    EXPECT_EQ(order.SKType, 2);

    // A stored value the list does not hold: shown on the current entry, and
    // saved back as it was stored while the user leaves the box alone.
    clsOrder odd;
    // The list has no entry for 7. The box stays where the earlier choice left it, and the save
    // must not mistake that entry for the user's answer and overwrite the 7.
    odd.SKType = 7;
    odd.ChangeType = "旧类型";
    odd.Customer = "x";
    mdlJxc::LoadOrderToCtrls(&items, &odd);
    EXPECT_EQ(kinds->count(), 4) << "the list is not filled again";
    ASSERT_TRUE(mdlJxc::SaveCtrlsToOrder(&items, &odd));
    EXPECT_EQ(odd.SKType, 7);
    EXPECT_EQ(odd.ChangeType, "旧类型");
    // This moves the box off the entry it was left on, so it counts as the user's choice and the
    // kept 7 gives way.
    kinds->setCurrentIndex(0);
    ASSERT_TRUE(mdlJxc::SaveCtrlsToOrder(&items, &odd));
    EXPECT_EQ(odd.SKType, 0) << "a choice the user made is taken";

    // No entry is chosen at all, which is refused, unlike a stored value missing from the list.
    kinds->setCurrentIndex(-1);
    EXPECT_FALSE(mdlJxc::SaveCtrlsToOrder(&items, &odd));
    EXPECT_EQ(ui.Messages().back(), "请选择收款类型");
}

TEST_P(HeaderControlsTest, ARefusalStopsTheWalkWhereItHappens)
{
    auto* remark = Add<QLineEdit>(kind::TextBox, "Remark");
    auto* customer = Add<QLineEdit>(kind::TextBox, "Customer");
    auto* link = Add<QLineEdit>(kind::TextBox, "LinkMan");
    clsOrder order;
    order.CustomerCode = "C001";
    remark->setText("先存");
    // The customer is judged by the box: an empty name is refused although the order still carries
    // the code C001.
    customer->setText("");
    link->setText("不读");
    EXPECT_FALSE(order.SaveControls(&items));
    EXPECT_EQ(ui.Messages().back(), "请选择客户！");
    // Nothing is rolled back on a refusal. Remark, walked before the customer, is already in the
    // order, while LinkMan behind it is untouched, so a caller must not treat a refused order as
    // unchanged.
    EXPECT_EQ(order.Remark, "先存");
    EXPECT_TRUE(order.LinkMan.isEmpty());

    QWidget other;
    ControlItems accounts;
    accounts.SetForm(&other, nullptr);
    accounts.AddCtrl(kind::TextBox, "InAccount", "InAccount", 0, 40, 100, 30);
    clsOrder refund;
    // TKType decides whether the account is required: with 0 the empty box passes, with 1 the same
    // box is refused.
    refund.TKType = 0;
    EXPECT_TRUE(refund.SaveControls(&accounts)) << "a refund against the accounts needs no account";
    refund.TKType = 1;
    EXPECT_FALSE(refund.SaveControls(&accounts));
    EXPECT_EQ(ui.Messages().back(), "请选择收款帐户！");

    accounts.AddCtrl(kind::TextBox, "TKType", "TKType", 0, 80, 100, 30);
    // The account comes earlier in the walk and is required with TKType 1, so it must be filled
    // for the walk to reach the TKType text box.
    accounts.GetItem("InAccount")->SetText("工商银行基本户");
    EXPECT_FALSE(refund.SaveControls(&accounts)) << "a list key without a drop-down has no entry";
    EXPECT_EQ(ui.Messages().back(), "请选择退款类型");
}

TEST_P(HeaderControlsTest, BillTypeRulesAfterTheWalk)
{
    auto* in = Add<QLineEdit>(kind::TextBox, "InCK");
    auto* out = Add<QLineEdit>(kind::TextBox, "OutCK");
    // Saves a new order of the given type and direction from the two warehouse boxes. The result
    // is null when the save is refused, so the checks can test the pointer for the answer and read
    // the warehouses through it.
    const auto save = [&](long type, const char* inText, const char* outText, long direction = 0) {
        auto order = std::make_shared<clsOrder>();
        order->SetOrderType(type);
        order->InOutType = direction;
        in->setText(inText);
        out->setText(outText);
        order->SaveControls(&items) ? void() : void(order.reset());
        return order;
    };
    EXPECT_FALSE(save(57, "总仓", "总仓"));
    EXPECT_EQ(ui.Messages().back(), "调入仓库同调出仓库相同，请重新选择！");
    EXPECT_TRUE(save(57, "总仓", "门市仓"));
    // Type 58 works in a single warehouse: the receiving box sets both sides, and what the other
    // box says is ignored.
    const auto both = save(58, "总仓", "门市仓");
    EXPECT_EQ(both->OutCK, "总仓");
    EXPECT_EQ(both->InCK, "总仓");
    // Type 55 also reads only the receiving box, and the direction picks the side: -1 stores it as
    // OutCK, 1 as InCK, and the opposite side is left empty.
    const auto issue = save(55, "总仓", "门市仓", -1);
    EXPECT_EQ(issue->OutCK, "总仓");
    EXPECT_TRUE(issue->InCK.isEmpty());
    mdlJxc::LoadOrderToCtrls(&items, issue.get());
    EXPECT_EQ(in->text(), "总仓") << "shown back in the receiving box";
    EXPECT_TRUE(save(55, "总仓", "门市仓", 1)->OutCK.isEmpty());
    EXPECT_FALSE(save(60, "", "门市仓"));
    EXPECT_EQ(ui.Messages().back(), "请选择仓库！");

    QWidget other;
    ControlItems accounts;
    accounts.SetForm(&other, nullptr);
    accounts.AddCtrl(kind::TextBox, "InAccount", "InAccount", 0, 0, 100, 30);
    accounts.AddCtrl(kind::TextBox, "OutAccount", "OutAccount", 0, 40, 100, 30);
    accounts.GetItem("InAccount")->SetText("工商银行基本户");
    accounts.GetItem("OutAccount")->SetText("工商银行基本户");
    clsOrder transfer;
    transfer.SetOrderType(62);
    EXPECT_FALSE(transfer.SaveControls(&accounts));
    EXPECT_EQ(ui.Messages().back(), "转入帐户跟转出帐户不能相同，请重新选择！");
    clsOrder gift;
    // The two accounts are still equal, yet this type is accepted: the rule that they must differ
    // is applied to 62 and not here. The save also forces the total from 50 to 0.
    gift.SetOrderType(47);
    gift.TotalPrice = 50;
    EXPECT_TRUE(gift.SaveControls(&accounts));
    EXPECT_DOUBLE_EQ(gift.TotalPrice, 0);
}

// A warehouse name that no warehouse has, on either side, is refused by the
// field's name and nothing of it is taken; the warehouses' own names are.
TEST_P(HeaderControlsTest, AWarehouseThatIsNoneIsRefusedByItsField)
{
    auto* in = Add<QLineEdit>(kind::TextBox, "InCK");
    auto* out = Add<QLineEdit>(kind::TextBox, "OutCK");
    const struct {
        const char* in;
        const char* out;
        const char* message; // none: taken
    } cases[] = {
        {"总仓", "门市仓", nullptr},
        {"总仓库", "门市仓", "InCK[总仓库]不存在，请重新选择！"},
        {"总仓", "门市仓 ", "OutCK[门市仓 ]不存在，请重新选择！"},
        {"总仓", "门 市仓", "OutCK[门 市仓]不存在，请重新选择！"},
    };
    for (const auto& c : cases) {
        clsOrder order;
        order.SetOrderType(57);
        in->setText(c.in);
        out->setText(c.out);
        const size_t shown = ui.Messages().size();
        EXPECT_EQ(order.SaveControls(&items), c.message == nullptr) << c.in << " " << c.out;
        if (c.message) {
            ASSERT_EQ(ui.Messages().size(), shown + 1);
            EXPECT_EQ(ui.Messages().back(), c.message);
        } else {
            EXPECT_EQ(ui.Messages().size(), shown);
            EXPECT_EQ(order.OutCK, c.out);
        }
        // InCK is walked first. When it is the refused one it stays empty; when OutCK is refused,
        // InCK has already been stored.
        EXPECT_EQ(order.InCK, c.message && QString(c.message).startsWith("InCK") ? QString() : QString(c.in));
    }
}

TEST_P(HeaderControlsTest, PartiesAndEmployeesFindTheirCodes)
{
    Exec("Insert Into Pub_Vender (ID, Code, Name) Values (9, 'V009', '宏达钢铁贸易公司')"); // a second of that name
    auto* vender = Add<QLineEdit>(kind::TextBox, "Vender");
    auto* employee = Add<QLineEdit>(kind::TextBox, "EmpMan");
    clsOrder order;
    // Two vendors now share the name, so the name alone cannot tell which was meant. The code
    // already on the order fits that name and must win over a new lookup.
    order.CustomerCode = "V009"; // picked in the vendor list
    vender->setText("宏达钢铁贸易公司");
    employee->setText("李娜");
    ASSERT_TRUE(order.SaveControls(&items));
    EXPECT_EQ(order.CustomerCode, "V009") << "the picked vendor keeps its code";
    EXPECT_EQ(order.EmpCode, "E002");
    // The order still holds V009, which does not belong to this name, so the code is looked up
    // afresh.
    vender->setText("美家家具有限公司");
    employee->setText("没有这个人");
    ASSERT_TRUE(order.SaveControls(&items));
    EXPECT_EQ(order.CustomerCode, "V002") << "a name typed by hand finds its code";
    EXPECT_EQ(order.EmpCode, "");
    // Unlike an unknown warehouse, an unknown party or employee does not refuse the save; its code
    // is cleared so that the old one does not stay beside a new name.
    vender->setText("不存在的供应商");
    ASSERT_TRUE(order.SaveControls(&items));
    EXPECT_EQ(order.CustomerCode, "");
}

TEST_P(HeaderControlsTest, TheMemberGradeGivesItsDiscount)
{
    Exec("Delete From Mem_Grade"); // the template's demonstration grades
    Exec("Insert Into Mem_Grade (ID, Name, Agio, OrderNo) Values (1, '金卡', 0.85, 1)");
    Exec("Insert Into Mem_Grade (ID, Name, Agio, OrderNo) Values (2, '0.9折卡', Null, 2)");
    auto* grade = Add<QComboBox>(kind::ComboBox, "MemGrade");
    auto* rate = Add<QLineEdit>(kind::TextBox, "YHAgio");
    mdlSystem::LoadCmbList(grade, "MemGrade", true, 0);
    ASSERT_EQ(grade->count(), 2);
    clsOrder order;
    order.MemGrade = "金卡";
    // Differs from the grade's 0.85, so the check shows that loading writes the grade's rate into
    // the order as well as into the box.
    order.Agio = 1;
    order.LoadControls(&items);
    EXPECT_DOUBLE_EQ(order.Agio, 0.85);
    EXPECT_EQ(rate->text(), "0.85");
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_FALSE(grade->isEnabled());

    // The load above left the list disabled; the next one starts from an enabled list again.
    grade->setEnabled(true);
    clsOrder none;
    none.MemGrade = "0.9折卡";
    none.Agio = 0.7;
    none.LoadControls(&items);
    EXPECT_DOUBLE_EQ(none.Agio, 0.7) << "a grade without a rate leaves the discount";
    // The row goes but the entry stays in the filled list, so the rate can only come from its
    // text: "0.9折卡" gives 0.9. While the row existed with a Null rate, that text was not used and
    // 0.7 stayed.
    Exec("Delete From Mem_Grade Where ID = 2");
    none.LoadControls(&items);
    EXPECT_DOUBLE_EQ(none.Agio, 0.9) << "no row: the leading number of the entry";
}

TEST_P(HeaderControlsTest, AnEmptyDateStaysEmptyWhenTheUserLeavesItAlone)
{
    // A QDateTimeEdit has no empty state, so an order without a date cannot be shown as such, and
    // the save has to tell an untouched picker from a chosen date.
    auto* planned = Add<QDateTimeEdit>(kind::DatePicker, "JHDate");
    clsOrder previous;
    previous.JHDate = "2026-01-05";
    previous.LoadControls(&items);
    EXPECT_EQ(planned->date(), QDate(2026, 1, 5));
    clsOrder next;
    next.LoadControls(&items);
    EXPECT_EQ(planned->date(), QDate(2026, 1, 5)) << "the picker keeps what it showed";
    ASSERT_TRUE(next.SaveControls(&items));
    EXPECT_TRUE(next.JHDate.isEmpty()) << "not the previous bill's date";
    // Changing the picker makes its date count, and it is stored as year-month-day text.
    planned->setDate(QDate(2026, 2, 1));
    ASSERT_TRUE(next.SaveControls(&items));
    EXPECT_EQ(next.JHDate, "2026-02-01");
}

} // namespace headercontrolstests

