#pragma once

#include "bills/clsOrder.h"

#include <QDateTime>
#include <QString>

#include <vector>

// Receipt and payment bills made from the amounts marked on the bills of the
// receivables (1404) or payables (1405) list: one bill per run of
// consecutive marked rows of one party, each written in one transaction with
// its lines, the settled money of its sources and its party's totals.
namespace billbrowser {

struct SettleKind {
    long newType = 71;    // the bill written: 81 receipt, 71 payment
    long sourceType = 31; // the bills settled: 41 or 31
    QString partyKey;     // the list column naming the party
    QString word;         // "收款" or "付款"
};
SettleKind SettleKindOf(long msgID);

// One row of the list as the builder reads it.
struct SettleRow {
    QString code;
    QString party;
    QString customerCode;
    QString billDate;
    double totalPrice = 0;
    double ysfMoney = 0;
    double wsfMoney = 0;
    double bcsfMoney = 0; // the amount to settle now
};

// The rows taken (amount above 0) grouped into runs of the same party, in
// list order; rows of 0 or less never join a group.
struct SettleGroup {
    QString party;
    std::vector<int> rows; // indexes into the rows given
    double total = 0;
};
std::vector<SettleGroup> GroupSettleRows(const std::vector<SettleRow>& rows);

struct SettleResult {
    QString party;
    bool saved = false;
    clsOrderPtr bill; // the new header when saved
};

// Writes the bill of each group; a group that fails leaves nothing behind
// and the others are still written.
std::vector<SettleResult> BuildSettlementBills(const SettleKind& kind, const std::vector<SettleRow>& rows,
                                               const std::vector<SettleGroup>& groups, const QString& userName,
                                               const QDateTime& now);

} // namespace billbrowser
