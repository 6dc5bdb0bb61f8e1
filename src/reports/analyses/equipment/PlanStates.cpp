#include "PlanStates.h"

#include "RemindMarks.h"

#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/UnitsCurrencies.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "rules/aftersave/CaseSteps.h"
#include "rules/daily/DateValues.h"

namespace mdlRpt {

namespace {

using rules::aftersave::CaseSteps;
using rules::aftersave::RowNumber;
using rules::aftersave::RowText;

// Only the two plan tables are graded; their names go into the statements.
QString PlanTable(const QString& table) {
    for (const char* known : {"Equip_WXJH", "Equip_JYJH"})
        if (table.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("不是计划表：") + table);
}

// The date of an interval count later; a month added to the 31st ends on the
// last day of a shorter month. Invalid for a unit that is none of the four.
QDateTime PeriodsLater(const QDateTime& from, const QString& interval, int count) {
    if (interval == QLatin1String("yyyy"))
        return QDateTime(from.date().addYears(count), from.time());
    if (interval == QLatin1String("m"))
        return QDateTime(from.date().addMonths(count), from.time());
    if (interval == QLatin1String("d"))
        return from.addDays(count);
    if (interval == QLatin1String("h"))
        return from.addSecs(qint64(count) * 3600);
    return QDateTime();
}

} // namespace

int CalendarPlanState(qint64 daysToDue) {
    if (daysToDue < 0)
        return kOverdue;
    if (daysToDue == 0)
        return kDueToday;
    if (daysToDue == 1)
        return kDueTomorrow;
    if (daysToDue <= 30)
        return kDueWithinMonth;
    return kDueLater;
}

void UndateJHState(const QString& strTable, long lngID, platform::db::RecordsetPtr& rsPlan) {
    if (core::gDbAdo)
        UndateJHState(*core::gDbAdo, strTable, lngID, rsPlan);
}

void UndateJHState(platform::db::DbGate11& db, const QString& strTable, long lngID,
                   platform::db::RecordsetPtr& rsPlan) {
    CaseSteps steps(db, QStringLiteral("UndateJHState"), QString(), "mdlRpt");
    steps.Run([&] {
        const QString table = PlanTable(strTable);
        // A recordset the caller holds may be the form's, positioned on
        // another row or closed: the plan is read by its ID.
        if (!rsPlan || rsPlan->Eof())
            rsPlan = steps.Rows(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                {qlonglong(lngID)});
        if (!rsPlan || rsPlan->Eof())
            return;
        const int oldState = core::IntegerOf(rsPlan->Value(QStringLiteral("JHState")));
        const int type = core::IntegerOf(rsPlan->Value(QStringLiteral("JHType")));
        int state = oldState;
        if (type == 0) {
            // An inactive calendar plan stays inactive. Running-hours plans
            // are graded whatever their state: their forms have no state to
            // set, so they are stored inactive and would otherwise never
            // show as over their hours.
            if (oldState == kPlanInactive)
                return;
            const QDateTime due = rules::DateTimeOfValue(rsPlan->Value(QStringLiteral("DateN")));
            if (!due.isValid())
                throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("计划没有下次日期"));
            state = CalendarPlanState(QDate::currentDate().daysTo(due.date()));
        } else if (type == 1) {
            const double hours = GetSumHoursSinceLast(db, table, long(RowNumber(*rsPlan, QStringLiteral("ObjID"))));
            state = hours > RowNumber(*rsPlan, QStringLiteral("Period")) ? kHoursOverPeriod : kHoursWithinPeriod;
        }
        // The caller's row shows the new state as well as the table.
        if (rsPlan->HasField(QStringLiteral("JHState"))) {
            rsPlan->SetValue(QStringLiteral("JHState"), state);
            rsPlan->Update();
        }
        steps.Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set JHState=? Where ID=?"),
                   {state, qlonglong(lngID)});
    });
}

double GetSumHoursSinceLast(const QString& strTable, long& lngObjID) {
    return core::gDbAdo ? GetSumHoursSinceLast(*core::gDbAdo, strTable, lngObjID) : 0;
}

double GetSumHoursSinceLast(platform::db::DbGate11& db, const QString& strTable, long lngObjID) {
    const bool maintenance = strTable.compare(QLatin1String("equip_wxjh"), Qt::CaseInsensitive) == 0;
    const QString lastWork = maintenance ? QStringLiteral("Select Max(WXDate) From Equip_WX Where ObjID=?")
                                         : QStringLiteral("Select Max(JYDate) From v_Equip_JYJLD Where ObjID=?");
    const qlonglong equip = lngObjID;
    // Errors are passed over: without a last date every run counts, and a
    // sum that cannot be read is 0.
    QDateTime since(QDate(1900, 1, 1), QTime(0, 0));
    // No readable last date: every run counts.
    core::PassOver([&] {
        const auto last = core::BoundRows(db, lastWork, {equip});
        if (!last->Eof()) {
            const QDateTime date = rules::DateTimeOfValue(last->Value(0));
            if (date.isValid())
                since = date;
        }
    });
    double hours = 0;
    // A sum that cannot be read is 0: the plan is not marked due on it.
    core::PassOver([&] {
        hours = core::BoundNumber(
            db, QStringLiteral("Select Sum(Period) As SumHours From Equip_YX Where ObjID=? And DateN>=?"),
            {equip, since});
    });
    return hours;
}

