#pragma once

#include "objlist/ObjList.h"
#include "objlist/dlgCustomer.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QStringList>
#include <QVariant>

#include <memory>

// What the list window's tests share: the windows as the program makes
// them, the texts of a grid column, a value of the account set and a
// permission entry of the logged-in user.
namespace listtest {

// A list document of a soft id, made as the main window makes it.
inline std::unique_ptr<objlist::dlgCustomer> Document(long softID) {
    std::unique_ptr<QWidget> made = objlist::MakeDocument(softID);
    return std::unique_ptr<objlist::dlgCustomer>(qobject_cast<objlist::dlgCustomer*>(made.release()));
}

// The contracts list the main window opens after login.
inline objlist::dlgCustomer* StartWindow(testsupport::MainWindowSession& session) {
    return qobject_cast<objlist::dlgCustomer*>(session.Window().GetActiveDocEx(4, 0, 0));
}

inline int DataRows(const objlist::dlgCustomer& window) {
    return window.grdPage()->Rows() - window.grdPage()->FixedRows();
}

// The texts of a grid's data rows in the column of a key; none without that column.
inline QStringList GridColumn(const platform::grid::GridControl& grid, const char* key) {
    QStringList texts;
    const int col = grid.ColIndex(QString::fromLatin1(key));
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// The first value of a statement on the account set.
inline QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// The logged-in user's entry for a command, its operations as letters.
inline void SetPermission(long command, const char* letters) {
    security::clsPerm perm;
    perm.UserID = security::gPermUserID;
    perm.MsgID = command;
    perm.PermString = QString::fromLatin1(letters);
    security::gDicPerm.insert(perm.Key(), perm);
}

} // namespace listtest
