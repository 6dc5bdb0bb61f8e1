#pragma once
#include "clsGridDisp.h"
#include <QString>
#include <map>
#include <memory>

// The shared grid type definitions of a run: one clsGridDisp per grid type,
// kept under the type number followed by "K" ("4001K"). The cache owns them.
namespace grid {
using GridDispDictionary = std::map<QString, std::unique_ptr<clsGridDisp>>;
extern GridDispDictionary gDicGridDisp;

// "4001K" for 4001.
QString GridDispKey(long gridType);
// The cached definition of the type, or null.
clsGridDisp* FindGridDisp(long gridType);
// Caches the definition under the type's key, replacing (and ending) any
// definition cached there; answers the cached object.
clsGridDisp* CacheGridDisp(long gridType, std::unique_ptr<clsGridDisp> disp);
// Drops the cached definition of the type, if any.
void DropGridDisp(long gridType);
// Empties the cache (tests; a new configuration database).
void ResetGridDispCache();
} // namespace grid
