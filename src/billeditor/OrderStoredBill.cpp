// The stored bill as the editor read it. Another workstation may change or
// remove the bill while it is open here: the save checks the stored bill
// against what the editor read, and overwrites nothing changed meanwhile.
#include "OrderState.h"

#include "bills/posting/GoodsBillCommands.h"
#include "core/Connections.h"
#include "core/LogChanges.h"
#include "core/PassOver.h"
#include "platform/ui/Dialogs.h"

void dlgOrder::NoteStoredBill()
{
    d->mStoredPrint.clear();
    d->mLogMark = 0;
    if (!d->mcOrder || d->mcOrder->ID <= 0)
        return;
    // A bill that cannot be read back has no print to compare a later save with; the log says why.
    core::LoggedSteps(this, QStringLiteral("NoteStoredBill")).Run([&] {
        d->mStoredPrint = mdlJxc::StoredBillPrint(*d->mcOrder);
    });
    d->mLogMark = core::LastLogRow(core::gDbAdo.get());
}

void dlgOrder::TellBillChanged(bool gone)
{
    const QString who = d->mcOrder ? core::ChangedSince(core::gDbAdo.get(), d->mLogMark, {d->mcOrder->Code})
                                   : QString();
    QString text = gone ? QStringLiteral("该单据已被其他用户删除，不能再保存！")
                        : QStringLiteral("该单据已被其他用户修改，请重新打开后再修改！");
    if (!who.isEmpty())
        text += QLatin1Char('\r') + who;
    platform::ui::MsgBox(text, platform::ui::vbExclamation);
}
