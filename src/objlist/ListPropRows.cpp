#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListCommandIds.h"
#include "ListRows.h"
#include "ListPages.h"
#include "ListState.h"
#include "AfterOrderUpdates.h"
#include "PropCommands.h"
#include "CommandRights.h"

#include "controls/SerialAdoRs.h"
#include "core/FailureCause.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/MainWindowProgress.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/Edition.h"
#include "core/SqlLookup.h"
#include "core/SqlLookupSupport.h"
#include "core/UserOptions.h"
#include "grid/TotalsStrip.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "records/RecordDeletion.h"
#include "platform/ui/Dialogs.h"
#include "core/MemberGrades.h"
#include "records/RecordDeletion.h"
#include "rules/aftersave/AfterSave.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QTextEdit>

#include <vector>

// The commands on the rows of the current property tab (add, edit, delete by
// the tab's kind), copying property rows to other records, the remark, the
// attachments, e-mail to the selected records, and the common panel.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

using shell::Command;
using shell::Id;

namespace {

constexpr long kRowsPage = 5;
constexpr long kAttachmentsPage = 6;
constexpr long kRemarkPage = 7;
constexpr long kEditRight = Code(RecordOperation::Edit);

bool WritesSelectedRecord(long controlType) {
    return (controlType >= 0 && controlType <= 3) || controlType == kRemarkPage;
}

void ShowExclamation(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

// Whether the configuration defines the record type a tab's rows are entered
// as; a tab without one (the approval steps) has rows no form can edit.
bool IsRecordType(long gridType) {
    platform::db::DbGate11* sys = core::gDbSys.get();
    const auto rs = sys ? sys->OpenRsParams(QStringLiteral("Select ID From DBTblList Where ID=?"), {qlonglong(gridType)})
                        : nullptr;
    return rs && !rs->Eof();
}

} // namespace

void dlgCustomer::ProcProp(long eOper) {
    PropArea& p = d->prop;
    const PropPtr tab = p.colProp ? p.colProp->ItemAt(p.curPropPage) : nullptr;
    if (!tab)
        return;
    long roleID = mdlSystem::GetPropPermID(tab->ID, tab->ControlType, tab->GridType);
    if (mdlSystem::IsNoPermMsg(roleID, eOper))
        return;
    // The input panels and the remark have no right of their own, yet they
    // write the selected record itself: changing it takes the list's right to
    // edit its records.
    if (roleID == 0 && WritesSelectedRecord(tab->ControlType) &&
        mdlSystem::IsNoPermMsg(RecordRightsID(d->msgID), kEditRight))
        return;
    const platform::grid::GridControl& page = *d->grdPage;
    if (page.Row() < page.FixedRows() || page.Row() >= page.Rows()) {
        ShowExclamation(QStringLiteral("没有选择主表内容！"));
        return;
    }
    try {
        const QString name = CellByKey(page, page.Row(), QStringLiteral("Name"));
        const QString code = CellByKey(page, page.Row(), QStringLiteral("Code"));
        const QString detail = GetDetailInfo();
        platform::grid::GridControl& grid = *p.grdProp;
        const int propRow = grid.Row();
        switch (tab->ControlType) {
        case 0:
        case 1:
        case 2:
        case 3: {
            long operation = 0;
            SerialControls(false, operation);
            break;
        }
        case kRowsPage:
            if (eOper == Code(RecordOperation::Delete)) {
                // Deleting a tab's bills is governed by their bill type's command.
                DeletePropRows(*tab, tab->OrderType != 0 ? mdlSystem::GetMsgIDByOrderType(tab->OrderType) : roleID);
            } else if (tab->OrderType != 0) {
                shell::BillRef bill;
                bill.OrderType = tab->OrderType;
                bill.ObjID = d->curID;
                if (eOper == Code(RecordOperation::Edit)) {
                    if (propRow < grid.FixedRows())
                        break;
                    bill.Code = CellByKey(grid, propRow, QStringLiteral("Code"));
                }
                if (tab->OrderType == 48 && propRow > 0)
                    bill.OrderType = long(core::LeadingNumber(CellByKey(grid, propRow, QStringLiteral("OrderType"))));
                // The party of the bill: vendors for purchase types, the old code
                // for the repair types, customers for the rest.
                QString partyField = QStringLiteral("Customer");
                QString partyValue = name;
                if (QList<long>{1, 4, 5, 31, 33}.contains(tab->OrderType)) {
                    partyField = QStringLiteral("Vender");
                } else if (tab->OrderType == 51 || tab->OrderType == 3651) {
                    partyField = QStringLiteral("OldCode");
                    partyValue = code;
                }
                roleID = mdlSystem::GetMsgIDByOrderType(tab->OrderType);
                // The editor's note is the member summary (grade, money and
                // points), which only the member bill types have.
                QString message;
                if (d->adoRs && !d->adoRs->Eof()) {
                    QString grade;
                    message = mdlSystem::GetMemInfoText(bill.OrderType, partyValue, *d->adoRs, grade);
                    bill.MemGrade = grade;
                    // This edition's bills start at the party's own discount.
                    if (core::gSoftID == 3 && d->adoRs->HasField(QStringLiteral("YHAgio")))
                        bill.Agio = core::LeadingNumber(core::ValueText(d->adoRs->Value(QStringLiteral("YHAgio"))));
                }
                if (ShowOrderDlg(roleID, grid, bill, eOper, code, partyField, partyValue, message) == 1)
                    UpdateAfterOrder(tab->TableName, &bill);
            } else {
                if (eOper == Code(RecordOperation::Edit) && propRow < grid.FixedRows())
                    break;
                if (!IsRecordType(tab->GridType)) {
                    ShowExclamation(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"));
                    break;
                }
                // The selected record is the new row's owner: its form offers
                // what belongs to it (a receipt, the contract's instalments).
                const QVariant parentRecord =
                    d->adoRs && !d->adoRs->Eof() ? QVariant::fromValue(d->adoRs) : QVariant();
                long saved = 2;
                shell::WindowRequest request =
                    ModalRequest(shell::WindowKind::InputForm, QStringLiteral("资料录入"),
                                 {{QStringLiteral("ObjectAddEdit"),
                                   {qlonglong(eOper), qlonglong(d->curID), QVariant::fromValue<QObject*>(&grid),
                                    qlonglong(tab->GridType), tab->TableName, detail, parentRecord, QString(),
                                    qlonglong(roleID), QVariant(), 0, 0, 0,
                                    qlonglong(eOper == Code(RecordOperation::Edit) ? RowID(grid, propRow) : 0)}}});
                request.result = &saved;
                shell::OpenWindow(request);
                if (saved == 1)
                    UpdateAfterOrder(tab->TableName, nullptr);
            }
            // A row the form added or a deletion took away: the numbers follow.
            NumberRecordRows(grid);
            mdlGridEx::ShowTotalsStrip(grid, *p.grdPropSum);
            break;
        case kAttachmentsPage:
            if (startup::gImgSaveMode == 1 && eOper != Code(RecordOperation::Add) && core::gImgBrowMode != 2) {
                ShowExclamation(QStringLiteral("请切换预览模式为列表模式执行此操作！"));
                break;
            }
            if (eOper == Code(RecordOperation::Add))
                AddAttachments();
            else if (eOper == Code(RecordOperation::Edit))
                RenameAttachment();
            else if (eOper == Code(RecordOperation::Delete))
                DeleteAttachments();
            break;
        case kRemarkPage: {
            platform::db::DbGate11* db = AccountSetOf(*d);
            if (db && !db->ExecSqlParams(QStringLiteral("Update ") + d->tableName + QStringLiteral(" Set Remark=? Where ID=?"),
                                         {p.rtfProp->toPlainText(), qlonglong(d->curID)}))
                mdlFile::WriteErrorLog(this, QStringLiteral("ProcProp"), QString(), db->ErrorText());
            break;
        }
        default:
            break;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcProp"));
    }
}

void dlgCustomer::DeletePropRows(const clsProp& tab, long roleID) {
    platform::grid::GridControl& grid = *d->prop.grdProp;
    // A bill takes its lines with it, other rows their child rows; the shared
    // deletion asks the user, keeps locked rows and writes the operation log.
    const QString lines = tab.OrderType != 0 ? BillLinesTable(tab.OrderType) : tab.ChildTableName;
    mdlDoc::ObjectDel(tab.GridType, roleID, grid, tab.TableName, true, {}, lines);
    // The record's dependent values are worked out again whether or not the
    // user went through with the deletion, so a stale total mends itself.
    // A bill tab's member totals are the bill refresh's business.
    if (tab.TableName.compare(QLatin1String("jxc_iock"), Qt::CaseInsensitive) != 0 &&
        mdlControl::AfterSaveAppliesTo(tab.TableName, d->tableName))
        mdlControl::UpdateAfterSave(nullptr, tab.TableName, d->curID, 0);
    // The record's dependent values follow whatever was deleted.
    UpdateAfterOrder(tab.TableName, nullptr);
}

long dlgCustomer::PropPropCopy() {
    PropArea& p = d->prop;
    const PropPtr tab = p.curProp;
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!tab || !db || tab->TableName.isEmpty())
        return 0;
    std::vector<long> sources;
    for (int row : ChosenRows(*p.grdProp))
        sources.push_back(RowID(*p.grdProp, row));
    std::vector<long> targets;
    for (int row : ChosenRows(*d->grdPage))
        targets.push_back(RowID(*d->grdPage, row));
    if (sources.empty() || targets.empty())
        return 0;
    // A failed copy is logged, not shown: the user sees no success message.
    const QStringList columns = CopyableColumns(*db, tab->TableName);
    if (columns.isEmpty()) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PropPropCopy"), tab->TableName, db->ErrorText());
        return 0;
    }
    // The database numbers each copy; the copies of one run stand or fall together.
    const QString list = columns.join(QLatin1Char(','));
    const QString insert = QStringLiteral("Insert Into ") + tab->TableName + QStringLiteral(" (ObjID,") + list +
                           QStringLiteral(") Select ?,") + list + QStringLiteral(" From ") + tab->TableName +
                           QStringLiteral(" Where ID=?");
    long copied = 0;
    const core::ProgressShown progress(QStringLiteral("开始拷贝属性内容"));
    const bool done = InOneTransaction(*db, [&] {
        const size_t n = targets.size();
        for (size_t i = 0; i < n; ++i) {
            // The bar moves on for every chosen record, the skipped one as well.
            const auto next = qScopeGuard([&] { core::ProgressValue(int(core::RoundHalfEven(double(i) * 100 / double(n)))); });
            // A chosen row without an ID (a tick-all or totals row) owns nothing.
            if (targets[i] == d->curID || targets[i] <= 0)
                continue;
            for (long source : sources) {
                if (!db->ExecSqlParams(insert, {qlonglong(targets[i]), qlonglong(source)}))
                    return false;
                ++copied;
            }
        }
        return true;
    });
    if (!done) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PropPropCopy"), insert, db->ErrorText());
        return 0;
    }
    // Only the record itself chosen copies nothing, and that is done too.
    platform::ui::MsgBox(QStringLiteral("拷贝成功!"), platform::ui::vbInformation);
    return copied;
}

