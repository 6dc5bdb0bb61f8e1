#include "RecordRequests.h"

#include "dlgCustomer.h"
#include "ListRows.h"
#include "ListState.h"

#include "core/PassOver.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <vector>

// A picker hands the chosen rows to the receiver its caller passed, removes
// them from its list and closes, unless several picks were asked for.
namespace objlist {

namespace {

constexpr long kTechnicians = 262;
constexpr long kRooms = 264;

QString HandBackCell(const platform::grid::GridControl& grid, int row, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col >= 0 ? grid.TextMatrix(row, col) : QString();
}

void ReturnRows(dlgCustomer& window, ListState& s) {
    platform::grid::GridControl& grid = *s.grdPage;
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    if (s.softID == kTechnicians) {
        if (HandBackCell(grid, row, "JSState") != QStringLiteral("闲")) {
            platform::ui::MsgBox(QStringLiteral("只有处于闲状态的技师才能够上钟！"), platform::ui::vbExclamation);
            return;
        }
        // A caller that takes no technicians keeps its lines; the picker closes as usual.
        core::PassOver([&] { s.receiver->InsertMtlEx(HandBackCell(grid, row, "Code"), HandBackCell(grid, row, "Name"), HandBackCell(grid, row, "OrderNo")); });
    } else if (s.softID == kRooms) {
        if (HandBackCell(grid, row, "State").toDouble() != 0) {
            platform::ui::MsgBox(QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"), platform::ui::vbExclamation);
            return;
        }
        // A caller that takes no rooms keeps its lines; the picker closes as usual.
        core::PassOver([&] { s.receiver->InsertMtlEx(HandBackCell(grid, row, "Code"), HandBackCell(grid, row, "Name"), QString()); });
    } else {
        std::vector<int> rows = ChosenRows(grid);
        // A row the caller refuses is left out; the other rows still go back.
        for (int chosen : rows)
            core::PassOver([&] {
                s.receiver->SetControlText(HandBackCell(grid, chosen, "Code"), HandBackCell(grid, chosen, "Name"),
                                           HandBackCell(grid, chosen, "ID").toLong());
            });
        std::sort(rows.rbegin(), rows.rend());
        for (int chosen : rows)
            if (chosen > 0)
                // A row that cannot leave the list is only shown once more.
                core::PassOver([&] { grid.RemoveItem(chosen); });
    }
    if (s.isMulInsert == 0)
        window.Unload();
}

} // namespace

void ReturnSelection(dlgCustomer& window, long lOper) {
    ListState& s = window.State();
    if (!s.receiver)
        return;
    if (lOper == 0) {
        ReturnRows(window, s);
    } else if (lOper == 1) {
        // The selected group goes to the caller; the window stays open.
        // A caller that takes no group keeps its own; the window stays open anyway.
        core::PassOver([&] {
            const platform::tree::Node node = s.nav.treeGroup->SelectedItem();
            if (!node)
                return;
            const QString key = node.Key();
            s.receiver->SetSelGroup(key.left(key.size() - 1).toLong(), node.Text(), s.nav.treeGroup->Tag().toString());
        });
    }
}

} // namespace objlist
