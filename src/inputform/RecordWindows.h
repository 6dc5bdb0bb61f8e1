#pragma once

// The input form as the window registry and the record operations offer it
// to every folder: an InputForm request whose set-up is one "ObjectAddEdit"
// call adds or edits one record through the form, modal (the record
// operations of src/records do the work and open this form).
namespace inputform {

// Registers the input form's opener, the form the record operations open
// and the approval engine behind the form's 提交/审核 command (at start-up).
void RegisterWindows();

} // namespace inputform
