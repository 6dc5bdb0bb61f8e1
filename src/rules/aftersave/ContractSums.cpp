/*
 * Recomputes the totals stored on contracts, projects and HT_GCB rows from their source rows, so a
 * rerun replaces the old figures instead of adding to them. UpdateJDFK writes a contract's
 * progress, receipt and invoice figures, then calls UpdateHTXMB, which adds up the stored figures
 * of the project's contracts and so has to come last. UpdateHTLR covers receipts, payments and
 * what remains after costs. The overloads without a database argument use the account set's. Each
 * update runs through a CaseSteps that ends at the first logged failure, while a refused statement
 * lets the next one run.
 */
#include "ContractSums.h"

#include "CaseSteps.h"

#include "core/Clock.h"
#include "core/SqlLookupSupport.h"

#include <QStringList>

namespace mdlControl {

using rules::aftersave::CaseSteps;
using rules::aftersave::OwnerSum;
using rules::aftersave::RowNumber;

namespace {

// The AuthStatus a payment row must carry to count in UpdateHTLR. It is compared with stored data,
// so changing the text changes which rows are summed.
const QString& Finished() {
    static const QString text = QStringLiteral("办理审结");
    return text;
}

// The sums of one detail column of a contract: all time, and within the
// year and month windows that end now.
struct PeriodSums {
    double total = 0;
    double year = 0;
    double month = 0;
};

// The clock is read once per update, so its year and month sums end at the same moment.
struct Windows {
    QDateTime now;
    QDateTime yearStart;
    QDateTime monthStart;
};

// At 09:30 on 14 May, yearStart is 1 January 00:00 and monthStart is 1 May 00:00 of the same year.
Windows WindowsOfNow() {
    const QDateTime now = core::Now();
    const QDate today = now.date();
    return {now, QDateTime(QDate(today.year(), 1, 1), QTime(0, 0)),
            QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0))};
}

// A sum of the contract's detail rows as the shared sum service gives it: a
// failing query is logged under that service and counts as 0, and the
// procedure goes on with the statements that use it.
double Sum(CaseSteps& steps, const QString& table, long contract, const QString& column,
           const QString& narrowing = QString(), const QVariantList& values = {}) {
    try {
        return OwnerSum(steps, table, contract, column, narrowing, values);
    } catch (...) {
        // The exception stops here, so the surrounding Run sees a completed step and Failed()
        // stays false. A missing column is logged too, which Run alone would not do.
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("GetSumByObjID"));
        return 0;
    }
}

PeriodSums SumsOf(CaseSteps& steps, const QString& table, long contract, const QString& column,
                  const QString& dateColumn, const Windows& windows) {
    // The end is exclusive and a Null date matches neither comparison. A row dated tomorrow or not
    // dated at all therefore counts in total but not in year or month.
    const QString window = QStringLiteral(" And %1>=? And %1<?").arg(dateColumn);
    PeriodSums sums;
    // Sum traps its own failures; the step around it keeps the queries from running once the
    // procedure has ended, and the sums then stay 0.
    steps.Run([&] {
        sums.year = Sum(steps, table, contract, column, window, {windows.yearStart, windows.now});
        sums.month = Sum(steps, table, contract, column, window, {windows.monthStart, windows.now});
        sums.total = Sum(steps, table, contract, column);
    });
    return sums;
}

void Update(CaseSteps& steps, const QString& sql, const QVariantList& params) {
    // One step per statement: a missing column skips just that statement, and the ones after it
    // still run.
    steps.Run([&] { steps.Exec(sql, params); });
}

} // namespace

void UpdateJDFK(const QString& strTable, long lObjID) { UpdateJDFK(core::AccountSetDb(), strTable, lObjID); }

