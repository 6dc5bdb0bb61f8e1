#pragma once

#include "platform/base/AppError.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// A keyed collection in the order the items were added, keys compared
// exactly (letter case counts), as the scripting Dictionary does: the shape
// of the caches the system keeps by key.
template <class T>
class KeyedItems {
public:
    bool Exists(const QString& key) const { return mIndex.contains(key); }
    // Adds the item under the key; false (and nothing added) when the key is taken.
    bool Add(const QString& key, T item) {
        if (mIndex.contains(key))
            return false;
        mIndex.insert(key, int(mItems.size()));
        mKeys.push_back(key);
        mItems.push_back(std::move(item));
        return true;
    }
    // Adds as the scripting Dictionary does: a taken key raises error 457.
    void AddOrRaise(const QString& key, T item) {
        if (!Add(key, std::move(item)))
            throw platform::AppError(457, QStringLiteral("此键已经与该集合的一个元素相关联"));
    }
    // The item under the key; null when there is none.
    T* Item(const QString& key) {
        const auto found = mIndex.constFind(key);
        return found == mIndex.constEnd() ? nullptr : &mItems[size_t(*found)];
    }
    const T* Item(const QString& key) const {
        const auto found = mIndex.constFind(key);
        return found == mIndex.constEnd() ? nullptr : &mItems[size_t(*found)];
    }
    int Count() const { return int(mItems.size()); }
    // Items in the order added.
    const std::vector<T>& Items() const { return mItems; }
    // Keys in the same order.
    const std::vector<QString>& Keys() const { return mKeys; }
    // Removes the item under the key, keeping the others' order; false when
    // there is none.
    bool Remove(const QString& key) {
        const auto found = mIndex.constFind(key);
        if (found == mIndex.constEnd())
            return false;
        const size_t at = size_t(*found);
        mKeys.erase(mKeys.begin() + qsizetype(at));
        mItems.erase(mItems.begin() + qsizetype(at));
        mIndex.clear();
        for (size_t i = 0; i < mKeys.size(); ++i)
            mIndex.insert(mKeys[i], int(i));
        return true;
    }
    void Clear() {
        mKeys.clear();
        mItems.clear();
        mIndex.clear();
    }

private:
    std::vector<QString> mKeys;
    std::vector<T> mItems;
    QHash<QString, int> mIndex;
};

// A plain named value held in keyed collections: the drop-down definitions
// (gDicTypeList), the name dictionaries of grid columns and table rows, the
// colour and size groups, the member discount types and the other caches of
// the system. Which fields mean what is up to the collection that holds it.
class clsCalcParm {
public:
    QString Key;
    QString name;
    QString Code;
    QVariant Value;
    QString Func;
    QString Format;
};

// A keyed collection of clsCalcParm in the order the items were added.
using CalcParmDictionary = KeyedItems<clsCalcParm>;
extern template class KeyedItems<clsCalcParm>;
