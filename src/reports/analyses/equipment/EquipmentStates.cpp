/*
 * Carries sums, states, marks and dates from detail, repair and plan rows into EquipMent and
 * Equip_YX. The functions without a database argument pass the open account set to their
 * overloads; with none open, the sum raises an error while the other three do nothing. The sum
 * runs its two statements directly, and the others run theirs as steps of a CaseSteps named after
 * the function.
 */
#include "EquipmentStates.h"

#include "EquipmentDays.h"

#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "rules/aftersave/CaseSteps.h"

namespace mdlRpt {

namespace {

using rules::aftersave::CaseSteps;
using rules::aftersave::RowText;

platform::db::DbGate11& AccountSet() {
    if (!core::gDbAdo)
        throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("账套未打开"));
    return *core::gDbAdo;
}

// Both texts are stored values, and kInGoodOrder is also matched in a Where clause, so changing
// one here without converting the stored rows would stop that match.
const QString kUnderRepair = QStringLiteral("正在维修或检验");
const QString kInGoodOrder = QStringLiteral("完好");

} // namespace

void UpdateEquipSumZJF(long& lngID) { UpdateEquipSumZJF(AccountSet(), lngID); }

// The total is summed afresh from the detail rows, not added to the old one, so a repeated call
// gives the same result: rows of 100 and 250 store 350 each time.
void UpdateEquipSumZJF(platform::db::DbGate11& db, long lngID) {
    const double total =
        core::BoundNumber(db, QStringLiteral("Select Sum(CurMonthZJVal) As SumZJVal From Equip_ZJDetail Where ObjID=?"),
                          {qlonglong(lngID)});
    core::BoundExec(db, QStringLiteral("Update EquipMent Set SumZJVal=? Where ID=?"), {total, qlonglong(lngID)});
    core::ProgressOff();
}

void UpdateEquipMentState(const QString& strState, long lngID) {
    if (core::gDbAdo)
        UpdateEquipMentState(*core::gDbAdo, strState, lngID);
}

// The two repair and inspection texts share one stored state; every other text, an empty one
// included, takes the second branch.
void UpdateEquipMentState(platform::db::DbGate11& db, const QString& strState, long lngID) {
    CaseSteps steps(db, QStringLiteral("UpdateEquipMentState"), QString(), "mdlRpt");
    steps.Run([&] {
        // Only an equipment in good order is marked; a sent-out or scrapped
        // one keeps its state.
        if (strState == QStringLiteral("在修") || strState == QStringLiteral("在检"))
            steps.Exec(QStringLiteral("Update EquipMent Set UseState=? Where ID=? And UseState=?"),
                       {kUnderRepair, qlonglong(lngID), kInGoodOrder});
        else
            steps.Exec(QStringLiteral("Update EquipMent Set UseState=? Where ID=?"), {kInGoodOrder, qlonglong(lngID)});
    });
}

void UpdateEquipYXBY(long lngFlag, long lngID, QString strBillCode, QString& strBYType, const QString& strDate) {
    if (core::gDbAdo)
        UpdateEquipYXBY(*core::gDbAdo, lngFlag, lngID, std::move(strBillCode), strBYType, strDate);
}

// With lngFlag 1 the bill code and type come from the day's repair row, and the type goes back to
// the caller through strBYType; with any other flag the caller's own values are used.
void UpdateEquipYXBY(platform::db::DbGate11& db, long lngFlag, long lngID, QString strBillCode, QString& strBYType,
                     const QString& strDate) {
    CaseSteps steps(db, QStringLiteral("UpdateEquipYXBY"), strDate, "mdlRpt");
    const DayRange day = DayOf(strDate);
    const qlonglong equip = lngID;
    if (lngFlag == 1) {
        bool found = false;
        steps.Run([&] {
            // This return leaves only the step; found stays false, and the test after it ends the
            // function before any mark is cleared.
            if (!day.IsValid())
                return;
            const auto repair = steps.Rows(QStringLiteral("Select BillCode, BYType From Equip_WX Where ObjID=? And "
                                                          "WXDate>=? And WXDate<? Order By ID"),
                                           {equip, day.start, day.end});
            if (repair->Eof())
                return;
            // Of several repairs on one day the one with the lowest ID counts, as the rows are
            // sorted by ID.
            strBillCode = RowText(*repair, QStringLiteral("BillCode"));
            strBYType = RowText(*repair, QStringLiteral("BYType"));
            found = true;
        });
        if (!found)
            return;
    }
    // A record keeps one mark: its earlier one goes, whatever level it had.
    steps.Run([&] {
        // The clearing has no date limit, so a record moved to another day loses its old mark too.
        // It must run before the new mark is set, or it would erase that one.
        for (const char* column : {"BY1", "BY2"})
            steps.Exec(QStringLiteral("Update Equip_YX Set %1='' Where ObjID=? And %1=?").arg(QLatin1String(column)),
                       {equip, strBillCode});
    });
    QString column;
    if (strBYType == QStringLiteral("一保"))
        column = QStringLiteral("BY1");
    else if (strBYType == QStringLiteral("二保"))
        column = QStringLiteral("BY2");
    if (column.isEmpty() || !day.IsValid())
        return;
    // If W7 changes from 一保 to 二保 on 2024-03-05, BY1 was emptied above where it held W7, and BY2
    // now gets W7 on rows from that midnight to before the next.
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update Equip_YX Set %1=? Where ObjID=? And DateL>=? And DateL<?").arg(column),
                   {strBillCode, equip, day.start, day.end});
    });
}

void UpdateEquipMentJYDate(long lngID, long& lngJHID) {
    if (core::gDbAdo)
        UpdateEquipMentJYDate(*core::gDbAdo, lngID, lngJHID);
}

namespace {
// A stored date that is not there: a database Null, or an empty text.
bool NoDate(const QVariant& value) { return value.isNull() || value.toString().isEmpty(); }
} // namespace

void UpdateEquipMentJYDate(platform::db::DbGate11& db, long lngID, long lngJHID) {
    CaseSteps steps(db, QStringLiteral("UpdateEquipMentJYDate"), QString(), "mdlRpt");
    steps.Run([&] {
        const auto plan = steps.Rows(
            QStringLiteral("Select DateL, DateN, Period, PeriodUnit From Equip_JYJH Where ID=?"), {qlonglong(lngJHID)});
        if (plan->Eof())
            return;
        // A plan without both dates leaves the equipment's dates as they
        // are: empty dates would wipe the last inspection on record.
        const QVariant last = plan->Value(QStringLiteral("DateL"));
        const QVariant next = plan->Value(QStringLiteral("DateN"));
        if (NoDate(last) || NoDate(next))
            return;
        // Number and unit are joined without a space: 6 and 月 give 6月.
        const QString period = RowText(*plan, QStringLiteral("Period")) + RowText(*plan, QStringLiteral("PeriodUnit"));
        // One statement sets both dates and the period, so they always come from the same plan.
        steps.Exec(
            QStringLiteral("Update EquipMent Set JYDateL=?, JYDateN=?, JYPeriod=? Where ID=?"),
            {last, next, period, qlonglong(lngID)});
    });
}

} // namespace mdlRpt