// The saved table picks the blocks: HTB runs all three, HT_JDGL the progress block, HT_SFB the
// receipt and invoice blocks, and HT_FPGL the invoice block alone. Any other name writes no
// contract figures but still refreshes the project.
void UpdateJDFK(platform::db::DbGate11& db, const QString& strTable, long lObjID) {
    // A failure other than a missing column ends the update before the
    // project's figures; a contract without its row is such a failure.
    CaseSteps steps = CaseSteps::EndingAtFailure(db, QStringLiteral("UpdateJDFK"));
    const QString table = strTable.toUpper();
    const Windows windows = WindowsOfNow();
    const qlonglong id = lObjID;
    platform::db::RecordsetPtr contract;
    steps.Run([&] {
        contract = steps.Rows(QStringLiteral("Select XMID, TotalPrice, AuthMoney From HTB Where ID=?"), {id});
    });
    double project = 0, totalPrice = 0, authMoney = 0;
    // Separate steps let a missing column leave its own value at 0 while the others are read.
    // After a logged query failure Run skips all three, so the unset recordset is not touched.
    steps.Run([&] { project = RowNumber(*contract, QStringLiteral("XMID")); });
    steps.Run([&] { totalPrice = RowNumber(*contract, QStringLiteral("TotalPrice")); });
    steps.Run([&] { authMoney = RowNumber(*contract, QStringLiteral("AuthMoney")); });
    if (steps.Failed())
        return;

    if (table == QLatin1String("HT_JDGL") || table == QLatin1String("HTB")) {
        const PeriodSums exec = SumsOf(steps, QStringLiteral("HT_JDGL"), lObjID, QStringLiteral("CurExec"),
                                       QStringLiteral("JDDate"), windows);
        Update(steps, QStringLiteral("Update HTB Set SumExec=?, CurMonExec=?, CurYearExec=? Where ID=?"),
               {exec.total, exec.month, exec.year, id});
    }
    if (table == QLatin1String("HT_SFB") || table == QLatin1String("HTB")) {
        const PeriodSums received = SumsOf(steps, QStringLiteral("HT_SFB"), lObjID, QStringLiteral("SSMoney"),
                                           QStringLiteral("SSDate"), windows);
        // An audited amount below 0.1 counts as none.
        const double basis = authMoney < 0.1 ? totalPrice : authMoney;
        // With TotalPrice 1000, AuthMoney 0 and 250 received, 750 is open and the share is 25.
        // With AuthMoney 800 the open sum is 550 and the share 31.25. A basis of 0 or less gives a
        // share of 0 instead of a division.
        const double share = basis > 0 ? 100 * received.total / basis : 0;
        Update(steps, QStringLiteral("Update HTB Set SumYSFMoney=?, SumWSFMoney=? Where ID=?"),
               {received.total, basis - received.total, id});
        Update(steps, QStringLiteral("Update HTB Set CurMonYSF=?, CurYearYSF=? Where ID=?"),
               {received.month, received.year, id});
        Update(steps, QStringLiteral("Update HTB Set PerYSF=? Where ID=?"), {share, id});
    }
    if (table == QLatin1String("HT_FPGL") || table == QLatin1String("HT_SFB") || table == QLatin1String("HTB")) {
        // The invoiced amounts come from KPMoney and KPDate of the receipt rows, even when the
        // saved table is HT_FPGL.
        const PeriodSums invoiced = SumsOf(steps, QStringLiteral("HT_SFB"), lObjID, QStringLiteral("KPMoney"),
                                           QStringLiteral("KPDate"), windows);
        Update(steps, QStringLiteral("Update HTB Set SumKPMoney=? Where ID=?"), {invoiced.total, id});
        // Reads SumKPMoney from the statement before and SumYSFMoney from the receipt block, so it
        // must follow both. For HT_FPGL that block is skipped and the SumYSFMoney already stored
        // is used.
        Update(steps, QStringLiteral("Update HTB Set SumKPWSFMoney=SumKPMoney-SumYSFMoney Where ID=?"), {id});
        // Measured against TotalPrice even when the receipt block took AuthMoney as its basis.
        Update(steps, QStringLiteral("Update HTB Set SumWKPMoney=TotalPrice-SumKPMoney Where ID=?"), {id});
        Update(steps, QStringLiteral("Update HTB Set CurMonKP=? Where ID=?"), {invoiced.month, id});
        Update(steps, QStringLiteral("Update HTB Set CurYearKP=? Where ID=?"), {invoiced.year, id});
    }
    // The project ID was read as a double and is rounded back to a whole number. Only Failed() is
    // asked, so a refused statement does not hold back the project.
    if (!steps.Failed())
        UpdateHTXMB(db, long(core::RoundHalfEven(project)));
}

void UpdateHTXMB(long lXMID) { UpdateHTXMB(core::AccountSetDb(), lXMID); }

