#pragma once

#include <QString>

class QWidget;

namespace mdlSystem {

// Fills a combo box or list box with the drop-down values of a field, chosen
// by the field's name (synonyms folded, letter case ignored):
//  1. a fixed list of the system (FixedLists.h), or a list from a table
//     (TableSourcedLists.h); most of them end there;
//  2. otherwise, and after the lists marked to go on, the field's list
//     definition in Pub_TypeList (some fields under another list code): its
//     own entries (item data the entry's ID) or the rows of its table (item
//     data 0), and the control's tag set to the list's ID (0 for a table's
//     rows or no entries). A field without a definition leaves the tag alone.
// With clearFirst the control is emptied first, else the items are appended.
// `context` is the caller's context number (the bill's in/out sense for the
// change types, the input form's grid type for the flow steps and units; 0
// elsewhere). Nothing happens without a combo box or list box.
void LoadCmbList(QWidget* control, const QString& fieldName, bool clearFirst, int context);

} // namespace mdlSystem
