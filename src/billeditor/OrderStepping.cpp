// Stepping through the stored bills of the open kind: first, previous, next
// and last by ID, within the bills the user may see.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/posting/mdlJxc.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <QRegularExpression>

namespace {

using billeditor::Warn;

// The names of a quoted, comma-separated warehouse list ('A','B''s').
QStringList QuotedNames(const QString& quotedList)
{
    // Splits by the quotes, not the commas, so a comma inside a name does no harm. The doubled
    // quotes are undone because the names are bound as values: 'A','B''s' gives A and B's. An
    // empty list gives no names.
    QStringList names;
    static const QRegularExpression quoted(QStringLiteral("'((?:[^']|'')*)'"));
    for (auto it = quoted.globalMatch(quotedList); it.hasNext();)
        names << it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    return names;
}

// Three give "?,?,?". Zero gives an empty string, which is no valid In list, so callers need at
// least one value.
QString PlaceMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

// The condition goes behind an existing Where, and its values must be bound in the order of its
// marks, after those of the text before it. Both stay empty when nothing limits the user.
billeditor::StepScope billeditor::VisibleBills(const QString& table, long msgID)
{
    StepScope scope;
    // A user's warehouses, where they apply, take the place of the limit to
    // his own bills: he steps through every stock bill of his warehouses,
    // whoever made it.
    const QStringList warehouses = QuotedNames(mdlSystem::gUserCKList);
    // The warehouse list counts only for the table JXC_IOCK; for other tables the limit to the
    // user's own bills may still apply.
    const bool byWarehouse = !warehouses.isEmpty() && table.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0;
    // This limit needs both the option and a user without the audit permission; whoever may audit
    // sees the bills of others too.
    if (!byWarehouse && startup::gOnlySeeMe == 1 && mdlSystem::IsNoPerm(msgID, shell::RecordOperation::Audit)) {
        scope.condition += QStringLiteral(" And BillMan = ?");
        scope.params << core::gUserName;
    }
    if (byWarehouse) {
        // The outer brackets keep the Or inside the And chain; without them the second half would
        // match bills of other types.
        scope.condition += QStringLiteral(" And (InCK In (") + PlaceMarks(warehouses.size()) + QStringLiteral(") Or OutCK In (")
                           + PlaceMarks(warehouses.size()) + QStringLiteral("))");
        // The list stands in the condition twice, so its names are bound twice: for A and B the
        // values are A, B, A, B.
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& name : warehouses)
                scope.params << name;
    }
    return scope;
}

// Steps are 0 first, 1 previous, 2 next and 3 last; other values do nothing. Only the code of the
// target bill is looked up here, and ShowStoredBill then reads and shows it.
void dlgOrder::FindOrder(long step)
{
    if (d->busy)
        return;
    try {
        // The conditions run from left to right: the question comes only for a changed bill whose
        // CheckFlag is 0, and the save runs only after a yes. After a no, the step goes on and the
        // entries are given up.
        if (d->mcOrder && d->mcOrder->CheckFlag == 0 && d->mbChanged
            && platform::ui::MsgBox(QStringLiteral("单据已经改变，是否保存新单据?"),
                                    platform::ui::vbQuestion | platform::ui::vbYesNo)
                   == platform::ui::vbYes
            && !ProcSaveOrder(false))
            return; // the changes the user wants kept could not be saved: stay on them
        const QString& table = d->mstrTableName;
        if (table.isEmpty() || !core::gDbAdo)
            return;
        const billeditor::StepScope scope = billeditor::VisibleBills(table, d->mlngMsgID);
        const QVariantList kind{qlonglong(d->mlngOrderType)};
        // 0 stands both for no open bill and for one not stored yet; the cases below tell them
        // apart by mcOrder where it matters.
        const long openID = d->mcOrder ? d->mcOrder->ID : 0;
        QString sql;
        QVariantList params = kind;
        const QString base = QStringLiteral("Select Code From ") + table + QStringLiteral(" Where OrderType = ?");
        // The scope sits inside the subquery, so the lowest or highest ID is sought among the
        // visible bills only. The type is asked for outside and inside, hence bound twice, before
        // the scope's values.
        auto edge = [&](const char* function) {
            sql = base + QStringLiteral(" And ID = (Select ") + QString::fromLatin1(function) + QStringLiteral("(ID) From ")
                  + table + QStringLiteral(" Where OrderType = ?") + scope.condition + QStringLiteral(")");
            params = kind + kind + scope.params;
        };
        QString noMore;
        switch (step) {
        case 0: edge("Min"); break;
        case 3: edge("Max"); break;
        case 1:
            // From an unstored bill, or with none open, going back leads to the last stored one.
            if (openID == 0) {
                edge("Max");
            } else {
                // Takes the nearest lower ID, so gaps do not matter: with 3, 7 and 9 stored, 9
                // leads to 7, and 3 finds no row.
                sql = QStringLiteral("Select Top 1 Code From ") + table + QStringLiteral(" Where OrderType = ? And ID < ?")
                      + scope.condition + QStringLiteral(" Order By ID Desc");
                params = kind + QVariantList{qlonglong(openID)} + scope.params;
                noMore = QStringLiteral("已经是最前项了");
            }
            break;
        case 2:
            if (d->mcOrder && openID == 0)
                return; // a new bill has no place among the stored ones
            sql = QStringLiteral("Select Top 1 Code From ") + table + QStringLiteral(" Where OrderType = ? And ID > ?")
                  + scope.condition + QStringLiteral(" Order By ID");
            // With no bill open the ID is 0, so the search starts at the lowest positive ID. An
            // empty result then means that there are no bills to show, and noMore stays empty for
            // the general message.
            params = kind + QVariantList{qlonglong(openID)} + scope.params;
            if (d->mcOrder)
                noMore = QStringLiteral("已经是最后项了");
            break;
        default: return;
        }
        const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(sql, params);
        // A null row set is a failed statement and goes to the log; an empty one is a normal
        // answer and is told to the user.
        if (!rs) {
            mdlFile::WriteErrorLog(this, QStringLiteral("FindOrder"), QStringLiteral("cOrder"),
                                   core::gDbAdo->ErrorText());
            return;
        }
        if (rs->Eof()) {
            Warn(noMore.isEmpty() ? QStringLiteral("数据库中不存在记录！") : noMore);
            return;
        }
        ShowStoredBill(bills::ValueText(rs->Value(0)));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("FindOrder"), QStringLiteral("cOrder"));
    }
}

// Reads into a new order object and replaces the open one only once the read has succeeded, so a
// bill that cannot be read leaves the current one in place.
void dlgOrder::ShowStoredBill(const QString& code)
{
    if (code.isEmpty())
        return;
    auto order = std::make_shared<clsOrder>();
    order->Code = code;
    order->SetOrderType(d->mlngOrderType);
    order->InOutType = d->mlngInOutType;
    if (!mdlJxc::GetOrderInfo(*order, static_cast<int>(d->mlngOrderType)))
        return;
    d->mcOrder = order;
    d->mlngOperType = shell::Code(shell::RecordOperation::Edit);
    const bool loaded = d->mbLoaded;
    d->mbLoaded = false; // showing a bill is no change of it
    LoadUIFromOrder(order);
    // Puts back the earlier value instead of true, as the window may not have finished loading.
    d->mbLoaded = loaded;
    // Comes after mcOrder is set, because the buttons are enabled by whether a bill is open.
    InitToolBar();
    d->mbChanged = false;
}
