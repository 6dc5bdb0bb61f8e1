#include "dlgCustomer.h"

#include "ListState.h"
#include "ListToolbars.h"
#include "ListWriteGuard.h"
#include "RecordRequests.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/UserOptions.h"
#include "grid/mdlGridExAuth.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QAction>

// The navigation tree's expansion and menu, the batch-submit button and
// column that follow the approval state chosen there, and the keys that add
// a record from the main grid.
namespace objlist {

namespace {

constexpr int kQuickAddInsert = 45;
constexpr int kQuickAddDown = 40;
constexpr int kShiftCtrl = 2;

} // namespace

void dlgCustomer::treeNavigate_Expand(const QString& nodeKey) {
    platform::tree::TreeView& tree = *d->nav.treeNavigate;
    if (!tree.Nodes().Exists(nodeKey) || !d->db)
        return;
    core::LoggedSteps steps(this, QStringLiteral("treeNavigate_Expand"));
    steps.Run([&] {
        const platform::tree::Node node = tree.Nodes().Item(nodeKey);
        const platform::tree::Node first = node.Child();
        if (first && first.Key() == mdlIndex::GetTempNodeKey(nodeKey))
            mdlIndex::LoadIndexChild(tree, d->db, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), node, false,
                                     QStringLiteral("Name"));
        mdlIndex::LoadIndexEx(tree, d->db, node, 0, false, QString());
    });
}

void dlgCustomer::treeNavigate_MouseDown(int button) {
    if (button == 2) // the right button
        ShowPopupMenu(8);
}

void dlgCustomer::UpdateUI() {
    if (d->needAuth != 1)
        return;
    ShowSubmitByApprovalState();
}

platform::grid::GridControl* dlgCustomer::GetActiveGrid() const { return d->grdPage; }

void dlgCustomer::grdPage_KeyDownEx(platform::grid::GridControl& grid, int keyCode, int shift) {
    try {
        const bool insert = keyCode == kQuickAddInsert && (shift == 0 || (shift & kShiftCtrl) != 0);
        const bool append = keyCode == kQuickAddDown && core::gKeyDownAppend != 0 && grid.Row() == grid.Rows() - 1;
        if (!insert && !append)
            return;
        // A quick add writes a record like the add command: never from a
        // picker, a view-only or an approval list (the key is passed over),
        // and only with the list's add right (the refusal is shown).
        if (d->receiver || d->browState != 0 || d->authState != 0)
            return;
        ObjectAddDel(*this, kOperAdd);
    } catch (...) {
        mdlFile::WriteErrorLog(&grid, QStringLiteral("grdPage_KeyDownEx"));
    }
}

} // namespace objlist
