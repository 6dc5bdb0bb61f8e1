#pragma once

// The dictionary windows in the window registry: the type-list editor
// (kind Dictionary; a picker hands its choice to the request's
// ListPickReceiver, a check list to its NavIndexReceiver), the category-set
// window (CategorySet) and the salary periods (SalaryAccountSet).
namespace dictionaries {

void RegisterWindows();

} // namespace dictionaries
