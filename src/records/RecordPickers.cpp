/*
 * Turns a request to pick something into a window opened for that purpose. Most pickers describe
 * the window as a list of named set-up calls, put it into a WindowRequest with the caller's
 * receiver and pass it to shell::OpenWindow; the group tree is instead built here as a dialog.
 * Modal pickers return after the window has closed, which is what lets a receiver live on the
 * caller's stack. The lists that open depend on shared settings such as gUseGroup, gSoftID and
 * gIsMember. One plain query, for the equipment issued to a project, sits beside them.
 */
#include "RecordPickers.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "controls/dlgTree.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "lists/DropDownGlobals.h"
#include "lists/LoadCmbList.h"
#include "lists/TypeLists.h"
#include "platform/db/DbGate11.h"
#include "windows/ListPickReceiver.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QComboBox>
#include <QStringList>

namespace mdlDoc {

namespace {

using shell::SetUpCall;

const QString kDefinitions = QStringLiteral("DBTblList");

// The method to run is named by text, so the compiler checks neither its name nor the number and
// types of its arguments; a change to a window's set-up methods has to be carried over here by
// hand.
SetUpCall Call(const char* name, QVariantList args) { return {QString::fromLatin1(name), std::move(args)}; }
// The cast is needed because QVariant has no constructor for long, and the conversion would be
// ambiguous.
SetUpCall InitSoft(long softID) { return Call("Init", {qlonglong(softID)}); }
// These ids are rows of DBTblList and a different numbering from the soft ids: InitSoft(7) and
// InitDefinition(7) do not name the same list.
SetUpCall InitDefinition(long id) { return Call("InitEx", {qlonglong(id), kDefinitions}); }
SetUpCall Nav(bool shown) { return Call("SetShowNav", {shown}); }
// The two switches run in opposite senses: 1 hides the toolbars, while false hides the pages.
SetUpCall NoToolBars() { return Call("SetHideToolBar", {1}); }
SetUpCall NoPages() { return Call("SetShowProp", {false}); }
SetUpCall Multi(long multiInsert) { return Call("SetMulInsert", {qlonglong(multiInsert)}); }

// Each pick asks for a new window, so its set-up calls do not alter a list the user already has
// open.
void OpenPicker(shell::ListPickReceiver* receiver, std::vector<SetUpCall> setUp, const QString& function,
                QWidget* owner = nullptr) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::ListWindow;
    request.function = function;
    request.setUp = std::move(setUp);
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.owner = owner;
    request.receiver = receiver;
    shell::OpenWindow(request);
}

// The list's own caption gives way to the caller's when it has one.
std::vector<SetUpCall> WithCaption(std::vector<SetUpCall> setUp, const QString& caption,
                                   std::initializer_list<SetUpCall> then) {
    // The caption call goes between the opening call and the rest: with a caption the order is
    // Init, SetParm, then the switches; with an empty one SetParm is left out.
    if (!caption.isEmpty())
        setUp.push_back(Call("SetParm", {caption}));
    setUp.insert(setUp.end(), then);
    return setUp;
}

// What the entry editor hands back for an input control: the entry's name
// becomes the control's text after its list is filled again.
class TypeEntryReceiver : public shell::ListPickReceiver {
public:
    // Holds a reference, so the control must outlive the receiver.
    explicit TypeEntryReceiver(ControlItem& control) : mControl(control) {}
    // The other two arguments are ignored, because this receiver serves the one control it was
    // built with.
    void SetControlText(const QString&, const QString& sText, long) override {
        // The list is filled before the text is set, since refilling a combo box can change the
        // text it shows. Clearing IsLoadList first marks the old list as no longer loaded. A
        // control without a combo box just takes the text.
        if (mControl.cmbBox) {
            mControl.IsLoadList = false;
            mdlSystem::LoadCmbList(mControl.cmbBox, mControl.FieldName, true, 0);
        }
        mControl.SetText(sText);
    }

private:
    ControlItem& mControl;
};

void OpenTypeEditor(shell::ListPickReceiver* receiver, long listID, QWidget* owner) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::Dictionary;
    request.function = QStringLiteral("字典设置");
    // The editor is opened on a text key made of the list id and the letter K, so list 12 becomes
    // 12K.
    request.setUp = {Call("Init", {QString::number(listID) + QLatin1Char('K'), shell::AccountSetDatabaseArg(),
                                   QStringLiteral("Pub_TypeDetail"), false})};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.owner = owner;
    request.receiver = receiver;
    shell::OpenWindow(request);
}

} // namespace

void SelZLObj(shell::ListPickReceiver* receiver) {
    OpenPicker(receiver, {InitDefinition(4018), Nav(true), NoToolBars(), NoPages()}, QStringLiteral("资料选择"));
}

void SelProject(shell::ListPickReceiver* receiver) {
    OpenPicker(receiver, {InitDefinition(4139), Nav(true), NoPages()}, QStringLiteral("工程项目选择"));
}

void SelMtlList(shell::ListPickReceiver* receiver, long multiInsert, const QString& condition) {
    std::vector<SetUpCall> setUp{InitSoft(6), NoToolBars(), Multi(multiInsert), NoPages()};
    // An empty condition sends no call at all, rather than an empty filter.
    if (!condition.isEmpty())
        setUp.push_back(Call("SetSqlCont", {condition}));
    OpenPicker(receiver, std::move(setUp), QStringLiteral("设备选择"));
}

