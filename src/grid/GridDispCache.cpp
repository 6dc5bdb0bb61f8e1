/*
 * Keeps grid definitions in one global map and hands out raw pointers, which dangle once their
 * type is cached anew, dropped or the map cleared.
 */
#include "GridDispCache.h"

namespace grid {

GridDispDictionary gDicGridDisp;

QString GridDispKey(long gridType)
{
    return QString::number(gridType) + QLatin1Char('K');
}

clsGridDisp* FindGridDisp(long gridType)
{
    const auto it = gDicGridDisp.find(GridDispKey(gridType));
    return it == gDicGridDisp.end() ? nullptr : it->second.get();
}

clsGridDisp* CacheGridDisp(long gridType, std::unique_ptr<clsGridDisp> disp)
{
    auto& slot = gDicGridDisp[GridDispKey(gridType)];
    // A null disp still leaves an entry, which FindGridDisp answers with null like an absent type.
    slot = std::move(disp);
    return slot.get();
}

void DropGridDisp(long gridType)
{
    gDicGridDisp.erase(GridDispKey(gridType));
}

void ResetGridDispCache()
{
    gDicGridDisp.clear();
}

} // namespace grid
