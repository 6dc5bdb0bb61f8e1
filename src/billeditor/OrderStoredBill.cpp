// The stored bill as the editor read it. Another workstation may change or
// remove the bill while it is open here: the save checks the stored bill
// against what the editor read, and overwrites nothing changed meanwhile.
#include "OrderState.h"

#include "bills/posting/GoodsBillCommands.h"
#include "core/Connections.h"
#include "core/PassOver.h"
#include "bills/BillText.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

void dlgOrder::NoteStoredBill()
{
    d->mStoredPrint.clear();
    d->mLogMark = 0;
    if (!d->mcOrder || d->mcOrder->ID <= 0)
        return;
    core::PassOver([&] {
        d->mStoredPrint = mdlJxc::StoredBillPrint(*d->mcOrder);
        const auto rs = core::gDbAdo ? core::gDbAdo->OpenRs(QStringLiteral("Select Max(ID) From Sys_Log")) : nullptr;
        if (rs && !rs->Eof())
            d->mLogMark = rs->Value(0).toLongLong();
    });
}

void dlgOrder::TellBillChanged(bool gone)
{
    QString who;
    core::PassOver([&] {
        if (!core::gDbAdo || !d->mcOrder)
            return;
        const auto rs = core::gDbAdo->OpenRsParams(
            QStringLiteral("Select Top 1 LoginUserName, ComputerName, OccurTime From Sys_Log Where ID>? And BillCode=? "
                           "Order By ID Desc"),
            {d->mLogMark, d->mcOrder->Code});
        if (!rs || rs->Eof())
            return;
        const QString user = bills::ValueText(rs->Value(0));
        const QString computer = bills::ValueText(rs->Value(1));
        const QDateTime time = rs->Value(2).toDateTime();
        who = QStringLiteral("修改人：") + user
              + (computer.isEmpty() ? QString() : QStringLiteral("（") + computer + QStringLiteral("）"));
        if (time.isValid())
            who += QStringLiteral("，修改时间：") + time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    });
    QString text = gone ? QStringLiteral("该单据已被其他用户删除，不能再保存！")
                        : QStringLiteral("该单据已被其他用户修改，请重新打开后再修改！");
    if (!who.isEmpty())
        text += QLatin1Char('\r') + who;
    platform::ui::MsgBox(text, platform::ui::vbExclamation);
}
