#include "InputFormFixture.h"
#include "support/ErrorLogWatch.h"

#include "controls/dlgTree.h"

#include "bills/clsMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "inputform/OwnerRanges.h"
#include "lists/DropDownGlobals.h"
#include "lists/TypeLists.h"
#include "platform/grid/GridControl.h"
#include "windows/ListPickReceiver.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

// The list window as the input form asks for it: each request is kept and
// the "user" picks what the test says, through the receiver the request
// carries, as the list window does.
class InputFormPickers : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        shell::RegisterWindowOpener(shell::WindowKind::ListWindow, [this](const shell::WindowRequest& request) {
            requests.push_back(request);
            auto* const* receiver = std::any_cast<shell::ListPickReceiver*>(&request.receiver);
            if (receiver && *receiver && pick)
                pick(**receiver);
            return true;
        });
    }
    void TearDown() override {
        shell::UnregisterWindowOpener(shell::WindowKind::ListWindow);
        InputFormTest::TearDown();
    }
    std::vector<shell::WindowRequest> requests;
    std::function<void(shell::ListPickReceiver&)> pick;
};

// The list the owner button opens and the table the hand-back reads the
// picked ID in are one and the same for every range; the edges of the
// contract and equipment lists read nothing back.
TEST_P(InputFormPickers, EveryOwnerListReadsTheTableTheHandBackReads) {
    for (const inputform::OwnerRange& range : inputform::OwnerRanges()) {
        ASSERT_FALSE(range.listSetUp.empty());
        if (range.ownerTable.isEmpty())
            continue;
        const shell::SetUpCall& first = range.listSetUp.front();
        const qlonglong id = first.args.value(0).toLongLong();
        const QString listed =
            first.name == QStringLiteral("Init")
                ? ScalarSys(QStringLiteral("Select TableName From SoftParm Where SoftID=%1").arg(id)).toString()
                : ScalarSys(QStringLiteral("Select tblName From DBTblList Where ID=%1").arg(id)).toString();
        EXPECT_EQ(listed.toLower(), range.ownerTable.toLower()) << range.from << "-" << range.to;
    }
    const std::pair<long, const char*> cases[] = {
        {2500, "Pub_Customer"}, {3001, "Member"},    {4001, "HTB"}, {4261, "EquipMent"}, {4262, "HTB"}, {4998, "HTB"},
        {4999, ""},             {5011, ""},          {5036, ""},    {6000, ""},          {6001, "EquipMent"},
        {6003, "EquipMent"},    {6998, "EquipMent"}, {6999, ""},    {7998, "RS_Employee"}};
    for (const auto& [type, table] : cases) {
        const inputform::OwnerRange* range = inputform::OwnerRangeOf(type);
        ASSERT_NE(range, nullptr) << type;
        EXPECT_EQ(range->ownerTable, QString::fromLatin1(table)) << type;
    }
    // Contracts and equipment are picked from their own list definitions.
    EXPECT_EQ(inputform::OwnerRangeOf(4999)->listSetUp.front().args.value(0).toLongLong(), 4247);
    EXPECT_EQ(inputform::OwnerRangeOf(6003)->listSetUp.front().args.value(0).toLongLong(), 5011);
    for (long outside : {1001L, 2999L, 7999L})
        EXPECT_EQ(inputform::OwnerRangeOf(outside), nullptr) << outside;
}

