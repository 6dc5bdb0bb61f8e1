#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "CommandRights.h"
#include "ListPopupMenu.h"
#include "ListState.h"
#include "RecordRequests.h"

#include "controls/GroupTreeMoves.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RecordText.h"
#include "core/SqlLookup.h"
#include "ListRows.h"
#include "core/UserOptions.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExKeyEnter.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "security/UserPermissions.h"

// The main grid's events: which cells may be edited and what an edit
// writes, what a double-click opens in each of the window's modes, keys and
// the start of a drag towards the group tree.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

namespace {

// The one view-only list whose records an administrator may still open.
constexpr long kOpenableViewOnlyGrid = 5114;

bool IsApprovalCheck(const QString& key) {
    return key == QLatin1String("@AuthPass") || key == QLatin1String("@AuthNoPass") ||
           key == QLatin1String("@AuthSubmit");
}

QString GridCell(const platform::grid::GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col >= 0 ? grid.TextMatrix(row, col) : QString();
}

// A lock flag as its text reads: empty or "0"/"False" unlocked.
bool ReadsAsTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true"))
        return true;
    bool number = false;
    const double value = t.toDouble(&number);
    return number && value != 0;
}

} // namespace

// Ticking pass clears no-pass on the row and back; on the first data row the
// tick (or its absence) goes to every row, as the grid writes a check box.
// The approval state does not change what a tick does.
void dlgCustomer::GridAuthSel(platform::grid::GridControl& grid, const QString& sColKey, long, long& lRow) {
    const QString& key = sColKey;
    const int row = int(lRow);
    const int col = grid.ColIndex(key);
    const int pass = grid.ColIndex(QStringLiteral("@AuthPass"));
    const int noPass = grid.ColIndex(QStringLiteral("@AuthNoPass"));
    if (col < 0)
        return;
    const bool ticked = ReadsAsTrue(grid.TextMatrix(row, col));
    const int other = col == pass ? noPass : col == noPass ? pass : -1;
    const int first = grid.FixedRows();
    const bool wholeColumn = row == first;
    const int to = wholeColumn ? grid.Rows() - 1 : row;
    for (int r = row; r <= to; ++r) {
        if (wholeColumn)
            grid.SetTextMatrix(r, col, ticked ? QStringLiteral("True") : QStringLiteral("False"));
        if (ticked && other >= 0)
            grid.SetTextMatrix(r, other, QStringLiteral("False"));
    }
}

namespace {

// A list shown without its group pane has no selected group to give a record
// its context: a record that belongs to one of the group table (its ObjID)
// brings that record along, and its text as the record's detail.
void ReadParentRecord(ListState& s, QString& detail, platform::db::RecordsetPtr& parent) {
    platform::db::DbGate11* db = AccountSetOf(s);
    platform::db::RecordsetPtr record = s.adoRs && !s.adoRs->Eof() ? s.adoRs : nullptr;
    if (!record && s.curID > 0) {
        record = mdlJxc::GetRsByID(int(s.curID), db, s.tableName);
        if (!s.adoRs)
            s.adoRs = record;
    }
    if (s.tableGroup.isEmpty() || !record || record->Eof() || !record->HasField(QStringLiteral("ObjID")))
        return;
    const platform::db::RecordsetPtr group =
        mdlJxc::GetRsByID(record->Value(QStringLiteral("ObjID")).toInt(), db, s.tableGroup);
    if (!group || group->Eof())
        return;
    parent = group;
    detail = mdlJxc::GetTextFromRs(int(s.gridTypeG), group.get(), 0).toString();
}

} // namespace

bool WriteCellBack(platform::db::DbGate11* db, const QString& table, const QString& key, const QString& text, long id) {
    if (!db || id <= 0 || key.isEmpty() || key.startsWith(QLatin1Char('@')) || table.isEmpty())
        return false;
    // Keys come from the grid type, the table from the definition; both go in
    // brackets so no key can carry more than a column name.
    if (key.contains(QLatin1Char(']')) || table.contains(QLatin1Char(']')))
        return false;
    return db->ExecSqlParams(QStringLiteral("Update [") + table + QStringLiteral("] Set [") + key +
                                 QStringLiteral("]=? Where ID=?"),
                             {text, qlonglong(id)});
}

void dlgCustomer::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    if (d->receiver)
        cancel = true;
    const QString key = d->grdPage->ColKey(col);
    if (IsApprovalCheck(key) || key == QLatin1String("@AuthNote")) {
        cancel = ReadsAsTrue(GridCell(*d->grdPage, row, QStringLiteral("@IsLock")));
        return;
    }
    // The list is read-only in the grid: records change in their form.
    cancel = true;
}

