/*
 * Opens the import dialog for four kinds of target: main records, property rows, tree entries and
 * goods lines. Each entry point passes RunDialog a function that calls the matching Init variant,
 * and RunDialog creates the dialog, runs that function and then shows the dialog modally. No
 * result is returned.
 */
#include "ImportEntry.h"

#include "dlgImpData.h"

#include "controls/ModalShow.h"
#include "core/ErrorLog.h"
#include "exchange/ExchangeWindows.h"
#include "objlist/dlgCustomer.h"

#include <functional>
#include <memory>

namespace mdlIO {

namespace {

// The list window that asked, when a list window asked.
objlist::dlgCustomer* CallingList(QWidget* owner) {
    // The search starts at the owner itself and climbs its parents; a null owner, or one outside
    // any list window, gives null.
    for (QWidget* up = owner; up; up = up->parentWidget())
        if (auto* list = qobject_cast<objlist::dlgCustomer*>(up))
            return list;
    return nullptr;
}

// Sets the dialog up and shows it; a failure is logged under the entry point.
void RunDialog(const QString& procedure, const std::function<void(dlgImpData&)>& setUp) {
    // The set-up function runs before this call returns, so the callers' lambdas may capture their
    // arguments by reference. If it throws, the dialog is destroyed without being shown.
    try {
        auto dialog = std::make_unique<dlgImpData>(exchange::MainWindowWidget());
        setUp(*dialog);
        controls::ShowModal(*dialog);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), procedure, QString(), QString::fromUtf8(e.what()));
    }
}

} // namespace

void ProcImport(long parentID, long gridType, const QString& tableGroup, const QString& table, const QString& caption,
                QWidget* owner) {
    RunDialog(QStringLiteral("ProcImport"), [&](dlgImpData& dialog) {
        objlist::dlgCustomer* list = CallingList(owner);
        // Without a calling list window both the list and its grid are passed as null.
        dialog.Init(0, list, list ? list->grdPage() : nullptr, gridType, tableGroup, table, parentID, caption);
    });
}

void ProcImportProp(long ownerID, long gridType, const QString& ownerTable, const QString& table,
                    const QString& caption, QWidget* owner, platform::grid::GridControl* grid) {
    RunDialog(QStringLiteral("ProcImportProp"), [&](dlgImpData& dialog) {
        // The grid comes from the caller, not from the list window, and ownerTable and ownerID
        // take the places that ProcImport gives to tableGroup and parentID.
        dialog.Init(2, CallingList(owner), grid, gridType, ownerTable, table, ownerID, caption);
    });
}

void ProcImportTree(long parentID, long gridType, const QString& tableGroup, const QString& table,
                    const QString& caption, QWidget* owner) {
    RunDialog(QStringLiteral("ProcImportTree"), [&](dlgImpData& dialog) {
        // The owner is handed over as it is, with no search for a list window.
        dialog.InitTree(owner, parentID, gridType, tableGroup, table, caption);
    });
}

void GridImportMtl(QWidget* owner, platform::grid::GridControl* lineGrid, long gridType, const QString& lineTable,
                   long ownerID, shell::ImportedRowsReceiver* receiver) {
    RunDialog(QStringLiteral("GridImportMtl"), [&](dlgImpData& dialog) {
        dialog.InitEx(owner, lineGrid, gridType, lineTable, ownerID, receiver);
    });
}

} // namespace mdlIO
