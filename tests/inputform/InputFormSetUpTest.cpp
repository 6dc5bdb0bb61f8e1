#include "InputFormFixture.h"

#include "bills/clsMtl.h"
#include "platform/base/AppError.h"

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormSetUp : public InputFormTest {};

// A goods line handed back from the goods window fills the inputs of the
// same field names, numbers as their shortest text; a type without some of
// those inputs takes the others.
TEST_P(InputFormSetUp, AHandedBackGoodsLineFillsTheInputsOfItsFields) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (9902, 9902, '材料', 'Pub_Customer', 300, 2400, 1100)");
    const char* fields[] = {"CLCode", "CLName", "Unit", "XHType", "JGAmount", "ProductArea", "CostPrice"};
    int row = 1;
    for (const char* field : fields)
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                               "Values (9902, '%1', '%1', 0, %2, 2, 2)")
                    .arg(QLatin1String(field))
                    .arg(row++));
    auto form = Open(dlgInputEx::kAdd, 9902, QStringLiteral("Pub_Customer"));
    ASSERT_NE(form->CtrlItems(), nullptr);

    clsMtl goods;
    goods.Code = QStringLiteral("GC-01");
    goods.name = QStringLiteral("螺纹钢");
    goods.Unit = QStringLiteral("吨");
    goods.XHType = QStringLiteral("HRB400");
    goods.SetAmount(2.5);
    goods.ProductArea = QStringLiteral("唐山");
    goods.CostPrice = 3860.75;
    form->SetMtl(goods);

    const std::pair<const char*, const char*> expected[] = {
        {"CLCode", "GC-01"},       {"CLName", "螺纹钢"}, {"Unit", "吨"},          {"XHType", "HRB400"},
        {"JGAmount", "2.5"},       {"ProductArea", "唐山"}, {"CostPrice", "3860.75"},
    };
    for (const auto& [field, text] : expected)
        EXPECT_EQ(Input(*form, field)->Text(), QString::fromUtf8(text)) << field;
}

// A tree caller must give the record: without one the set-up fails back to
// it instead of bringing the program down.
TEST_P(InputFormSetUp, SetUpFromATreeWithoutARecordFailsBackToTheCaller) {
    dlgInputEx form;
    EXPECT_THROW(form.InitEx(dlgInputEx::kEdit, 2013, 0, nullptr, nullptr, 0), platform::AppError);
    EXPECT_EQ(form.mAdoRs, nullptr);
}

// Without a record the form still opens: approving reads no state and so
// does not approve, and an edit's save refuses without bringing the program
// down or writing anything.
TEST_P(InputFormSetUp, AFormSetUpWithoutARecordNeitherApprovesNorWrites) {
    auto approve = std::make_unique<dlgInputEx>();
    approve->Init(dlgInputEx::kApprove, 2013, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
    EXPECT_EQ(approve->mAdoRs, nullptr);
    approve->Form_Load();
    EXPECT_TRUE(approve->tbrProp->isEnabled()) << "not in approve mode";

    const long before = Count("Select Count(*) From Pub_Customer");
    auto edit = std::make_unique<dlgInputEx>();
    edit->Init(dlgInputEx::kEdit, 2013, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
    edit->Form_Load();
    Type(*edit, "Name", QStringLiteral("无记录"));
    ChooseGroup(*edit, 101);
    EXPECT_FALSE(edit->SaveData(false));
    EXPECT_EQ(edit->mRet, 2);
    EXPECT_EQ(Count("Select Count(*) From Pub_Customer"), before);
}

// The detail lines an equipment document starts with before its definition
// row is read: every equipment document lists its equipment in the shared
// equipment-line grid 6028.
TEST_P(InputFormSetUp, EquipmentDocumentsStartWithTheirDetailTables) {
    struct Case {
        long type;
        const char* sub;
        long gridTypeC;
        const char* rel;
    };
    const Case cases[] = {
        {6022, "Equip_JYJLD", 6023, "v_Equip_JYJH"},
        {6026, "Equip_SYD", 6028, "v_EquipMent"},
        {6027, "Equip_IOD", 6028, "v_EquipMent"},
        {6073, "Equip_IOD", 6028, "v_EquipMent"},
        {6053, "Equip_DBD", 6028, "v_EquipMent"},
        {2013, "", 0, ""},
    };
    for (const Case& c : cases) {
        dlgInputEx form;
        form.Init(dlgInputEx::kAdd, c.type, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
        EXPECT_EQ(form.mstrTableSub, QString::fromLatin1(c.sub)) << c.type;
        EXPECT_EQ(form.mlngGridTypeC, c.gridTypeC) << c.type;
        EXPECT_EQ(form.mstrTableRel, QString::fromLatin1(c.rel)) << c.type;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormSetUp, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