void dlgCustomer::grdPage_AfterEdit(int row, int col) {
    try {
        platform::grid::GridControl& grid = *d->grdPage;
        const QString key = grid.ColKey(col);
        if (IsApprovalCheck(key)) {
            long edited = row;
            GridAuthSel(grid, key, d->authState, edited);
            return;
        }
        // Other columns were written when the edit was committed
        // (grdPage_ValidateEdit); the note column belongs to the grid alone.
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

void dlgCustomer::grdPage_DblClick() {
    if (d->receiver) {
        ReturnSelection(*this, 0);
        return;
    }
    if (d->browState == 1 && !(d->gridType == kOpenableViewOnlyGrid && mdlSystem::IsAdministrator()))
        return;
    if (d->authBatch == 1) {
        const int col = d->grdPage->MouseCol();
        const QString key = col >= 0 ? d->grdPage->ColKey(col) : QString();
        if (col < 0 || IsApprovalCheck(key) || key == QLatin1String("@IsLock"))
            return;
    }
    if (d->msgID == 0)
        d->msgID = RecordRightsID(0);
    if (d->nav.curGroupIndex == -1)
        d->nav.curGroupIndex = 0;
    const long operation = d->authState == 1 ? Code(RecordOperation::Audit) : Code(RecordOperation::Edit);
    const int row = d->grdPage->Row();
    if (row < d->grdPage->FixedRows())
        return;
    // A row of an approval-entry list stands for a record of its own type:
    // that record opens, to be approved from the list of entries waiting for
    // the user, for its maker from the lists of his own applications.
    if (d->authStateZH == 1) {
        // An entry whose record cannot be read (a list without its ObjID or
        // DBID column) opens nothing; the list below is reloaded all the same.
        core::PassOver([&] { ProcAuthZH(operation); });
        // The entry's step has moved on (or the entry is done): the list
        // shows where it stands now.
        if (d->authState == 1)
            LoadMainRSToGrid(QString(), 0);
        return;
    }
    QString detail;
    platform::db::RecordsetPtr parent;
    if (!d->showNav) {
        // Without the group's record the record opens without its parent.
        core::PassOver([&] { ReadParentRecord(*d, detail, parent); });
        if (d->browState == 1) {
            // A row that names no record to view opens nothing.
            core::PassOver([&] { ProcAuthZH(Code(RecordOperation::Browse)); });
            return;
        }
    }
    // Bills open in the bill editor, records in the input form.
    if (d->defTable == QLatin1String("OrderList")) {
        ProcOrder(operation, d->orderType, *d->grdPage);
    } else {
        OpenListedRecord(*this, operation, d->gridType, d->msgID, 0, detail, parent);
    }
    if (!d->showNav && d->authState == 1)
        LoadMainRSToGrid(QString(), 0);
}

void dlgCustomer::grdPage_KeyDown(int& keyCode, int shift) {
    if (IsMenuKey(keyCode, shift)) {
        ShowPopupMenu(d->receiver ? 5 : 1);
        return;
    }
    // A key the grid's editing cannot take is left to the key's own rule below.
    core::PassOver([&] { mdlGridEx::GridKeyPressEdit(d->grdPage, keyCode, shift); });
    grdPage_KeyDownEx(*d->grdPage, keyCode, shift);
}

void dlgCustomer::ProcAuthZH(long eOper) {
    platform::grid::GridControl& grid = *d->grdPage;
    // A bill list's entries are its own bills.
    if (d->defTable == QLatin1String("OrderList")) {
        ProcOrder(eOper, d->orderType, grid);
        return;
    }
    const int row = grid.Row();
    const long objID = GridCell(grid, row, QStringLiteral("ObjID")).toLong();
    const long dbID = GridCell(grid, row, QStringLiteral("DBID")).toLong();
    QString table;
    QString groupTable;
    if (core::gDbSys) {
        const platform::db::RecordsetPtr rs =
            core::gDbSys->OpenRsParams(QStringLiteral("Select * From DBTblList Where GridType=?"), {qlonglong(dbID)});
        if (rs && !rs->Eof()) {
            table = rs->Value(QStringLiteral("tblName")).toString();
            groupTable = rs->Value(QStringLiteral("TableGroup")).toString();
        }
    }
    // A bill's entry carries its bill kind's grid type, which no record type has.
    if (table.isEmpty() && OpenEntryBill(eOper, dbID, GridCell(grid, row, QStringLiteral("Code"))))
        return;
    OpenRecord(*this, eOper, -1, dbID, table, groupTable, 0, objID);
}

} // namespace objlist
