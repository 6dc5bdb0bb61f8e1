#pragma once

#include "mdlGridExBatchEdit.h"
#include "mdlGridExSetup.h"
#include "mdlGridExSizeCols.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>

// The run-wide state of the grid toolkit's second share, in one place with
// its reset functions.
namespace mdlGridEx {

// One dictionary's row colours: entry name + "K" -> colour number.
using ColorMap = QHash<QString, std::uint32_t>;

namespace state {
extern ParmValueReader gParmValueReader;
extern BatchEditPrompt gBatchEditPrompt;
extern SizeGroupSource gSizeGroupSource;
// Colour maps by dictionary code (exactly as passed).
extern std::map<QString, ColorMap> mDicColorKey;
} // namespace state

// Forgets every cached colour map. Call it when an account set is opened
// and after a dictionary's colours are edited, so rows are painted with the
// colours of the dictionaries now in force.
void ClearColorKeys();

// Everything back to its start (tests): colour maps, option reader, prompt, size groups.
void ResetGridEx();

} // namespace mdlGridEx
