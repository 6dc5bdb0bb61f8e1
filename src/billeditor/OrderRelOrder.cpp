// The source-bill picker opened for the bill under entry: the party it lists
// for, read from the header controls, and the kind of source bill.
#include "OrderState.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "platform/ui/Dialogs.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"

#include <QAction>

// Collects the party from the header controls and opens the picker of source bills with it. The
// controls are walked in order, and an empty required field ends the call with a message before
// any window opens. lngRelOrderType is the caller's wish and the working value at once: a field
// may change it during the walk, and the toolbar button's caption has the last word. The picker is
// modal and gets this editor as its receiver of lines.
void dlgOrder::ProcRelOrder(long lngRelOrderType)
{
    try {
        const long orderType = d->mlngOrderType;
        if (!IsExistRelOrder()) {
            platform::ui::MsgBox(QStringLiteral("该类型单据无相关单据信息"), platform::ui::vbExclamation);
            return;
        }
        QString vender;
        QString customer;
        if (ControlItems* items = d->mCtrlItems.get()) {
            for (int i = 1; i <= items->Count(); ++i) {
                ControlItem* item = items->Item(i);
                // A "..." button shares its input's FieldName, so without this skip its own text
                // could pass for the party.
                if (!item || item->ControlType == controls::ctlkind::Label
                    || item->ControlType == controls::ctlkind::CommandButton)
                    continue;
                const QString field = item->FieldName.toLower();
                const QString text = item->Text();
                auto refuse = [item](const QString& message) {
                    platform::ui::MsgBox(message, platform::ui::vbExclamation);
                    // A control that cannot take the focus must not turn the refusal into a logged
                    // error.
                    try {
                        item->SetFocus();
                    } catch (...) {
                    }
                };
                if (field == QLatin1String("vender") && lngRelOrderType == 0) {
                    // For these two types the vendor stays out of the request: the picker gets an
                    // empty one.
                    if (orderType == 1 || orderType == 5)
                        continue;
                    // Type 71 may go on without a vendor; the picker then gets an empty one.
                    if (orderType != 71 && text.isEmpty()) {
                        refuse(QStringLiteral("请选择供应商！"));
                        return;
                    }
                    vender = text;
                } else if (field == QLatin1String("customer") && lngRelOrderType != 2) {
                    if (text.isEmpty()) {
                        refuse(QStringLiteral("请选择客户！"));
                        return;
                    }
                    customer = text;
                } else if (field == QLatin1String("sccj")) {
                    if ((orderType == 4703 || orderType == 4704) && text.isEmpty()) {
                        refuse(QStringLiteral("请选择生产车间！"));
                        return;
                    }
                    if (orderType == 4703 || orderType == 4704)
                        customer = text;
                    // The kind is no longer 0 from here on, so a vender control later in the list
                    // is neither required nor read.
                    lngRelOrderType = 4701;
                }
            }
        }
        // A related-bill button named for one of these sources asks for it
        // whatever the fields said.
        if (const QAction* relorder = ToolButton(QStringLiteral("relorder"))) {
            // Trimmed because the toolbar's default caption ends in blanks; a caption matching
            // none of these leaves the kind as the walk set it.
            const QString named = relorder->text().trimmed();
            if (named == QStringLiteral("引用生产订单"))
                lngRelOrderType = 6;
            else if (named == QStringLiteral("引用采购申请单"))
                lngRelOrderType = 9;
            else if (named == QStringLiteral("引用领料申请单"))
                lngRelOrderType = 11;
        }
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::SourceBillPicker, QStringLiteral("相关订单"),
            {{QStringLiteral("Init"), {vender, customer, qlonglong(orderType), qlonglong(d->mlngRelGridType)}},
             {QStringLiteral("SetRelOrderType"), {qlonglong(lngRelOrderType)}}},
            shell::WindowShow::Modal, shell::WindowInstance::New);
        request.receiver = static_cast<shell::SourceLineReceiver*>(this);
        shell::OpenWindow(request);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcRelOrder"));
    }
}