void SelEmployee(shell::ListPickReceiver* receiver, long multiInsert) {
    OpenPicker(receiver, {InitSoft(7), NoPages(), Multi(multiInsert)}, QStringLiteral("职员选择"));
}

void SelUserList(shell::ListPickReceiver* receiver, long multiInsert) {
    // With user groups in use the list is 523 with its navigation shown; otherwise it is 533
    // without it.
    const bool byGroups = startup::gUseGroup == 1;
    OpenPicker(receiver, {InitDefinition(byGroups ? 523 : 533), Nav(byGroups), Multi(multiInsert), NoToolBars()},
               QStringLiteral("用户选择"));
}

void SelLBSubject(shell::ListPickReceiver* receiver, QWidget* owner) {
    std::vector<SetUpCall> setUp;
    if (startup::gUseGroup == 1)
        setUp = {InitDefinition(5121), Nav(true), Call("SetShowTree", {1})};
    else
        setUp = {InitDefinition(533), Nav(false)};
    setUp.push_back(NoToolBars());
    OpenPicker(receiver, std::move(setUp), QStringLiteral("类别选择"), owner);
}

void SelCustomer(shell::ListPickReceiver* receiver, long multiInsert, const QString& caption) {
    // On soft id 22 this sets the shared flag and leaves it set after the picker closes, so other
    // readers of gIsMember see 1 from then on. The flag then selects soft id 3 instead of 2 just
    // below.
    if (core::gSoftID == 22)
        lists::gIsMember = 1;
    OpenPicker(
        receiver,
        WithCaption({InitSoft(lists::gIsMember == 1 ? 3 : 2)}, caption, {NoToolBars(), Multi(multiInsert), NoPages()}),
        QStringLiteral("客户选择"));
}

void SelVender(shell::ListPickReceiver* receiver, long multiInsert, const QString& caption) {
    OpenPicker(receiver, WithCaption({InitSoft(1)}, caption, {NoToolBars(), NoPages(), Multi(multiInsert)}),
               QStringLiteral("供应商选择"));
}

void SelDBTblObj(shell::ListPickReceiver* receiver, long definitionID, long multiInsert) {
    OpenPicker(receiver, {InitDefinition(definitionID), Nav(true), Multi(multiInsert), NoToolBars()},
               QStringLiteral("资料选择"));
}

void SelGroupTree(GroupPickReceiver* receiver, QWidget* owner, long msgID, long groupID, const QString& groupTable,
                  long allGroups) {
    // Owned by the main window unless the caller names its own owner, so
    // the tree sits over the program rather than as a window of its own.
    dlgTree tree(owner ? owner : shell::MainWindowWidget());
    // The dialog is a local object and is gone when this procedure returns, so the receiver has to
    // take the chosen group while the dialog is open.
    tree.Init(core::gDbAdo.get(), receiver, groupTable, msgID, groupID);
    tree.SetAllRight(allGroups);
    controls::ShowModal(tree);
}

void SelTypeDetail(ControlItems& items, ControlItem& control) {
    // The item registered under the field's name is preferred to the control passed in, and the
    // Tag, the refilled list and the picked text then all belong to that item.
    ControlItem* item = items.GetItem(control.FieldName);
    if (!item)
        item = &control;
    // A Tag of 0 means the list is not known yet. The id found by field name is stored in the Tag,
    // so the next call skips the lookup; if none is found, no window opens.
    long listID = core::IntegerOf(item->Tag());
    if (listID == 0) {
        listID = mdlSystem::GetTypeListID(item->FieldName);
        item->SetTag(qlonglong(listID));
    }
    if (listID == 0)
        return;
    TypeEntryReceiver receiver(*item);
    OpenTypeEditor(&receiver, listID, shell::MainWindowWidget());
}

void SelTypeDetail(shell::ListPickReceiver* receiver, const QString& fieldName) {
    // A field without a list opens nothing, and the receiver is then not called.
    const long listID = mdlSystem::GetTypeListID(fieldName);
    if (listID != 0)
        OpenTypeEditor(receiver, listID, shell::MainWindowWidget());
}

void SelGoods(QWidget* owner, long showMode) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::GoodsWindow;
    request.function = QStringLiteral("商品选择");
    request.setUp = {Call("Init", {1}), Call("SetEditTextBox", {})};
    request.instance = shell::WindowInstance::New;
    // Any value but 1 opens the window modeless, and the procedure returns while it is still open.
    request.show = showMode == 1 ? shell::WindowShow::Modal : shell::WindowShow::Modeless;
    request.owner = owner;
    shell::OpenWindow(request);
}

QString GetProjEquipOutIDs(const QString& projectName, platform::db::DbGate11* db) {
    if (!db)
        db = core::gDbAdo.get();
    if (!db)
        return QString();
    const auto rs = db->OpenRsParams(
        QStringLiteral("Select ObjID From v_Equip_IODOut Where ProjName=? Order By ID"), {projectName});
    QStringList ids;
    // A failed read gives an empty string, like a project with no equipment, so a caller building
    // an In list must test for that. Rows holding 12, 0 and 7 give 12,7. The order follows the
    // view's ID and not ObjID, and repeated ids stay repeated.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        // Numbers only: the list goes into a condition's text.
        const qlonglong id = qlonglong(core::LeadingNumber(core::ValueText(rs->Value(0))));
        if (id > 0)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

} // namespace mdlDoc
