// The input form hands its panel's focus, clicks, buttons and Enter to the
// shared field rules: areas, file buttons, employee codes, the next approval
// step of a step record.
#include "InputFormFixture.h"

#include "core/FieldCmb.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/AccountSetParameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

// The tests call the form's focus, click and key handlers directly, in the order a user would
// cause them. A handler works on what the control holds at that moment, so the entry or text is
// set first and the handler called after it.
class InputFormFieldEvents : public InputFormTest {
protected:
    // These settings are globals and outlive a test; left set, they would send the file handling
    // of later tests to a folder that no longer exists.
    void TearDown() override {
        startup::gUseServerShare.clear();
        startup::gServerSharePath.clear();
        startup::gFileSaveToDB = 0;
        InputFormTest::TearDown();
    }
    // Gives an empty list both for an input without a combo box and for a box without entries, so
    // an empty result alone doesn't prove that there is a list. The input itself must exist.
    static QStringList Entries(const dlgInputEx& form, const char* field) {
        QStringList texts;
        QComboBox* box = Input(form, field)->cmbBox;
        for (int i = 0; box && i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    // A file button shares its field name with the text input beside it, so the control kind is
    // compared as well as the name. Returns null when the form has no such button; the form must
    // have loaded its controls.
    static ControlItem* Button(const dlgInputEx& form, const char* field) {
        for (ControlItem* item : form.CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton &&
                item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return item;
        return nullptr;
    }
};

// Two links of one chain: choosing 浙江省 fills the cities, and choosing a city fills the post code.
TEST_P(InputFormFieldEvents, ACustomersProvinceFillsItsCitiesAndTheCityItsPostCode) {
    auto form = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    ControlItem* province = Input(*form, "CorpProvince");
    ControlItem* city = Input(*form, "CorpCity");
    ASSERT_TRUE(province && city && Input(*form, "CorpPost"));
    // The province list is filled on focus; before that, findText could return -1 and the click
    // would pass on no province.
    form->mCtrlItems_GotFocus(province);
    ASSERT_TRUE(Entries(*form, "CorpProvince").contains(QStringLiteral("浙江省")));
    province->cmbBox->setCurrentIndex(province->cmbBox->findText(QStringLiteral("浙江省")));
    form->mCtrlItems_Click(province);
    EXPECT_EQ(Entries(*form, "CorpCity"), (QStringList{QStringLiteral("杭州"), QStringLiteral("宁波")}));
    // Focus would normally load a list, but here it must neither add to nor replace the two cities
    // the province brought.
    form->mCtrlItems_GotFocus(city);
    EXPECT_EQ(Entries(*form, "CorpCity").size(), 2) << "the city list comes from the province only";
    // Entry 1 is 宁波, whose post code is 315000.
    city->cmbBox->setCurrentIndex(1);
    form->mCtrlItems_Click(city);
    EXPECT_EQ(Input(*form, "CorpPost")->Text(), QStringLiteral("315000"));
    EXPECT_TRUE(form->IsChanged());
}

// The file is copied to the share and its name is split over three fields: 扫描件.pdf gives FilePath
// 扫描件.pdf, FileName 扫描件 and FileExt pdf.
TEST_P(InputFormFieldEvents, AContractsFileButtonAttachesIntoTheSharedFolder) {
    QTemporaryDir share;
    QTemporaryDir source;
    const QString chosen = source.path() + QStringLiteral("/扫描件.pdf");
    {
        // The inner block closes the file, so its content is on disk before the form copies it.
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
    }
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path();
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    ControlItem* button = Button(*form, "FilePath");
    ASSERT_NE(button, nullptr);
    // Queued before the click, because the file dialog is asked for inside the handler.
    ui.AnswerOpenFile(chosen);
    form->mCtrlItems_Click(button);
    EXPECT_TRUE(QFile::exists(share.path() + QStringLiteral("/扫描件.pdf")));
    EXPECT_EQ(Input(*form, "FilePath")->Text(), QStringLiteral("扫描件.pdf"));
    EXPECT_EQ(Input(*form, "FileName")->Text(), QStringLiteral("扫描件"));
    EXPECT_EQ(Input(*form, "FileExt")->Text(), QStringLiteral("pdf"));
    // The form remembers the full path of the source, while the field shows the bare name.
    EXPECT_EQ(form->mstrFileName, chosen);
    EXPECT_EQ(ui.ScriptProblems(), QString());
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    // Read from the database, since the form's own inputs would show pdf even if the save had
    // dropped it.
    EXPECT_EQ(Record(QStringLiteral("HTB"), 1001)->Value(QStringLiteral("FileExt")).toString(), QStringLiteral("pdf"));
}

// A file attached to a new contract of a group goes into the group's folder
// of the shared folder, and the contract keeps that folder: its view button
// then opens the copy there.
TEST_P(InputFormFieldEvents, ANewRecordsFileIsFoundInTheFolderItWasCopiedTo) {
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
    // Init is called directly here to pass the record of group 101 along with its number; the
    // copy's folder comes from the group. Form_Load builds the controls, so it follows Init and
    // precedes any typing.
    auto form = std::make_unique<dlgInputEx>();
    form->Init(dlgInputEx::kAdd, 4001, 101, nullptr, Record(QStringLiteral("HTB"), 0), QString(),
               Record(QStringLiteral("HT_Group"), 101), QString(), 0);
    form->Form_Load();
    Type(*form, "Code", QStringLiteral("HT-FILE-1"));
    Type(*form, "Name", QStringLiteral("附件合同"));
    ui.AnswerOpenFile(chosen);
    form->mCtrlItems_Click(Button(*form, "FilePath"));
    // 01 is the group's folder below the share.
    const QString copy = share.path() + QStringLiteral("/01/扫描件.pdf");
    EXPECT_TRUE(QFile::exists(copy));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    // Only the part below the shared folder is stored, so the full path is put together again from
    // share, 01 and file name.
    EXPECT_EQ(Record(QStringLiteral("HTB"), form->RecordID())->Value(QStringLiteral("RelPath")).toString(),
              QStringLiteral("01"));

    // A fresh form in edit mode knows nothing of the attaching and has to find the file from the
    // stored record.
    auto shown = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), form->RecordID());
    // Counted beforehand, so that exactly one more opening can be put down to the click on the
    // view button.
    const size_t opened = ui.ShownOf(platform::ui::DialogKind::ShellOpen).size();
    ControlItem* view = Button(*shown, "FilePathopen");
    ASSERT_NE(view, nullptr);
    shown->mCtrlItems_Click(view);
    const auto opens = ui.ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_EQ(opens.size(), opened + 1);
    // Canonical paths remove differences in links and separators. They are empty for files that
    // don't exist, so the comparison means something only because the copy was found above.
    EXPECT_EQ(QFileInfo(opens.back().text).canonicalFilePath(), QFileInfo(copy).canonicalFilePath());
}

// Declining to replace another record's file of the same name in the shared
// folder leaves the field, the form's chosen file and so the save as they
// were: nothing of the declined file is stored with the record.
TEST_P(InputFormFieldEvents, ADeclinedOverwriteLeavesTheFileFieldAndTheSaveAlone) {
    QTemporaryDir share;
    QTemporaryDir source;
    const QString chosen = source.path() + QStringLiteral("/扫描件.pdf");
    // Two files of the same name with different contents: reading the shared one at the end tells
    // whether it was overwritten.
    for (const QString& path : {chosen, share.path() + QStringLiteral("/扫描件.pdf")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == chosen ? "declined" : "other record");
    }
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path();
    // Files kept in the record itself, as the server does with them.
    ASSERT_TRUE(Exec(GetParam() == Engine::Server ? "Alter Table HTB Add ContB bytea" : "Alter Table HTB Add ContB blob"));
    // With this setting and the ContB column a chosen file would be stored in the record as well,
    // so an empty ContB after the save shows that the declined file was really let go.
    startup::gFileSaveToDB = 1;
    // The record starts with a file of its own, which makes "left as it was" something that can be
    // checked.
    ASSERT_TRUE(Exec("Update HTB Set FilePath='原合同.pdf', FileName='原合同', FileExt='pdf' Where ID=1001"));
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    ControlItem* button = Button(*form, "FilePath");
    ASSERT_NE(button, nullptr);
    // The answers are used in the order the form asks: first the file dialog, then No to replacing
    // the shared file.
    ui.AnswerOpenFile(chosen).AnswerMsgBox(platform::ui::vbNo);
    form->mCtrlItems_Click(button);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("共享文件夹中已有文件「扫描件.pdf」，是否覆盖它？")});
    EXPECT_EQ(Input(*form, "FilePath")->Text(), QStringLiteral("原合同.pdf"));
    EXPECT_EQ(Input(*form, "FileName")->Text(), QStringLiteral("原合同"));
    // Must be empty, not just different: a path left here would still count as the chosen file
    // when the record is saved.
    EXPECT_EQ(form->mstrFileName, QString());
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    const auto saved = Record(QStringLiteral("HTB"), 1001);
    EXPECT_EQ(saved->Value(QStringLiteral("FilePath")).toString(), QStringLiteral("原合同.pdf"));
    EXPECT_TRUE(saved->Value(QStringLiteral("ContB")).isNull()) << "the declined file is not stored";
    QFile kept(share.path() + QStringLiteral("/扫描件.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The other record's file keeps its content, not only its name.
    EXPECT_EQ(kept.readAll(), QByteArray("other record"));
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

// Enter in the code input looks up the employee and fills two other inputs from the row found.
TEST_P(InputFormFieldEvents, EnterInAnEmployeeCodeFillsNameAndDepartment) {
    // The doubled quote stores the code E'91, so the look-up has to cope with an apostrophe in
    // what the user types.
    Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (9101, 'E''91', '孙八', '设备科')"));
    auto form = std::make_unique<dlgInputEx>();
    // A panel with the code, name and department fields, as a layout would build it.
    form->Init(dlgInputEx::kAdd, 6003, 0, nullptr, Record(QStringLiteral("Equip_WX"), 0), QString(), nullptr, QString(), 0);
    form->Form_Load();
    ControlItems* items = form->CtrlItems();
    ASSERT_NE(items, nullptr);
    // Only inputs the layout lacks are added; a second control of the same name would make the
    // look-up by name ambiguous.
    for (const char* field : {"EmpCode", "EmpMan", "DepartMent"})
        if (!items->GetItem(QString::fromLatin1(field)))
            items->AddCtrl(controls::ctlkind::TextBox, QString::fromLatin1(field), QString::fromLatin1(field), 0, 0, 900, 300);
    ControlItem* code = Input(*form, "EmpCode");
    code->SetText(QStringLiteral("E'91"));
    // 13 is the character code of Enter.
    short enter = 13;
    form->mCtrlItems_KeyPress(code, enter);
    EXPECT_EQ(Input(*form, "EmpMan")->Text(), QStringLiteral("孙八"));
    EXPECT_EQ(Input(*form, "DepartMent")->Text(), QStringLiteral("设备科"));
}

// A contract added under no group starts in the group of the user's
// department when the account set presets departments, and in none when it
// does not; added under a group, it stays there.
TEST_P(InputFormFieldEvents, ANewRecordUnderNoGroupStartsInTheUsersDepartment) {
    // 施工合同 is the name of group 101. The first two cases differ only in the preset, and the third
    // shows that owner 102 wins although the preset is on.
    const struct {
        long presets;
        long owner;
        long chosen; // the group entry chosen; 0: none
    } cases[] = {{1, 0, 101}, {0, 0, 0}, {1, 102, 102}};
    for (const auto& c : cases) {
        // The trace puts both inputs into one number: preset 1 under owner 102 shows as 1102.
        SCOPED_TRACE(c.presets * 1000 + c.owner);
        // The sources are, in order, a list filler that does nothing here, the preset option and
        // the department's name. They are set before the form opens, because the group is chosen
        // while it loads.
        rules::SetFieldCmbSources({[](QComboBox*, const QString&, bool, int) {}, [&] { return c.presets; },
                                   [] { return QStringLiteral("施工合同"); }});
        auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"), 0, c.owner);
        QComboBox* group = Input(*form, "GroupID")->cmbBox;
        ASSERT_NE(group, nullptr);
        // A box with nothing chosen has index -1 and is counted as 0, the value the table uses for
        // no group.
        EXPECT_EQ(group->currentIndex() < 0 ? 0 : group->currentData().toLongLong(), c.chosen);
    }
    // The preset source refers to the loop's case, so it must not be used after the loop.
    rules::ResetFieldCmbSources();
}

// A running record of an equipment starts from the hours its earlier
// running records add up to.
TEST_P(InputFormFieldEvents, ANewRunningRecordShowsTheHoursRunSoFar) {
    // The input is added to the layout first, as the form can show the total only in a control it
    // has.
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (6060, 'LJYZHours', '累计运转小时', 0, 9, 2, 2)");
    // 12.5 and 30 belong to equipment 77 and add up to 42.5; the 100 of equipment 78 must not be
    // counted. The fraction shows that the sum isn't cut to whole hours.
    ASSERT_TRUE(Exec("Insert Into Equip_YX (ID, ObjID, Period) Values (9001, 77, 12.5)"));
    ASSERT_TRUE(Exec("Insert Into Equip_YX (ID, ObjID, Period) Values (9002, 77, 30)"));
    ASSERT_TRUE(Exec("Insert Into Equip_YX (ID, ObjID, Period) Values (9003, 78, 100)"));
    auto form = Open(dlgInputEx::kAdd, 6060, QStringLiteral("Equip_YX"), 0, 77);
    ASSERT_NE(Input(*form, "LJYZHours"), nullptr);
    EXPECT_EQ(Input(*form, "LJYZHours")->Text(), QStringLiteral("42.5"));
    EXPECT_EQ(Input(*form, "PeriodUnit")->Text(), QStringLiteral("小时"));
}

// The step comes from the approvals stored for the owner, here 77: none yet gives step 1, and a
// finished flow keeps the form from loading.
TEST_P(InputFormFieldEvents, AStepRecordTakesTheOwnersNextStepAndAFinishedFlowTakesNone) {
    auto first = Open(dlgInputEx::kAdd, 6085, QStringLiteral("EQUIP_DBAUTH"), 0, 77);
    ASSERT_NE(first->CtrlItems(), nullptr);
    EXPECT_EQ(Input(*first, "FlowCurNo")->Text(), QStringLiteral("1"));
    EXPECT_EQ(Input(*first, "FlowCurStep")->Text(), QStringLiteral("部门审核"));

    // An approval without a result yet keeps its step.
    Exec(QStringLiteral("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo, AuthResult) Values (77, 1, '通过')"));
    // Step 1 has passed and step 2 has a row without a result, so the next form still offers step
    // 2, 设备科审核, rather than going on to step 3.
    Exec(QStringLiteral("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo) Values (77, 2)"));
    auto second = Open(dlgInputEx::kAdd, 6085, QStringLiteral("EQUIP_DBAUTH"), 0, 77);
    EXPECT_EQ(Input(*second, "FlowCurStep")->Text(), QStringLiteral("设备科审核"));
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();

    // The passed step 3 finishes the flow, even though the row of step 2 still has no result.
    Exec(QStringLiteral("Insert Into EQUIP_DBAUTH (ObjID, FlowCurNo, AuthResult) Values (77, 3, '通过')"));
    ui.AnswerMsgBox(platform::ui::vbOK);
    // Built by hand because the return value of Form_Load is what is tested; false means the form
    // is not to be shown.
    auto done = std::make_unique<dlgInputEx>();
    done->Init(dlgInputEx::kAdd, 6085, 77, nullptr, Record(QStringLiteral("EQUIP_DBAUTH"), 0), QString(), nullptr,
               QString(), 0);
    EXPECT_FALSE(done->Form_Load());
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("已经审核完毕，无需再审核！")});
}

