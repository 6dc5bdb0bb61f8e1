// The equipment rows after an equipment document was saved: the quantities
// an in/out document moves, repair state, inspection results, a finished
// transfer's custodian and department, the stock-in state and scrapping. It runs inside the save's transaction, so a
// failing statement takes the document with it; every value is bound.
#include "InputFormState.h"

#include "bills/BillText.h"
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "bills/posting/FollowUpBills.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/EquipAmounts.h"
#include "rules/aftersave/EquipmentSaveUpdates.h"

#include <QComboBox>
#include <QDate>
#include <QHash>

namespace {

class EquipmentStatements {
public:
    explicit EquipmentStatements(platform::db::DbGate11& db) : mDb(db) {}

    void Exec(const QString& sql, const QVariantList& params) {
        if (!mDb.ExecSqlParams(sql, params))
            throw platform::AppError(platform::errnum::DatabaseError, mDb.ErrorText());
    }

    // The equipment's quantities from its documents, in the save's
    // transaction: a failure ends the save (its rollback has ended the
    // transaction, so nothing after it may run outside one).
    void Recalculate(qlonglong equipment) {
        if (!mdlDoc::CalcEquipSBAmount(long(equipment)).written)
            throw platform::AppError(platform::errnum::DatabaseError,
                                     QStringLiteral("设备数量更新失败：") + mDb.ErrorText());
    }

    // The scrapping copy of an equipment row in Equip_BF (ObjID = the
    // equipment), made once, before the row may leave EquipMent.
    void EnsureScrapCopy(qlonglong equipment) {
        if (mCopyColumns.isEmpty()) {
            const auto master = mDb.OpenRs(QStringLiteral("Select * From EquipMent Where 1=0"));
            const auto copy = mDb.OpenRs(QStringLiteral("Select * From Equip_BF Where 1=0"));
            if (!master || !copy)
                throw platform::AppError(platform::errnum::DatabaseError, mDb.ErrorText());
            for (int i = 0; i < master->FieldCount(); ++i) {
                const QString name = master->FieldAt(i).name;
                if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 &&
                    name.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) != 0 && copy->HasField(name))
                    mCopyColumns.append(name);
            }
        }
        const QString columns = mCopyColumns.join(QLatin1Char(','));
        Exec(QStringLiteral("Insert Into Equip_BF (ObjID,%1) Select ID,%1 From EquipMent Where ID=? And Not Exists "
                            "(Select ID From Equip_BF Where ObjID=?)")
                 .arg(columns),
             {equipment, equipment});
    }

private:
    platform::db::DbGate11& mDb;
    QStringList mCopyColumns;
};

// The date of a date input; invalid without the input or a date in it.
QDate DateOf(ControlItem* item) {
    if (!item)
        return QDate();
    if (item->dtp)
        return item->Value().toDateTime().date();
    return QDate::fromString(item->Text().left(10), Qt::ISODate);
}

qlonglong CellNumber(const platform::grid::GridControl& grid, int row, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col > 0 ? qlonglong(core::RoundHalfEven(core::LeadingNumber(grid.TextMatrix(row, col)))) : 0;
}

QString CellText(const platform::grid::GridControl& grid, int row, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col > 0 ? grid.TextMatrix(row, col) : QString();
}

// The main window's progress after a row of the detail grid: the share of
// the grid's rows done, nearest whole percent.
void RowDone(const platform::grid::GridControl& grid, int row) {
    if (grid.Rows() > 0)
        core::ProgressValue(int(core::RoundHalfEven(double(row) * 100.0 / grid.Rows())));
}

// The inputs a kind of equipment document reads and cannot do without (the
// others it reads only when the form has them). A form lacking one leaves
// the equipment alone: a repair without its state would blank the
// equipment's repair state, a transfer without its state its DBState.
QString MissingInput(long gridType, const ControlItems& items) {
    static const QHash<long, QStringList> needed = {
        {6003, {QStringLiteral("WXDate"), QStringLiteral("WXState"), QStringLiteral("BillCode"),
                QStringLiteral("WXEndDate")}},
        {6022, {QStringLiteral("JYDate"), QStringLiteral("JYState")}},
        {6026, {QStringLiteral("SYBeginDate")}},
        {6053, {QStringLiteral("DBState")}},
        {6082, {QStringLiteral("DBState")}},
        {6060, {QStringLiteral("DateL")}},
        {6074, {QStringLiteral("DelFlag")}},
    };
    for (const QString& name : needed.value(gridType))
        if (!items.GetItem(name))
            return name;
    return QString();
}

} // namespace

