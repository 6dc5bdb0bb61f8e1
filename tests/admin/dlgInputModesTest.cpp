/*
 * Runs dlgInput through its set-up modes and checks the title, prompt, visible controls, loaded
 * entries and preselection that Init leaves behind. A table supplies one expected row per mode,
 * and one test loops over it with a new box each time; the tests after it take up behaviour a row
 * cannot express, such as a widget passed as the message, a list that depends on changed data, or
 * a size left by an earlier box. The last test goes through admin::AskBatchEditInInputBox instead,
 * with a modal runner standing in for the user. Each test runs once per database engine, so
 * expectations must hold for both, and rows are sorted before comparing where the order may
 * differ.
 */
#include "InputBoxFixture.h"

#include "admin/BatchEditPrompt.h"

#include "platform/base/AppError.h"
#include "platform/grid/GridControl.h"

namespace dlginputmodestests {

namespace {

using admintest::Engine;
using admintest::InputBoxTest;

// Names the control whose entries a row checks. None leaves the lists unchecked, while another
// value with empty entries asserts that the list is empty, as for mode 3.
enum class List { None, Field, Edit, Ticks };

// The rows are initialised by position, so a field added or moved here shifts the values of every
// row.
struct ModeCase {
    long mode;
    const char* message;
    long gridType; // given by SetGridType first when not 0
    const char* caption;
    // An empty prompt stands for kShiftPrompt, as in the row for mode 6.
    const char* prompt;
    const char* shown; // cmbField, txtEdit, cmbEdit, lstBox ("-" hidden)
    bool masked;
    List list;
    // Each entry reads as its text, "=", then its item data. For the message "A|B|" the entries A
    // and B carry a trailing "+" and AB does not: names match as whole parts, not as substrings.
    QStringList entries;
    // -1 means nothing is preselected, even with entries present, as in mode 22. It is not
    // compared for None or Ticks.
    int chosen; // index of the listed combo box
    const char* text; // of txtEdit, all of it selected
};

// Compared exactly, so the double space before 01:59:59 counts.
const QString kShiftPrompt =
    QStringLiteral("请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59");
// Must stay above kModes, which copies it during start-up initialisation in order of definition.
// The positions matter too: "王五" is index 2 and "李四" index 1 in the rows that use it.
const QStringList kUsers{"Admin=2", "李四=3", "王五=4", "赵六=5"};

// Mode 12 is not here because its message must be a widget. The rows for 1, 8, 23 and -1 expect
// the same captions and controls. Modes 3 and 9 show no text although their message is a number,
// because it becomes the grid type instead.
const ModeCase kModes[] = {
    {0, "x", 0, "输入框", "请输入相应的信息", "-T--", false, List::None, {}, -1, ""},
    {1, "x", 0, "输入框", "请选择相应字段", "FT--", false, List::None, {}, -1, ""},
    {2, "输入正确的密码才能从储值卡扣除！", 0, "请输入密码", "输入正确的密码才能从储值卡扣除！", "-T--", true,
     List::None, {}, -1, ""},
    {3, "12abc", 0, "输入框", "请选择对应的字段信息进行批量修改", "F-E-", false, List::Field, {}, -1, ""},
    {4, "", 0, "请选择计费方法", "请选择计费方法", "--E-", false, List::Edit, {"按小时=1", "按天=2"}, 0, ""},
    {5, "3", 0, "请输入数量", "请选择消费数量", "-T--", false, List::None, {}, -1, "3"},
    {6, "02:00:00", 0, "设置当班时间段", "", "-T--", false, List::None, {}, -1, "02:00:00"},
    {7, "请为商品[A01 螺丝] 选定颜色", 0, "请为商品[A01 螺丝] 选定颜色", "请为商品[A01 螺丝] 选定颜色", "---L", false,
     List::Ticks, {}, -1, ""},
    {8, "x", 0, "输入框", "请选择相应字段", "FT--", false, List::None, {}, -1, ""},
    {9, "119", 0, "输入框", "请选择要导出的字段,在下面输入每行的列数", "FT--", false, List::Field, {}, -1, ""},
    {10, "王五", 0, "删除单据", "请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！", "FT--", true,
     List::Field, kUsers, 2, ""},
    {11, "李四", 0, "赠单消费", "请选择用户，并在下面输入密码！需要有管理员权限才能赠单！", "FT--", true, List::Field,
     kUsers, 1, ""},
    {13, "abc", 0, "输入框", "请输入数据", "-T--", false, List::None, {}, -1, "abc"},
    {14, "", 0, "隐藏下拉订单列表", "选择不想显示的订单形式", "---L", false, List::Ticks,
     {"销售订单=902+", "采购订单=901", "报价单=903"}, -1, ""},
    {15, "A|B|", 9001, "设置校验字段", "请设置需要校验的字段", "---L", false, List::Ticks,
     {"A|甲=90011+", "B|乙=90012+", "AB|甲乙=90013"}, -1, ""},
    {16, "", 0, "请输入评审意见", "请输入评审意见", "--E-", false, List::Edit,
     {"同意=167", "不同意=168", "请修改后重新提交=169", "通过=2901", "未通过=2902"}, 0, ""},
    {17, "", 0, "请选择供应商", "请选择供应商", "--E-", false, List::Edit, {"乙公司=8", "甲公司=7"}, 0, ""},
    {18, "", 0, "请选择领料人", "请选择领料人", "--E-", false, List::Edit,
     {"系统管理员=1", "Admin=2", "李四=3", "王五=4", "赵六=5"}, 0, ""},
    {19, "B|", 9001, "设置保密字段",
     "管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，而不能查看他人录入资料的保密字段信息", "---L",
     false, List::Ticks, {"B|乙=90012+", "AB|甲乙=90013", "A|甲=90011"}, -1, ""},
    {20, "", 9001, "设置严管字段",
     "管理员将不受此严管字段限制，一般操作员只能在新增的时候录入严管字段的信息，无法修改严管字段信息", "---L", false,
     List::Ticks, {"B|乙=90012", "AB|甲乙=90013", "A|甲=90011"}, -1, ""},
    {22, "请选择权限模板", 0, "请选择权限模板", "请选择权限模板", "--E-", false, List::Edit, {"王五=4"}, -1, ""},
    {23, "x", 0, "输入框", "请选择相应字段", "FT--", false, List::None, {}, -1, ""},
    {-1, "x", 0, "输入框", "请选择相应字段", "FT--", false, List::None, {}, -1, ""},
};

TEST_P(InputBoxTest, EachModeShowsItsCaptionsControlsAndLists) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        dlgInput box;
        if (c.gridType != 0)
            box.SetGridType(c.gridType);
        // Has to follow SetGridType, because the field lists of modes 15, 19 and 20 are loaded
        // here for the grid type already set.
        box.Init(c.mode, QString::fromUtf8(c.message), QString());
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(box.lblInput->text(), *c.prompt ? QString::fromUtf8(c.prompt) : kShiftPrompt);
        EXPECT_EQ(Shown(box), QString::fromLatin1(c.shown));
        // Compares both ways, so an input masked without need fails as well as a password left
        // readable.
        EXPECT_EQ(box.txtEdit->echoMode() == QLineEdit::Password, c.masked);
        EXPECT_EQ(box.txtEdit->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(box.txtEdit->selectedText(), box.txtEdit->text());
        switch (c.list) {
        case List::Field:
            EXPECT_EQ(Entries(*box.cmbField), c.entries);
            EXPECT_EQ(box.cmbField->currentIndex(), c.chosen);
            break;
        case List::Edit:
            EXPECT_EQ(Entries(*box.cmbEdit), c.entries);
            EXPECT_EQ(box.cmbEdit->currentIndex(), c.chosen);
            break;
        case List::Ticks: {
            // Sorting works in place, so both sides are copied first; the other tick lists are
            // still compared in their order.
            QStringList entries = Entries(*box.lstBox);
            QStringList expected = c.entries;
            if (c.mode == dlgInput::kModeCheckFields) { // read in the engine's order
                entries.sort();
                expected.sort();
            }
            EXPECT_EQ(entries, expected);
            break;
        }
        case List::None:
            break;
        }
        EXPECT_EQ(box.mRet, 0) << "set-up leaves the result alone";
    }
    EXPECT_TRUE(ui.Messages().isEmpty());
}

// The modes that take a number from their message keep it as the grid type;
// its leading number, rounded, and 0 without one.
TEST_P(InputBoxTest, TheMessageAsANumberBecomesTheGridType) {
    // "118.5" gives 118, so the half is not rounded up, and the 12 inside the brackets gives 0
    // because the message does not begin with it.
    const std::pair<long, const char*> cases[] = {{3, "12abc"}, {9, "118.5"}, {7, "请为商品[12]选定颜色"}};
    const long expected[] = {12, 118, 0};
    for (int i = 0; i < 3; ++i) {
        dlgInput box;
        // Preset to a value no case expects, so the 0 of the third case proves that Init overwrote
        // it.
        box.SetGridType(77);
        box.Init(cases[i].first, QString::fromUtf8(cases[i].second), QString());
        EXPECT_EQ(box.mlngGridType, expected[i]) << cases[i].first;
        EXPECT_EQ(box.mstrMsg, QString::fromUtf8(cases[i].second));
    }
    dlgInput other;
    other.SetGridType(77);
    other.Init(dlgInput::kModeText, QStringLiteral("12"), QStringLiteral("Pub_Vender"));
    EXPECT_EQ(other.mlngGridType, 77) << "other modes keep the grid type given";
    EXPECT_EQ(other.mstrTable, QStringLiteral("Pub_Vender"));
}

// The tick list modes open tall, the list under the prompt and the buttons
// under the list, whatever size the box was left at.
TEST_P(InputBoxTest, TickListModesOpenTallEvenWhenLeftSmaller) {
    {
        // This box is left at 300 pixels and cancelled, which keeps its placement for the mode.
        // The second box would open at that height if the mode did not force its own.
        dlgInput box;
        box.Init(dlgInput::kModeHiddenBillTypes, QString(), QString());
        EXPECT_EQ(box.height(), 600);
        box.resize(box.width(), 300);
        box.cmdCancel_Click();
    }
    dlgInput box;
    box.Init(dlgInput::kModeHiddenBillTypes, QString(), QString());
    EXPECT_EQ(box.height(), 600);
    // The list ends at 67 + 453 = 520, which leaves 13 pixels above the buttons at 533.
    EXPECT_EQ(box.lstBox->geometry(), QRect(0, 67, 369, 453));
    EXPECT_EQ(box.cmdOK->y(), 533);
    EXPECT_EQ(box.cmdCancel->y(), 533);
    EXPECT_LT(box.lblInput->geometry().bottom(), box.lstBox->y()) << "the prompt stays above the list";
}

// Mode 12 shows the font of the widget it is given.
TEST_P(InputBoxTest, TheFontModeShowsTheGridsStyleAndSize) {
    // Declared before the box and passed by pointer, so it outlives the box that reads its font.
    platform::grid::GridControl grid;
    QFont font = grid.font();
    font.setBold(true);
    font.setPointSizeF(10.5);
    grid.setFont(font);
    dlgInput box;
    box.Init(dlgInput::kModeFont, QVariant::fromValue(static_cast<QObject*>(&grid)), QString());
    EXPECT_EQ(box.lblInput->text(), QStringLiteral("请选择字体"));
    EXPECT_EQ(Shown(box), QStringLiteral("F-E-"));
    EXPECT_EQ(Entries(*box.cmbField), QStringList({"常规=", "粗体="}));
    EXPECT_EQ(box.cmbField->currentIndex(), 1);
    EXPECT_EQ(box.cmbEdit->currentText(), QStringLiteral("10.5"));
    // The size is shown as free text in the editable combo, so callers cannot rely on the item
    // data for it.
    EXPECT_EQ(box.cmbEdit->currentIndex(), -1) << "no size entry reads 10.5";

    font.setBold(false);
    font.setPointSize(12);
    grid.setFont(font);
    // Repeats Init on the same box, so both the style and the size must replace the earlier
    // choice.
    box.Init(dlgInput::kModeFont, QVariant::fromValue(static_cast<QObject*>(&grid)), QString());
    EXPECT_EQ(box.cmbField->currentIndex(), 0);
    // Reads the text through the index, which proves that an entry was chosen and not just typed
    // text shown.
    EXPECT_EQ(box.cmbEdit->itemText(box.cmbEdit->currentIndex()), QStringLiteral("12"));
    EXPECT_EQ(box.cmbEdit->currentData().toInt(), 48) << "the entry carries the size in quarter points";

    dlgInput noGrid;
    EXPECT_THROW(noGrid.Init(dlgInput::kModeFont, QStringLiteral("x"), QString()), platform::AppError);
}

// The review opinion: the first opinion, or the last one equal to the
// message; without any opinion the set-up fails and the caller logs it.
TEST_P(InputBoxTest, TheOpinionModeChoosesTheMessagesOpinion) {
    // Adds a second "同意" that sorts to index 3, after the entries 167 to 169. The message "同意"
    // then matches 0 and 3 and must choose 3, while "再议" matches none and falls back to 0.
    Exec("Insert Into Pub_TypeDetail (ID,ObjID,Name,OrderNo) Values (170,73,'同意',4)");
    const std::pair<const char*, int> cases[] = {{"", 0}, {"不同意", 1}, {"同意", 3}, {"再议", 0}};
    for (const auto& [message, chosen] : cases) {
        dlgInput box;
        box.Init(dlgInput::kModeOpinion, QString::fromUtf8(message), QString());
        EXPECT_EQ(box.cmbEdit->currentIndex(), chosen) << message;
    }
    Exec("Delete From Pub_TypeDetail Where ObjID=73");
    dlgInput box;
    // Only AppError is caught here; an exception of another type fails the test by itself.
    try {
        box.Init(dlgInput::kModeOpinion, QString(), QString());
        ADD_FAILURE() << "no opinion to choose";
    } catch (const platform::AppError& error) {
        EXPECT_EQ(error.Number(), 380);
    }
}

// Choosing a field offers its values: the part before the first "|" is the
// field; the group field offers the rows of the caller's group table, and
// only a plain table name is read.
TEST_P(InputBoxTest, ChoosingAFieldOffersItsValues) {
    const QStringList titles{"高级工程师=109", "工程师=110", "助理工程师=111", "技术员=112", "会计师=113", "经济师=114"};
    struct Case {
        const char* entry;
        const char* table;
        QStringList values; // the group table's rows in any order
    };
    // Without a "|" the whole entry is the field name. The table text that holds a second
    // statement must offer no values, and the count of Sys_Users after the loop shows that nothing
    // was deleted.
    const Case cases[] = {
        {"Tech|职称", "", titles},
        {"Tech", "", titles},
        {"GroupID|分组", "Pub_Vender", {"甲公司=7", "乙公司=8"}},
        {"GroupID|分组", "", {}},
        {"GroupID|分组", "Pub_Vender; Delete From Sys_Users", {}},
        {"NoSuchField|无", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        dlgInput box;
        box.Init(dlgInput::kModeBatchEdit, QStringLiteral("12"), QString::fromUtf8(c.table));
        // Seeds an old value, so the cases that expect no values prove that the combo was cleared
        // and not merely left unfilled.
        box.cmbEdit->addItem(QStringLiteral("旧值"));
        box.cmbField->addItem(QString::fromUtf8(c.entry));
        box.cmbField->setCurrentIndex(0);
        // Called directly, so the values load even if setting index 0 changes nothing.
        box.cmbField_Click();
        QStringList values = Entries(*box.cmbEdit);
        QStringList expected = c.values;
        if (QString::fromUtf8(c.entry).startsWith(QStringLiteral("GroupID"))) {
            values.sort();
            expected.sort();
        }
        EXPECT_EQ(values, expected);
    }
    EXPECT_EQ(Count("Select Count(*) From Sys_Users"), 5);

    // The modes whose field combo is not a field list load nothing.
    dlgInput users;
    // Here the field combo holds user names, so a click on it must not be taken as the choice of a
    // field.
    users.Init(dlgInput::kModeDeleteBill, QStringLiteral("李四"), QString());
    users.cmbField_Click();
    EXPECT_EQ(users.cmbEdit->count(), 0);
}

// Each grid type remembers the field of its own last batch change.
TEST_P(InputBoxTest, BatchEditRemembersTheFieldPerGridType) {
    // Every request offers the same three fields, so pick 0, 1 and 2 mean Name, Tech and Memo for
    // both grid types.
    const auto request = [](long gridType) {
        mdlGridEx::BatchEditRequest r;
        r.gridType = gridType;
        r.fields = {{QStringLiteral("Name"), QStringLiteral("名称")}, {QStringLiteral("Tech"), QStringLiteral("职称")},
                    {QStringLiteral("Memo"), QStringLiteral("备注")}};
        return r;
    };
    QString offered; // the field preselected when the box opened
    int pick = -1;   // what the user then picks and confirms
    // Runs in place of the modal loop and works on the locals above by reference, so each call
    // below sets pick first and reads offered afterwards.
    controls::SetModalRunner([&](QDialog& dialog) {
        auto& box = static_cast<dlgInput&>(dialog);
        // Read before the pick is applied; afterwards it would show the new choice and not the
        // remembered one.
        offered = box.cmbField->currentText();
        box.cmbField->setCurrentIndex(pick);
        // Entered after the field is picked, since choosing a field can reload this combo.
        box.cmbEdit->setEditText(QStringLiteral("新值"));
        box.cmdOK_Click();
    });
    pick = 2;
    auto answer = admin::AskBatchEditInInputBox(request(12));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->fieldKey, QStringLiteral("Memo"));
    pick = 1;
    answer = admin::AskBatchEditInInputBox(request(34));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(offered, QStringLiteral("Name|名称")) << "grid 34 has no remembered field yet";
    EXPECT_EQ(answer->fieldKey, QStringLiteral("Tech"));
    // Confirming Name for grid 12 does not disturb the check below, because offered was taken
    // before the pick. Grid 34 must still offer Tech although grid 12 was confirmed in between.
    pick = 0;
    admin::AskBatchEditInInputBox(request(12));
    EXPECT_EQ(offered, QStringLiteral("Memo|备注"));
    admin::AskBatchEditInInputBox(request(34));
    EXPECT_EQ(offered, QStringLiteral("Tech|职称"));
    // Removes the runner, which refers to this test's locals.
    controls::ResetModalRunner();
}

// Covers the tests written on InputBoxTest itself; a suite derived from it needs its own
// instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, InputBoxTest, ::testing::Values(Engine::File, Engine::Server),
                         admintest::EngineName);

} // namespace

} // namespace dlginputmodestests
