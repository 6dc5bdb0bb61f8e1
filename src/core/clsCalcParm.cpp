#include "clsCalcParm.h"

// The collection most caches use is compiled once, here.
template class KeyedItems<clsCalcParm>;