// A repair's owner is a piece of equipment: the owner button opens the
// equipment list, the picked equipment becomes the owner and the new repair
// is stored under it.
TEST_P(InputFormPickers, ThePickedOwnerBecomesTheNewRecordsOwner) {
    pick = [](shell::ListPickReceiver& receiver) { receiver.SetControlText(QStringLiteral("SB001"), QStringLiteral("塔吊"), 1001); };
    auto form = Open(dlgInputEx::kAdd, 6003, QStringLiteral("Equip_WX"), 0, -1);
    form->cmdSelObj_Click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front(), (shell::SetUpCall{QStringLiteral("Init"), {6}})) << "the equipment pick list";
    EXPECT_EQ(requests[0].show, shell::WindowShow::Modal);
    EXPECT_EQ(form->txtDetail->property("Tag").toString(), QStringLiteral("1001"));
    EXPECT_TRUE(form->IsChanged());
    Type(*form, "Code", QStringLiteral("WX-PICK-1"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select ObjID From Equip_WX Where Code='WX-PICK-1'").toLongLong(), 1001);

    // Opened again, the repair keeps its owner until another is picked.
    const long repair = Scalar("Select ID From Equip_WX Where Code='WX-PICK-1'").toLongLong();
    auto edit = Open(dlgInputEx::kEdit, 6003, QStringLiteral("Equip_WX"), repair);
    Type(*edit, "WXMan", QStringLiteral("张师傅"));
    ASSERT_TRUE(edit->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select ObjID From Equip_WX Where Code='WX-PICK-1'").toLongLong(), 1001);
    pick = [](shell::ListPickReceiver& receiver) { receiver.SetControlText(QStringLiteral("SB0002"), QString(), 1002); };
    edit->cmdSelObj_Click();
    ASSERT_TRUE(edit->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select ObjID From Equip_WX Where Code='WX-PICK-1'").toLongLong(), 1002);
}

// The owner button picks by the record type's group table: a contract's
// settlement record (group table HTB) picks from the contracts, and the
// picked contract becomes the new record's owner; a picker closed without a
// choice changes nothing.
TEST_P(InputFormPickers, TheOwnerButtonPicksByTheGroupTable) {
    auto form = Open(dlgInputEx::kAdd, 140, QStringLiteral("HT_YJS"), 0, dlgInputEx::kNoOwner);
    ASSERT_TRUE(form->cmdSelObj->isVisibleTo(form.get()));
    EXPECT_EQ(form->cmdSelObj->text(), QStringLiteral("选择合同项目"));
    form->cmdSelObj_Click();
    ASSERT_EQ(requests.size(), 1u) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(requests[0].setUp.front(), (shell::SetUpCall{QStringLiteral("InitEx"), {4001, QStringLiteral("DBTblList")}}));
    EXPECT_FALSE(form->IsChanged());

    pick = [](shell::ListPickReceiver& receiver) {
        receiver.SetControlText(QStringLiteral("HT20260112-0001"), QStringLiteral("钢材采购合同"), 1002);
    };
    form->cmdSelObj_Click();
    EXPECT_EQ(form->txtDetail->property("Tag").toString(), QStringLiteral("1002")) << "the contract was read back";
    Type(*form, "Code", QStringLiteral("JS-PICK-1"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select ObjID From HT_YJS Where Code='JS-PICK-1'").toLongLong(), 1002);
}

// The approval grid's approver column, whatever the letter case of its key,
// opens the staff list on its button; the people picked join the cell's list
// once each, as whole names. Other list columns offer a button that picks
// nothing.
TEST_P(InputFormPickers, TheApprovalGridsApproverButtonAddsThePickedStaff) {
    pick = [](shell::ListPickReceiver& receiver) {
        for (const char* name : {"王", "王五", "李四"})
            receiver.SetControlText(QString(), QString::fromUtf8(name), 1);
    };
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    platform::grid::GridControl& grid = *form->grdAuth;
    grid.SetRows(grid.FixedRows() + 1);
    const int row = grid.FixedRows();
    const int approvers = grid.ColIndex(QStringLiteral("AuthManList"));
    ASSERT_GT(approvers, 0) << "the approval grid type has the approver column";
    grid.SetTextMatrix(row, approvers, QStringLiteral("王五"));
    const QString before = Input(*form, "Name")->Text();

    emit grid.CellButtonClick(row, approvers);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front(), (shell::SetUpCall{QStringLiteral("Init"), {7}}));
    EXPECT_EQ(requests[0].show, shell::WindowShow::Modal);
    EXPECT_EQ(grid.TextMatrix(row, approvers), QStringLiteral("王五,王,李四"));
    EXPECT_EQ(Input(*form, "Name")->Text(), before) << "a picked approver fills no field";

    grid.SetColKey(approvers, QStringLiteral("UseList"));
    emit grid.CellButtonClick(row, approvers);
    EXPECT_EQ(requests.size(), 1u) << "only the approver column picks";
}

// Next approvers are added once each, as whole names, and nothing else of
// the form changes.
TEST_P(InputFormPickers, PickedApproversAreAddedOnceAsWholeNames) {
    pick = [](shell::ListPickReceiver& receiver) {
        for (const char* name : {"张三", "张三", "张三丰"})
            receiver.SetControlText(QString(), QString::fromUtf8(name), 1);
    };
    auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    const QString name = Input(*form, "Name")->Text();
    // Contracts run through a flow: its next approvers are proposed first.
    form->txtNextAuthManList->clear();
    form->cmdSelAuth_Click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front().args.value(0).toLongLong(), 533);
    EXPECT_EQ(form->txtNextAuthManList->text(), QStringLiteral("张三,张三丰"));
    EXPECT_EQ(Input(*form, "Name")->Text(), name);
    // Where users are kept in groups, the groups' user list is offered.
    const long usedGroups = std::exchange(startup::gUseGroup, 1);
    form->cmdSelAuth_Click();
    startup::gUseGroup = usedGroups;
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].setUp.front().args.value(0).toLongLong(), 523);
    requests.pop_back();

    // Once the picker has closed, a pick fills fields again.
    pick = [](shell::ListPickReceiver& receiver) { receiver.SetControlText(QStringLiteral("C002"), QStringLiteral("东方置业公司"), 1002); };
    ControlItem* party = nullptr;
    for (ControlItem* item : form->CtrlItems()->Inputs())
        if (item->cmdButton && item->FieldName == QStringLiteral("J_CorpName"))
            party = item;
    ASSERT_NE(party, nullptr);
    party->cmdButton->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].setUp.front(), (shell::SetUpCall{QStringLiteral("Init"), {2}}));
    EXPECT_EQ(Input(*form, "J_CorpName")->Text(), QStringLiteral("东方置业公司"));
    EXPECT_EQ(form->txtNextAuthManList->text(), QStringLiteral("张三,张三丰"));
    // The party is picked by the rule every panel shares: where customers
    // are members, from the members.
    const long members = std::exchange(lists::gIsMember, 1);
    party->cmdButton->click();
    lists::gIsMember = members;
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].setUp.front(), (shell::SetUpCall{QStringLiteral("Init"), {3}}));
}

