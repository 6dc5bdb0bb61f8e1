#include "clsCalcParm.h"

bool CalcParmDictionary::Add(const QString& key, clsCalcParm item) {
    if (mIndex.contains(key))
        return false;
    mIndex.insert(key, int(mItems.size()));
    mItems.push_back(std::move(item));
    return true;
}

clsCalcParm* CalcParmDictionary::Item(const QString& key) {
    const auto found = mIndex.constFind(key);
    return found == mIndex.constEnd() ? nullptr : &mItems[size_t(*found)];
}

const clsCalcParm* CalcParmDictionary::Item(const QString& key) const {
    const auto found = mIndex.constFind(key);
    return found == mIndex.constEnd() ? nullptr : &mItems[size_t(*found)];
}

void CalcParmDictionary::Clear() {
    mItems.clear();
    mIndex.clear();
}
