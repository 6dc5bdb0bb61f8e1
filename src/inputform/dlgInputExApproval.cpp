// The approval grid of the input form: the approver columns offer a pick
// button, and the approvers picked for a step join its list once each.
#include "InputFormState.h"

#include "core/ErrorLog.h"
#include "core/UserLists.h"
#include "platform/grid/GridControl.h"

void dlgInputEx::grdAuth_BeforeEdit(int /*row*/, int col) {
    try {
        const QString key = grdAuth->ColKey(col).toLower();
        if (key == QStringLiteral("authmanlist") || key == QStringLiteral("uselist") ||
            key == QStringLiteral("uselistperm"))
            grdAuth->SetColComboList(col, QStringLiteral("..."));
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdAuth_BeforeEdit"));
    }
}

void dlgInputEx::grdAuth_CellButtonClick(int row, int col, const QStringList& pickedNames) {
    try {
        if (grdAuth->ColKey(col) != QStringLiteral("authmanlist"))
            return;
        QString list = grdAuth->TextMatrix(row, col);
        for (const QString& name : pickedNames) {
            if (name.isEmpty() || core::UserListNames(list, name))
                continue;
            list = list.isEmpty() ? name : list + QStringLiteral(",") + name;
        }
        grdAuth->SetTextMatrix(row, col, list);
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdAuth_CellButtonClick"));
    }
}
