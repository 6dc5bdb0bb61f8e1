/*
 * Decides whether a checkout may take money from a stored-value card, and refreshes the card's
 * member totals afterwards. The check runs from the cheapest test to the password question, so a
 * user is asked for a password only once the card is known to be usable and to cover the amount.
 * It reads the balance but does not deduct from it. The totals step belongs after the settlement,
 * since it recomputes from what is stored.
 */
#include "MemberCard.h"

#include "admin/dlgInput.h"
#include "bills/BillText.h"
#include "bills/posting/MemberTotals.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/PasswordHash.h"

#include <QLineEdit>

namespace frontdesk {

namespace {

bool Refuse(const QString& message)
{
    // Returns false so that a check can warn and fail in one return statement.
    platform::ui::MsgBox(message, platform::ui::vbExclamation);
    return false;
}

} // namespace

QString CardPaymentMode() { return QStringLiteral("储值卡扣除"); }

PasswordAsker PasswordBox(QWidget* owner)
{
    // The owner is held as a bare pointer and must outlive the returned asker. An empty entry that
    // is confirmed comes back as an empty text, not as a cancel.
    return [owner]() -> std::optional<QString> {
        dlgInput box(owner);
        box.Init(dlgInput::kModePassword, QStringLiteral("输入正确的密码才能从储值卡扣除！"), QString());
        controls::ShowModal(box);
        if (box.mRet != 1)
            return std::nullopt;
        return box.txtEdit->text();
    };
}

bool IsCanJZ(const QString& cardNo, const QString& payMode, double amount, const PasswordAsker& askPassword)
{
    if (payMode != CardPaymentMode())
        return true;
    if (cardNo.isEmpty())
        return Refuse(QStringLiteral("储值卡扣除时，卡号不能为空！"));
    if (!core::gDbAdo)
        return false;
    const auto rs = core::gDbAdo->OpenRsParams(
        QStringLiteral("Select UseFlag, TotalJE, Pwd From Member Where Code=?"), {cardNo});
    if (!rs)
        return false;
    if (rs->Eof())
        return Refuse(QStringLiteral("编号") + cardNo + QStringLiteral("不存在，请重新输入!"));
    if (bills::ValueText(rs->Value(0)) != QStringLiteral("可用"))
        return Refuse(QStringLiteral("卡片处于不可用状态，不能结账！"));
    const double balance = core::NumberOf(rs->Value(1));
    // The whole balance may be spent: with 100 on the card, 100 passes and 100.01 is refused.
    if (amount > balance)
        return Refuse(QStringLiteral("卡内余额为[") + bills::NumText(balance) + QStringLiteral("]<当前消费金额[") +
                      bills::NumText(amount) + QStringLiteral("]"));
    const QVariant stored = rs->Value(2);
    if (bills::ValueText(stored).isEmpty())
        return true;
    // A missing asker counts as a cancel, so a card with a password never passes unasked.
    const std::optional<QString> typed = askPassword ? askPassword() : std::nullopt;
    if (!typed)
        return false;
    const security::PasswordCheck check = security::VerifyPassword(stored, *typed);
    // A card whose password was stored as typed (as cards made elsewhere
    // carry it) is matched as it stands and then stored hashed.
    const QString text = stored.toString();
    const bool asTyped = !check.accepted && !security::IsPasswordHash(text) && text == *typed;
    if (!check.accepted && !asTyped)
        return Refuse(QStringLiteral("密码不正确，请重新输入,无法结账!"));
    if (asTyped || check.needsRehash) {
        const QString hash = security::HashPassword(*typed);
        // An empty hash leaves the stored password alone; the checkout goes ahead either way.
        if (!hash.isEmpty())
            core::gDbAdo->ExecSqlParams(QStringLiteral("Update Member Set Pwd=? Where Code=?"), {hash, cardNo});
    }
    return true;
}

void UpdateMemberTotalEx(const QString& table, const QString& cardNo)
{
    const QString lower = table.toLower();
    if (lower != QLatin1String("mem_pay") && lower != QLatin1String("jxc_iock") && lower != QLatin1String("hotel_sfb"))
        return;
    if (!core::gDbAdo)
        return;
    const auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select ID From Member Where Code=?"), {cardNo});
    if (!rs || rs->Eof())
        return;
    // The routine gets the same table name whichever of the three was passed in.
    mdlJxc::UpdateMemberTotal(QStringLiteral("hotel_sfb"), core::IntegerOf(rs->Value(0)), cardNo);
}

} // namespace frontdesk
