// The input form hands its panel's focus, clicks, buttons and Enter to the
// shared field rules: areas, file buttons, employee codes, the next approval
// step of a step record.
#include "InputFormFixture.h"

#include "startup/AccountSetParameters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormFieldEvents : public InputFormTest {
protected:
    void TearDown() override {
        startup::gUseServerShare.clear();
        startup::gServerSharePath.clear();
        InputFormTest::TearDown();
    }
    static QStringList Entries(const dlgInputEx& form, const char* field) {
        QStringList texts;
        QComboBox* box = Input(form, field)->cmbBox;
        for (int i = 0; box && i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    static ControlItem* Button(const dlgInputEx& form, const char* field) {
        for (ControlItem* item : form.CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton &&
                item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return item;
        return nullptr;
    }
};

TEST_P(InputFormFieldEvents, ACustomersProvinceFillsItsCitiesAndTheCityItsPostCode) {
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    ControlItem* province = Input(*form, "CorpProvince");
    ControlItem* city = Input(*form, "CorpCity");
    ASSERT_TRUE(province && city && Input(*form, "CorpPost"));
    form->mCtrlItems_GotFocus(province);
    ASSERT_TRUE(Entries(*form, "CorpProvince").contains(QStringLiteral("浙江省")));
    province->cmbBox->setCurrentIndex(province->cmbBox->findText(QStringLiteral("浙江省")));
    form->mCtrlItems_Click(province);
    EXPECT_EQ(Entries(*form, "CorpCity"), (QStringList{QStringLiteral("杭州"), QStringLiteral("宁波")}));
    form->mCtrlItems_GotFocus(city);
    EXPECT_EQ(Entries(*form, "CorpCity").size(), 2) << "the city list comes from the province only";
    city->cmbBox->setCurrentIndex(1);
    form->mCtrlItems_Click(city);
    EXPECT_EQ(Input(*form, "CorpPost")->Text(), QStringLiteral("315000"));
    EXPECT_TRUE(form->IsChanged());
}

TEST_P(InputFormFieldEvents, AContractsFileButtonAttachesIntoTheSharedFolder) {
    QTemporaryDir share;
    QTemporaryDir source;
    const QString chosen = source.path() + QStringLiteral("/扫描件.pdf");
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
    }
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path();
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    ControlItem* button = Button(*form, "FilePath");
    ASSERT_NE(button, nullptr);
    ui.AnswerOpenFile(chosen);
    form->mCtrlItems_Click(button);
    EXPECT_TRUE(QFile::exists(share.path() + QStringLiteral("/扫描件.pdf")));
    EXPECT_EQ(Input(*form, "FilePath")->Text(), QStringLiteral("扫描件.pdf"));
    EXPECT_EQ(Input(*form, "FileName")->Text(), QStringLiteral("扫描件"));
    EXPECT_EQ(Input(*form, "FileExt")->Text(), QStringLiteral("pdf"));
    EXPECT_EQ(form->mstrFileName, chosen);
    EXPECT_EQ(ui.ScriptProblems(), QString());
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Record(QStringLiteral("HTB"), 1001)->Value(QStringLiteral("FileExt")).toString(), QStringLiteral("pdf"));
}

TEST_P(InputFormFieldEvents, EnterInAnEmployeeCodeFillsNameAndDepartment) {
    Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (9101, 'E''91', '孙八', '设备科')"));
    auto form = std::make_unique<dlgInputEx>();
    // A panel with the code, name and department fields, as a layout would build it.
    form->Init(dlgInputEx::kAdd, 6003, 0, nullptr, Record(QStringLiteral("Equip_WX"), 0), QString(), nullptr, QString(), 0);
    form->Form_Load();
    ControlItems* items = form->CtrlItems();
    ASSERT_NE(items, nullptr);
    for (const char* field : {"EmpCode", "EmpMan", "DepartMent"})
        if (!items->GetItem(QString::fromLatin1(field)))
            items->AddCtrl(controls::ctlkind::TextBox, QString::fromLatin1(field), QString::fromLatin1(field), 0, 0, 900, 300);
    ControlItem* code = Input(*form, "EmpCode");
    code->SetText(QStringLiteral("E'91"));
    short enter = 13;
    form->mCtrlItems_KeyPress(code, enter);
    EXPECT_EQ(Input(*form, "EmpMan")->Text(), QStringLiteral("孙八"));
    EXPECT_EQ(Input(*form, "DepartMent")->Text(), QStringLiteral("设备科"));
}

TEST_P(InputFormFieldEvents, AStepRecordTakesTheOwnersNextStepAndAFinishedFlowTakesNone) {
    auto first = Open(dlgInputEx::kAdd, 6085, QStringLiteral("EQUIP_DBAUTH"), 0, 77);
    ASSERT_NE(first->CtrlItems(), nullptr);
    EXPECT_EQ(Input(*first, "FlowCurNo")->Text(), QStringLiteral("1"));
    EXPECT_EQ(Input(*first, "FlowCurStep")->Text(), QStringLiteral("部门审核"));

    // An approval without a result yet keeps its step.
    Exec(QStringLiteral("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo, AuthResult) Values (77, 1, '通过')"));
    Exec(QStringLiteral("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo) Values (77, 2)"));
    auto second = Open(dlgInputEx::kAdd, 6085, QStringLiteral("EQUIP_DBAUTH"), 0, 77);
    EXPECT_EQ(Input(*second, "FlowCurStep")->Text(), QStringLiteral("设备科审核"));
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();

    Exec(QStringLiteral("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo, AuthResult) Values (77, 3, '通过')"));
    ui.AnswerMsgBox(platform::ui::vbOK);
    auto done = std::make_unique<dlgInputEx>();
    done->Init(dlgInputEx::kAdd, 6085, 77, nullptr, Record(QStringLiteral("EQUIP_DBAUTH"), 0), QString(), nullptr,
               QString(), 0);
    EXPECT_FALSE(done->Form_Load());
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("已经审核完毕，无需再审核！")});
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormFieldEvents, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
