/*
 * Turns a loaded size group into the grid toolkit's size entries, reading the dictionary on each
 * call so that reloaded groups need no new installation.
 */
#include "SizeGroupSource.h"

#include "FZGroups.h"

#include "core/Numbers.h"
#include "grid/mdlGridExSizeCols.h"

namespace mdlJxc {

namespace {

std::optional<std::vector<mdlGridEx::SizeEntry>> SizesOfGroup(long sizeGroupID) {
    const CalcParmDictionary* members =
        printing::gDicSizeGroup.Item(QString::number(sizeGroupID) + QLatin1Char('K'));
    // An unknown group gives nullopt, a known group without members an empty list.
    if (!members)
        return std::nullopt;
    std::vector<mdlGridEx::SizeEntry> sizes;
    sizes.reserve(size_t(members->Count()));
    for (const clsCalcParm& member : members->Items())
        sizes.push_back({long(core::LeadingInteger(member.Key)), member.Code, member.name});
    return sizes;
}

} // namespace

void InstallSizeGroupSource() { mdlGridEx::SetSizeGroupSource(SizesOfGroup); }

} // namespace mdlJxc
