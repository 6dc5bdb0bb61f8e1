#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace core {

// One unit, or one currency, of the account set's conversion tables.
struct clsUnit {
    int ID = 0;             // not filled and not read
    QString BaseUnit;       // the unit (currency) this one is expressed in
    double dXS = 0;         // base units in one of this unit; a currency's rate
    QString name;           // its own name
    bool IsStandard = false; // not filled and not read
};

// Units (Sys_UnitTran) and currencies (Sys_MoneyTran) of the open account set,
// keyed by UnitKey(name). Filled when an account set opens; a name without an
// entry counts as a base unit of its own with factor 1.
using UnitDictionary = QHash<QString, clsUnit>;
extern UnitDictionary gDicUnit;
extern UnitDictionary gDicMoney;

// The cache key of a name: the name followed by "K", letter case and blanks kept.
QString UnitKey(const QString& name);

// Empties both caches (tests; the account-set loader before it refills them).
void ResetUnitCaches();

} // namespace core

namespace mdlJxc {

// The factor by which a quantity in unitFrom is multiplied to give it in
// unitTo; 0 when the two have different base units. A unitTo whose factor is
// 0 raises a division-by-zero error to the caller.
double GetUnitXS(const QString& unitFrom, const QString& unitTo);

// The factor from unit to its base unit; baseUnit receives the base unit's
// name (the unit itself when it has no entry, with factor 1).
double GetBaseUnitXS(const QString& unit, QString& baseUnit);

// The rate from currency to its base currency; baseCurrency receives the base
// currency's name (the currency itself when it has no entry, with rate 1).
double GetBaseMoneyXS(const QString& currency, QString& baseCurrency);

// The date-add interval code of a time-unit word: "年" yyyy, "月" m, "日" d,
// "小时" h; the empty text for anything else.
QString GetDateAddInterval(const QVariant& word);

} // namespace mdlJxc
