#include "AfterSaveCases.h"
#include "ContractSums.h"

namespace rules::aftersave {

namespace {

// The contract's cost total from one kind of cost row; the kind saved last
// decides the total. Then its profit.
void CostTotalFrom(CaseSteps& steps, const AfterSaveCall& call, const QString& table, const QString& column) {
    steps.Run([&] {
        const double cost = OwnerSum(steps, table, call.objID, column);
        steps.Exec(QStringLiteral("Update HTB Set SumCost=? Where ID=?"), {cost, qlonglong(call.objID)});
    });
    mdlControl::UpdateHTLR(call.db, QStringLiteral("HTB"), call.objID, call.table, call.id);
}

} // namespace

void CostCase(CaseSteps& steps, const AfterSaveCall& call) {
    CostTotalFrom(steps, call, QStringLiteral("HT_COST"), QStringLiteral("CBMoney"));
}

void ProductCase(CaseSteps& steps, const AfterSaveCall& call) {
    CostTotalFrom(steps, call, QStringLiteral("HT_PRODUCT"), QStringLiteral("SumP"));
}

// Labour, material and subcontract parts, and the cost total the database
// adds up from the three stored parts. The subcontract part goes by a
// statement of its own: a contract table without that column still takes
// the labour and material parts.
void CostComponentCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong contract = call.objID;
    steps.Run([&] {
        const auto sums = steps.Rows(QStringLiteral("Select Sum(RGF) As SumRGF, Sum(CLF) As SumCLF, Sum(FBF) As SumFBF "
                                                    "From HT_CBF Where ObjID=?"),
                                     {contract});
        if (sums->Eof())
            return;
        const double labour = RowNumber(*sums, QStringLiteral("SumRGF"));
        const double material = RowNumber(*sums, QStringLiteral("SumCLF"));
        const double subcontract = RowNumber(*sums, QStringLiteral("SumFBF"));
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update HTB Set SumRGF=?, SumCLF=? Where ID=?"), {labour, material, contract});
        });
        steps.Run([&] { steps.Exec(QStringLiteral("Update HTB Set SumFBF=? Where ID=?"), {subcontract, contract}); });
    });
    steps.Run(
        [&] { steps.Exec(QStringLiteral("Update HTB Set SumCost=SumRGF+SumCLF+SumFBF Where ID=?"), {contract}); });
    mdlControl::UpdateHTLR(call.db, QStringLiteral("HTB"), call.objID, call.table, call.id);
}

// The supply text of the newest supply row and the material cost of all;
// a contract left without rows keeps both.
void MaterialSupplyCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong contract = call.objID;
    platform::db::RecordsetPtr newest;
    steps.Run([&] { newest = NewestRow(steps, QStringLiteral("HT_CLGY"), call.objID, QStringLiteral("CLDate")); });
    if (!newest)
        return;
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update HTB Set CLGY=? Where ID=?"),
                   {CopiedValue(*newest, QStringLiteral("CLGY")), contract});
    });
    steps.Run([&] {
        const double cost = OwnerSum(steps, QStringLiteral("HT_CLGY"), call.objID, QStringLiteral("SumP"));
        steps.Exec(QStringLiteral("Update HTB Set SumCLCB=? Where ID=?"), {cost, contract});
    });
}

} // namespace rules::aftersave
