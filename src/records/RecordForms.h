#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QWidget;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The road by which windows add, copy, edit and approve one record of any
// data-driven record type: the record operations check the right, find the
// record, open the input form on it modal and hand its result back. The
// input form lives above this folder; it registers itself as the form these
// operations open.
namespace records {

// The input form as the record operations drive it.
class RecordForm {
public:
    virtual ~RecordForm() = default;
    virtual void SetDbAdo(platform::db::DbGate11* db) = 0;
    virtual void Init(long operation, long gridType, long parentID, platform::grid::GridControl* grid,
                      const platform::db::RecordsetPtr& record, const QString& detail,
                      const platform::db::RecordsetPtr& parentRecord, const QString& groupTable, long msgID) = 0;
    virtual void SetNeedAuth(long needAuth) = 0;
    virtual void SetPID(long parentID) = 0;
    virtual void SetRelID(long relatedID) = 0;
    virtual void SetShowSelObj(long showSelObj) = 0;
    // Each save that stores the record writes an operation-log row with this
    // action, in the save's own transaction, so the row is never lost nor
    // written for a save that did not commit.
    virtual void LogSavesAs(const QString& action) = 0;
    // Shows the form modal over owner (null: the main window) and returns
    // when it has closed.
    virtual void ShowModal(QWidget* owner) = 0;
    // 1 after the record was saved, 2 when nothing was saved.
    virtual long Result() const = 0;
    // The codes of the records the form stored, one a record (keep-adding
    // stores several), each as it was stored: the new record's own code or
    // number, the edited record's code after the change.
    virtual QStringList SavedCodes() const = 0;
};

using RecordFormFactory = std::function<std::unique_ptr<RecordForm>()>;
void SetRecordFormFactory(RecordFormFactory factory);
bool HasRecordForm();

} // namespace records

namespace mdlDoc {

// The arguments of the add-or-edit operation, in the order callers pass them.
struct RecordRequest {
    long operation = 0;                          // a shell::RecordOperation code: Add, CopyAdd, Edit, Browse, Audit
    long parentID = 0;                           // the group or owner
    platform::grid::GridControl* grid = nullptr; // the calling grid: its current row names the record
    long gridType = 0;                           // the record type
    QString table;
    QString detail;
    platform::db::RecordsetPtr parentRecord;
    QString groupTable;
    long msgID = 0;                       // the command whose right is checked; 0 or less: none
    platform::db::DbGate11* db = nullptr; // instead of the account set
    long addChild = 0;                    // 1: a child of the current top-level row
    long relatedID = 0;
    long needAuth = 0;
    long recordID = 0;    // below 1: the grid's current row
    long showSelObj = -1; // the calling list window's choice of owner, when it has one
};

// Adds, copies, edits or approves the record through the input form; the
// form's result (1 saved, 2 not), or 0 when no form was shown (a refused
// right, no record to edit, a child of a child). Each record the form
// stored gets an operation-log row with its own code, when the operation
// log is on.
long ObjectAddEdit(const RecordRequest& request, QWidget* owner = nullptr);

// The same from the window registry's set-up arguments (see RecordRequest;
// the grid comes as a QObject*, the parent record as a RecordsetPtr or
// nothing, the database as nothing).
long ObjectAddEdit(const QVariantList& args, QWidget* owner);

// Carries out the repair (Equip_WXJH) or inspection plan (Equip_JYJH) in the
// grid's current row: a new repair (6003) or inspection record (6022) that
// refers to the plan. 0 for another table.
long ObjectAddExec(platform::grid::GridControl* grid, const QString& planTable, long parentID, const QString& detail);

// Opens for editing the record an approval-list row names (OrderID,
// OrderType, ObjID, TableName), when the user may open records there and
// the row's table is its record type's own.
long ObjectEditFind(platform::grid::GridControl* grid, platform::db::DbGate11* db, long msgID);

} // namespace mdlDoc