void dlgCustomer::rtfProp_Validate() {
    const platform::grid::GridControl& grid = *d->grdPage;
    if (grid.Row() < grid.FixedRows())
        return;
    platform::db::DbGate11* db = AccountSetOf(*d);
    // The remark is one statement: it is stored whole or not at all, and
    // when not, the user learns that what he typed was not kept.
    core::LoggedSteps steps(this, QStringLiteral("rtfProp_Validate"));
    bool stored = true;
    steps.Run([&] {
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->tableName);
        if (!d->adoRs || d->adoRs->RecordCount() < 1 || !d->adoRs->HasField(QStringLiteral("Remark")))
            return;
        if (!db->ExecSqlParams(QStringLiteral("Update ") + d->tableName + QStringLiteral(" Set Remark=? Where ID=?"),
                               {d->prop.rtfProp->toPlainText(), qlonglong(d->curID)})) {
            mdlFile::WriteErrorLog(this, QStringLiteral("rtfProp_Validate"), QString(), db->ErrorText());
            stored = false;
        }
    });
    if (!stored || steps.Failed())
        ShowExclamation(QStringLiteral("备注保存失败：") + core::FailureCauseForUser(QString(), db));
}

bool dlgCustomer::SerialControls(bool bLoad, long&) {
    try {
        if (bLoad) {
            // No record leaves the panel as it is.
            if (d->prop.ctrlItems)
                mdlControl::SerialAdoRs(d->prop.ctrlItems, d->adoRs.get(), true);
            return true;
        }
        // The panel is saved into the selected record; without one it has
        // nowhere to go, panel or not.
        if (!d->adoRs || d->adoRs->RecordCount() < 1)
            throw std::runtime_error("no record");
        if (!d->prop.ctrlItems)
            return true;
        d->adoRs->MoveFirst();
        // An input the user must correct leaves the row as it was.
        if (!mdlControl::SerialAdoRs(d->prop.ctrlItems, d->adoRs.get(), false)) {
            d->adoRs->CancelUpdate();
            return false;
        }
        d->adoRs->Update();
        return true;
    } catch (...) {
        const bool changed = core::CurrentError().Number == platform::errnum::RowChanged;
        mdlFile::WriteErrorLog(this, QStringLiteral("SerialControls"));
        // Another user changed the record since the panel read it: nothing
        // was written, and the edit is dropped rather than tried at every move.
        if (changed) {
            // A record with no edit pending has nothing to cancel; the user is told below.
            core::PassOver([&] { d->adoRs->CancelUpdate(); });
            ShowExclamation(QStringLiteral("该记录已被其他用户修改，请重新读取后再修改！"));
        }
        return false;
    }
}