// The client picked for a contract becomes its party (Vender, what lists
// and analyses show), unless the party is a supplier.
TEST_P(InputFormPickers, APickedClientBecomesThePartyUnlessThePartyIsASupplier) {
    pick = [](shell::ListPickReceiver& receiver) {
        receiver.SetControlText(QStringLiteral("KH0002"), QStringLiteral("东方置业公司"), 1002);
    };
    struct Case {
        long contract;
        QString party;
    };
    for (const Case& c : {Case{1001, QStringLiteral("东方置业公司")}, Case{1002, QStringLiteral("宏达钢材公司")}}) {
        auto form = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), c.contract);
        QPushButton* button = nullptr;
        for (ControlItem* item : form->CtrlItems()->Inputs())
            if (item->cmdButton && item->FieldName == QStringLiteral("J_CorpName"))
                button = item->cmdButton;
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(Input(*form, "J_CorpName")->Text(), QStringLiteral("东方置业公司"));
        EXPECT_EQ(Input(*form, "Vender")->Text(), c.party) << c.contract;
    }
}

// A pick with no field waiting is an equipment line, never twice.
TEST_P(InputFormPickers, APickWithNoFieldWaitingBecomesOneDetailLine) {
    auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    const QString code = Scalar("Select Code From EquipMent Where ID=1001").toString();
    ASSERT_FALSE(code.isEmpty());
    form->SetControlText(code, QString(), 1001);
    form->SetControlText(code, QString(), 1001);
    const platform::grid::GridControl& grid = *form->grdPage;
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 1);
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), grid.ColIndex("ObjID")), QStringLiteral("1001"));
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), grid.ColIndex("Code")), code);

    // Lines without a Code column cannot be searched: the pick adds nothing.
    auto uncoded = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    uncoded->grdPage->SetColKey(uncoded->grdPage->ColIndex("Code"), QStringLiteral("SBCode"));
    ASSERT_LT(uncoded->grdPage->ColIndex("Code"), 0);
    uncoded->SetControlText(code, QString(), 1001);
    EXPECT_EQ(uncoded->grdPage->Rows(), uncoded->grdPage->FixedRows());
}

