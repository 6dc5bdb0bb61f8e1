#pragma once

// The definition designers in the window registry (kind Designer): the
// record-type and bill-type designer, the grid column designer and the
// property-tab settings, each chosen by the set-up calls of the request.
namespace designers {

void RegisterWindows();

} // namespace designers
