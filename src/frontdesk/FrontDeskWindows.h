#pragma once

// The resource board as the window registry's front-desk opener.
namespace frontdesk {

// Whether the edition has a front desk: hotel 21, catering 22, leisure 24
// and the hand-plate editions 26, 27 and 29.
bool IsFrontDeskEdition(long softID);

void RegisterWindows();

} // namespace frontdesk
