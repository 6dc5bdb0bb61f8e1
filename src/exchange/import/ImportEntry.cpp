#include "ImportEntry.h"

#include "dlgImpData.h"

#include "controls/ModalShow.h"
#include "core/ErrorLog.h"
#include "exchange/ExchangeWindows.h"
#include "objlist/dlgCustomer.h"


#include <memory>

namespace mdlIO {

namespace {

// The list window that asked, when a list window asked.
objlist::dlgCustomer* CallingList(QWidget* owner) {
    for (QWidget* up = owner; up; up = up->parentWidget())
        if (auto* list = qobject_cast<objlist::dlgCustomer*>(up))
            return list;
    return nullptr;
}

void RunDialog(long mode, long id, long gridType, const QString& groupTable, const QString& table,
               const QString& caption, QWidget* owner, bool showRows) {
    try {
        objlist::dlgCustomer* list = CallingList(owner);
        auto dialog = std::make_unique<dlgImpData>(exchange::MainWindowWidget());
        dialog->Init(mode, list, showRows && list ? list->grdPage() : nullptr, gridType, groupTable, table, id, caption);
        controls::ShowModal(*dialog);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), mode == 0 ? QStringLiteral("ProcImport")
                                                                  : QStringLiteral("ProcImportProp"),
                               QString(), QString::fromUtf8(e.what()));
    }
}

} // namespace

void ProcImport(long parentID, long gridType, const QString& tableGroup, const QString& table, const QString& caption,
                QWidget* owner) {
    RunDialog(0, parentID, gridType, tableGroup, table, caption, owner, true);
}

void ProcImportProp(long ownerID, long gridType, const QString& ownerTable, const QString& table,
                    const QString& caption, QWidget* owner) {
    RunDialog(2, ownerID, gridType, ownerTable, table, caption, owner, false);
}

} // namespace mdlIO