// The member form's card kind decides which discount kinds it offers, and
// both are stored as the entries chosen.
TEST_P(InputFormFieldEvents, AMembersCardKindChoosesItsDiscountKinds) {
    auto form = Open(dlgInputEx::kAdd, 3001, QStringLiteral("Member"));
    ControlItem* card = Input(*form, "memcardtype");
    ControlItem* discount = Input(*form, "yhtype");
    ASSERT_TRUE(card && card->cmbBox && discount && discount->cmbBox);
    // Focus fills the card list, the entry is picked by its text, and the click hands the choice
    // to the discount list. In another order the text might not be found or the old kind would be
    // used.
    const auto choose = [&](const char* kind) {
        form->mCtrlItems_GotFocus(card);
        card->cmbBox->setCurrentIndex(card->cmbBox->findText(QString::fromUtf8(kind)));
        form->mCtrlItems_Click(card);
    };
    choose("计次卡");
    EXPECT_EQ(Entries(*form, "yhtype"), (QStringList{QStringLiteral("洗车十次卡"), QStringLiteral("保养五次卡")}));
    choose("折扣卡");
    // This kind has no discount kinds, so the list is emptied and the box disabled; entries of the
    // previous card must not linger.
    EXPECT_TRUE(Entries(*form, "yhtype").isEmpty());
    EXPECT_FALSE(discount->cmbBox->isEnabled());
    // Choosing a kind with discounts after one without also has to fill the list again.
    choose("储值卡");
    EXPECT_EQ(Entries(*form, "yhtype"), (QStringList{QStringLiteral("充值九五折"), QStringLiteral("充值送积分")}));
    discount->cmbBox->setCurrentIndex(1);

    Type(*form, "Code", QStringLiteral("M9001"));
    Type(*form, "Name", QStringLiteral("周敏"));
    ChooseGroup(*form, 1);
    // Saves through the toolbar's OK, the way a user does, instead of calling SaveData.
    form->tbrTop_ButtonClick(QStringLiteral("OK"));
    const auto stored = Db().OpenRs(QStringLiteral("Select memcardtype, yhtype From Member Where Code='M9001'"));
    ASSERT_TRUE(stored && !stored->Eof()) << ui.Messages().join('|').toStdString();
    // The numbers behind the entries are stored, not their texts: 2 for 储值卡 and 2 for 充值送积分, the
    // second discount entry.
    EXPECT_EQ(stored->Value(0).toInt(), 2);
    EXPECT_EQ(stored->Value(1).toInt(), 2);
}

