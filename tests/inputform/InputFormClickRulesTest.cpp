#include "InputFormFixture.h"

#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"
#include "support/ErrorLogWatch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <utility>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;
using platform::grid::GridControl;

// A keeper's card of equipment (record type 5107) whose layout holds the
// boxes the form's click rules are keyed by; its groups are the user groups
// and its lines the equipment list's columns.
class InputFormClickRules : public InputFormTest {
protected:
    static constexpr long kCommand = 9107;

    void SetUp() override {
        InputFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableGroup, TableSub, GridTypeC, MsgID, "
                "RowHeight, ColWidth, lblWidth) Values (5107, 5107, '保管', 'EquipMent', 'Sys_UGroup', 'Equip_IOD', "
                "5101, 9107, 300, 2400, 1100)");
        int row = 0;
        for (const auto& [code, style] :
             {std::pair{"Code", 0}, std::pair{"GroupID", 1}, std::pair{"BGMan", 1}, std::pair{"DBType", 3},
              std::pair{"DBType1", 3}, std::pair{"OldDepartMent", 0}, std::pair{"NewDepartMent", 0},
              std::pair{"DelFlag", 3}, std::pair{"CWFlag", 3}, std::pair{"FlagE", 3}})
            ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                                   "Values (5107, '%1', '%1', %2, %3, 2, 2)")
                        .arg(QLatin1String(code))
                        .arg(style)
                        .arg(++row));
    }
    void TearDown() override {
        startup::gUseGroup = 0;
        InputFormTest::TearDown();
    }
    static QCheckBox& Box(const dlgInputEx& form, const char* field) {
        ControlItem* item = Input(form, field);
        EXPECT_TRUE(item && item->chkBox) << field;
        return *item->chkBox;
    }
    static int AddLine(dlgInputEx& form) {
        form.CmdBars_Execute(shell::Id(shell::Command::PropAdd));
        return form.grdPage->Rows() - 1;
    }
};

// The finance flags: taking back a written-off record, and marking a
// payment executed, are refused by an entry that withholds the execute right
// on the record's command (a command without an entry refuses nobody); the
// refused click puts the box back, says why and leaves the record unchanged.
TEST_P(InputFormClickRules, FinanceFlagsNeedTheExecuteRight) {
    struct Case {
        const char* field;
        int stored;       // the flag as the record holds it
        const char* right; // the user's entry for the command; none when null
        bool tick;        // the click ticks (else unticks) the box
        bool refused;
    };
    const char* granted = "AAAAAAAAAAAAAAA";
    const char* withheld = "AAAAAXXXXXXXXXX";
    const Case cases[] = {
        {"CWFlag", 1, withheld, false, true}, {"CWFlag", 0, withheld, false, false},
        {"CWFlag", 1, granted, false, false}, {"CWFlag", 1, nullptr, false, false},
        {"FlagE", 0, withheld, true, true},   {"FlagE", 1, withheld, false, false},
        {"FlagE", 0, granted, true, false},   {"FlagE", 0, nullptr, true, false},
    };
    Demote();
    for (const Case& c : cases) {
        const std::string name = std::string(c.field) + " stored " + std::to_string(c.stored) + " entry " +
                                 (c.right ? c.right : "none");
        ASSERT_TRUE(Exec(QStringLiteral("Update EquipMent Set %1=%2 Where ID=1001")
                             .arg(QLatin1String(c.field))
                             .arg(c.stored)));
        if (c.right) {
            Grant(kCommand, c.right);
        } else {
            security::clsPerm entry;
            entry.UserID = security::gPermUserID;
            entry.MsgID = kCommand;
            security::gDicPerm.remove(entry.Key());
        }
        auto form = Open(dlgInputEx::kEdit, 5107, QStringLiteral("EquipMent"), 1001);
        QCheckBox& box = Box(*form, c.field);
        // A box shown unticked over a stored 1 is ticked first, as the user would.
        if (box.isChecked() == c.tick) {
            box.click();
            ui.Reset();
        }
        box.click();
        EXPECT_EQ(box.isChecked(), c.refused ? !c.tick : c.tick) << name;
        EXPECT_EQ(ui.Messages().size(), c.refused ? 1 : 0) << name << ": " << ui.Messages().join('|').toStdString();
        EXPECT_EQ(form->IsChanged(), !c.refused) << name;
        if (c.refused && QLatin1String(c.field) == QLatin1String("FlagE")) {
            EXPECT_FALSE(box.isEnabled()) << name;
        }
        ui.Reset();
    }
}

// A transfer between departments moves one piece of equipment; a temporary
// transfer takes no group, and undoing it sends the equipment back where it
// came from; scrapping marks every line scrapped.
TEST_P(InputFormClickRules, TransferAndScrapBoxesActOnTheLines) {
    auto form = Open(dlgInputEx::kAdd, 5107, QStringLiteral("EquipMent"));
    GridControl& grid = *form->grdPage;
    const int useState = grid.ColIndex(QStringLiteral("UseState"));
    ASSERT_GT(useState, 0);

    QCheckBox& scrapped = Box(*form, "DelFlag");
    scrapped.click(); // no lines: nothing to mark, the tick is still an edit
    EXPECT_TRUE(form->IsChanged());
    scrapped.click();

    AddLine(*form);
    QCheckBox& transfer = Box(*form, "DBType");
    transfer.click();
    EXPECT_TRUE(transfer.isChecked()) << "one piece of equipment may move between departments";
    transfer.click();
    AddLine(*form);
    transfer.click();
    EXPECT_FALSE(transfer.isChecked());
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("多台设备不能做部门级之间调拨！")});

    scrapped.click();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        EXPECT_EQ(grid.TextMatrix(row, useState), QStringLiteral("已报废")) << row;
    grid.SetTextMatrix(grid.FixedRows(), useState, QStringLiteral("完好"));
    scrapped.click(); // unticking leaves the lines as they are
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), useState), QStringLiteral("完好"));

    ChooseGroup(*form, 2);
    Type(*form, "OldDepartMent", QStringLiteral("业务部"));
    Type(*form, "NewDepartMent", QStringLiteral("财务部"));
    QCheckBox& temporary = Box(*form, "DBType1");
    temporary.click();
    ControlItem* group = Input(*form, "GroupID");
    EXPECT_EQ(group->cmbBox->currentIndex(), -1);
    EXPECT_FALSE(group->mCtrl->isEnabled());
    ui.Reset();
    temporary.click();
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了")});
    EXPECT_EQ(Input(*form, "NewDepartMent")->Text(), QStringLiteral("业务部"));
}

