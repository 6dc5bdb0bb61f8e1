#include "AfterSaveCases.h"
#include "EquipCostLines.h"
#include "EquipmentSaveUpdates.h"

#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "platform/base/Variant.h"

#include <QDateTime>

namespace rules::aftersave {

namespace {

// A stored or typed date; invalid for an empty value or a text that is no date.
QDateTime DateOf(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QDateTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
        const QDateTime parsed = QDateTime::fromString(text, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime();
}

// Months added keep the day, or fall on the last day of a shorter month;
// the time of day carries over.
QVariant MonthsLater(const QDateTime& date, int months) {
    if (!date.isValid())
        return QVariant::fromValue(nullptr);
    return QDateTime(date.date().addMonths(months), date.time());
}

void WriteCostLines(const AfterSaveCall& call) { mdlControl::EquipADDFYMX(call.db, call.table, call.id); }

} // namespace

// The equipment's last repair and, a repair period later, its next one; never
// repaired, it counts from its start of use.
void RepairCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong equip = call.objID;
    steps.Run([&] {
        if (const auto newest = NewestRow(steps, QStringLiteral("Equip_WX"), call.objID, QStringLiteral("WXDate")))
            steps.Exec(QStringLiteral("Update EquipMent Set EditDate=? Where ID=?"),
                       {CopiedValue(*newest, QStringLiteral("WXDate")), equip});
    });
    steps.Run([&] {
        const auto row =
            steps.Rows(QStringLiteral("Select WXPeriod, BeginDate, EditDate From EquipMent Where ID=?"), {equip});
        if (row->Eof())
            return;
        const QDateTime edited = DateOf(row->Value(QStringLiteral("EditDate")));
        const QDateTime from = edited.isValid() ? edited : DateOf(row->Value(QStringLiteral("BeginDate")));
        const int period = core::IntegerOf(row->Value(QStringLiteral("WXPeriod")));
        steps.Exec(QStringLiteral("Update EquipMent Set WXDateN=? Where ID=?"), {MonthsLater(from, period), equip});
    });
    WriteCostLines(call);
}

// The saved maintenance's next date from the typed date and the equipment's
// period; the equipment takes the latest next date of its maintenance rows.
void MaintenanceCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong equip = call.objID;
    int period = 0;
    steps.Run([&] {
        const auto row = steps.Rows(QStringLiteral("Select BYPeriod From EquipMent Where ID=?"), {equip});
        if (!row->Eof())
            period = core::IntegerOf(row->Value(0));
    });
    steps.Run([&] {
        const QDateTime typed = DateOf(InputText(call, "BYDate"));
        if (typed.isValid())
            steps.Exec(QStringLiteral("Update Equip_BY Set BYDateN=? Where ID=?"),
                       {MonthsLater(typed, period), qlonglong(call.id)});
    });
    steps.Run([&] {
        if (const auto newest = NewestRow(steps, QStringLiteral("Equip_BY"), call.objID, QStringLiteral("BYDateN")))
            steps.Exec(QStringLiteral("Update EquipMent Set BYDateN=? Where ID=?"),
                       {CopiedValue(*newest, QStringLiteral("BYDateN")), equip});
    });
}

void CostLineCase(CaseSteps&, const AfterSaveCall& call) { WriteCostLines(call); }

// A month's depreciation writes its cost line, then the equipment's
// accumulated depreciation follows from all its month rows.
void DepreciationCase(CaseSteps& steps, const AfterSaveCall& call) {
    WriteCostLines(call);
    const auto& sumDepreciation = rules::GetEquipmentSaveUpdates().sumDepreciation;
    if (!sumDepreciation)
        return;
    steps.Run([&] {
        long equip = call.objID;
        if (call.id > 0) {
            const auto row =
                steps.Rows(QStringLiteral("Select ObjID From Equip_ZJDetail Where ID=?"), {qlonglong(call.id)});
            if (!row->Eof())
                equip = long(RowNumber(*row, QStringLiteral("ObjID")));
        }
        if (equip > 0)
            sumDepreciation(call.db, equip);
    });
}

void AccidentCase(CaseSteps& steps, const AfterSaveCall& call) {
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update EQUIP_SG Set SGSumFY=TJFY+SGSHMoney Where ID=?"), {qlonglong(call.id)});
    });
    WriteCostLines(call);
}

