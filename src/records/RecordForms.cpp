/*
 * Opens the registered input form on one record and returns what it reports. The entry points
 * share one path: turn away a call that cannot go ahead with 0, settle the record's id and
 * database, read the record, get a new form from the factory, set it up through Init and the
 * setters, show it modal and read Result once it has closed. The factory is the shared state;
 * until it is registered the operations return 0. A std::exception on the way is logged and also
 * ends in 0.
 */
#include "RecordForms.h"

#include "RecordValues.h"
#include "core/TableNames.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/ListDocument.h"
#include "windows/MainWindowLookup.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace records {

namespace {

// A function-local static is built on first use, so a form may register itself during static
// initialization whatever the order of the source files.
RecordFormFactory& Factory() {
    static RecordFormFactory factory;
    return factory;
}

} // namespace

// A later registration replaces the earlier one. The HasRecordForm test keeps the operations from
// calling an empty std::function, which would throw.
void SetRecordFormFactory(RecordFormFactory factory) { Factory() = std::move(factory); }
bool HasRecordForm() { return static_cast<bool>(Factory()); }

} // namespace records

namespace mdlDoc {

namespace {

// The records' own right where the caller names no command.
constexpr long kRecordRights = shell::Id(shell::Command::RecordList);
constexpr long kAdd = shell::Code(shell::RecordOperation::Add);

// A position past the end gives an invalid QVariant, which reads as 0, an empty string or a null
// pointer, so callers may leave off trailing arguments.
QVariant Arg(const QVariantList& args, int index) { return index < args.size() ? args.at(index) : QVariant(); }
long LongArg(const QVariantList& args, int index) { return long(Arg(args, index).toLongLong()); }

QWidget* MainWindow() {
    QWidget* main = shell::MainWindowWidget();
    return main ? main : QApplication::activeWindow();
}

// The window that owns the form: the main window for lists and MDI
// children, the calling window itself otherwise (an input form opening a
// second one for a detail row).
QWidget* FormOwner(const platform::grid::GridControl* grid, QWidget* owner) {
    if (owner)
        return owner;
    if (!grid)
        return MainWindow();
    QWidget* window = grid->window();
    const QString name = window ? window->objectName() : QString();
    if (!window || name == QLatin1String("frmDocument") || name == QLatin1String("dlgCustomer") ||
        qobject_cast<QMdiSubWindow*>(window) || grid->parentWidget() == nullptr)
        return MainWindow();
    // An embedded grid can sit several levels below its document, so the ancestors are tested up
    // to the top before the grid's own window is taken as the owner.
    for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) || w->objectName() == QLatin1String("frmDocument") ||
            w->objectName() == QLatin1String("dlgCustomer"))
            return MainWindow();
    return window;
}

// The list window that shows the grid, whether it is a main-window document
// or a top-level list or picker; null for any other window.
const shell::ListDocument* ListWindowOf(const platform::grid::GridControl* grid) {
    for (const QWidget* w = grid ? grid->parentWidget() : nullptr; w; w = w->parentWidget())
        if (const auto* list = dynamic_cast<const shell::ListDocument*>(w))
            return list;
    return nullptr;
}

// The table name becomes part of the statement, since a name cannot be a bound parameter, so
// anything but a plain name is turned away first, without a log entry. The id -1, used when
// adding, matches no record where ids start at 1 and gives an empty recordset that still carries
// the table's columns. A failed read is logged and returned as null.
platform::db::RecordsetPtr OpenRecord(platform::db::DbGate11& db, const QString& table, long id,
                                      const char* procedure) {
    if (!records::IsPlainName(table))
        return nullptr;
    auto rs = db.OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=? Order By ID"),
                              {qlonglong(id)});
    if (!rs)
        mdlFile::WriteErrorLog("mdlDoc", QString::fromLatin1(procedure),
                               QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                   QString::number(id),
                               db.ErrorText());
    return rs;
}

} // namespace

