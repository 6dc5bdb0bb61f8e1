#pragma once

// The input form as the window registry and the record operations offer it
// to every folder: an InputForm request whose set-up is one "ObjectAddEdit"
// call adds or edits one record through the form, modal (the record
// operations of src/records do the work and open this form).
namespace inputform {

// Registers the input form's opener and the form the record operations
// open (at start-up).
void RegisterWindows();

} // namespace inputform