// The usage figures of a month; a figure whose divisor is 0 keeps its value
// on both engines.
void UsageDaysCase(CaseSteps& steps, const AfterSaveCall& call) {
    static const char* const kFigures[] = {
        "PerCQ=CQDays/ZDDays Where ZDDays<>0 And ID=?",
        "PerWH=(ZDDays-WXDays)/ZDDays Where ZDDays<>0 And ID=?",
        "YHYX=Amount/LJYZHours Where LJYZHours<>0 And ID=?",
        "YHJC=YHYX-YHED Where ID=?",
        "JCRY=YHED*LJYZHours/100-Amount Where ID=?",
        "JCJE=JCRY*Price Where ID=?",
        "YZMoney=LJYZHours*PriceED Where ID=?",
    };
    for (const char* figure : kFigures)
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update EQUIP_DAYS Set ") + QLatin1String(figure), {qlonglong(call.id)});
        });
    WriteCostLines(call);
}

// The records a serial-code record lists are marked as written off in the
// accounts (CWFlag 1). Only the asset tables that carry the mark are
// accepted, and the list is read as IDs.
void SerialCodeCase(CaseSteps& steps, const AfterSaveCall& call) {
    steps.Run([&] {
        const auto row =
            steps.Rows(QStringLiteral("Select ObjIDList, tblName From Equip_LSM Where ID=?"), {qlonglong(call.id)});
        if (row->Eof())
            return;
        const QString named = RowText(*row, QStringLiteral("tblName"));
        QString table;
        for (const char* marked : {"EquipMent", "Equip_BF"})
            if (named.compare(QLatin1String(marked), Qt::CaseInsensitive) == 0)
                table = QLatin1String(marked);
        const QVector<qlonglong> ids = core::IDsInList(RowText(*row, QStringLiteral("ObjIDList")));
        if (table.isEmpty() || ids.isEmpty())
            return;
        QStringList marks;
        QVariantList values;
        for (qlonglong id : ids) {
            marks << QStringLiteral("?");
            values << id;
        }
        steps.Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set CWFlag=1 Where ID In (") +
                       marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                   values);
    });
}

// A hand-over renames the old maker and keeper in the asset tables; an empty
// old name names nobody, so its renames are left out.
void HandOverCase(CaseSteps& steps, const AfterSaveCall& call) {
    platform::db::RecordsetPtr row;
    steps.Run([&] {
        row = steps.Rows(QStringLiteral("Select * From Equip_ZCJJ Where ID=?"), {qlonglong(call.id)});
        if (row->Eof())
            row.reset();
    });
    if (!row)
        return;
    struct Rename {
        const char* table;
        const char* column;
        const char* newName;
        const char* oldName;
    };
    static const Rename kRenames[] = {
        {"EquipMent", "BillMan", "NewBillMan", "OldBillMan"},  {"EquipMent", "BGMan", "NewBGMan", "OldBGMan"},
        {"Equip_ZCIO", "BillMan", "NewBillMan", "OldBillMan"}, {"Equip_ZCCZ", "BillMan", "NewBillMan", "OldBillMan"},
        {"Equip_ZCBG", "BillMan", "NewBillMan", "OldBillMan"},
    };
    for (const Rename& rename : kRenames)
        steps.Run([&] {
            const QString oldName = RowText(*row, QLatin1String(rename.oldName));
            if (oldName.isEmpty())
                return;
            steps.Exec(QStringLiteral("Update %1 Set %2=? Where %2=?")
                           .arg(QLatin1String(rename.table), QLatin1String(rename.column)),
                       {RowText(*row, QLatin1String(rename.newName)), oldName});
        });
}

// The transfer takes its newest approval step, with the user and the time of
// this save as its approver and approval date.
void TransferApprovalCase(CaseSteps& steps, const AfterSaveCall& call) {
    const QDateTime now = core::Now();
    const qlonglong transfer = call.objID;
    steps.Run([&] {
        const auto step = steps.Rows(QStringLiteral("Select Top 1 * From EQUIP_DBAUTH Where ObjID=? Order By ") +
                                         core::OrderNullsAsFileEngine(QStringLiteral("FlowCurNo"), true),
                                     {transfer});
        if (step->Eof())
            return;
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update Equip_DBM Set AuthResult=?, FlowState=?, FlowCurStep=?, FlowCurNo=? "
                                      "Where ID=?"),
                       {RowText(*step, QStringLiteral("AuthResult")), RowText(*step, QStringLiteral("FlowState")),
                        RowText(*step, QStringLiteral("FlowCurStep")),
                        qlonglong(core::RoundHalfEven(RowNumber(*step, QStringLiteral("FlowCurNo")))), transfer});
        });
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update Equip_DBM Set AuthDate=?, AuthMan=?, AuthManList=? Where ID=?"),
                       {now, core::gUserName, RowText(*step, QStringLiteral("AuthManList")), transfer});
        });
    });
}

} // namespace rules::aftersave