void UpdateHTXMB(platform::db::DbGate11& db, long lXMID) {
    CaseSteps steps = CaseSteps::EndingAtFailure(db, QStringLiteral("UpdateHTXMB"));
    const qlonglong id = lXMID;
    steps.Run([&] {
        const auto sums = steps.Rows(
            QStringLiteral(
                "Select Sum(SumExec) As SumExecEx, Sum(SumYSFMoney) As SumYSF, Sum(CurMonExec) As MonthExec, "
                "Sum(CurMonYSF) As MonthYSF, Sum(CurYearYSF) As YearSJTZ, Sum(CurYearExec) As YearSJExec "
                "From HTB Where XMID=?"),
            {id});
        // A sum without Group By returns one row even when the project has no contracts, so that
        // case goes on to the update below.
        if (sums->Eof())
            return;
        // Project figures are kept in units of ten thousand: contract sums adding up to 2500000
        // are stored as 250.
        const auto tenThousands = [&](const char* field) { return RowNumber(*sums, QLatin1String(field)) / 10000; };
        steps.Exec(QStringLiteral("Update HT_XMB Set SumExec=?, MonthExec=?, MonthYSF=?, YearSJExec=?, YearSJTZ=?, "
                                  "SumYSF=? Where ID=?"),
                   {tenThousands("SumExecEx"), tenThousands("MonthExec"), tenThousands("MonthYSF"),
                    tenThousands("YearSJExec"), tenThousands("YearSJTZ"), tenThousands("SumYSF"), id});
    });
    // Uses the YearSJExec just written: 250 against a YearJHExec of 400 gives 62.5. The Where
    // clause avoids dividing by zero, and a project with a zero plan keeps the percentage it had.
    Update(steps,
           QStringLiteral("Update HT_XMB Set PerYearExec=100*YearSJExec/YearJHExec Where YearJHExec<>0 And ID=?"),
           {id});
    Update(steps, QStringLiteral("Update HT_XMB Set PerYearTZ=100*YearSJTZ/YearJHTZ Where YearJHTZ<>0 And ID=?"), {id});
}

// Only lObjID has an effect; the table and document arguments are accepted and ignored.
void UpdateHTFKMX(const QString&, long lObjID, const QString&, long) { UpdateHTFKMX(core::AccountSetDb(), lObjID); }

void UpdateHTFKMX(platform::db::DbGate11& db, long lObjID) {
    CaseSteps steps = CaseSteps::EndingAtFailure(db, QStringLiteral("UpdateHTFKMX"));
    steps.Run([&] {
        QStringList sums;
        QStringList assignments;
        // One loop builds both lists, so the aliases SumCusVal1 to SumCusVal10 and the assignments
        // stay in step.
        for (int k = 1; k <= 10; ++k) {
            sums << QStringLiteral("Sum(CusVal%1) As SumCusVal%1").arg(k);
            assignments << QStringLiteral("CusVal%1=?").arg(k);
        }
        const auto rs = steps.Rows(QStringLiteral("Select ") + sums.join(QLatin1Char(',')) +
                                       QStringLiteral(" From HT_FKMX Where ObjID=?"),
                                   {qlonglong(lObjID)});
        if (rs->Eof())
            return;
        // Values are bound by position: the ten sums in the order of the assignments, then the ID
        // for the Where clause.
        QVariantList values;
        for (int k = 1; k <= 10; ++k)
            values << RowNumber(*rs, QStringLiteral("SumCusVal%1").arg(k));
        values << qlonglong(lObjID);
        steps.Exec(QStringLiteral("Update HT_GCB Set ") + assignments.join(QLatin1Char(',')) +
                       QStringLiteral(" Where ID=?"),
                   values);
    });
}

bool UpdateHTLR(const QString& strTable, long lObjID, const QString& strTableDoc, long lIDDoc) {
    return UpdateHTLR(core::AccountSetDb(), strTable, lObjID, strTableDoc, lIDDoc);
}

