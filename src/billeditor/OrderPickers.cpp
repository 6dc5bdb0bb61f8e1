// The "..." buttons of the header fields: each opens the picker of what its
// field holds (vendors, customers, employees, goods, old bills, contracts,
// or the field's own drop-down list) as a modal window, and the choice comes
// back through SetControlText into the field whose picker was opened last,
// with what follows from it (the party's code and contacts, the employee's
// telephone, the contract's fields).
#include "OrderState.h"

#include "bills/BillText.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/SqlLookup.h"
#include "lists/DropDownGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "lists/TypeLists.h"
#include "records/RecordPickers.h"
#include "core/SelFieldKey.h"
#include "rules/events/FieldEvents.h"
#include "security/UserPermissions.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QStringList>

namespace {

constexpr long kSingleChoice = 0;
// The drop-down lists whose entries only the holders of this right may edit.

// What a picker hands back goes to the editor's own hand-back; the pickers
// are modal, so the receiver lives as long as the picker is open.
class HeaderPick final : public shell::ListPickReceiver {
public:
    explicit HeaderPick(dlgOrder& editor)
        : mEditor(editor)
    {
    }
    void SetControlText(const QString& sCode, const QString& sText, long lID) override
    {
        mEditor.SetControlText(sCode, sText, lID);
    }

private:
    dlgOrder& mEditor;
};

QString FoldedKey(const QString& field)
{
    return mdlControl::GetSelFieldKey(field.toLower()).toLower();
}

QString CodeOfName(const QString& name, const char* table)
{
    return bills::ValueText(mdlJxc::GetValueByNameEx(name, QString::fromLatin1(table), QStringLiteral("Code")));
}

// The old bills' list: the object list of soft id 4 (6 in edition 36).
void OpenOldCodeList(shell::ListPickReceiver& receiver)
{
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ListWindow, QStringLiteral("资料选择"),
        {{QStringLiteral("Init"), {qlonglong(core::gSoftID == 36 ? 6 : 4)}}}, shell::WindowShow::Modal,
        shell::WindowInstance::New);
    request.receiver = &receiver;
    shell::OpenWindow(request);
}

} // namespace

QString dlgOrder::SelField() const
{
    return d->mstrSelField;
}

bool dlgOrder::HeaderButton_Click(ControlItem& item)
{
    const QString field = item.FieldName.toLower();
    const QString key = FoldedKey(field);
    HeaderPick receiver(*this);
    if (key == QLatin1String("vender")) {
        d->mstrSelField = QStringLiteral("Vender");
        mdlDoc::SelVender(&receiver, kSingleChoice, QString());
    } else if (key == QLatin1String("customer")) {
        d->mstrSelField = QStringLiteral("Customer");
        mdlDoc::SelCustomer(&receiver, kSingleChoice, QString());
    } else if (key == QLatin1String("oldcode")) {
        d->mstrSelField = QStringLiteral("OldCode");
        OpenOldCodeList(receiver);
    } else if (key == QLatin1String("clcode") || key == QLatin1String("custom10")) {
        // The goods come back through SetMtl, into the header goods fields.
        d->mstrSelField = key;
        d->mlngSelToInput = 0;
        ProcSelectMtl();
    } else if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
        d->mstrSelField = field;
        mdlDoc::SelTypeDetail(*d->mCtrlItems, item);
    } else if (key == QLatin1String("empman")) {
        d->mstrSelField = field;
        mdlDoc::SelEmployee(&receiver, kSingleChoice);
    } else {
        return EditFieldList(item);
    }
    return true;
}

bool dlgOrder::EditFieldList(ControlItem& button)
{
    ControlItem* input = d->mCtrlItems->GetItem(button.FieldName);
    if (!input)
        input = &button;
    long listID = bills::ValueText(input->Tag()).toLong();
    if (listID == 0) {
        listID = mdlSystem::GetTypeListID(input->FieldName);
        input->SetTag(qlonglong(listID));
    }
    if ((listID == 41 || listID == 42) && mdlSystem::IsNoPermMsg(shell::Command::TypeLists, shell::RecordOperation::Browse))
        return false;
    mdlDoc::SelTypeDetail(*d->mCtrlItems, *input);
    return true;
}

void dlgOrder::SetControlText(const QString& sCode, const QString& sText, long lID)
{
    ControlItems* items = d->mCtrlItems.get();
    if (!items)
        return;
    const auto fieldText = [items](const char* field, const QString& text) {
        if (ControlItem* target = items->GetItem(QString::fromLatin1(field)))
            target->SetText(text);
    };
    // A hand-back reports nothing: a field that refuses the text keeps its own, and the user picks again.
    core::PassOver([&] {
        if (ControlItem* target = items->GetItem(d->mstrSelField))
            target->SetText(sText);
    });
    const QString key = FoldedKey(d->mstrSelField);
    clsOrder* order = d->mcOrder.get();
    // Likewise: fields that go with the pick and cannot be filled keep what they showed.
    core::PassOver([&] {
        if (key == QLatin1String("vender")) {
            if (!order)
                return;
            order->Vender = sText;
            order->CustomerCode = CodeOfName(sText, "Pub_Vender");
            UpdateVenderInfo();
        } else if (key == QLatin1String("customer")) {
            if (!order)
                return;
            order->Customer = sText;
            if (core::gSoftID == 22) {
                order->CustomerCode = CodeOfName(sText, "Member");
            } else {
                order->CustomerCode = CodeOfName(sText, "Pub_Customer");
                UpdateCustomerInfo();
            }
        } else if (key == QLatin1String("empman")) {
            if (items->GetItem(QStringLiteral("custom3")))
                fieldText("custom3", bills::ValueText(mdlJxc::GetValueByNameEx(
                                         sText, QStringLiteral("RS_Employee"), QStringLiteral("Tel"))));
        } else if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
            if (order) {
                order->HTCode = sCode;
                order->ProjName = sText;
            }
            long contract = lID;
            mdlControl::UpdateCtrlByHTB(QStringLiteral("HTB"), *items, sText, contract);
        } else if (key == QLatin1String("oldcode")) {
            if (order)
                order->OldCode = sCode;
            if (ControlItem* target = items->GetItem(d->mstrSelField))
                target->SetText(sCode);
        }
    });
}
