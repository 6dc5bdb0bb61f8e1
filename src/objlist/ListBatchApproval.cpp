#include "ListState.h"
#include "dlgCustomer.h"

#include "core/Numbers.h"
#include "core/PassOver.h"
#include "grid/mdlGridExAuth.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "records/ApprovalBatch.h"

#include <QAction>

// Batch approval in the list window: a list opened for batch work shows the
// tick columns and the top band's "批量提交" button, which acts on the ticked
// rows through the approval engine and then loads the list again.
namespace objlist {

namespace {

// An entry that has only been submitted carries the submission's own result;
// nobody has decided on it yet, so its result cell stays empty.
void ClearSubmissionResults(platform::grid::GridControl& grid) {
    const int result = grid.ColIndex(QStringLiteral("AuthResult"));
    const int stepNo = grid.ColIndex(QStringLiteral("AuthStepNo"));
    const int status = grid.ColIndex(QStringLiteral("AuthStatus"));
    if (result < 0 || stepNo < 0 || status < 0)
        return;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, status) == QStringLiteral("等待办理") &&
            core::LeadingInteger(grid.TextMatrix(row, stepNo)) == 0 && !grid.TextMatrix(row, stepNo).isEmpty())
            grid.SetTextMatrix(row, result, QString());
}

} // namespace

void dlgCustomer::SetUpBatchApproval() {
    ListState& s = *d;
    if (s.authBatch != 1)
        return;
    platform::grid::GridControl& grid = *s.grdPage;
    core::LoggedSteps steps(this, QStringLiteral("SetUpBatchApproval"));
    steps.Run([&] {
        if (grid.ColIndex(QStringLiteral("@IsLock")) < 0)
            mdlGridEx::GridAddAuthCols(grid, s.authState);
        // The tick columns take the user's clicks and keys; the before-edit
        // rule keeps every other column read-only.
        grid.SetEditable(platform::grid::EditKbdMouse);
        PrepareBatchPage();
    });
}

void dlgCustomer::ShowSubmitByApprovalState() {
    QAction* submit = ToolButton(0, QStringLiteral("BatchSubmit"));
    bool hideColumn = true;
    if (d->nav.navText == QStringLiteral("未提交/未通过")) {
        if (submit)
            submit->setVisible(true);
        hideColumn = false;
    } else if (d->nav.navText == QStringLiteral("等待办理") || d->nav.navText == QStringLiteral("办理审结")) {
        if (submit)
            submit->setVisible(false);
    }
    mdlGridEx::SetAuthSubmitColHidden(*d->grdPage, hideColumn);
}

void dlgCustomer::PrepareBatchPage() {
    // The navigation node the list was filtered by decides whether records
    // are ticked for submission there.
    if (d->authBatch != 1)
        return;
    mdlDoc::SetAuthGridCols(d->authState, *d->grdPage, d->nav.navText);
    ClearSubmissionResults(*d->grdPage);
}

void dlgCustomer::BatchSubmit() {
    ListState& s = *d;
    core::LoggedSteps steps(this, QStringLiteral("BatchSubmit"));
    steps.Run([&] { mdlDoc::SaveAuthInfoAll(s.authState, s.caption, *s.grdPage, s.gridType, s.tableName); });
    // The list reloads as its navigation node filters it; without a node, as
    // it was loaded (the node's text is no condition).
    if (const platform::tree::Node node = s.nav.treeNavigate->SelectedItem())
        treeNavigate_NodeClick(node.Key());
    else
        LoadMainRSToGrid(QString(), 0);
}

} // namespace objlist
