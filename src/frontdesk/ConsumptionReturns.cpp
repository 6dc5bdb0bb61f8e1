#include "ConsumptionReturns.h"

#include "core/ErrorLog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/DataScope.h"
#include "windows/CommandIds.h"

using shell::Command;

namespace frontdesk {

namespace {

constexpr long kAdministratorCommand = Id(Command::UserSettings);

bool Warn(const QString& text)
{
    platform::ui::MsgBox(text, platform::ui::vbExclamation);
    return false;
}

// The reason of a room-fee line of another resource; false for the
// resource's own room charge.
bool RoomFeeReason(clsMtl& line, const QString& referenceCode, const QString& ownText, const QString& prompt,
                   const QString& start)
{
    if (line.IsRoom == 0)
        return true;
    if (line.Code == referenceCode)
        return Warn(ownText);
    line.StopJS = 1;
    line.Remark = platform::ui::InputText(prompt, QString(), start).value_or(QString());
    return true;
}

} // namespace

bool ProcXFReturn(QVector<clsMtlPtr>& lines, int index, const QString& referenceCode)
{
    if (index < 0 || index >= lines.size())
        return Warn(QStringLiteral("请选择消费退单商品！"));
    clsMtl& line = *lines[index];
    if (!RoomFeeReason(line, referenceCode, QStringLiteral("已经开单的房间不能删除也不能退单！"),
                       QStringLiteral("请输入退房原因！"), QStringLiteral("更换房间")))
        return false;
    if (line.Amount() < 0 || line.TDFlag == 1)
        return Warn(QStringLiteral("消费退单不能重复退单！"));
    line.TDFlag = 1;
    line.Remark = QStringLiteral("已退单");
    if (line.MtlType == 1)
        line.StopJS = 1;
    auto counter = line.Clone();
    counter->Remark = QStringLiteral("退单");
    // The counter line takes back what the line charged: the line's own
    // discount, not the bill's, which may differ (a line given its own
    // discount, goods that take none, a discount changed since).
    counter->SetAgio(line.Agio());
    counter->SetAmount(-line.Amount());
    counter->IsSaved = false;
    counter->ID = 0;
    lines.insert(index + 1, counter);
    return true;
}

bool ProcXFGift(QVector<clsMtlPtr>& lines, int index, const QString& referenceCode, const QString& userName,
                const QString& password)
{
    bool allowed = false;
    try {
        if (!mdlSystem::CheckUserPwd(userName, password, kAdministratorCommand, Code(shell::RecordOperation::Browse), allowed))
            return false; // the refusal has been shown
    } catch (...) {
        mdlFile::WriteErrorLog("frontdesk", QStringLiteral("ProcXFGift"));
        return false;
    }
    // The prompt asks for an administrator: a valid password alone is not enough.
    if (!allowed)
        return Warn(QStringLiteral("用户[%1]没有管理员权限，不能赠单！").arg(userName));
    if (index < 0 || index >= lines.size())
        return Warn(QStringLiteral("请选择消费赠单商品！"));
    clsMtl& line = *lines[index];
    if (!RoomFeeReason(line, referenceCode, QStringLiteral("已经开单的房间不能删除也不能赠单！"),
                       QStringLiteral("请输入赠单原因！"), QStringLiteral("更换")))
        return false;
    if (line.Amount() < 0 || line.TDFlag == 1)
        return Warn(QStringLiteral("消费退单不能再赠单！"));
    line.SetCJPrice(0);
    // The gift is stored as a new line, not yet printed.
    line.IsSaved = false;
    line.Remark = QStringLiteral("赠");
    return true;
}

} // namespace frontdesk
