#pragma once

#include <QVariantList>

class QWidget;

// The input form as the window registry offers it to every folder: an
// InputForm request whose set-up is one "ObjectAddEdit" call adds or edits
// one record through the form, modal.
namespace inputform {

// Registers the input form's opener (at start-up).
void RegisterWindows();

} // namespace inputform

namespace mdlDoc {

// Adds (operation 2, 8) or edits (3, 5) one record through the input form,
// modal over owner. The arguments, in order: operation, parent id, calling
// grid (a GridControl or nothing), grid type, table, detail text, parent
// recordset (nothing here), group table, rights id, database (nothing: the
// account set), add-child flag, related id, approval flag, record id.
// False when the user may not, or the arguments name no record type. ret,
// when given, receives the form's mRet (1 saved, 2 closed without saving).
bool ObjectAddEdit(const QVariantList& args, QWidget* owner, long* ret = nullptr);

} // namespace mdlDoc
