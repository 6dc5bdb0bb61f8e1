#include "AfterSave.h"

#include "AfterSaveCases.h"
#include "ContractSums.h"

#include "bills/posting/MemberTotals.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "core/MemberGrades.h"

namespace rules::aftersave {

// A member's four totals and grade from all three of its tables, whichever was saved.
// Each sum and statement is a step of its own: a sum that cannot be read
// counts 0 and the others are still written.
void MemberTotalsCase(CaseSteps& steps, const AfterSaveCall& call) {
    QString code;
    bool found = false;
    steps.Run([&] {
        const auto member = steps.Rows(QStringLiteral("Select Code From Member Where ID=?"), {qlonglong(call.objID)});
        found = !member->Eof();
        if (found)
            code = RowText(*member, QStringLiteral("Code"));
    });
    if (found)
        mdlJxc::RecomputeMember(call.db, call.objID, code, [&](const std::function<void()>& part) { steps.Run(part); });
}

namespace {

void NothingToUpdate(CaseSteps&, const AfterSaveCall&) {}

struct AfterSaveCase {
    const char* name;
    CaseFunction run;
};

// In the order the names are compared.
const AfterSaveCase kCases[] = {
    {"MEM_PAY", &MemberTotalsCase},
    {"JXC_IOCK", &MemberTotalsCase},
    {"HOTEL_SFB", &MemberTotalsCase},
    {"HT_XMB", &ProjectCase},
    {"HT_FJ_YZSP", &SealUseCase},
    {"HTB", &ContractCase},
    {"HT_YJS", &SettlementCase},
    {"HT_SFJH", &PlanInstalmentCase},
    {"HT_COST", &CostCase},
    {"HT_PRODUCT", &ProductCase},
    {"HT_FPGL", &InvoiceCase},
    {"HT_SFB", &ReceiptRowCase},
    {"HT_SKB", &ReceiptOrPaymentDocumentCase},
    {"HT_FKB", &ReceiptOrPaymentDocumentCase},
    {"HT_FKMX", &PaymentDetailCase},
    {"HT_CLGY", &MaterialSupplyCase},
    {"HT_JSGL", &NewestRowCopyCase},
    {"HT_CBF", &CostComponentCase},
    {"HT_JDGL", &ProgressCase},
    {"HT_FJ_GZZB", &ProgressCase},
    {"HT_XMJS", &CompletionCase},
    {"HT_SBJS", &PeriodSettlementCase},
    {"OA_AUTH", &NewestRowCopyCase},
    {"HT_SCS", &ReviewersCase},
    {"HT_CBG", &NewestRowCopyCase},
    {"HT_GD", &NewestRowCopyCase},
    {"EQUIP_DBAUTH", &TransferApprovalCase},
    {"HT_ZLZW", &DocumentListCase},
    {"HT_SBZL", &NothingToUpdate},
    {"EQUIP_WX", &RepairCase},
    {"EQUIP_RY", &CostLineCase},
    {"EQUIP_SG", &AccidentCase},
    {"EQUIP_BY", &MaintenanceCase},
    {"EQUIP_IO", &NewestRowCopyCase},
    {"EQUIP_DBGL", &NewestRowCopyCase},
    {"EQUIP_DAYS", &UsageDaysCase},
    {"EQUIP_FYM", &CostLineCase},
    {"EQUIP_ZJDETAIL", &DepreciationCase},
    {"RS_DDGL", &NewestRowCopyCase},
    {"RS_KQB", &AttendanceCase},
    {"RS_DAIO", &NewestRowCopyCase},
    {"CRM_NOTE", &NewestRowCopyCase},
    {"CRM_SALEBY", &NewestRowCopyCase},
    {"CRM_SALEBY2", &NewestRowCopyCase},
    {"VEN_GRADE", &VendorGradeCase},
    {"EQUIP_LSM", &SerialCodeCase},
    {"EQUIP_ZCJJ", &HandOverCase},
};

CaseFunction CaseFor(const QString& upperTable) {
    for (const AfterSaveCase& entry : kCases)
        if (upperTable == QLatin1String(entry.name))
            return entry.run;
    return nullptr;
}

} // namespace

} // namespace rules::aftersave

namespace mdlControl {

bool AfterSaveAppliesTo(const QString& strTable, const QString& ownerTable) {
    const QString table = strTable.toUpper();
    const bool memberTable =
        table == QLatin1String("MEM_PAY") || table == QLatin1String("JXC_IOCK") || table == QLatin1String("HOTEL_SFB");
    return !memberTable || ownerTable.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0;
}

void UpdateAfterSave(ControlItems* ctrlItems, const QString& strTable, long lObjID, long lID,
                     platform::grid::GridControl*) {
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (db)
        UpdateAfterSave(*db, ctrlItems, strTable, lObjID, lID);
}

void UpdateAfterSave(platform::db::DbGate11& db, ControlItems* ctrlItems, const QString& strTable, long lObjID,
                     long lID) {
    using namespace rules::aftersave;
    // The member grades and discount kinds are cached: an edit of their table reloads them.
    mdlSystem::ReloadMemberCachesAfterEdit(strTable);
    const CaseFunction run = CaseFor(strTable.toUpper());
    if (!run)
        return;
    // One case is one unit: inside the caller's save it joins that save's
    // transaction; a step the database refuses is undone alone.
    const bool unit = db.BeginTrans();
    CaseSteps steps(db, QStringLiteral("UpdateAfterSave"), strTable);
    run(steps, AfterSaveCall{db, ctrlItems, strTable, lObjID, lID});
    if (unit && !db.CommitTrans())
        steps.Run([&] { throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText()); });
}

} // namespace mdlControl
