#include "RecordRequests.h"

#include "CommandRights.h"
#include "ListRowChanges.h"
#include "ListState.h"
#include "dlgCustomer.h"

#include "platform/grid/GridControl.h"
#include "records/RecordDeletion.h"
#include "records/RecordReCode.h"

// The list window's commands that change its records in place: deleting the
// selected records with what belongs to them, removing rows without a name,
// and re-coding. The records and the grid rows change; the list is not
// reloaded, but its numbers and count follow the rows that went.
namespace objlist {

namespace {

// The window's property tabs as deletion sees them: their rows go with the
// record; the bills among them keep it from being deleted.
std::vector<records::DeletedTab> DeletedTabs(const PropArea& prop) {
    std::vector<records::DeletedTab> tabs;
    if (!prop.colProp)
        return tabs;
    for (const PropPtr& tab : prop.colProp->All())
        if (tab && !tab->TableName.isEmpty())
            tabs.push_back({tab->TableName, tab->OrderType});
    return tabs;
}

} // namespace

void DeleteRecords(dlgCustomer& window) {
    ListState& s = window.State();
    ChangeListedRows(s, [&] {
        mdlDoc::ObjectDel(s.gridType, RecordRightsID(s.msgID), *s.grdPage, s.tableName, true, DeletedTabs(s.prop),
                          QString());
    });
}

void DeleteEmptyRows(dlgCustomer& window) {
    ListState& s = window.State();
    const long before = RecordsBefore(s.pages);
    ChangeListedRows(s, [&] { mdlDoc::ObjectDelNull(*s.grdPage, s.tableName, QStringLiteral("Name"), before); });
}

void ReCodeRecords(dlgCustomer& window) {
    ListState& s = window.State();
    mdlDoc::ObjectReCode(*s.grdPage, s.tableName);
}

} // namespace objlist