void UpdatJHAllByID(const QString& strTable, const QString& strDate, long& lngID) {
    if (core::gDbAdo)
        UpdatJHAllByID(*core::gDbAdo, strTable, strDate, lngID);
}

void UpdatJHAllByID(platform::db::DbGate11& db, const QString& strTable, const QString& strDate, long lngID) {
    CaseSteps steps(db, QStringLiteral("UpdatJHAllByID"), strDate, "mdlRpt");
    // An inactive or missing plan is neither moved on nor graded.
    bool active = false;
    steps.Run([&] {
        const QString table = PlanTable(strTable);
        const auto plan =
            steps.Rows(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(lngID)});
        if (plan->Eof() || core::IntegerOf(plan->Value(QStringLiteral("JHState"))) == kPlanInactive)
            return;
        active = true;
        const QString interval = mdlJxc::GetDateAddInterval(plan->Value(QStringLiteral("PeriodUnit")));
        const int count = int(core::RoundHalfEven(RowNumber(*plan, QStringLiteral("Period"))));
        const QDateTime work = rules::DateTimeOfValue(strDate.trimmed());
        const QDateTime next = work.isValid() ? PeriodsLater(work, interval, count) : QDateTime();
        // A plan of any kind whose next date cannot be reckoned is logged and
        // left as it is; only calendar plans move their dates.
        if (!next.isValid()) {
            // Logged; the plan keeps its dates and state.
            active = false;
            throw platform::AppError(platform::errnum::InvalidArgument,
                                     QStringLiteral("无法计算下次日期：") + strDate + QLatin1Char('/') +
                                         RowText(*plan, QStringLiteral("PeriodUnit")));
        }
        if (core::IntegerOf(plan->Value(QStringLiteral("JHType"))) != 0)
            return;
        steps.Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set DateL=?, DateN=? Where ID=?"),
                   {work, next, qlonglong(lngID)});
    });
    if (!active || steps.Failed())
        return;
    platform::db::RecordsetPtr none;
    UndateJHState(db, strTable, lngID, none);
}

void UpdateJHStateAll(const QString& strTable) {
    if (core::gDbAdo)
        UpdateJHStateAll(*core::gDbAdo, strTable, QDate::currentDate());
}

void UpdateJHStateAll(platform::db::DbGate11& db, const QString& strTable, const QDate& today) {
    CaseSteps steps(db, QStringLiteral("UpdateJHStateAll"), strTable, "mdlRpt");
    core::ProgressOn(QStringLiteral("开始更新计划ID"));
    steps.Run([&] {
        const QString table = PlanTable(strTable);
        // The day bounds of each state: on the file engine those of a single
        // plan's grading; the server's whole-table run grades more coarsely,
        // 0 to 3 days as due now and 4 to 10 as due soon. A plan without a
        // next date matches none and keeps its state.
        const auto day = [&](int offset) { return today.addDays(offset).startOfDay(); };
        const bool server = db.DBType == 1;
        const int soon = server ? 4 : 1;   // first day graded kDueTomorrow
        const int later = server ? 11 : 2; // first day graded kDueWithinMonth
        struct Band {
            int state;
            QVariant from; // included; Null for no lower bound
            QVariant to;   // excluded; Null for no upper bound
        };
        const Band bands[] = {
            {kDueLater, day(31), QVariant()},       {kDueWithinMonth, day(later), day(31)},
            {kDueTomorrow, day(soon), day(later)}, {kDueToday, day(0), day(soon)},
            {kOverdue, QVariant(), day(0)},
        };
        platform::db::Transaction transaction(db);
        int percent = 0;
        for (const Band& band : bands) {
            QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set JHState=? Where JHState<>0");
            QVariantList params{band.state};
            if (band.from.isValid()) {
                sql += QStringLiteral(" And DateN>=?");
                params << band.from;
            }
            if (band.to.isValid()) {
                sql += QStringLiteral(" And DateN<?");
                params << band.to;
            }
            steps.Exec(sql, params);
            percent += 20;
            if (percent < 100)
                core::ProgressValue(percent);
        }
        // Inside a caller's transaction the updates join it.
        if (transaction.IsOpen() && !transaction.Commit())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    });
    steps.Run([&] {
        long root = 0;
        QString list = QStringLiteral("38");
        UpdateRemindFlag(root, list);
    });
    core::ProgressOff();
}

} // namespace mdlRpt