// A running record's end follows its start and hours; a plan's next date
// follows its last date and period, and a one-off plan has no period.
TEST_P(InputFormFieldEvents, RunningRecordsAndPlansKeepTheirEndDateInStep) {
    auto record = Open(dlgInputEx::kAdd, 6060, QStringLiteral("Equip_YX"), 0, 3001);
    ASSERT_NE(Input(*record, "PeriodUnit"), nullptr);
    record->mCtrlItems_GotFocus(Input(*record, "PeriodUnit"));
    EXPECT_EQ(Entries(*record, "PeriodUnit"), (QStringList{QStringLiteral("小时"), QStringLiteral("公里")}));
    // Start 08:00 plus 8 hours gives 16:00 on the same day. The unit isn't chosen here, so the
    // record's preset hours apply, and the click on the unit triggers the calculation.
    Type(*record, "DateL", QStringLiteral("2026-03-01 08:00:00"));
    Type(*record, "Period", QStringLiteral("8"));
    record->mCtrlItems_Click(Input(*record, "PeriodUnit"));
    ASSERT_NE(Input(*record, "DateN")->dtp, nullptr);
    EXPECT_EQ(Input(*record, "DateN")->dtp->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(16, 0)));

    auto plan = Open(dlgInputEx::kAdd, 6021, QStringLiteral("Equip_WXJH"), 0, 3001);
    // One month after 31 January 2026 would be 31 February, so the date falls back to the month's
    // last day, the 28th.
    Type(*plan, "DateL", QStringLiteral("2026-01-31"));
    Type(*plan, "Period", QStringLiteral("1"));
    ControlItem* unit = Input(*plan, "PeriodUnit");
    ASSERT_TRUE(unit && unit->cmbBox);
    plan->mCtrlItems_GotFocus(unit);
    unit->cmbBox->setCurrentIndex(unit->cmbBox->findText(QStringLiteral("月")));
    plan->mCtrlItems_Click(unit);
    ASSERT_NE(Input(*plan, "DateN")->dtp, nullptr);
    EXPECT_EQ(Input(*plan, "DateN")->dtp->date(), QDate(2026, 2, 28));
    ControlItem* kind = Input(*plan, "JHType");
    ASSERT_TRUE(kind && kind->cmbBox);
    plan->mCtrlItems_GotFocus(kind);
    // Picked by the entry's data, not its text: 2 is the one-off plan, which disables the unit
    // box.
    kind->cmbBox->setCurrentIndex(kind->cmbBox->findData(2));
    plan->mCtrlItems_Click(kind);
    EXPECT_FALSE(unit->cmbBox->isEnabled());
}

// The same tests run on both engines; the file test above uses the parameter to pick the column
// type the engine knows.
INSTANTIATE_TEST_SUITE_P(Engines, InputFormFieldEvents, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
