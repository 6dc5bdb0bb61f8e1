#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform::grid {
class GridControl;
}

// One column per size of a size group in a colour-and-size bill grid,
// placed before the line's size column "SizeEx"; the size columns of other
// groups are hidden.
namespace mdlGridEx {

// One size of a size group.
struct SizeEntry {
    long ID = 0;
    QString Code;
    QString name;
};

// The sizes of a size group in their order, or nothing for an unknown group.
// The account-set opening that loads the size groups installs it.
using SizeGroupSource = std::function<std::optional<std::vector<SizeEntry>>(long sizeGroupID)>;
void SetSizeGroupSource(SizeGroupSource source);

// Column key "<size ID>K", row-0 cell data the size ID, 200 twips per
// character of the name, centred, captioned "尺码" CR name in every fixed
// row unless noCaption.
void GridUpdateSizeColList(long sizeGroupID, platform::grid::GridControl& grid, bool noCaption);

} // namespace mdlGridEx
