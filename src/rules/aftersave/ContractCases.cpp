#include "AfterSaveCases.h"
#include "ContractSums.h"

#include "core/Numbers.h"

namespace rules::aftersave {

namespace {

// A contract's settled and unsettled sums and the state text of its newest
// settlement row. An audited amount below 0.1 counts as none.
void SettleContract(CaseSteps& steps, long contract) {
    const qlonglong id = contract;
    double settled = 0, totalPrice = 0, authMoney = 0;
    QString state;
    steps.Run([&] { settled = OwnerSum(steps, QStringLiteral("HT_YJS"), contract, QStringLiteral("JSMoney")); });
    steps.Run([&] {
        const auto row = steps.Rows(QStringLiteral("Select TotalPrice, AuthMoney From HTB Where ID=?"), {id});
        if (row->Eof())
            return;
        totalPrice = RowNumber(*row, QStringLiteral("TotalPrice"));
        authMoney = RowNumber(*row, QStringLiteral("AuthMoney"));
    });
    steps.Run([&] {
        if (const auto newest = NewestRow(steps, QStringLiteral("HT_YJS"), contract, QStringLiteral("JSDate")))
            state = RowText(*newest, QStringLiteral("GCJSQK"));
    });
    const double basis = authMoney >= 0.1 ? authMoney : totalPrice;
    // Two statements, each standing alone: the settled sum is stored even
    // when the open sum and state cannot be.
    steps.Run([&] { steps.Exec(QStringLiteral("Update HTB Set SumJSMoney=? Where ID=?"), {settled, id}); });
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update HTB Set SumWJSMoney=?, GCJSQK=? Where ID=?"), {basis - settled, state, id});
    });
}

// Each instalment of a contract's plan: received is what the contract's
// receipt rows of the instalment's name add up to, open the rest of its
// amount due. Worked out from the stored rows, so a receipt changed or
// deleted leaves the plan as right as one added.
void SettlePlan(CaseSteps& steps, long contract) {
    steps.Run([&] {
        const auto plan =
            steps.Rows(QStringLiteral("Select SFKName From HT_SFJH Where ObjID=? Order By ID"), {qlonglong(contract)});
        for (; !plan->Eof(); plan->MoveNext()) {
            const QString name = RowText(*plan, QStringLiteral("SFKName"));
            steps.Run([&] {
                const double received = OwnerSum(steps, QStringLiteral("HT_SFB"), contract, QStringLiteral("SSMoney"),
                                                 QStringLiteral(" And SFKName=?"), {name});
                steps.Exec(QStringLiteral("Update HT_SFJH Set YiShouMoney=?, WSFMoney=YSMoney-? "
                                          "Where SFKName=? And ObjID=?"),
                           {received, received, name, qlonglong(contract)});
            });
        }
    });
}

// One period settlement row: its previous-period sums from the owner's rows
// before it, its end-of-period sums from those and its own.
void SettlePeriod(CaseSteps& steps, long owner, qlonglong row) {
    steps.Run([&] {
        const auto sums = steps.Rows(
            QStringLiteral("Select Sum(BQSumP) As SQSumP, Sum(BQAmount) As SQAmount, Sum(CQJE1) As SQSumP1, "
                           "Sum(CQAmount1) As SQAmount1, Sum(CQJE2) As SQSumP2, Sum(CQAmount2) As SQAmount2, "
                           "Sum(JCF) As SQJCF, Sum(SYKK) As SQSYKK, Sum(SumJS) As SQSumJS "
                           "From v_HT_SBJS Where ObjID=? And ID<?"),
            {qlonglong(owner), row});
        QVariantList values;
        for (const char* field :
             {"SQAmount", "SQSumP", "SQSumP1", "SQAmount1", "SQSumP2", "SQAmount2", "SQJCF", "SQSYKK", "SQSumJS"})
            values << (sums->Eof() ? 0.0 : RowNumber(*sums, QLatin1String(field)));
        values << row;
        steps.Exec(QStringLiteral("Update HT_SBJS Set SQAmount=?, SQSumP=?, SQSumP1=?, SQAmount1=?, SQSumP2=?, "
                                  "SQAmount2=?, SQJCF=?, SQSYKK=?, SQSumJS=? Where ID=?"),
                   values);
    });
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update HT_SBJS Set QMAmount=SQAmount+BQAmount, QMSumP=SQSumP+BQSumP, "
                                  "QMAmount1=SQAmount1+CQAmount1, QMSumP1=SQSumP1+CQJE1, "
                                  "QMAmount2=SQAmount2+CQAmount2, QMSumP2=SQSumP2+CQJE2, "
                                  "QMJCF=SQJCF+JCF, QMSYKK=SQSYKK+SYKK, QMSumJS=SQSumJS+SumJS Where ID=?"),
                   {row});
    });
}

} // namespace

