// Showing a bill: the status boxes, the state labels, the lock state and the
// header controls.
#include "OrderState.h"

#include "bills/BillText.h"
#include "controls/ControlItems.h"
#include "controls/DateBox.h"
#include "core/Numbers.h"
#include "core/SysIni.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>

namespace {

// Works on a copy of the label's palette and sets it back, so the other colours keep their values.
void SetForeColour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// Asks the application palette on each call, so the normal colour follows the current theme.
QColor ButtonText() { return QApplication::palette().color(QPalette::ButtonText); }

// The shortest decimal form of an amount rounded to cents.
QString AmountText(double amount)
{
    // Two decimals are always written before trailing zeros are cut, so zeros before the point
    // survive: 100.00 becomes 100, 12.50 becomes 12.5 and 0.00 becomes 0.
    return QString::number(core::RoundHalfEven(amount * 100) / 100, 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

} // namespace

void dlgOrder::LoadUIFromOrder(const clsOrderPtr& cOrder)
{
    if (!cOrder)
        return;
    // The missing or unreadable date is replaced in the order itself, before it is shown, parsed
    // and cloned below.
    if (!bills::IsDateText(cOrder->BillDate))
        cOrder->BillDate = bills::TodayText();
    if (QAction* remove = ToolButton(QStringLiteral("Delete")))
        remove->setEnabled(true);
    d->txtCode->setText(cOrder->Code);
    d->txtBillMan->setText(cOrder->BillMan);
    d->txtBillDate->setText(cOrder->BillDate);
    d->txtAuthMan->setText(cOrder->AuthMan);
    d->txtAuthDate->setText(cOrder->AuthDate);
    const bool loaded = d->mbLoaded;
    d->mbLoaded = false; // showing a bill is no change of it
    d->dtpDate->setDateTime(bills::ParseDateText(cOrder->BillDate));
    d->mbLoaded = loaded;
    // Undoes the red and the lock a previously shown bill may have left; the branches below lock
    // again where needed.
    SetForeColour(*d->lblFlag, ButtonText());
    LockUI(false);
    d->mlngOrderID = d->mcOrder ? d->mcOrder->ID : 0;
    if (cOrder->CheckFlag == 1) {
        d->lblFlag->setText(QStringLiteral("已审核"));
        LockUI(true);
    } else {
        if (d->mlngOrderType == 46)
            d->lblFlag->hide();
        else
            d->lblFlag->setText(QStringLiteral("未审核"));
        // Clears the date set above, since an unaudited bill shows none.
        d->txtAuthDate->clear();
    }
    if (QAction* audit = ToolButton(QStringLiteral("Audit")))
        audit->setText(cOrder->CheckFlag == 0 ? core::gStrAudit : core::gStrUnAudit);
    // A void bill overrides the audit text and is locked whatever its CheckFlag says.
    if (cOrder->FlagE == -1) {
        d->lblFlag->setText(QStringLiteral("作废"));
        SetForeColour(*d->lblFlag, Qt::red);
        d->lblSFK->hide();
        LockUI(true);
    } else {
        // Appended to the text set before, giving for example "已审核[已执行]".
        if (cOrder->FlagE >= 1)
            d->lblFlag->setText(d->lblFlag->text() + QStringLiteral("[已执行]"));
        const long type = cOrder->OrderType();
        if (type == 9) {
            if (cOrder->AuthStatus == QStringLiteral("办理审结"))
                LockUI(true);
        } else if (type == 31 || type == 41) {
            d->lblSFK->show();
            const double open = cOrder->WSFMoney();
            if (open != 0) {
                d->lblSFK->setText(QStringLiteral("未收付款：") + AmountText(open));
                SetForeColour(*d->lblSFK, Qt::red);
            } else {
                d->lblSFK->setText(QStringLiteral("无欠款"));
                SetForeColour(*d->lblSFK, ButtonText());
            }
        } else {
            d->lblSFK->hide();
        }
    }
    d->lblFlagF->setText(cOrder->FlagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用"));
    // The copy is taken after the date has been filled in, so that repair is no difference between
    // the two.
    d->mcOrderOld = cOrder->Clone();
    mdlJxc::LoadOrderToCtrls(d->mCtrlItems.get(), cOrder.get());
    LoadProp();
    LoadAttachments();
    NoteStoredBill();
}

// Locks or frees the header controls and the goods grid together. mlngSeeMode 1 turns every call
// into a lock, so the LockUI(false) in LoadUIFromOrder cannot open such a bill for editing.
void dlgOrder::LockUI(bool bLock)
{
    if (d->mlngSeeMode == 1)
        bLock = true;
    if (bLock) {
        if (d->mCtrlItems)
            d->mCtrlItems->LockAll(true);
        d->grdPage->SetEditable(platform::grid::EditNone);
        return;
    }
    // The header controls may not exist yet; the grid is switched either way.
    if (d->mCtrlItems) {
        d->mCtrlItems->EnalbleAll(true);
        d->mCtrlItems->LockAll(false);
    }
    d->grdPage->SetEditable(platform::grid::EditKbdMouse);
}
