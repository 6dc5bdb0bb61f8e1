/*
 * Checks two lookups by field name: GetSelFieldKey folds related names onto one key, and
 * InitFieldCmb prepares a combo box for a field. InitFieldCmb gets its lists and options through
 * callbacks set with SetFieldCmbSources. The fixture's callbacks record the list requests, and
 * they are removed after each test.
 */
#include "core/FieldCmb.h"
#include "core/SelFieldKey.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(SelFieldKey, FoldsFamiliesOfFieldsOntoOneKey) {
    struct Case {
        const char* field;
        const char* key;
    };
    // Names in a family match in any letter case and give a lower-case key. A name outside the
    // families comes back unchanged, so Department keeps its capital and is not folded onto
    // department.
    const Case cases[] = {
        {"NewDepartMent", "department"}, {"olddepartment", "department"}, {"WXDEPARTMENT", "department"},
        {"lrman", "empman"},             {"PZMan", "empman"},             {"EmpMan", "empman"},
        {"linkman", "bgman"},            {"SGAddress", "address"},        {"oldteam", "useteam"},
        {"skcorp", "vender"},            {"JSDW", "vender"},              {"jyknowledge", "knowledge"},
        {"oldprojname", "projname"},     {"CusText1", "CusText1"},        {"Department", "Department"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlControl::GetSelFieldKey(QString::fromLatin1(c.field)), QString::fromLatin1(c.key)) << c.field;
}

class FieldCmbTest : public ::testing::Test {
protected:
    // The callbacks hold a pointer to this fixture object, so they must be gone before it is
    // destroyed.
    void TearDown() override { rules::ResetFieldCmbSources(); }

    struct ListCall {
        QComboBox* cmb;
        QString listName;
        bool clearFirst;
        int inOutType;
    };
    std::vector<ListCall> listCalls;
    long useDftDept = 0;

    // The option is read through this at the time of a call, so a test can change useDftDept after
    // registering.
    void Register() {
        rules::SetFieldCmbSources({
            [this](QComboBox* cmb, const QString& name, bool clear, int inOut) {
                listCalls.push_back({cmb, name, clear, inOut});
            },
            [this] { return useDftDept; },
            [] { return QStringLiteral("财务部"); },
        });
    }
};

TEST_F(FieldCmbTest, DepartmentBoxesShowTheUsersDepartmentWhenTheOptionIsOn) {
    Register();
    QComboBox cmb;
    cmb.setEditable(true);
    // Department fields return 1 even with the option off or no sources set; the other fields
    // tested here return 0.
    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "UseDepartment"), 1);
    EXPECT_EQ(cmb.currentText(), "") << "the option is off";

    useDftDept = 1;
    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "department"), 1);
    EXPECT_EQ(cmb.currentText(), "财务部");

    // This box is not editable and cannot show free text, so the department has to be selected
    // among its items.
    QComboBox list;
    list.addItems({"行政部", "财务部"});
    EXPECT_EQ(mdlJxc::InitFieldCmb(&list, "InDepartment"), 1);
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_TRUE(listCalls.empty());
}

TEST_F(FieldCmbTest, TheAssemblyKindGetsItsListAtOnceOthersWait) {
    Register();
    QComboBox cmb;
    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "ZZCXType"), 0);
    ASSERT_EQ(listCalls.size(), 1u);
    EXPECT_EQ(listCalls[0].cmb, &cmb);
    EXPECT_EQ(listCalls[0].listName, "ZZCXType") << "the key as the caller passed it";
    EXPECT_TRUE(listCalls[0].clearFirst);
    EXPECT_EQ(listCalls[0].inOutType, 0);

    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "lrman"), 0);
    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "nation"), 0);
    EXPECT_EQ(listCalls.size(), 1u);
}

TEST_F(FieldCmbTest, WithoutRegisteredSourcesNothingIsLoaded) {
    QComboBox cmb;
    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "zzcxtype"), 0);
    EXPECT_EQ(mdlJxc::InitFieldCmb(&cmb, "department"), 1);
    EXPECT_EQ(cmb.count(), 0);
}

} // namespace