// A group picked for a combo box selects its entry; an ID the list does not
// hold leaves the choice as it was.
// The tree opens on the group a new record is added under.
TEST_P(InputFormPickers, APickedGroupSelectsItsEntry) {
    auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"), 0, 102);
    ControlItem* group = Input(*form, "GroupID");
    ASSERT_TRUE(group && group->cmbBox && group->cmbBox->count() >= 2);
    QString opened;
    long openedOn = -1;
    controls::SetModalRunner([&](QDialog& dialog) {
        opened = dialog.metaObject()->className();
        if (auto* tree = qobject_cast<dlgTree*>(&dialog))
            openedOn = tree->GroupID();
        dialog.reject();
    });
    form->FieldButton_Click(group);
    EXPECT_EQ(opened, QStringLiteral("dlgTree")) << "a group is picked in the group tree";
    EXPECT_EQ(openedOn, 102);
    const long second = long(group->cmbBox->itemData(1).toLongLong());
    form->SetControlText(QString(), group->cmbBox->itemText(1), second);
    EXPECT_EQ(group->cmbBox->currentIndex(), 1);
    form->SetControlText(QString(), QStringLiteral("不存在的分组"), 99999);
    EXPECT_EQ(group->cmbBox->currentIndex(), 1);

    // A group field shown as neither a combo box nor a text box keeps what it holds.
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (4991, 4991, '合同', 'HTB', 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount, HasButton) "
            "Values (4991, 'GroupID', 'GroupID', 3, 1, 2, 2, 1)");
    auto ticked = Open(dlgInputEx::kAdd, 4991, QStringLiteral("HTB"), 0, -1);
    ControlItem* box = Input(*ticked, "GroupID");
    ASSERT_TRUE(box && box->chkBox);
    box->chkBox->setCheckState(Qt::Checked);
    box->SetTag(QStringLiteral("7"));
    ticked->FieldButton_Click(box);
    ticked->SetControlText(QString(), group->cmbBox->itemText(1), second);
    EXPECT_EQ(box->chkBox->checkState(), Qt::Checked);
    EXPECT_EQ(box->Tag().toString(), QStringLiteral("7"));
}

