#include "ListState.h"
#include "dlgCustomer.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "grid/mdlGridExAuth.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "records/ApprovalBatch.h"

#include <QAction>
#include <QToolBar>

// Batch approval in the list window: a list opened for batch work (and an
// ordinary list of a record type that runs through approval flows) shows
// the tick columns and the "批量提交" button, which acts on the ticked rows
// through the approval engine and then loads the list again.
namespace objlist {

namespace {

bool RecordTypeNeedsApproval(long gridType) {
    if (!core::gDbSys || gridType <= 0)
        return false;
    const auto rs =
        core::gDbSys->OpenRsParams(QStringLiteral("Select NeedAuth From DBTblList Where ID=?"), {qlonglong(gridType)});
    return rs && !rs->Eof() && core::IntegerOf(rs->Value(0)) == 1;
}

QAction* BatchSubmitButton(dlgCustomer& window, ListState& s) {
    for (QAction* action : s.tbrTop->actions())
        if (action->objectName() == QLatin1String("BatchSubmit"))
            return action;
    QAction* action = s.tbrTop->addAction(QStringLiteral("批量提交"));
    action->setObjectName(QStringLiteral("BatchSubmit"));
    QObject::connect(action, &QAction::triggered, &window, [&window] { window.BatchSubmit(); });
    return action;
}

} // namespace

void dlgCustomer::SetUpBatchApproval() {
    ListState& s = *d;
    const bool batch = s.authBatch == 1;
    // An ordinary list of such a type submits its ticked records; no
    // tick-all row is added there, so its rows stay as loaded.
    const bool submitList =
        !batch && s.authState == 0 && s.browState == 0 && !s.receiver && RecordTypeNeedsApproval(s.gridType);
    if (!batch && !submitList)
        return;
    platform::grid::GridControl& grid = *s.grdPage;
    core::PassOver([&] {
        if (grid.ColIndex(QStringLiteral("@IsLock")) < 0)
            mdlGridEx::GridAddAuthCols(grid, s.authState);
        if (batch) {
            PrepareBatchPage();
        } else {
            mdlDoc::SetAuthGridCols(s.authState, grid, QString());
            mdlGridEx::SetAuthSubmitColHidden(grid, false);
        }
    });
    BatchSubmitButton(*this, s)->setVisible(true);
}

void dlgCustomer::PrepareBatchPage() {
    // The navigation node the list was filtered by decides whether records
    // are ticked for submission there.
    if (d->authBatch == 1)
        mdlDoc::SetAuthGridCols(d->authState, *d->grdPage, d->navText);
}

void dlgCustomer::BatchSubmit() {
    ListState& s = *d;
    core::PassOver([&] { mdlDoc::SaveAuthInfoAll(s.authState, s.caption, *s.grdPage, s.gridType, s.tableName); });
    LoadMainRSToGrid(QString(), 0);
}

} // namespace objlist
