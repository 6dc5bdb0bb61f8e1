/*
 * Holds the callbacks and colour maps that the grid code shares, and empties them again so that
 * one test's set-up cannot reach the next.
 */
#include "mdlGridExState.h"

namespace mdlGridEx {

namespace state {
ParmValueReader gParmValueReader;
BatchEditPrompt gBatchEditPrompt;
SizeGroupSource gSizeGroupSource;
std::map<QString, ColorMap> mDicColorKey;
} // namespace state

void ClearColorKeys() {
    state::mDicColorKey.clear();
}

void ResetGridEx() {
    ClearColorKeys();
    state::gParmValueReader = nullptr;
    state::gBatchEditPrompt = nullptr;
    state::gSizeGroupSource = nullptr;
}

} // namespace mdlGridEx
