/*
 * Rewrites calendar-dependent columns for whole tables and remembers the day on which that last
 * succeeded. AutoCalcByTable maps a table name to a marker code and a recalculation function, then
 * compares the stored marker with today to decide whether to call it. RSAutoCalcAge and
 * HTZWAutoCalc both open their source rows first, then send their updates through one transaction
 * on core::gDbAdo. Their bool result is what allows the marker to move forward, so a false return
 * must mean that the day still has to be done.
 */
#include "DailyRecalc.h"

#include "DateValues.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "startup/AccountSetParameters.h"

namespace mdlSystem {

namespace {

const char* const kDailyOwner = "mdlSystem";

// Passes the optional result of CompletedYears on as a bindable value: a number when both dates
// are valid, otherwise a null variant, so an unknown birthday is not written as age 0.
QVariant DailyYearsOrNull(const QVariant& from, const QDate& today) {
    const std::optional<int> years = rules::CompletedYears(rules::DateOfValue(from), today);
    return years ? QVariant(*years) : QVariant::fromValue(nullptr);
}

// Returns false so that callers can write "Commit() || DailyFailed(...)": the log line is written
// only when the commit fails, and the whole expression then gives false.
bool DailyFailed(const char* procedure, const QString& context, const platform::db::DbGate11& db) {
    mdlFile::WriteErrorLog(kDailyOwner, QString::fromLatin1(procedure), context, db.ErrorText());
    return false;
}

} // namespace

bool RSAutoCalcAge() {
    // Declared outside the try block so that the catch handler can still log the statement last
    // assigned.
    QString sql;
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (!db)
            return false;
        platform::ui::WaitCursor wait;
        // The loop reads these columns by position (0 ID, 1 RZDate, 2 birthday, 3 ZZState), so a
        // change of order here must be matched there.
        sql = QStringLiteral("Select ID,RZDate,birthday,ZZState From RS_Employee");
        const platform::db::RecordsetPtr rs = db->OpenRs(sql);
        if (!rs)
            return DailyFailed("RSAutoCalcAge", sql, *db);
        // Read once, so that every employee is measured against the same day even when the run
        // passes midnight.
        const QDate today = core::Today();
        const QString ageSql = QStringLiteral("Update RS_Employee Set Age=? Where ID=?");
        const QString serviceSql = QStringLiteral("Update RS_Employee Set Age=?,WorkYears=? Where ID=?");
        platform::db::Transaction transaction(*db);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant id = rs->Value(0);
            const QVariant age = DailyYearsOrNull(rs->Value(2), today);
            // Only this branch touches WorkYears. For other states the stored figure stays as it
            // was, while the age goes on being updated.
            if (rs->Value(3).toString() == QStringLiteral("在职"))
                transaction.Exec(serviceSql, {age, DailyYearsOrNull(rs->Value(1), today), id});
            else
                transaction.Exec(ageSql, {age, id});
        }
        sql = serviceSql;
        return transaction.Commit() || DailyFailed("RSAutoCalcAge", sql, *db);
    } catch (...) {
        mdlFile::WriteErrorLog(kDailyOwner, QStringLiteral("RSAutoCalcAge"), sql);
        return false;
    }
}

bool HTZWAutoCalc() {
    QString sql;
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (!db)
            return false;
        platform::ui::WaitCursor wait;
        // One instant serves both bounds. The comparisons are strict, so a lease that begins or
        // ends exactly now is not selected.
        const QDateTime now = core::Now();
        sql = QStringLiteral("Select code,zlcode,begindate,enddate,htsftype From v_htzlb Where begindate<? And "
                             "enddate>? Order By htsftype");
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, {now, now});
        if (!rs)
            return DailyFailed("HTZWAutoCalc", sql, *db);
        platform::db::Transaction transaction(*db);
        // The reset has to come before the loop, which would otherwise have its marks wiped out.
        // Sharing a transaction with the loop keeps the reset from being stored without the new
        // marks. Premises in a state other than these two are not touched by it.
        sql = QStringLiteral("Update HT_ZWB Set ZLState=? Where ZLState=? Or ZLState=?");
        transaction.Exec(sql, {QStringLiteral("未租"), QStringLiteral("出租"), QStringLiteral("承租")});
        sql = QStringLiteral("Update HT_ZWB Set ZLState=? Where Code=?");
        for (; !rs->Eof(); rs->MoveNext()) {
            if (core::LeadingNumber(rs->Value(4).toString()) == 1)
                transaction.Exec(sql, {QStringLiteral("出租"), rs->Value(1)});
        }
        return transaction.Commit() || DailyFailed("HTZWAutoCalc", sql, *db);
    } catch (...) {
        mdlFile::WriteErrorLog(kDailyOwner, QStringLiteral("HTZWAutoCalc"), sql);
        return false;
    }
}

void AutoCalcByTable(const QString& strTableName, bool bForce) {
    const QString table = strTableName.toLower();
    QString code;
    bool (*recalc)() = nullptr;
    if (table == QLatin1String("rs_employee")) {
        code = QStringLiteral("RSAutoCalcAge");
        recalc = RSAutoCalcAge;
    } else if (table == QLatin1String("ht_zwb")) {
        code = QStringLiteral("HT_ZWBCalc");
        recalc = HTZWAutoCalc;
    }
    bool done = true;
    if (recalc) {
        const QDate today = core::Today();
        // The comparison below is for inequality, so a marker dated after today also leads to a
        // run.
        const QDate last = rules::DateOfValue(GetParmValue(code, QString()));
        if (bForce || last != today) {
            done = recalc();
            // After a failure the old marker stays, so the next opening of the list tries again. A
            // forced run stores it too, which spares the next unforced call on the same day.
            if (done)
                SaveParmValue(code, today.toString(Qt::ISODate));
        }
    }
    // An unforced call ends without a message either way; a failed recalculation has already
    // written its log line.
    if (!bForce)
        return;
    if (done)
        platform::ui::MsgBox(QStringLiteral("重算成功，请重新加载！\r注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！"),
                             platform::ui::vbInformation);
    else
        platform::ui::MsgBox(QStringLiteral("重算失败，详细原因已写入错误日志！"), platform::ui::vbExclamation);
}

// Nothing is sent: the list offers the command, and no busy pointer is left
// standing after it.
QVariant ProcSendMsg(platform::grid::GridControl&, platform::db::Recordset*) { return {}; }

} // namespace mdlSystem