// The detail toolbar's 引用 opens the equipment list for several picks,
// each a line; the department typed in a transfer goes in as a value.
TEST_P(InputFormPickers, TheLinePickerAddsEveryPickedRowAsALine) {
    pick = [](shell::ListPickReceiver& receiver) {
        receiver.SetControlText(QStringLiteral("SB0001"), QString(), 1001);
        receiver.SetControlText(QStringLiteral("SB0002"), QString(), 1002);
    };
    auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    form->tbrProp_ButtonClick(QStringLiteral("Sel"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front(), (shell::SetUpCall{QStringLiteral("Init"), {6}})) << "the shared equipment picker";
    EXPECT_TRUE(std::find(requests[0].setUp.begin(), requests[0].setUp.end(),
                          shell::SetUpCall{QStringLiteral("SetMulInsert"), {1}}) != requests[0].setUp.end());
    const platform::grid::GridControl& grid = *form->grdPage;
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 2);

    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (6053, 6053, '调拨', 'Equip_IOM', 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (6053, 'OldDepartMent', '调出部门', 0, 1, 2, 2)");
    pick = nullptr;
    auto transfer = Open(dlgInputEx::kAdd, 6053, QStringLiteral("Equip_IOM"));
    Type(*transfer, "OldDepartMent", QStringLiteral("工程部' Or '1'='1"));
    transfer->tbrProp_ButtonClick(QStringLiteral("Sel"));
    ASSERT_EQ(requests.size(), 2u);
    QString condition;
    for (const shell::SetUpCall& call : requests[1].setUp)
        if (call.name == QStringLiteral("SetSqlCont"))
            condition = call.args.value(0).toString();
    EXPECT_EQ(condition, QStringLiteral("(UseDepartMent='工程部'' Or ''1''=''1')"));
}

// The windows of later parts are reached through the window registry with
// the set-up they need: the goods catalogue for a repair's parts and the
// related-document picker elsewhere (both handing back to this form), the
// export window and the preview of the record type's template.
TEST_P(InputFormPickers, TheDetailToolbarReachesItsWindowsThroughTheRegistry) {
    std::map<shell::WindowKind, shell::WindowRequest> asked;
    const std::vector<shell::WindowKind> kinds{shell::WindowKind::GoodsWindow, shell::WindowKind::SourceBillPicker,
                                               shell::WindowKind::ImportExport, shell::WindowKind::PrintPreview};
    for (shell::WindowKind kind : kinds)
        shell::RegisterWindowOpener(kind, [&asked, kind](const shell::WindowRequest& request) {
            asked[kind] = request;
            return true;
        });
    auto repair = Open(dlgInputEx::kAdd, 6003, QStringLiteral("Equip_WX"));
    repair->tbrProp_ButtonClick(QStringLiteral("Sel"));
    auto contract = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    contract->tbrProp_ButtonClick(QStringLiteral("Sel"));
    contract->tbrProp_ButtonClick(QStringLiteral("Export"));
    contract->tbrProp_ButtonClick(QStringLiteral("Print"));
    for (shell::WindowKind kind : kinds)
        shell::UnregisterWindowOpener(kind);

    ASSERT_EQ(asked.size(), kinds.size());
    const shell::WindowRequest& goods = asked[shell::WindowKind::GoodsWindow];
    EXPECT_NE(std::any_cast<shell::GoodsLineReceiver*>(&goods.receiver), nullptr)
        << "the catalogue hands the goods back as lines of the form";
    ASSERT_EQ(goods.setUp.size(), 1u);
    EXPECT_EQ(goods.setUp[0].name, QStringLiteral("Init"));
    EXPECT_EQ(goods.setUp[0].args.value(0).toInt(), 1) << "the catalogue opens as a picker";
    const shell::WindowRequest& related = asked[shell::WindowKind::SourceBillPicker];
    EXPECT_NE(std::any_cast<shell::SourceLineReceiver*>(&related.receiver), nullptr)
        << "the picker hands its rows back through a source-line receiver";
    ASSERT_EQ(related.setUp.size(), 1u);
    EXPECT_EQ(related.setUp[0].name, QStringLiteral("InitRel"));
    EXPECT_EQ(related.setUp[0].args.value(2).toLongLong(), contract->mlngGridTypeC + 1);
    EXPECT_EQ(asked[shell::WindowKind::ImportExport].setUp.at(0).name, QStringLiteral("ProcExport"));
    const shell::WindowRequest& print = asked[shell::WindowKind::PrintPreview];
    EXPECT_EQ(print.setUp.at(0).name, QStringLiteral("PrintPreviewGrid"));
    EXPECT_TRUE(print.setUp.at(0).args.value(3).toString().endsWith(QStringLiteral(".tab")));
    for (const auto& [kind, request] : asked)
        EXPECT_EQ(request.show, shell::WindowShow::Modal);
}

// Contract code and project name buttons, the new project's among them,
// pick from the field's own drop-down list in the dictionary window: the
// chosen entry becomes the field's text, and no contract list opens.
TEST_P(InputFormPickers, ContractAndProjectButtonsPickFromTheirDropDownLists) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (9907, 9907, '项目调拨', 'EQUIP_DBGL', 300, 2400, 1100)");
    int place = 0;
    for (const char* field : {"HTCode", "ProjName", "NewProjName"})
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount, HasButton) "
                               "Values (9907, '%1', '%1', 0, %2, 2, 2, 1)")
                    .arg(QLatin1String(field))
                    .arg(++place));
    std::vector<shell::WindowRequest> dictionaries;
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        dictionaries.push_back(request);
        auto* const* receiver = std::any_cast<shell::ListPickReceiver*>(&request.receiver);
        if (receiver && *receiver)
            (*receiver)->SetControlText(QString(), QStringLiteral("滨江花园二期"), 7);
        return true;
    });
    auto form = Open(dlgInputEx::kAdd, 9907, QStringLiteral("EQUIP_DBGL"));
    for (const char* field : {"HTCode", "ProjName", "NewProjName"}) {
        const QString name = QString::fromLatin1(field);
        const QString listCode = lists::ListCodeOfField(name);
        if (!Scalar(QStringLiteral("Select ID From Pub_TypeList Where Code='%1'").arg(listCode)).isValid())
            Exec(QStringLiteral("Insert Into Pub_TypeList (ID, GridType, Code, Name) Values (%1, 12, '%2', '%2')")
                     .arg(9900 + place--)
                     .arg(listCode));
        const long listID = Scalar(QStringLiteral("Select ID From Pub_TypeList Where Code='%1'").arg(listCode)).toLongLong();
        ControlItem* button = nullptr;
        for (ControlItem* item : form->CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton && item->FieldName.compare(name, Qt::CaseInsensitive) == 0)
                button = item;
        ASSERT_NE(button, nullptr) << field;
        auto* pushButton = qobject_cast<QAbstractButton*>(button->mCtrl.data());
        ASSERT_NE(pushButton, nullptr) << field;
        const size_t before = dictionaries.size();
        pushButton->click();
        ASSERT_EQ(dictionaries.size(), before + 1) << field;
        EXPECT_EQ(dictionaries.back().setUp.at(0).args.value(0).toString(), QString::number(listID) + QLatin1Char('K'))
            << field;
        EXPECT_EQ(Input(*form, field)->Text(), QStringLiteral("滨江花园二期")) << field;
    }
    shell::UnregisterWindowOpener(shell::WindowKind::Dictionary);
    EXPECT_TRUE(requests.empty()) << "no list window opened";
}

