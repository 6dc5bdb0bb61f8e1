/*
 * Turns list rows marked with an amount into receipt or payment bills. SettleKindOf picks the pair
 * of bill types, GroupSettleRows cuts the rows into runs, and BuildSettlementBills hands each run
 * to BuildOne, which clones the run's first source bill into a new header and stores it with one
 * detail line per row. Groups hold indexes, not rows, so building needs the same, unchanged row
 * vector that was grouped. One result comes back per group, in group order.
 */
#include "SettlementBills.h"

#include "bills/posting/mdlJxc.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "lists/OrderNumbering.h"
#include "platform/db/Transaction.h"
#include "windows/CommandIds.h"

namespace billbrowser {

// An id other than Receivables falls through to the payment kind, unknown ids included.
SettleKind SettleKindOf(long msgID) {
    if (msgID == shell::Id(shell::Command::Receivables))
        return {81, 41, QStringLiteral("Customer"), QStringLiteral("收款")};
    return {71, 31, QStringLiteral("Vender"), QStringLiteral("付款")};
}

std::vector<SettleGroup> GroupSettleRows(const std::vector<SettleRow>& rows) {
    std::vector<SettleGroup> groups;
    bool previousTaken = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        const SettleRow& row = rows[size_t(i)];
        // The negated test also skips a NaN amount, which a plain "<= 0" would let into the total.
        if (!(row.bcsfMoney > 0)) {
            // A row not taken ends nothing: runs are of the taken rows.
            continue;
        }
        // previousTaken is false only until the first taken row, which keeps back() off an empty
        // vector. Amounts A 10, B 0, A 5, B 7, A 1 give three groups: A with rows 0 and 2 (total
        // 15), B with row 3 (7), and A again with row 4 (1).
        if (!previousTaken || groups.back().party != row.party)
            groups.push_back({row.party, {}, 0});
        groups.back().rows.push_back(i);
        groups.back().total += row.bcsfMoney;
        previousTaken = true;
    }
    return groups;
}

namespace {

bool BuildOne(const SettleKind& kind, const std::vector<SettleRow>& rows, const SettleGroup& group,
              const QString& userName, const QDateTime& now, SettleResult& result) {
    platform::db::DbGate11& db = *core::gDbAdo;
    const SettleRow& first = rows[size_t(group.rows.front())];
    clsOrder source;
    // Only the first row's bill supplies the header; the other rows add their amounts and detail
    // lines.
    source.Code = first.code;
    if (!mdlJxc::GetOrderInfo(source, int(kind.sourceType)))
        return false;
    mdlJxc::OrderInfo info;
    if (!mdlJxc::InitOrderInfo(kind.newType, info))
        return false;
    const QString nowText = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    clsOrderPtr bill = source.Clone();
    bill->ID = 0;
    bill->BillDate = nowText;
    bill->BillMan = userName;
    (kind.newType == 81 ? bill->InAccount : bill->OutAccount) = QStringLiteral("现金");
    bill->CustomerCode = first.customerCode;
    bill->SetOrderType(kind.newType);
    bill->SKType = 0;
    bill->OrderCaption = info.caption;
    bill->OldCode = first.code;
    bill->Remark = QStringLiteral("直接生成[") + first.code + QLatin1Char(']');
    bill->TotalPrice = group.total;
    bill->RealSFMoney = group.total;
    // The source's advance, review and state belong to the source: the new
    // bill starts its own life, not referenced, audited or executed, in the
    // direction of its own kind.
    bill->YUSFK = 0;
    bill->YSFMoney = 0;
    bill->YTMoney = 0;
    bill->AuthMan.clear();
    bill->AuthDate.clear();
    bill->FlagF = 0;
    bill->FlagE = 0;
    bill->CheckFlag = 0;
    bill->FlowID = 0;
    bill->AuthStatus = QStringLiteral("未提交/未通过");
    bill->InOutType = info.inOutType;
    // An empty number stops the group here, before its header or lines are written.
    bill->Code = mdlSystem::GetOrderCode(int(kind.newType), info.preCode, info.format, nowText);
    if (bill->Code.isEmpty())
        return false;

    // Each failure below returns before Commit, so the header, its lines, the updated sources and
    // the party's totals stand or fall together.
    platform::db::Transaction transaction(db);
    if (!transaction.IsOpen() || !mdlJxc::AddOrder(*bill))
        return false;
    int orderNo = 0;
    for (const int index : group.rows) {
        const SettleRow& row = rows[size_t(index)];
        // A row without a date takes that of the group's first bill, and if that is empty too, the
        // insert uses the current time.
        const QString relDate = row.billDate.isEmpty() ? source.BillDate : row.billDate;
        if (!transaction.Exec(QStringLiteral("Insert Into JXC_SFDetail (BillCode, OrderNo, RelBillCode, RelBillDate, "
                                             "RelOrderType, RelTotalPrice, YSFMoney, WSFMoney, YTMoney, BCSFMoney, "
                                             "BCJHMoney) Values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0)"),
                              {bill->Code, ++orderNo, row.code, relDate.isEmpty() ? QVariant(nowText) : relDate,
                               qlonglong(kind.sourceType), row.totalPrice, row.ysfMoney, row.wsfMoney,
                               row.bcsfMoney}))
            return false;
        if (!mdlJxc::UpdateRelOrderByFee(row.code, kind.newType, kind.sourceType, QString()))
            return false;
    }
    if (!mdlJxc::UpdateCrmInfoByOrder(*bill) || !transaction.Commit())
        return false;
    result.bill = bill;
    return true;
}

} // namespace

std::vector<SettleResult> BuildSettlementBills(const SettleKind& kind, const std::vector<SettleRow>& rows,
                                               const std::vector<SettleGroup>& groups, const QString& userName,
                                               const QDateTime& now) {
    std::vector<SettleResult> results;
    for (const SettleGroup& group : groups) {
        SettleResult result;
        result.party = group.party;
        try {
            // The order of the tests matters: BuildOne dereferences the connection and reads the
            // group's front row, so a null connection or an empty group must fail before the call.
            result.saved = core::gDbAdo && !group.rows.empty() && BuildOne(kind, rows, group, userName, now, result);
        } catch (const std::exception& e) {
            // An exception ends only its own group and is logged under the party; a plain false
            // from BuildOne is not logged here.
            mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgFindOrder")), QStringLiteral("ProcBuildOrder"), group.party,
                                   QString::fromUtf8(e.what()));
            result.saved = false;
        }
        if (!result.saved)
            result.bill.reset();
        results.push_back(result);
    }
    return results;
}

} // namespace billbrowser