void dlgCustomer::LoadCommonPanel() {
    long operation = 0;
    if (d->prop.ctrlItems)
        SerialControls(true, operation);
}

void dlgCustomer::SendEmail(long lMode) {
    try {
        QStringList addresses;
        if (lMode == 1) {
            const platform::grid::GridControl& grid = *d->grdPage;
            // A list without an address column has none to write to: the
            // failure is logged, and the user is shown nothing.
            if (grid.ColIndex(QStringLiteral("Email")) < 0) {
                mdlFile::WriteErrorLog(this, QStringLiteral("SendEmail"), QString(), QStringLiteral("no Email column"));
                return;
            }
            for (int row : ChosenRows(grid)) {
                const QString address = CellByKey(grid, row, QStringLiteral("Email"));
                if (!addresses.isEmpty() || !address.isEmpty())
                    addresses << address;
            }
        } else {
            // The records of the chosen group and its subgroups, else of the whole list.
            platform::db::DbGate11* db = AccountSetOf(*d);
            QStringList groups;
            for (const QString& part : d->nav.nodeIndexs.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (bool number = false; part.trimmed().toLong(&number), number)
                    groups << QString::number(part.trimmed().toLong());
            const QString sql = QStringLiteral("Select Email From ") + d->tableName +
                                QStringLiteral(" Where Email<>''") +
                                (groups.isEmpty() ? QString()
                                                  : QStringLiteral(" And GroupID In (") + groups.join(QLatin1Char(',')) +
                                                        QLatin1Char(')')) +
                                QStringLiteral(" Order By ID");
            const platform::db::RecordsetPtr rs = db ? db->OpenRs(sql) : nullptr;
            if (!rs)
                throw std::runtime_error("no Email query");
            for (; !rs->Eof(); rs->MoveNext())
                addresses << rs->Value(0).toString();
        }
        if (addresses.isEmpty()) {
            ShowExclamation(QStringLiteral("在选定的用户中没有Email，请重新选择！"));
            return;
        }
        platform::ui::ShellOpen(QStringLiteral("mailto:") + addresses.join(QLatin1Char(';')));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SendEmail"));
    }
}

// ---- the property commands of the dispatcher -----------------------------------------------------

void AddPropertyCommands(std::map<long, CommandHandler>& c) {
    c[Id(ListCommand::CopyPropsToSelected)] = [](dlgCustomer& w, ListState&) { w.PropPropCopy(); };
    c[Id(Command::PropAdd)] = [](dlgCustomer& w, ListState&) { w.ProcProp(Code(RecordOperation::Add)); };
    c[Id(Command::PropEdit)] = [](dlgCustomer& w, ListState&) { w.ProcProp(Code(RecordOperation::Edit)); };
    c[Id(Command::PropDelete)] = [](dlgCustomer& w, ListState&) { w.ProcProp(Code(RecordOperation::Delete)); };
    c[Id(Command::EmailRecords)] = [](dlgCustomer& w, ListState&) { w.SendEmail(1); };
    c[Id(Command::EmailGroup)] = [](dlgCustomer& w, ListState&) { w.SendEmail(0); };
    c[Id(Command::ClearAssets)] = [](dlgCustomer& w, ListState&) { w.ProcEquipBF(); };
    c[Id(Command::PropExport)] = [](dlgCustomer& w, ListState& s) {
        // Without a property tab there are no rows to export.
        if (!s.prop.curProp)
            return;
        const bool rows = s.prop.curProp->ControlType == kRowsPage;
        QObject* grid = rows ? static_cast<QObject*>(s.prop.grdProp) : static_cast<QObject*>(s.prop.grdPropPic);
        if (!grid)
            return;
        shell::OpenWindow(ModalRequest(shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
                                       {{QStringLiteral("ProcExport"),
                                         {QVariant::fromValue<QObject*>(&w), QVariant::fromValue<QObject*>(grid),
                                          s.prop.curProp->TabCaption}}},
                                       &w));
    };
    c[Id(Command::PropFind)] = [](dlgCustomer& w, ListState&) { w.OpenAttachment(); };
    // The attachment becomes the record's main picture.
    c[Id(ListCommand::SetDefaultPicture)] = [](dlgCustomer& w, ListState&) { w.MakeAttachmentMainPicture(); };
}

} // namespace objlist