long ObjectAddEdit(const RecordRequest& r, QWidget* owner) {
    if (!records::HasRecordForm())
        return 0;
    try {
        // Copying needs the right to add; opening for editing the right to
        // open (the form checks the right to save the change).
        using shell::RecordOperation;
        const long tested = r.operation == Code(RecordOperation::CopyAdd) ? Code(RecordOperation::Add)
                            : r.operation == Code(RecordOperation::Edit) ? Code(RecordOperation::Browse)
                                                                         : r.operation;
        if (r.msgID > 0 && mdlSystem::IsNoPermMsg(r.msgID, tested))
            return 0;
        long id = r.recordID;
        int level = 0;
        // A record id in the request wins over the grid. Otherwise the current row is used if it
        // lies below the fixed rows, and its outline level is kept for the child test below; with
        // an id in the request the level stays 0.
        if (id < 1 && r.grid && r.grid->Row() >= r.grid->FixedRows() && r.grid->Row() > 0) {
            const int row = r.grid->Row();
            id = core::LeadingInteger(records::GridCell(*r.grid, row, QStringLiteral("ID")));
            level = r.grid->RowOutlineLevel(row);
        }
        if (r.operation != kAdd && id < 1)
            return 0;
        // A current row at level 0 may get a child; one at level 1 or deeper is refused, which
        // keeps the tree at two levels.
        if (r.addChild == 1 && level > 0) {
            platform::ui::MsgBox(QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！"),
                                 platform::ui::vbExclamation);
            return 0;
        }
        platform::db::DbGate11* db = r.db ? r.db : core::gDbAdo.get();
        platform::db::RecordsetPtr record;
        // Adding reads with id -1 even if the grid gave an id, because that row then matters just
        // as a possible parent. With no connection the record stays null and the form opens all
        // the same.
        if (db)
            record = OpenRecord(*db, r.table, r.operation == kAdd ? -1 : id, "ObjectAddEdit");
        std::unique_ptr<records::RecordForm> form = records::Factory()();
        // The connection is handed over before Init, which may already need it.
        if (r.db)
            form->SetDbAdo(r.db);
        form->Init(r.operation, r.gridType, r.parentID, r.grid, record, r.detail, r.parentRecord, r.groupTable,
                   r.msgID);
        if (r.needAuth != 0)
            form->SetNeedAuth(r.needAuth);
        // The child's parent is the current row's record; with no current row
        // it has none (the list's group is no record of this table).
        if (r.addChild == 1)
            form->SetPID(id);
        if (r.relatedID > 0)
            form->SetRelID(r.relatedID);
        // A list window hands on its caller's choice of picking the owner.
        if (r.showSelObj >= 0)
            form->SetShowSelObj(r.showSelObj);
        else if (const shell::ListDocument* list = ListWindowOf(r.grid))
            form->SetShowSelObj(list->GetShowSelObj());
        // Only what was stored is logged, each record by its own code as the
        // save stored it, with the save itself.
        form->LogSavesAs(r.operation == kAdd ? QStringLiteral("增加") : QStringLiteral("修改"));
        // ShowModal returns after the form has closed, so the request's grid and connection must
        // outlive this call.
        form->ShowModal(FormOwner(r.grid, owner));
        return form->Result();
    } catch (const std::exception& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectAddEdit"), QString(), QString::fromUtf8(error.what()));
        return 0;
    }
}

// Position 9, the database, is passed over, so the record is read through the account set's
// connection.
long ObjectAddEdit(const QVariantList& args, QWidget* owner) {
    RecordRequest r;
    r.operation = LongArg(args, 0);
    r.parentID = LongArg(args, 1);
    r.grid = qobject_cast<platform::grid::GridControl*>(Arg(args, 2).value<QObject*>());
    r.gridType = LongArg(args, 3);
    r.table = Arg(args, 4).toString();
    r.detail = Arg(args, 5).toString();
    // The type is compared exactly: anything but a RecordsetPtr leaves parentRecord null instead
    // of being converted.
    if (const QVariant parent = Arg(args, 6); parent.metaType() == QMetaType::fromType<platform::db::RecordsetPtr>())
        r.parentRecord = parent.value<platform::db::RecordsetPtr>();
    r.groupTable = Arg(args, 7).toString();
    r.msgID = LongArg(args, 8);
    r.addChild = LongArg(args, 10);
    r.relatedID = LongArg(args, 11);
    r.needAuth = LongArg(args, 12);
    r.recordID = LongArg(args, 13);
    // LongArg would turn a missing argument into 0, which counts as a choice; the size test keeps
    // the default -1, so that the calling list window is asked.
    if (args.size() > 14)
        r.showSelObj = LongArg(args, 14);
    if (r.gridType == 0)
        return 0;
    return ObjectAddEdit(r, owner);
}

