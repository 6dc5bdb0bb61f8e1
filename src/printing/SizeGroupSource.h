#pragma once

namespace mdlJxc {

// Makes the grid toolkit's size columns read their sizes from the size
// groups loaded at the account-set opening (printing::gDicSizeGroup). The
// program calls it once at start-up.
void InstallSizeGroupSource();

} // namespace mdlJxc