// A user-list column of the detail grid has a button in its current cell:
// the users picked there join the cell's list once each.
TEST_P(InputFormPickers, AUserListCellOfTheLinesAddsThePickedUsers) {
    ExecSys("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows) "
            "Values (9908, 9908, 4, '权限', 'Equip_IOD', 1)");
    int order = 0;
    for (const char* key : {"Code", "UserListSee", "Memo"})
        ExecSys(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType) "
                               "Values (9908, %1, '%2', '%2', '%2', 900, 8)")
                    .arg(++order)
                    .arg(QLatin1String(key)));
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, GridTypeC, RowHeight, ColWidth, lblWidth) "
            "Values (9908, 9908, '文档权限', 'Equip_IOM', 'Equip_IOD', 9908, 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
            "Values (9908, 'Code', '编号', 0, 1, 2, 2)");
    pick = [](shell::ListPickReceiver& receiver) {
        for (const char* name : {"张三", "李四", "张三"})
            receiver.SetControlText(QString(), QString::fromUtf8(name), 1);
    };
    auto form = Open(dlgInputEx::kAdd, 9908, QStringLiteral("Equip_IOM"));
    platform::grid::GridControl& grid = *form->grdPage;
    form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    const int row = grid.Rows() - 1;
    const int users = grid.ColIndex(QStringLiteral("UserListSee"));
    ASSERT_GT(users, 0);
    EXPECT_EQ(grid.ColComboList(users), QStringLiteral("..."));
    EXPECT_TRUE(grid.ColComboList(grid.ColIndex(QStringLiteral("Memo"))).isEmpty());
    grid.SetTextMatrix(row, users, QStringLiteral("王五"));

    emit grid.CellButtonClick(row, users);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].setUp.front(), (shell::SetUpCall{QStringLiteral("InitEx"), {533, QStringLiteral("DBTblList")}}));
    EXPECT_EQ(grid.TextMatrix(row, users), QStringLiteral("王五,张三,李四"));
    EXPECT_TRUE(grid.TextMatrix(grid.FixedRows(), users).isEmpty()) << "only the pressed row";
    EXPECT_TRUE(Input(*form, "Code")->Text() != QStringLiteral("张三")) << "a picked user fills no field";
    EXPECT_TRUE(form->IsChanged());

    emit grid.CellButtonClick(row, grid.ColIndex(QStringLiteral("Memo")));
    EXPECT_EQ(requests.size(), 1u) << "other columns pick nothing";
}

