#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

// A plain named value held in keyed collections: the drop-down definitions
// (gDicTypeList), the name dictionaries of grid columns and table rows, and
// the other caches of the system. Which fields mean what is up to the
// collection that holds it.
class clsCalcParm {
public:
    QString Key;
    QString name;
    QString Code;
    QVariant Value;
    QString Func;
    QString Format;
};

// A keyed collection of clsCalcParm in the order the items were added, keys
// compared exactly (letter case counts), as the scripting Dictionary does.
class CalcParmDictionary {
public:
    bool Exists(const QString& key) const { return mIndex.contains(key); }
    // Adds the item under the key; false (and nothing added) when the key is taken.
    bool Add(const QString& key, clsCalcParm item);
    // The item under the key; null when there is none.
    clsCalcParm* Item(const QString& key);
    const clsCalcParm* Item(const QString& key) const;
    int Count() const { return int(mItems.size()); }
    // Items in the order added.
    const std::vector<clsCalcParm>& Items() const { return mItems; }
    void Clear();

private:
    std::vector<clsCalcParm> mItems;
    QHash<QString, int> mIndex;
};
