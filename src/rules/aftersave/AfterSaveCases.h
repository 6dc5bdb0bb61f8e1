#pragma once

#include "CaseSteps.h"

// The after-save cases, one function per case, grouped by the records they
// keep in line; the dispatch (AfterSave.cpp) chooses one by table name.
namespace rules::aftersave {

using CaseFunction = void (*)(CaseSteps& steps, const AfterSaveCall& call);

// Members: their payments, bills and front-desk payments.
void MemberTotalsCase(CaseSteps& steps, const AfterSaveCall& call);

// Contracts: settlements, plans, receipts, payments, invoices, period settlements.
void ContractCase(CaseSteps& steps, const AfterSaveCall& call);
void SettlementCase(CaseSteps& steps, const AfterSaveCall& call);
void PlanInstalmentCase(CaseSteps& steps, const AfterSaveCall& call);
void InvoiceCase(CaseSteps& steps, const AfterSaveCall& call);
void ReceiptRowCase(CaseSteps& steps, const AfterSaveCall& call);
void ReceiptOrPaymentDocumentCase(CaseSteps& steps, const AfterSaveCall& call);
void PaymentDetailCase(CaseSteps& steps, const AfterSaveCall& call);
void PeriodSettlementCase(CaseSteps& steps, const AfterSaveCall& call);

// Contract costs.
void CostCase(CaseSteps& steps, const AfterSaveCall& call);
void ProductCase(CaseSteps& steps, const AfterSaveCall& call);
void CostComponentCase(CaseSteps& steps, const AfterSaveCall& call);
void MaterialSupplyCase(CaseSteps& steps, const AfterSaveCall& call);

// Projects, seals and contract progress.
void ProjectCase(CaseSteps& steps, const AfterSaveCall& call);
void SealUseCase(CaseSteps& steps, const AfterSaveCall& call);
void ProgressCase(CaseSteps& steps, const AfterSaveCall& call);
void CompletionCase(CaseSteps& steps, const AfterSaveCall& call);

// Approvals and contract documents beyond the newest-row copies.
void ReviewersCase(CaseSteps& steps, const AfterSaveCall& call);
void TransferApprovalCase(CaseSteps& steps, const AfterSaveCall& call);
void DocumentListCase(CaseSteps& steps, const AfterSaveCall& call);

// Equipment service and custody beyond the newest-row copies.
void RepairCase(CaseSteps& steps, const AfterSaveCall& call);
void MaintenanceCase(CaseSteps& steps, const AfterSaveCall& call);
void CostLineCase(CaseSteps& steps, const AfterSaveCall& call);
void DepreciationCase(CaseSteps& steps, const AfterSaveCall& call);
void AccidentCase(CaseSteps& steps, const AfterSaveCall& call);
void UsageDaysCase(CaseSteps& steps, const AfterSaveCall& call);
void SerialCodeCase(CaseSteps& steps, const AfterSaveCall& call);
void HandOverCase(CaseSteps& steps, const AfterSaveCall& call);

// Staff and vendors beyond the newest-row copies.
void AttendanceCase(CaseSteps& steps, const AfterSaveCall& call);
void VendorGradeCase(CaseSteps& steps, const AfterSaveCall& call);

// The cases of one shape: the owner's newest detail row by a date, some of
// its columns copied into the owning record.
void NewestRowCopyCase(CaseSteps& steps, const AfterSaveCall& call);

} // namespace rules::aftersave
