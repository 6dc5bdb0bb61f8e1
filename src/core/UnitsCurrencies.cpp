/*
 * Converts between units and between currencies by looking names up in two dictionaries that the
 * whole program shares. An entry holds a base name and a factor to that base, so two units are
 * compared through their common base. Lookups copy an entry out and add nothing to the
 * dictionaries, so results depend on the caches having been filled first.
 */
#include "UnitsCurrencies.h"

#include "platform/base/AppError.h"

namespace core {

UnitDictionary gDicUnit;
UnitDictionary gDicMoney;

QString UnitKey(const QString& name) { return name + QLatin1Char('K'); }

void ResetUnitCaches() {
    gDicUnit.clear();
    gDicMoney.clear();
}

} // namespace core

namespace mdlJxc {

namespace {

constexpr long kDivisionByZero = 11;

// The entry of a name, or a stand-in that makes the name its own base unit.
core::clsUnit EntryOf(const core::UnitDictionary& dictionary, const QString& name) {
    const auto found = dictionary.constFind(core::UnitKey(name));
    if (found != dictionary.constEnd())
        return found.value();
    core::clsUnit own;
    own.BaseUnit = name;
    own.dXS = 1;
    own.name = name;
    return own;
}

double ToBase(const core::UnitDictionary& dictionary, const QString& name, QString& base) {
    const core::clsUnit entry = EntryOf(dictionary, name);
    base = entry.BaseUnit;
    return entry.dXS;
}

} // namespace

double GetUnitXS(const QString& unitFrom, const QString& unitTo) {
    const core::clsUnit to = EntryOf(core::gDicUnit, unitTo);
    const core::clsUnit from = EntryOf(core::gDicUnit, unitFrom);
    // Two different names without entries are each their own base and end here with 0; the same
    // unknown name twice passes and gives 1.
    if (from.BaseUnit != to.BaseUnit)
        return 0;
    // Tested after the bases, so a zero factor under another base gives 0 and raises nothing.
    if (to.dXS == 0)
        throw platform::AppError(kDivisionByZero, QStringLiteral("除数为零"));
    // With factors 12 and 3 on one base the result is 4: 5 of unitFrom make 20 of unitTo.
    return from.dXS / to.dXS;
}

double GetBaseUnitXS(const QString& unit, QString& baseUnit) { return ToBase(core::gDicUnit, unit, baseUnit); }

double GetBaseMoneyXS(const QString& currency, QString& baseCurrency) {
    return ToBase(core::gDicMoney, currency, baseCurrency);
}

QString GetDateAddInterval(const QVariant& word) {
    static const struct {
        const char* word;
        const char* interval;
    } kIntervals[] = {{"年", "yyyy"}, {"月", "m"}, {"日", "d"}, {"小时", "h"}};
    // A number or a Null is turned away here, before toString could make a text of it.
    if (word.typeId() != QMetaType::QString)
        return QString();
    const QString text = word.toString();
    for (const auto& entry : kIntervals)
        if (text == QString::fromUtf8(entry.word))
            return QString::fromLatin1(entry.interval);
    return QString();
}

} // namespace mdlJxc
