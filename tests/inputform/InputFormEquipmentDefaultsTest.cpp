#include "InputFormFixture.h"

#include "core/FieldCmb.h"
#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "support/ErrorLogWatch.h"

#include <QComboBox>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

// What a new equipment card, a new running record and a new record added
// under no group start with, from the user's department.
class InputFormEquipmentDefaults : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // The department option as start-up hands it to the group look-up.
        rules::SetFieldCmbSources({{}, [] { return startup::gUseDftDept; }, [] { return startup::gDeptName; }});
    }
    void TearDown() override {
        rules::ResetFieldCmbSources();
        startup::gDeptID = 0;
        startup::gDeptName.clear();
        startup::gDeptParentName.clear();
        startup::gDeptLeader.clear();
        startup::gUseDftDept = 0;
        InputFormTest::TearDown();
    }
    static long ChosenGroup(const dlgInputEx& form) {
        ControlItem* group = Input(form, "GroupID");
        return group && group->cmbBox && group->cmbBox->currentIndex() >= 0 ? long(group->cmbBox->currentData().toLongLong())
                                                                           : -1;
    }
};

// Where departments are user groups, a new card is the user's group's, used
// by his department and kept by the group's leader; where they are not, the
// card keeps the group it was added under.
TEST_P(InputFormEquipmentDefaults, ANewCardBelongsToTheUsersGroupAndLeader) {
    startup::gDeptName = QStringLiteral("工程部");
    startup::gDeptParentName = QStringLiteral("总部");
    startup::gDeptLeader = QStringLiteral("张工");
    startup::gDeptID = 102;
    auto card = Open(dlgInputEx::kAdd, 5101, QStringLiteral("EquipMent"));
    EXPECT_EQ(ChosenGroup(*card), 102);
    EXPECT_EQ(Input(*card, "UseDepartMent")->Text(), QStringLiteral("工程部"));
    EXPECT_EQ(Input(*card, "BGMan")->Text(), QStringLiteral("张工"));

    startup::gDeptID = 0;
    startup::gDeptLeader.clear();
    card = Open(dlgInputEx::kAdd, 5101, QStringLiteral("EquipMent"), 0, 101);
    EXPECT_EQ(ChosenGroup(*card), 101) << "the group the card was added under stays";
    EXPECT_EQ(Input(*card, "UseDepartMent")->Text(), QStringLiteral("工程部"));
    EXPECT_EQ(Input(*card, "BGMan")->Text(), QString());
}

// Added under no group, a record takes the group named like the user's
// department where the account set presets the department; otherwise none.
TEST_P(InputFormEquipmentDefaults, ARecordAddedUnderNoGroupTakesTheDepartmentsGroup) {
    startup::gDeptName = QStringLiteral("采购合同");
    for (const long preset : {1L, 0L}) {
        startup::gUseDftDept = preset;
        auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
        EXPECT_EQ(ChosenGroup(*form), preset == 1 ? 102 : -1) << "preset " << preset;
    }
    startup::gUseDftDept = 1;
    auto under = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"), 0, 101);
    EXPECT_EQ(ChosenGroup(*under), 101) << "a group chosen in the list wins";
    startup::gDeptName = QStringLiteral("办公室");
    auto unknown = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
    EXPECT_EQ(ChosenGroup(*unknown), -1) << "no group is named like the department";
}

// A new running record starts from the hours its equipment has run so far.
TEST_P(InputFormEquipmentDefaults, ANewRunningRecordStartsFromTheHoursRunSoFar) {
    ExecSys("Insert Into DBTblField (ObjID, GridType, Code, Title, Style, [Row], Col, ColCount) "
            "Values (6060, 6060, 'LJYZHours', '累计运行', 0, 9, 2, 2)");
    ASSERT_TRUE(Exec("Delete From Equip_YX"));
    for (const auto& [equipment, hours] : {std::pair{1001, 10}, std::pair{1001, 5}, std::pair{1002, 7}})
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into Equip_YX (ObjID, Period) Values (%1, %2)").arg(equipment).arg(hours)));
    auto form = Open(dlgInputEx::kAdd, 6060, QStringLiteral("Equip_YX"), 0, 1001);
    ASSERT_NE(Input(*form, "LJYZHours"), nullptr);
    EXPECT_EQ(Input(*form, "LJYZHours")->Text(), QStringLiteral("15"));
}

// A default that fails ends the defaults with one log line: the form still
// loads, with the defaults before the failing one and without those after
// it (the approver). Here the group of the user's department cannot be
// looked up, for the record type's group table is missing.
TEST_P(InputFormEquipmentDefaults, AFailingDefaultEndsTheDefaultsWithOneLogLine) {
    const testsupport::ErrorLogWatch log;
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableGroup, RowHeight, ColWidth, lblWidth) "
            "Values (4991, 4991, '合同付款', 'HT_FKB', 'HT_NoGroup', 300, 2400, 1100)");
    int place = 0;
    for (const char* field : {"Code", "GroupID", "BillMan", "AuthMan"})
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                               "Values (4991, '%1', '%1', 0, %2, 2, 2)")
                    .arg(QLatin1String(field))
                    .arg(++place));
    startup::gDeptName = QStringLiteral("工程部");
    for (const long preset : {0L, 1L}) {
        SCOPED_TRACE(preset);
        startup::gUseDftDept = preset;
        const qsizetype before = log.Lines().size();
        auto form = Open(dlgInputEx::kAdd, 4991, QStringLiteral("HT_FKB"));
        ASSERT_NE(form->CtrlItems(), nullptr);
        const QStringList lines = log.Lines().mid(before);
        EXPECT_EQ(lines.filter(QStringLiteral("PreLoadSerialControl")).size(), preset == 1 ? 1 : 0)
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("SerialControls")).isEmpty()) << "the load itself goes on";
        EXPECT_EQ(Input(*form, "BillMan")->Text(), QStringLiteral("Admin"));
        EXPECT_EQ(Input(*form, "AuthMan")->Text(), preset == 1 ? QString() : QStringLiteral("Admin"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormEquipmentDefaults, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
