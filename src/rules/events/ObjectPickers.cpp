// Field buttons that name a business object open its list window as a
// modal picker; the choice goes back to the window that owns the panel,
// which writes it into its fields.
#include "ClickRules.h"
#include "PanelOwner.h"

#include "controls/ControlItems.h"
#include "controls/dlgTree.h"
#include "lists/LoadCmbList.h"
#include "records/RecordPickers.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QComboBox>
#include <QLabel>

namespace rules::events {

namespace {

constexpr long kSingleChoice = 0;

// The caption of a field's label, without the mark of a required field;
// empty when the panel has no label for it.
QString LabelCaption(const ControlItems& items, const char* field) {
    ControlItem* label = items.GetLableItem(QString::fromLatin1(field));
    auto* caption = label ? qobject_cast<QLabel*>(label->mCtrl.data()) : nullptr;
    return caption ? caption->text().remove(QLatin1Char('*')).trimmed() : QString();
}

// A group picked in the tree goes back to the owning window as a picked row.
class GroupToOwner : public GroupPickReceiver {
public:
    explicit GroupToOwner(shell::ListPickReceiver* receiver) : mReceiver(receiver) {}
    void SetControlText(const QString& sCode, const QString& sText, long& lID) override {
        if (mReceiver)
            mReceiver->SetControlText(sCode, sText, lID);
    }

private:
    shell::ListPickReceiver* mReceiver;
};

} // namespace

void ButtonCustomer(const Click& c) {
    mdlDoc::SelCustomer(ReceiverOf(c.items), kSingleChoice, LabelCaption(c.items, "customer"));
}

// The vendor picker takes its caption from the vender field's label, also
// for y_corpname.
void ButtonVender(const Click& c) {
    mdlDoc::SelVender(ReceiverOf(c.items), kSingleChoice, LabelCaption(c.items, "vender"));
}

void ButtonJCorpName(const Click& c) { mdlDoc::SelCustomer(ReceiverOf(c.items), kSingleChoice, QString()); }

// The goods catalogue picking for the form's own goods fields.
void ButtonGoods(const Click& c) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::GoodsWindow;
    request.function = QStringLiteral("商品选择");
    request.setUp = {{QStringLiteral("Init"), {1}}, {QStringLiteral("SetEditTextBox"), {}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.receiver = ReceiverOf(c.items);
    shell::OpenWindow(request);
}

void ButtonProject(const Click& c) { mdlDoc::SelProject(ReceiverOf(c.items)); }

void ButtonZLObj(const Click& c) { mdlDoc::SelZLObj(ReceiverOf(c.items)); }

void ButtonEmployee(const Click& c) { mdlDoc::SelEmployee(ReceiverOf(c.items), kSingleChoice); }

// Departments that are user groups are picked in the user-group tree, on
// the group the field shows; other departments are dictionary entries.
void ButtonDepartment(const Click& c) {
    if (startup::gUseSysUGruopDept != 1) {
        ButtonDictionary(c);
        return;
    }
    ControlItem* input = c.items.GetItem(c.item.FieldName);
    QComboBox* list = input ? input->cmbBox.data() : nullptr;
    if (!list)
        throw platform::AppError(kErrObjectRequired, QStringLiteral("对象变量或 With 块变量未设置"));
    const QString text = input->Text();
    if (list->currentIndex() < 0)
        mdlSystem::LoadCmbList(list, c.key, true, 0);
    int match = -1;
    for (int i = 0; i < list->count() && match < 0; ++i)
        if (list->itemText(i) == text)
            match = i;
    if (match >= 0)
        list->setCurrentIndex(match);
    else
        input->SetText(text); // reloading emptied it; a closed tree changes nothing
    // A text no entry shows names no group, even with an entry chosen before it was typed.
    const long groupID = match >= 0 ? long(ChosenID(*input)) : 0;
    PanelOwner* owner = OwnerOf(c.items);
    GroupToOwner back(ReceiverOf(c.items));
    mdlDoc::SelGroupTree(&back, nullptr, owner ? owner->GetMsgID() : 0, groupID, QStringLiteral("Sys_UGroup"), 0);
}

} // namespace rules::events
