// The input form's controls by record kind and the user's rights, and its
// closing: the question about unsaved input and the settings stored per
// record type.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

// Approving, confidential and strictly controlled fields follow the user's
// rights; a command without an entry in the rights refuses nobody.
void dlgInputEx::ApplyControlStates() {
    ControlItems* items = d->mCtrlItems.get();
    if (!items)
        return;
    const auto item = [&](const char* field) { return items->GetItem(QString::fromLatin1(field)); };
    // A confirmation that cannot be prefilled is typed again by the user.
    core::PassOver([&] {
        ControlItem* pwd = item("Pwd");
        ControlItem* pwdEx = item("PwdEx");
        if (pwd && pwdEx)
            pwdEx->SetText(pwd->Text());
    });
    // An Add button that cannot be shown leaves the detail toolbar as designed.
    core::PassOver([&] {
        if (mlngGridType == 6003)
            PropButton(QStringLiteral("Add"))->setVisible(true);
    });
    // A rights entry that cannot be read leaves the Audit button as designed.
    core::PassOver([&] {
        if (mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Audit))
            TopButton(QStringLiteral("Audit"))->setVisible(false);
    });
    // A strict field that cannot be locked stays as built; the remaining locks still apply.
    core::PassOver([&] {
        if (d->mlngOperType != kAdd && d->mlngOperType != kCopyAdd && mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Strict))
            for (const QString& field : inputform::ListedFields(d->mstrFieldStrict))
                if (ControlItem* strict = items->GetItem(field))
                    strict->SetEnabled(false);
    });
    // A masked field that cannot be locked stays as built; the remaining steps still adjust the form.
    core::PassOver([&] {
        if (!mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Execute))
            return;
        for (const QString& field : inputform::ListedFields(d->mstrFieldCrypt)) {
            ControlItem* crypt = items->GetItem(field);
            if (!crypt)
                continue;
            crypt->SetEnabled(false);
            if (crypt->txtBox)
                crypt->txtBox->setEchoMode(QLineEdit::Password);
            else
                crypt->SetVisible(false);
        }
    });
    // A transfer field that cannot be locked stays editable; nothing is stored by this pass.
    core::PassOver([&] {
        if (mlngGridType != 4108)
            return;
        for (const char* field : {"ZCIOType", "JCState"})
            if (ControlItem* locked = item(field))
                locked->SetEnabled(false);
    });
    // Kind fields that cannot be adjusted keep what was loaded; the user sets them by hand.
    core::PassOver([&] {
        if ((mlngGridType != 5101 && mlngGridType != 5106) || !items->Enalble())
            return;
        ControlItem* kind = item("EquipType");
        ControlItem* first = item("EquipType1");
        ControlItem* second = item("EquipType2");
        if (!kind)
            return;
        const auto set = [](ControlItem* input, bool enabled) {
            if (!input)
                return;
            input->SetEnabled(enabled);
            if (!enabled)
                input->SetText(QString());
        };
        if (kind->Text() == QStringLiteral("固定资产")) {
            set(first, false);
            set(second, true);
        } else if (kind->Text() == QStringLiteral("库存物资")) {
            set(first, true);
            set(second, false);
        }
    });
}

void dlgInputEx::QueryUnload(bool& cancel) {
    if (!d->mbChanged || d->mbCancel)
        return;
    // Unsaved input is asked about whether or not the record was saved
    // before in this opening.
    raise();
    const int answer = platform::ui::MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"),
                                            platform::ui::vbYesNo | platform::ui::vbQuestion);
    if (answer == platform::ui::vbYes) {
        SaveData(true);
        cancel = true; // the save hides the form itself; a failed one keeps it open
    }
    d->mbChanged = false;
}

void dlgInputEx::Form_Unload() {
    const QString type = QString::number(mlngGridType);
    // Closing settings that cannot be written are simply not remembered: the next opening uses the defaults.
    core::PassOver([&] { mdlReg::SaveRegSetting(QStringLiteral("AddType") + type, chkAddType->isChecked() ? 1 : 0); });
    // A placement that cannot be stored leaves the one stored before.
    core::PassOver([&] {
        QWidget& placed = d->host ? static_cast<QWidget&>(*d->host) : static_cast<QWidget&>(*this);
        mdlReg::SaveFormPosEx(placed, d->mstrTableName + type);
    });
    // A code-check option that cannot be stored reverts to its default at the next opening.
    core::PassOver([&] {
        mdlReg::SaveRegSetting(QStringLiteral("dlgInputExCheckCode") + type, chkCheckCode->isChecked() ? 1 : 0);
    });
    StorePaneSizes();
    // Column widths that cannot be stored keep the grid definition's widths.
    core::PassOver([&] {
        if (mlngGridTypeC > 0 || d->mlngAuthMode > 0 || d->mlngNeedAuth > 0)
            mdlGridEx::SaveGridColWidth(grdPage, mlngGridTypeC);
    });
}