void dlgInputEx::CalcProp() {
    auto* db = inputform::AccountSet();
    ControlItems* items = d->mCtrlItems.get();
    if (!db || !items)
        return;
    EquipmentStatements statements(*db);
    const auto field = [&](const char* name) { return items->GetItem(QString::fromLatin1(name)); };
    const auto text = [&](const char* name) {
        ControlItem* item = field(name);
        return item ? item->Text() : QString();
    };
    // A date input as ISO text, whatever the control shows.
    const auto dateText = [&](const char* name) {
        ControlItem* item = field(name);
        if (!item)
            return QString();
        if (item->dtp)
            return item->Value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return item->Text();
    };
    const int first = grdPage->FixedRows();
    const int last = grdPage->Rows();
    const core::ProgressShown progress(QStringLiteral("开始计算"));
    // Checked before any statement, so the saved record stays and the
    // equipment is untouched rather than half updated.
    if (const QString missing = MissingInput(mlngGridType, *items); !missing.isEmpty()) {
        mdlFile::WriteErrorLog(this, QStringLiteral("CalcProp"), QString(),
                               QStringLiteral("窗体缺少输入项：") + missing);
        return;
    }

    const rules::EquipmentSaveUpdates& updates = rules::GetEquipmentSaveUpdates();
    switch (mlngGridType) {
    case 6003: {
        // The intact days of the repair's months: its start's, and its end's
        // when that is another month.
        if (updates.monthStatistic) {
            const QDate started = DateOf(field("WXDate"));
            const QDate ended = DateOf(field("WXEndDate"));
            updates.monthStatistic(*db, QStringLiteral("WHDays"), d->mlngObjID, started);
            if (ended.isValid() && ended.month() != started.month())
                updates.monthStatistic(*db, QStringLiteral("WHDays"), d->mlngObjID, ended);
        }
        const QString endDate = dateText("WXEndDate");
        if (d->mlngRelID != 0 && updates.advancePlan)
            updates.advancePlan(*db, QStringLiteral("Equip_WXJH"), endDate, d->mlngRelID);
        if (updates.useState)
            updates.useState(*db, text("WXState"), d->mlngObjID);
        statements.Exec(QStringLiteral("Update EquipMent Set WXState=? Where ID=?"),
                        {text("WXState"), qlonglong(d->mlngObjID)});
        if (updates.maintenanceMarks)
            updates.maintenanceMarks(*db, false, d->mlngObjID, text("BillCode"), text("BYType"), endDate);
        break;
    }
    case 6021:
    case 6025:
        if (updates.planState)
            updates.planState(*db, d->mstrTableName, d->mlngID);
        break;
    case 6022: {
        const QString state = text("JYState");
        const QString inspected = dateText("JYDate");
        for (int row = first; row < last; ++row) {
            const qlonglong equipment = CellNumber(*grdPage, row, "ObjID");
            const long plan = long(CellNumber(*grdPage, row, "RelID"));
            // The plan moves on first, so the equipment takes its new dates.
            if (plan != 0 && updates.advancePlan)
                updates.advancePlan(*db, QStringLiteral("Equip_JYJH"), inspected, plan);
            if (updates.useState)
                updates.useState(*db, state, long(equipment));
            statements.Exec(QStringLiteral("Update EquipMent Set JYZSCode=?, JYState=?, JYResult=? Where ID=?"),
                            {CellText(*grdPage, row, "ZSCode"), state, CellText(*grdPage, row, "JYResult"),
                             equipment});
            if (updates.inspectionDates)
                updates.inspectionDates(*db, long(equipment), plan);
        }
        break;
    }
    case 6026:
        if (updates.monthStatistic)
            for (int row = first; row < last; ++row) {
                updates.monthStatistic(*db, QStringLiteral("SYDays"), long(CellNumber(*grdPage, row, "ObjID")),
                                       DateOf(field("SYBeginDate")));
                RowDone(*grdPage, row);
            }
        break;
    case 6060:
        if (updates.monthStatistic)
            for (const char* key : {"yzhours", "xclydays"})
                updates.monthStatistic(*db, QLatin1String(key), d->mlngObjID, DateOf(field("DateL")));
        if (updates.maintenanceMarks)
            updates.maintenanceMarks(*db, true, d->mlngObjID, QString(), QString(), dateText("DateL"));
        break;
    case 6027:
    case 6038:
        for (int row = first; row < last; ++row) {
            statements.Recalculate(CellNumber(*grdPage, row, "ObjID"));
            RowDone(*grdPage, row);
        }
        break;
    case 6073:
        for (int row = first; row < last; ++row) {
            const qlonglong equipment = CellNumber(*grdPage, row, "ObjID");
            statements.Recalculate(equipment);
            statements.Exec(
                QStringLiteral("Update EquipMent Set ProjName='基地', Address='基地', UseState=? Where ID=?"),
                {CellText(*grdPage, row, "IOState"), equipment});
            RowDone(*grdPage, row);
        }
        break;
    case 6053:
    case 6082: {
        // A finished transfer writes only what the form carries.
        ControlItem* department = field("NewDepartMent");
        ControlItem* custodian = field("NewBGMan");
        const QString state = text("DBState");
        qlonglong group = -1;
        if (ControlItem* groupInput = field("GroupID"); groupInput && groupInput->cmbBox &&
                                                         groupInput->cmbBox->currentIndex() >= 0)
            group = groupInput->cmbBox->currentData().toLongLong();
        for (int row = first; row < last; ++row) {
            const qlonglong equipment = CellNumber(*grdPage, row, "ObjID");
            if (state == QStringLiteral("已完成")) {
                if (custodian)
                    statements.Exec(QStringLiteral("Update EquipMent Set BGMan=? Where ID=?"),
                                    {custodian->Text(), equipment});
                if (department && !department->Text().isEmpty())
                    statements.Exec(QStringLiteral("Update EquipMent Set UseDepartMent=? Where ID=?"),
                                    {department->Text(), equipment});
                if (group > 0)
                    statements.Exec(QStringLiteral("Update EquipMent Set GroupID=? Where ID=?"), {group, equipment});
            }
            statements.Exec(QStringLiteral("Update EquipMent Set DBState=? Where ID=?"), {state, equipment});
            RowDone(*grdPage, row);
        }
        break;
    }
    case 6074: {
        const long remove = long(core::RoundHalfEven(core::LeadingNumber(text("DelFlag"))));
        if (remove == 1 &&
            platform::ui::MsgBox(QStringLiteral("以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,"
                                                "是否从主设备表中移除这些设备？"),
                                 platform::ui::vbOKCancel | platform::ui::vbQuestion) == platform::ui::vbCancel)
            return;
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        for (int row = first; row < last; ++row) {
            const qlonglong equipment = CellNumber(*grdPage, row, "ObjID");
            QString useState = CellText(*grdPage, row, "UseState");
            if (useState == QStringLiteral("完好"))
                useState = QStringLiteral("待报废");
            const QString reason = CellText(*grdPage, row, "DelReason");
            statements.EnsureScrapCopy(equipment);
            for (const char* table : {"EquipMent", "Equip_BF"}) {
                const QString key = QString::fromLatin1(table) == QStringLiteral("EquipMent") ? QStringLiteral("ID")
                                                                                              : QStringLiteral("ObjID");
                statements.Exec(QStringLiteral("Update %1 Set DelReason=?, UseState=?, DelDate=? Where %2=?")
                                    .arg(QString::fromLatin1(table), key),
                                {reason, useState, today, equipment});
            }
            if (remove == 1) {
                statements.Exec(QStringLiteral("Delete From EquipMent Where ID=?"), {equipment});
                mdlJxc::AddLogInfoEx(CellText(*grdPage, row, "Code"), QStringLiteral("报废设备"),
                                     QStringLiteral("报废"), 1);
            }
            RowDone(*grdPage, row);
        }
        break;
    }
    default:
        break;
    }
}

