#pragma once

#include <QString>

class ControlItem;
class ControlItems;
class GroupPickReceiver;
class QWidget;

namespace platform::db {
class DbGate11;
}

namespace shell {
class ListPickReceiver;
}

// One small procedure per kind of record a field may hold: each opens the
// right window as a modal picker and returns when the user has closed it.
// The picked value travels back through the caller's receiver, which
// remembers which of its fields the pick is for; the caller keeps it alive
// while the picker is open. A window that does not exist yet tells the user
// so (the window registry's notice).
namespace mdlDoc {

// The object list window as a picker.
void SelZLObj(shell::ListPickReceiver* receiver);   // list 4018, navigation, no toolbars or pages
void SelProject(shell::ListPickReceiver* receiver); // list 4139, navigation, no pages
void SelMtlList(shell::ListPickReceiver* receiver, long multiInsert, const QString& condition); // soft id 6
void SelEmployee(shell::ListPickReceiver* receiver, long multiInsert);                          // soft id 7
void SelUserList(shell::ListPickReceiver* receiver, long multiInsert); // list 523 by groups, else 533
void SelLBSubject(shell::ListPickReceiver* receiver, QWidget* owner);  // list 5121 as a tree, else 533
void SelCustomer(shell::ListPickReceiver* receiver, long multiInsert, const QString& caption); // soft id 2 (3: members)
void SelVender(shell::ListPickReceiver* receiver, long multiInsert, const QString& caption);   // soft id 1
void SelDBTblObj(shell::ListPickReceiver* receiver, long definitionID, long multiInsert);

// The group tree of a group table, opened on the current group; every group
// offered when allGroups is 1, else those the user may see.
void SelGroupTree(GroupPickReceiver* receiver, QWidget* owner, long msgID, long groupID, const QString& groupTable,
                  long allGroups);

// The entries of an input control's drop-down list in their editor: the
// picked entry becomes the control's text, and the control's list is filled
// again so entries added in the editor appear. The list is the one in the
// control's Tag, else the one named after its field (stored in the Tag).
void SelTypeDetail(ControlItems& items, ControlItem& control);
// The same for a caller without input controls: the picked entry comes
// back through the receiver.
void SelTypeDetail(shell::ListPickReceiver* receiver, const QString& fieldName);

// The goods window picking for an input field: modal (1) or left open (0).
void SelGoods(QWidget* owner, long showMode);

// The IDs of the equipment issued to the project, joined by commas; items
// without an ID are left out, so the list is empty or holds only numbers.
// Read from db, the account set's connection when none is given.
QString GetProjEquipOutIDs(const QString& projectName, platform::db::DbGate11* db = nullptr);

} // namespace mdlDoc