// A detail-toolbar click never ends in an error, even when the window it
// opens fails: the lines stay as they were and the form stays usable.
TEST_P(InputFormPickers, ADetailToolbarClickPassesOverAFailureOfWhatItOpens) {
    const std::vector<shell::WindowKind> kinds{shell::WindowKind::GoodsWindow, shell::WindowKind::SourceBillPicker,
                                               shell::WindowKind::ImportExport, shell::WindowKind::PrintPreview};
    for (shell::WindowKind kind : kinds)
        shell::RegisterWindowOpener(kind, [](const shell::WindowRequest&) -> bool {
            throw std::runtime_error("window failed");
        });
    auto repair = Open(dlgInputEx::kAdd, 6003, QStringLiteral("Equip_WX"));
    auto contract = Open(dlgInputEx::kEdit, 4001, QStringLiteral("HTB"), 1001);
    const int repairLines = repair->grdPage->Rows();
    const int contractLines = contract->grdPage->Rows();
    EXPECT_NO_THROW(repair->tbrProp_ButtonClick(QStringLiteral("Sel"))) << "the goods catalogue";
    for (const char* key : {"Sel", "Export", "Print"})
        EXPECT_NO_THROW(contract->tbrProp_ButtonClick(QString::fromLatin1(key))) << key;
    for (shell::WindowKind kind : kinds)
        shell::UnregisterWindowOpener(kind);
    EXPECT_EQ(repair->grdPage->Rows(), repairLines);
    EXPECT_EQ(contract->grdPage->Rows(), contractLines);
}

// Goods lines arrive as copies, never the same goods twice; rows of
// another grid arrive in reverse order of its selection.
TEST_P(InputFormPickers, GoodsAndRowsOfOtherWindowsBecomeLines) {
    auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    platform::grid::GridControl source;
    source.SetCols(3);
    source.SetFixedCols(1);
    source.SetRows(4);
    source.SetFixedRows(1);
    source.SetColKey(1, QStringLiteral("ID"));
    source.SetColKey(2, QStringLiteral("Name"));
    for (int row = 1; row <= 3; ++row) {
        source.SetTextMatrix(row, 1, QString::number(500 + row));
        source.SetTextMatrix(row, 2, QStringLiteral("来源%1").arg(row));
    }
    source.SetIsSelected(1, true);
    source.SetIsSelected(3, true);
    ASSERT_TRUE(form->InsertRelOrderInfo(source));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("成功导入2条记录!"));
    const platform::grid::GridControl& grid = *form->grdPage;
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 2);
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), grid.ColIndex("Name")), QStringLiteral("来源3"));
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows() + 1, grid.ColIndex("Name")), QStringLiteral("来源1"));
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), grid.ColIndex("ID")), QStringLiteral("0"));
    source.SetIsSelected(1, false);
    source.SetIsSelected(3, false);
    EXPECT_FALSE(form->InsertRelOrderInfo(source));

    // Rows of a grid without an ID column still arrive, each noted in the log.
    const testsupport::ErrorLogWatch log;
    source.SetColKey(1, QStringLiteral("Code"));
    source.SetIsSelected(2, true);
    ASSERT_TRUE(form->InsertRelOrderInfo(source));
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 3);
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, grid.ColIndex("Name")), QStringLiteral("来源2"));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("InsertRelOrderInfo")));
}

