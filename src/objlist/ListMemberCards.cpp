#include "RecordRequests.h"

#include "dlgCustomer.h"
#include "ListState.h"

#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/PasswordHash.h"

#include <QLineEdit>

// Member cards: the card password check and reporting a card lost or found.
// Card passwords are kept as password hashes like the users' own.
namespace objlist {

namespace {

constexpr long kMembers = 3;

// A card without a password of its own opens with an empty entry; a card
// with one only with that password, never with an empty entry.
bool EntryAccepted(const platform::db::Recordset& member, const QString& entry) {
    const QVariant stored = member.HasField(QStringLiteral("Pwd")) ? member.Value(QStringLiteral("Pwd")) : QVariant();
    if (stored.isNull() || stored.toString().isEmpty())
        return entry.isEmpty();
    return security::VerifyPassword(stored, entry).accepted;
}

// The current row's member record, loaded once per current row.
platform::db::RecordsetPtr CurrentMember(ListState& s) {
    if (!s.adoRs && s.db && s.curID > 0)
        s.adoRs = s.db->OpenRsParams(QStringLiteral("Select * From ") + s.tableName + QStringLiteral(" Where ID=?"),
                                     {qlonglong(s.curID)});
    return s.adoRs && !s.adoRs->Eof() ? s.adoRs : nullptr;
}

} // namespace

bool CheckMemberPwd(dlgCustomer& window) {
    ListState& s = window.State();
    if (s.softID != kMembers || !s.db)
        return false;
    const platform::db::RecordsetPtr member = CurrentMember(s);
    if (!member)
        return false;
    const QString prompt = QStringLiteral("会员卡号:") + member->Value(QStringLiteral("Code")).toString() +
                           QStringLiteral("  会员姓名：") + member->Value(QStringLiteral("Name")).toString() +
                           QStringLiteral("\r\n\r\n注意密码为空则默认是当前登陆操作员的密码");
    dlgInput input(window.window());
    input.Init(2, prompt, QString());
    controls::ShowModal(input);
    if (input.mRet != 1)
        return false;
    if (EntryAccepted(*member, input.txtEdit->text()))
        return true;
    platform::ui::MsgBox(QStringLiteral("密码错误，请重新输入！"), platform::ui::vbExclamation);
    return false;
}

void SetMemberCardUse(dlgCustomer& window, bool usable) {
    if (!CheckMemberPwd(window))
        return;
    ListState& s = window.State();
    platform::grid::GridControl& grid = *s.grdPage;
    const int col = grid.ColIndex(QStringLiteral("UseFlag"));
    const int row = grid.Row();
    const QString now = col >= 0 && row >= grid.FixedRows() ? grid.TextMatrix(row, col) : QString();
    const QString wanted = usable ? QStringLiteral("可用") : QStringLiteral("不可用");
    if (now == wanted) {
        platform::ui::MsgBox(usable ? QStringLiteral("该卡还未挂失!") : QStringLiteral("该卡已经挂失!"),
                             platform::ui::vbExclamation);
        return;
    }
    const bool written = s.db->ExecSqlParams(QStringLiteral("Update ") + s.tableName +
                                                 QStringLiteral(" Set UseFlag=? Where ID=?"),
                                             {wanted, qlonglong(s.curID)});
    if (written && col >= 0)
        grid.SetTextMatrix(row, col, wanted);
    s.adoRs.reset();
}

} // namespace objlist
