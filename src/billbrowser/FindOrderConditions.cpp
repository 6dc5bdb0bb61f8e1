// The browser's condition panel: the bill type's header fields as filters,
// their pickers and what they hand back.
#include "dlgFindOrder.h"

#include "MainWindowOwner.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/InputFit.h"
#include "controls/InputLayout.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "rules/events/FieldEvents.h"
#include "windows/WindowRegistry.h"

#include <QComboBox>
#include <QPushButton>

using namespace billbrowser;

// The button's caption names what the next click will do, so it changes with the flag.
// InitDynamicControl serves both directions: it builds the panel when the flag is set and clears
// and hides it when not.
void dlgFindOrder::cmdSql_Click() {
    mbShowSql = !mbShowSql;
    mCmdSql->setText(mbShowSql ? QStringLiteral("隐藏过滤条件") : QStringLiteral("设置过滤条件"));
    InitDynamicControl();
}

// Also fine to call when no panel exists. After it mCtrlItems is null, which SetControlText,
// PanelConditions and the focus handler read as no panel. The remark boxes are children of the
// frame and are hidden, not deleted.
void dlgFindOrder::ClearPanel() {
    if (mCtrlItems)
        mCtrlItems->Clear();
    mCtrlItems.reset();
    for (QWidget* remark : mFrameLine->findChildren<QWidget*>(QStringLiteral("txtRemark")))
        remark->setVisible(false);
}

void dlgFindOrder::InitDynamicControl() {
    try {
        // Values typed before are lost: the panel is made anew.
        ClearPanel();
        // The frame follows the flag before any early return, so switching the conditions off
        // hides it although nothing is built.
        mFrameLine->setVisible(mbShowSql);
        if (!mbShowSql || !core::gDbSys)
            return;
        auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select * From OrderListField Where ObjID=? Order By Row, Col"), {qlonglong(mlngOrderType)});
        // A bill type without rows in OrderListField leaves mCtrlItems null, and the filter then
        // carries no conditions.
        if (!rs || rs->Eof())
            return;
        mCtrlItems = std::make_unique<ControlItems>();
        mCtrlItems->SetForm(this, mFrameLine);
        mCtrlItems->SetRemarkTextBox(this, 3);
        // The connections end with this ControlItems object, so rebuilding the panel does not make
        // a click arrive twice.
        connect(mCtrlItems.get(), &ControlItems::Click, this, &dlgFindOrder::mCtrlItems_Click);
        connect(mCtrlItems.get(), &ControlItems::GotFocus, this, &dlgFindOrder::mCtrlItems_GotFocus);
        mdlControl::InitControls(mCtrlItems.get(), *rs);
        mdlControl::FitControlsToFonts(*mCtrlItems);
        // Measured after the controls are made and fitted to their fonts. A lowest edge at 120
        // gives a height of 128; one at 50 would give 58, so the minimum of 90 holds.
        mFrameLine->setMinimumHeight(std::max(90, mFrameLine->childrenRect().bottom() + 8));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitDynamicControl"));
    }
}

void dlgFindOrder::mCtrlItems_Click(ControlItem* item) {
    if (!item || item->ControlType != controls::ctlkind::CommandButton)
        return;
    const QString field = item->FieldName.toLower();
    shell::WindowRequest request;
    // mstrSelField must name the clicked field before the window opens, since the pick is put into
    // the input of that name. Its case does not matter there, as SetControlText compares without
    // regard to case.
    if (field == QLatin1String("vender") || field == QLatin1String("customer")) {
        mstrSelField = field == QLatin1String("vender") ? QStringLiteral("Vender") : QStringLiteral("Customer");
        // Vendors use list 1. Customers use list 2, or list 3 when gSoftID is 22.
        const long list = field == QLatin1String("vender") ? 1 : (core::gSoftID == 22 ? 3 : 2);
        request = shell::MakeWindowRequest(shell::WindowKind::ListWindow, QStringLiteral("资料列表"),
                                           {{QStringLiteral("Init"), {qlonglong(list)}}}, shell::WindowShow::Modal,
                                           shell::WindowInstance::New);
    } else if (field == QLatin1String("clcode")) {
        mstrSelField = QStringLiteral("clcode");
        request = shell::MakeWindowRequest(shell::WindowKind::GoodsWindow, QStringLiteral("商品选择"),
                                           {{QStringLiteral("Init"), {1, QVariant::fromValue<QObject*>(this), QVariant()}}},
                                           shell::WindowShow::Modal, shell::WindowInstance::New);
    } else {
        return;
    }
    request.owner = billbrowser::MainWindowWidget();
    request.receiver = static_cast<shell::ListPickReceiver*>(this);
    shell::OpenWindow(request);
}

void dlgFindOrder::mCtrlItems_GotFocus(ControlItem* item) {
    if (mCtrlItems && item)
        mdlControl::CtrlItems_GotFocus(*mCtrlItems, *item, 0);
}

// The goods code serves as both code and text. The ID is 0 because clcode is not a project field,
// so SetControlText fills the input and stops before it would use an ID.
void dlgFindOrder::InsertMtl(const QVariantMap& tMtl) {
    if (mstrSelField.compare(QLatin1String("clcode"), Qt::CaseInsensitive) == 0)
        SetControlText(tMtl.value(QStringLiteral("Code")).toString(), tMtl.value(QStringLiteral("Code")).toString(), 0);
}

// The condition panel's fields as the filter reads them, in panel order.
std::vector<ConditionValue> dlgFindOrder::PanelConditions() const {
    // A hidden or missing panel gives an empty list, from which CurrentFilter concludes that no
    // conditions apply. Inputs left blank are still included, with empty text.
    std::vector<ConditionValue> conditions;
    if (!mbShowSql || !mCtrlItems)
        return conditions;
    for (ControlItem* item : mCtrlItems->Inputs()) {
        ConditionValue c;
        c.field = item->FieldName;
        c.text = item->Text();
        switch (item->ControlType) {
        case controls::ctlkind::TextBox: c.kind = ConditionKind::TextBox; break;
        case controls::ctlkind::ComboBox:
            c.kind = ConditionKind::ComboBox;
            if (QComboBox* box = item->cmbBox) {
                // In an editable box the index can still point at an item while the user has typed
                // something else. With item "A1" chosen and "A12" typed, the texts differ, so
                // selected is false and no item data is handed on.
                c.selected = box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == box->currentText();
                c.itemData = c.selected ? box->currentData() : QVariant();
            }
            break;
        default: c.kind = ConditionKind::Other; break;
        }
        conditions.push_back(c);
    }
    return conditions;
}