long ObjectAddExec(platform::grid::GridControl* grid, const QString& planTable, long parentID, const QString& detail) {
    if (!records::HasRecordForm() || !core::gDbAdo)
        return 0;
    // Lower case makes the comparison ignore how the caller writes the name: Equip_WXJH and
    // equip_wxjh both give table Equip_WX and type 6003.
    const QString plan = planTable.toLower();
    QString table;
    long gridType = 0;
    if (plan == QLatin1String("equip_wxjh")) {
        table = QStringLiteral("Equip_WX");
        gridType = 6003;
    } else if (plan == QLatin1String("equip_jyjh")) {
        table = QStringLiteral("Equip_JYJLM");
        gridType = 6022;
    } else {
        return 0;
    }
    try {
        long planID = 0;
        // Without a usable row the plan id stays 0, and the form still opens with 0 as its related
        // id.
        if (grid && grid->Row() >= grid->FixedRows() && grid->Row() > 0)
            planID = core::LeadingInteger(records::GridCell(*grid, grid->Row(), QStringLiteral("ID")));
        const auto record = OpenRecord(*core::gDbAdo, table, -1, "ObjectAddExec");
        std::unique_ptr<records::RecordForm> form = records::Factory()();
        // No grid is handed over, because its rows are plans and not records of the table being
        // added to.
        form->Init(kAdd, gridType, parentID, nullptr, record, detail, nullptr, QString(), 0);
        form->SetRelID(planID);
        form->LogSavesAs(QStringLiteral("增加"));
        form->ShowModal(MainWindow());
        return form->Result();
    } catch (const std::exception& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectAddExec"), QString(), QString::fromUtf8(error.what()));
        return 0;
    }
}

long ObjectEditFind(platform::grid::GridControl* grid, platform::db::DbGate11* db, long msgID) {
    if (!records::HasRecordForm() || !grid || grid->Row() < grid->FixedRows() || grid->Row() < 1)
        return 0;
    try {
        const int row = grid->Row();
        const long id = core::LeadingInteger(records::GridCell(*grid, row, QStringLiteral("OrderID")));
        const long type = core::LeadingInteger(records::GridCell(*grid, row, QStringLiteral("OrderType")));
        const long owner = core::LeadingInteger(records::GridCell(*grid, row, QStringLiteral("ObjID")));
        const QString table = records::GridCell(*grid, row, QStringLiteral("TableName"));
        if (id < 1)
            return 0;
        // The row names a record of any type: the user needs the right to
        // open records, and the table must be its record type's own.
        if (mdlSystem::IsNoPermMsg(msgID > 0 ? msgID : kRecordRights, shell::RecordOperation::Browse))
            return 0;
        // The row's type is looked up in the system database, and the table found there must match
        // the row's, letter case aside, before that name reaches OpenRecord. A missing system
        // connection, a failed read, an unknown type and a different table all end in the same
        // message.
        const auto definition =
            core::gDbSys ? core::gDbSys->OpenRsParams(QStringLiteral("Select tblName From DBTblList Where ID=?"),
                                                      {qlonglong(type)})
                         : nullptr;
        if (!definition || definition->Eof() ||
            core::ValueText(definition->Value(0)).compare(table, Qt::CaseInsensitive) != 0) {
            platform::ui::MsgBox(QStringLiteral("该审核记录对应的资料类型不存在，无法打开！"),
                                 platform::ui::vbExclamation);
            return 0;
        }
        platform::db::DbGate11* source = db ? db : core::gDbAdo.get();
        const auto record = source ? OpenRecord(*source, table, id, "ObjectEditFind") : nullptr;
        std::unique_ptr<records::RecordForm> form = records::Factory()();
        if (db)
            form->SetDbAdo(db);
        // The row's OrderType serves as the record type and its ObjID as the parent id.
        form->Init(shell::Code(shell::RecordOperation::Edit), type, owner, grid, record, QString(), nullptr, QString(), msgID);
        form->ShowModal(MainWindow());
        return form->Result();
    } catch (const std::exception& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectEditFind"), QString(), QString::fromUtf8(error.what()));
        return 0;
    }
}

} // namespace mdlDoc