bool UpdateHTLR(platform::db::DbGate11& db, const QString& strTable, long lObjID, const QString& strTableDoc,
                long lIDDoc) {
    CaseSteps steps = CaseSteps::EndingAtFailure(db, QStringLiteral("UpdateHTLR"));
    const qlonglong id = lObjID;
    // Runs for a payment document only; a receipt or an empty document name skips it. The sums
    // below read FKFBF and FKCLF, not the FKMoneySJ set here.
    if (strTableDoc.toUpper() == QLatin1String("HT_FKB"))
        Update(steps, QStringLiteral("Update HT_FKB Set FKMoneySJ=FKFBF+FKCLF Where ID=?"), {qlonglong(lIDDoc)});
    // A contract without its row has a basis of 0; a column it lacks reads 0.
    double totalPrice = 0, authMoney = 0;
    platform::db::RecordsetPtr contract;
    // Selecting every column means a missing TotalPrice or AuthMoney fails only its own read
    // below, not the whole query.
    steps.Run([&] { contract = steps.Rows(QStringLiteral("Select * From HTB Where ID=?"), {id}); });
    if (contract && !contract->Eof()) {
        steps.Run([&] { totalPrice = RowNumber(*contract, QStringLiteral("TotalPrice")); });
        steps.Run([&] { authMoney = RowNumber(*contract, QStringLiteral("AuthMoney")); });
    }
    // The narrowing also picks the table: a null QString reads receipts from HT_SKB, anything else
    // payments from HT_FKB. An empty but non-null string would count as a payment query.
    const auto sum = [&](const char* column, const QString& narrowing, const QVariantList& values) {
        double result = 0;
        steps.Run([&] {
            result = Sum(steps, narrowing.isNull() ? QStringLiteral("HT_SKB") : QStringLiteral("HT_FKB"), lObjID,
                         QLatin1String(column), narrowing, values);
        });
        return result;
    };
    // Paid sums need FlagE=1 as well as the finished status, while the applied sum needs only the
    // status. An approved row not yet flagged is thus applied for but not paid.
    const QString executed = QStringLiteral(" And FlagE=1 And AuthStatus=?");
    const QString approved = QStringLiteral(" And AuthStatus=?");
    const double received = sum("SSMoney", QString(), {});
    const double paidFBF = sum("FKFBF", executed, {Finished()});
    const double paidCLF = sum("FKCLF", executed, {Finished()});
    const double applied = sum("FKMoneySQ", approved, {Finished()});
    // Here any audited amount above 0 is the basis.
    const double basis = authMoney > 0 ? authMoney : totalPrice;

    // The sums land only in the contract table itself.
    if (strTable.compare(QLatin1String("HTB"), Qt::CaseInsensitive) == 0) {
        // With a basis of 1000 and 300 received, 700 stays open; receipts above the basis make the
        // open sum negative.
        Update(steps, QStringLiteral("Update HTB Set SumYSMoney=?, SumWSMoney=? Where ID=?"),
               {received, basis - received, id});
        Update(steps, QStringLiteral("Update HTB Set SumFKMoneySQ=?, SumFKMoneySJ=? Where ID=?"),
               {applied, paidFBF + paidCLF, id});
        Update(steps, QStringLiteral("Update HTB Set SumYFFBF=?, SumYFCLF=? Where ID=?"), {paidFBF, paidCLF, id});
        // Has to follow the statement that stores SumYFFBF and SumYFCLF. With FBF 400 and 100
        // paid, 300 is left and the next statement gives 25 percent.
        Update(steps, QStringLiteral("Update HTB Set SumWFFBF=FBF-SumYFFBF, SumWFCLF=CLF-SumYFCLF Where ID=?"), {id});
        // A contract whose FBF is 0 is not matched and keeps its stored percentage; the same holds
        // for CLF below.
        Update(steps, QStringLiteral("Update HTB Set PerYFFBF=100*SumYFFBF/FBF Where ID=? And FBF<>0"), {id});
        Update(steps, QStringLiteral("Update HTB Set PerYFCLF=100*SumYFCLF/CLF Where ID=? And CLF<>0"), {id});
    }
    // Runs whatever strTable is, unlike the sums above.
    Update(steps, QStringLiteral("Update HTB Set LR=?-SumCost Where ID=?"), {basis, id});
    // LRL is worked out from the LR just stored: a basis of 1000 and a SumCost of 700 give LR 300
    // and LRL 30. Without a positive basis it is set to 0, which also avoids dividing by zero.
    if (basis > 0)
        Update(steps, QStringLiteral("Update HTB Set LRL=100*LR/? Where ID=?"), {basis, id});
    else
        Update(steps, QStringLiteral("Update HTB Set LRL=0 Where ID=?"), {id});
    // The approval that runs this update is undone when the totals could not
    // all be written.
    return !steps.Failed() && !steps.Refused();
}

} // namespace mdlControl
