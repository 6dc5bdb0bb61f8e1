#pragma once

#include "dlgInputEx.h"

#include "core/Numbers.h"

#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QDialog>

#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <memory>

class QAction;

// The state every file of the input form shares: the set-up, the record
// type's definition, the loaded record's facts and the form's flags.
struct dlgInputEx::Private {
    // Set-up.
    long mlngOperType = 0;
    // The operation the form was opened with: rights and the save's checks
    // go by it, while mlngOperType turns to editing once a new record is
    // stored, so that input typed after that save updates the same record.
    long mlngOpenedOperType = 0;
    long mlngObjID = 0;
    QPointer<platform::grid::GridControl> mgrdParent;
    QPointer<platform::tree::TreeView> mtrvParent;
    bool mbFromTree = false;
    QString mstrObjDetail;
    platform::db::RecordsetPtr mrsParent;
    QString mstrTableGroup;
    long mlngMsgID = 0;
    long mlngNeedAuth = 0;
    long mlngShowSelObjSet = 0;
    long mlngPID = 0;
    long mlngRelID = 0;
    platform::db::DbGate11* mDbAdo = nullptr;
    QString mstrCaptionFlag;
    long mlngAuthMode = 0;
    long mlngPropType = 0;
    long mlngFlowID = 0;
    // The lines of a finished record keep what they hold even where their
    // toolbar stays usable for printing.
    bool mbLinesLocked = false;

    // The record type's definition.
    QString mstrCaption;
    QString mstrTableName;
    QString mstrParentPath;
    QString mstrRptFileName;
    bool mbAutoCode = false;
    QString mstrPreCode;
    QString mstrDateField;
    QString mstrFormat;
    // The numbers GetNewCode put into the code inputs, by field: a number
    // still standing there when a new record is saved is checked again inside
    // the save, where another workstation may have stored it meanwhile.
    QHash<QString, QString> mDrawnCodes;
    QString mstrTableView;
    QString mstrDateCode;
    QString mstrTGField;
    QString mstrRelField = QStringLiteral("PID");
    long mlngShowSelObj = 0;
    long mlngShowExec = 0;
    QString mstrCheckCode = QStringLiteral("1");
    QString mstrFieldList;
    QString mstrFieldCrypt;
    QString mstrFieldStrict;

    // The loaded record.
    long mlngID = 0;
    long mlngCheckFlag = 0;
    long mlngFlagE = 0;
    long mlngGroupID = 0;
    QString mstrBillMan;
    QString mstrAuthMan;
    // The records stored in this opening (keep-adding stores several), by
    // ID with their code as stored, in the order first stored.
    QList<std::pair<long, QString>> mSavedRecords;
    // The stored record as the form read it (or as its last save left it),
    // by lower-case column name; empty for a record not stored yet. A save
    // writes over the stored record only while it still holds these values.
    QHash<QString, QVariant> mReadRecord;
    // The last operation-log row when the record was read: a change logged
    // after it names who changed the record.
    qlonglong mLogMark = 0;
    // What each save logs for the record it stored; empty: nothing.
    QString mSaveLogAction;

    // Flags.
    bool mbLoaded = false;
    // Set once the panes had their stored sizes restored on the first
    // showing; sizes are stored on closing only then.
    bool mbPanesLaid = false;
    long mlngShowNav = -1;
    bool mbSaved = false;
    bool mbChanged = false;
    bool mbCancel = false;
    // A new step record of an approval flow that has no further step.
    bool mbFlowFinished = false;
    // Serialising the record into the inputs changes them without the user.
    bool mbFilling = false;
    // The key of the input a picker fills, and who receives a picked user
    // (0 none, 1 a user-list cell of the detail grid, 2 the next approvers,
    // 3 the approver cell of the approval grid).
    QString mstrCurField;
    long mlngPickTarget = 0;
    // While the owner button's picker is open: the table its list shows and
    // the record type that summarises a picked row.
    QString mstrPickOwnerTable;
    long mlngPickOwnerType = 0;
    // The approvers picked for the approval grid's cell, in picking order.
    QStringList mPickedApprovers;
    // The detail cell under the date picker; -1 while it is closed.
    int mlngEditRow = -1;
    int mlngEditCol = -1;
    // 1 once the inspection state was set to anything but "在检".
    long mlngJYStateFlag = 0;

    std::unique_ptr<ControlItems> mCtrlItems;
    std::map<QString, QAction*> topButtons;
    std::map<QString, QAction*> propButtons;
    QPointer<QDialog> host;
    QString caption = QStringLiteral("增加对象窗口");
};

namespace inputform {

// Grid types and record types with rules of their own.
inline constexpr long kApprovalGridType = 95;
// The step records of an approval flow: a new one takes the owner's next step.
inline constexpr long kFlowStepGridType = 6085;

// The lists stored as "Name|Name|": the names before the last "|" (a list
// without a closing "|" loses its last name, as every reader of these lists
// does).
QStringList ListedFields(const QString& list);

// A number as the form writes it into inputs, totals and cells: plain
// decimal, which the save's number check reads back.
inline QString ShortText(double value) { return core::NumberText(value); }

// Table and column names from definitions: only plain names go into statements.
bool IsPlainName(const QString& name);

// Whether the field or column key is one of the keys, letter case ignored.
bool KeyIn(const QString& key, std::initializer_list<const char*> keys);

// The configuration row of the record type's pane sizes.
QString PaneEntry(long gridType);

// The database the form reads and writes records in.
platform::db::DbGate11* AccountSet();

} // namespace inputform