// A click the layout cannot serve ends in the error log, changing nothing
// more: scrapping lines that have no state column, undoing a temporary
// transfer without the department it came from, a group list with no group
// chosen (no keeper list of another group is loaded).
TEST_P(InputFormClickRules, AClickTheLayoutCannotServeEndsInTheErrorLog) {
    const testsupport::ErrorLogWatch log;
    ExecSys("Delete From DBTblField Where ObjID=5107 And Code='OldDepartMent'");
    startup::gUseGroup = 1;
    auto form = Open(dlgInputEx::kAdd, 5107, QStringLiteral("EquipMent"));
    GridControl& grid = *form->grdPage;
    auto newLines = [&, before = qsizetype(0)]() mutable {
        const QStringList lines = log.Lines().mid(before);
        before = log.Lines().size();
        return lines;
    };

    AddLine(*form);
    grid.SetColKey(grid.ColIndex(QStringLiteral("UseState")), QStringLiteral("State"));
    Box(*form, "DelFlag").click();
    QStringList lines = newLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("mCtrlItems_Click"))) << lines[0].toStdString();

    Type(*form, "NewDepartMent", QStringLiteral("财务部"));
    QCheckBox& temporary = Box(*form, "DBType1");
    temporary.click();
    EXPECT_TRUE(newLines().isEmpty());
    temporary.click();
    EXPECT_EQ(newLines().size(), 1);
    EXPECT_EQ(Input(*form, "NewDepartMent")->Text(), QStringLiteral("财务部"));

    ControlItem* group = Input(*form, "GroupID");
    QComboBox& keepers = *Input(*form, "BGMan")->cmbBox;
    keepers.clear();
    keepers.addItem(QStringLiteral("旧保管人"));
    group->cmbBox->setCurrentIndex(-1);
    form->mCtrlItems_Click(group);
    EXPECT_EQ(newLines().size(), 1);
    EXPECT_EQ(keepers.count(), 1);
    EXPECT_EQ(keepers.itemText(0), QStringLiteral("旧保管人"));
}

// Where data scopes are kept by group, choosing a group offers as keepers
// only that group's users who may approve; elsewhere the keeper list stays.
TEST_P(InputFormClickRules, AChosenGroupListsItsKeepersWhereScopesAreByGroup) {
    for (const auto& [name, group, grade] : {std::tuple{"张工", 2, 1}, std::tuple{"李工", 2, 0}, std::tuple{"王工", 3, 1}})
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into Sys_Users (Name, ParentID, GroupID, AuthGrade) Values ('%1', 1, %2, %3)")
                             .arg(QString::fromUtf8(name))
                             .arg(group)
                             .arg(grade)));
    for (const long scope : {0L, 1L}) {
        startup::gUseGroup = scope;
        auto form = Open(dlgInputEx::kAdd, 5107, QStringLiteral("EquipMent"));
        QComboBox& keepers = *Input(*form, "BGMan")->cmbBox;
        keepers.clear();
        keepers.addItem(QStringLiteral("旧保管人"));
        ChooseGroup(*form, 2);
        QStringList listed;
        for (int i = 0; i < keepers.count(); ++i)
            listed << keepers.itemText(i);
        EXPECT_EQ(listed, scope == 1 ? QStringList{QStringLiteral("张工")} : QStringList{QStringLiteral("旧保管人")})
            << "scope " << scope;
        if (scope == 1) {
            EXPECT_EQ(keepers.itemData(0).toLongLong(), Count("Select ID From Sys_Users Where Name='张工'"))
                << "a keeper carries his user ID";
        }
        EXPECT_EQ(Input(*form, "BGMan")->IsLoadList, scope == 1);
    }
}

// On a stock-out record the kind of movement decides between saving and
// adding a like record: a stock-out saves, anything else adds alike.
TEST_P(InputFormClickRules, TheStockOutKindTogglesSavingAndAddingALikeRecord) {
    ExecSys("Update DBTblField Set Style=1 Where ObjID=6027 And Code='ZCIOType'");
    auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    ControlItem* kind = Input(*form, "ZCIOType");
    ASSERT_TRUE(kind && kind->cmbBox);
    form->mCtrlItems_GotFocus(kind);
    QComboBox& box = *kind->cmbBox;
    ASSERT_GE(box.findText(QStringLiteral("入库")), 0);
    QAction* ok = form->TopButton(QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    for (const auto& [text, likeShown] : {std::pair{"入库", true}, std::pair{"出库", false}, std::pair{"入库", true}}) {
        box.setCurrentIndex(box.findText(QString::fromUtf8(text)));
        EXPECT_EQ(!form->cmdAddLike->isHidden(), likeShown) << text;
        EXPECT_EQ(ok->isEnabled(), !likeShown) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormClickRules, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