// The spare parts a repair used: its goods lines become a parts-issue bill,
// opened in the bill editor for the user to complete. A repair done by an
// outside firm (WXCorpType other than 0) issues no parts, nor does one whose
// lines were all taken over from elsewhere (EditFlag other than 0). It runs
// after the repair is stored, never inside its save.
void dlgInputEx::BuildRepairPartsBill() {
    // A repair whose equipment updates could not run issues no parts either.
    if (mlngGridType != 6003 || !d->mCtrlItems || !MissingInput(mlngGridType, *d->mCtrlItems).isEmpty())
        return;
    try {
        if (ControlItem* corp = d->mCtrlItems->GetItem(QStringLiteral("WXCorpType"));
            corp && core::RoundHalfEven(core::LeadingNumber(corp->Text())) != 0)
            return;
        platform::grid::GridControl& grid = *grdPage;
        if (grid.Rows() <= grid.FixedRows())
            return;
        bool editable = false;
        for (int row = grid.FixedRows(); row < grid.Rows() && !editable; ++row)
            if (const clsMtlPtr line = grid.RowData(row).value<clsMtlPtr>())
                editable = line->EditFlag == 0;
        if (!editable)
            return;
        clsOrder repair;
        repair.SetOrderType(6003);
        ControlItem* billCode = d->mCtrlItems->GetItem(QStringLiteral("BillCode"));
        repair.Code = billCode ? billCode->Text() : QString();
        mdlJxc::BuildRelOrder(repair, 51, grid, bills::TodayText());
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("CalcProp"));
    }
}