// A picked contract owner brings the contract's code, name and custom
// texts into the form; a picked project brings its contract and value texts.
TEST_P(InputFormPickers, APickedContractOrProjectFillsTheFieldsThatFollowFromIt) {
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, RowHeight, ColWidth, lblWidth) "
            "Values (4990, 4990, '合同付款', 'HT_FKB', 300, 2400, 1100)");
    int place = 0;
    for (const char* field : {"ObjID", "HTCode", "ProjName", "Custom1", "XMName", "HTCust1", "XMVal2"})
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount, HasButton) "
                               "Values (4990, '%1', '%1', 0, %2, 2, 2, %3)")
                    .arg(QLatin1String(field))
                    .arg(++place)
                    .arg(QByteArray(field) == "ObjID" || QByteArray(field) == "XMName" ? 1 : 0));
    ASSERT_TRUE(Exec("Update HTB Set Custom1='甲级' Where ID=1001"));
    ASSERT_TRUE(Exec("Insert Into HT_XMB (Name, HTCust1, XMVal2) Values ('滨江花园', '住宅', '二期')"));
    const long project = Scalar("Select Max(ID) From HT_XMB").toLongLong();
    auto form = Open(dlgInputEx::kAdd, 4990, QStringLiteral("HT_FKB"), 0, -1);
    const auto press = [&](const char* field) {
        for (ControlItem* item : form->CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton &&
                item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                if (auto* button = qobject_cast<QAbstractButton*>(item->mCtrl.data()))
                    return button->click();
        FAIL() << "no button for " << field;
    };

    pick = [](shell::ListPickReceiver& receiver) {
        receiver.SetControlText(QStringLiteral("HT20260105-0001"), QStringLiteral("办公楼土建施工合同"), 1001);
    };
    press("ObjID");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Input(*form, "ObjID")->Text(), QStringLiteral("1001"));
    EXPECT_EQ(Input(*form, "HTCode")->Text(), QStringLiteral("HT20260105-0001"));
    EXPECT_EQ(Input(*form, "ProjName")->Text(), QStringLiteral("办公楼土建施工合同"));
    EXPECT_EQ(Input(*form, "Custom1")->Text(), QStringLiteral("甲级"));

    // Picked through its code or name field, the contract fills the same
    // fields from its own code and name, and becomes the owner.
    ASSERT_TRUE(Exec("Update HTB Set HTCode='旧编号', ProjName='旧工程' Where ID=1002"));
    const auto contract = Record(QStringLiteral("HTB"), 1002);
    shell::RegisterWindowOpener(shell::WindowKind::GoodsWindow, [](const shell::WindowRequest&) { return true; });
    form->FieldButton_Click(Input(*form, "HTCode"));
    shell::UnregisterWindowOpener(shell::WindowKind::GoodsWindow);
    form->SetControlText(QStringLiteral("任意"), QString(), 1002);
    EXPECT_EQ(Input(*form, "HTCode")->Text(), contract->Value(QStringLiteral("Code")).toString());
    EXPECT_EQ(Input(*form, "ProjName")->Text(), contract->Value(QStringLiteral("Name")).toString());
    EXPECT_EQ(Input(*form, "Custom1")->Text(), contract->Value(QStringLiteral("Custom1")).toString());

    pick = [project](shell::ListPickReceiver& receiver) {
        receiver.SetControlText(QString(), QStringLiteral("滨江花园"), project);
    };
    press("XMName");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Input(*form, "XMName")->Text(), QStringLiteral("滨江花园"));
    EXPECT_EQ(Input(*form, "HTCust1")->Text(), QStringLiteral("住宅"));
    EXPECT_EQ(Input(*form, "XMVal2")->Text(), QStringLiteral("二期"));
}

// A goods line is a copy priced at the goods' cost, with at least one
// piece; the caller's goods stay as they were.
TEST_P(InputFormPickers, AGoodsLineIsACopyPricedAtCost) {
    auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    platform::grid::GridControl& grid = *form->grdPage;
    clsMtl goods;
    goods.Code = QStringLiteral("CL-01");
    goods.CostPrice = 12.5;
    goods.SalePrice = 20;
    goods.SetOriginPrice(goods.SalePrice);
    form->InsertMtl(goods);
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 1);
    const auto line = grid.RowData(grid.FixedRows()).value<clsMtlPtr>();
    ASSERT_TRUE(line);
    EXPECT_NE(line.get(), &goods);
    EXPECT_DOUBLE_EQ(line->OriginPrice(), 12.5);
    EXPECT_DOUBLE_EQ(line->Amount(), 1);
    EXPECT_DOUBLE_EQ(goods.OriginPrice(), 20) << "the caller's goods are not changed";
    EXPECT_DOUBLE_EQ(goods.Amount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormPickers, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