void ContractCase(CaseSteps& steps, const AfterSaveCall& call) {
    SettleContract(steps, call.id);
    mdlControl::UpdateHTLR(call.db, QStringLiteral("HTB"), call.id, QString(), 0);
    mdlControl::UpdateJDFK(call.db, QStringLiteral("HTB"), call.id);
}

void SettlementCase(CaseSteps& steps, const AfterSaveCall& call) { SettleContract(steps, call.objID); }

void PlanInstalmentCase(CaseSteps& steps, const AfterSaveCall& call) {
    if (!call.items)
        return;
    steps.Run([&] {
        const QString name = InputText(call, "SFKName");
        const double due = core::LeadingNumber(InputText(call, "YSMoney"));
        steps.Exec(QStringLiteral("Update HT_SFB Set YSMoney=? Where SFKName=? And ObjID=?"),
                   {due, name, qlonglong(call.objID)});
    });
    // The saved instalment's received and open amounts: a new one would
    // otherwise show nothing open.
    SettlePlan(steps, call.objID);
}

void InvoiceCase(CaseSteps&, const AfterSaveCall& call) {
    mdlControl::UpdateJDFK(call.db, QStringLiteral("HT_FPGL"), call.objID);
}

void ReceiptRowCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong contract = call.objID;
    steps.Run([&] {
        if (const auto newest = NewestRow(steps, QStringLiteral("HT_SFB"), call.objID, QStringLiteral("SSDate")))
            steps.Exec(QStringLiteral("Update HTB Set GCJSState=? Where ID=?"),
                       {CopiedValue(*newest, QStringLiteral("GCJSState")), contract});
    });
    SettlePlan(steps, call.objID);
    mdlControl::UpdateJDFK(call.db, QStringLiteral("HT_SFB"), call.objID);
}

void ReceiptOrPaymentDocumentCase(CaseSteps&, const AfterSaveCall& call) {
    mdlControl::UpdateHTLR(call.db, QStringLiteral("HTB"), call.objID, call.table, call.id);
}

void PaymentDetailCase(CaseSteps&, const AfterSaveCall& call) { mdlControl::UpdateHTFKMX(call.db, call.objID); }

// The saved row and every later row of its owner are settled again, in ID
// order, so the later periods carry the new sums forward; after a deletion
// (ID 0) every row of the owner is.
void PeriodSettlementCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong owner = call.objID;
    steps.Run([&] {
        const auto rows = steps.Rows(QStringLiteral("Select ID From HT_SBJS Where ObjID=? And ID>=? Order By ID"),
                                     {owner, qlonglong(call.id)});
        for (; !rows->Eof(); rows->MoveNext())
            SettlePeriod(steps, call.objID, core::IntegerOf(rows->Value(0)));
    });
    steps.Run([&] {
        const double total = OwnerSum(steps, QStringLiteral("HT_SBJS"), call.objID, QStringLiteral("SumJS"));
        steps.Exec(QStringLiteral("Update HT_SB Set TotalPrice=? Where ID=?"), {total, owner});
    });
}

} // namespace rules::aftersave
