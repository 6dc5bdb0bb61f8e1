/*
 * Replaces a contract's stored plan in HT_SFJH with one generated from the contract row.
 * HTBuildSFK shows the options dialog, works out the instalments in memory, asks before replacing
 * a plan with money recorded, and only then calls WritePlan, which deletes and inserts within one
 * transaction. Checks that end the build come before that first write, so they leave the stored
 * plan alone. The grid is loaded again only after a successful commit.
 */
#include "mdlHT.h"

#include "PlanInstalments.h"
#include "dlgSFKSet.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridExLoad.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "rules/daily/DateValues.h"

namespace mdlHT {

namespace {

constexpr long kContractGrid = 4001;
const char* const kPlanOwner = "mdlHT";

double PlanAmountOf(const platform::db::Recordset& contract, const QString& column) {
    return core::LeadingNumber(contract.Value(column).toString());
}

// Whether a row of the contract's plan has received or paid money recorded.
bool PlanHasReceipts(platform::db::DbGate11& db, qlonglong contractID) {
    // A query that fails or returns no row counts as having receipts, so in doubt the user is
    // asked before the plan is replaced.
    const platform::db::RecordsetPtr rs = db.OpenRsParams(
        QStringLiteral("Select Count(*) From HT_SFJH Where ObjID=? And YiShouMoney<>0"), {contractID});
    return !rs || rs->Eof() || core::NumberOf(rs->Value(0)) > 0;
}

// What the contract's receipt rows of an instalment's name have brought in.
double ReceivedFor(platform::db::DbGate11& db, qlonglong contractID, const QVariant& name) {
    // A row without a name has nothing to match receipts by: in SQL a comparison with Null is
    // never true.
    if (!name.isValid())
        return 0;
    const platform::db::RecordsetPtr rs = db.OpenRsParams(
        QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=? And SFKName=?"), {contractID, name});
    return rs && !rs->Eof() ? core::NumberOf(rs->Value(0)) : 0;
}

// Each row carries what is received and still open on it, so the plan agrees
// with the receipts stored; no other column of the plan is written.
bool WritePlan(platform::db::DbGate11& db, qlonglong contractID, const std::vector<Instalment>& rows,
               const QVariant& sfType) {
    // The delete and all inserts belong to this transaction, and only the last line commits; every
    // earlier return leaves it uncommitted.
    platform::db::Transaction transaction(db);
    if (!transaction.Exec(QStringLiteral("Delete From HT_SFJH Where ObjID=?"), {contractID}))
        return false;
    for (const Instalment& row : rows) {
        const QVariant name = row.name.isValid() ? row.name : QVariant::fromValue(nullptr);
        // Receipts are in HT_SFB, which the delete above does not touch, so they can still be
        // summed here. An amount of 1000 with 400 received is stored with 600 open; receipts above
        // the amount make the open value negative.
        const double received = ReceivedFor(db, contractID, row.name);
        // The insert runs in the callback because the new row's ID is known only there.
        const auto id = mdlIndex::InsertWithNewID(&db, QStringLiteral("HT_SFJH"), QString(), [&](int newID) {
            return transaction.Exec(
                QStringLiteral("Insert Into HT_SFJH (ID,ObjID,SFKName,YSMoney,YiShouMoney,WSFMoney,YSDate,HTSFType) "
                               "Values (?,?,?,?,?,?,?,?)"),
                {newID, contractID, name, row.amount, received, row.amount - received, row.due, sfType});
        });
        if (!id)
            return false;
    }
    return transaction.Commit();
}

void RefusePlan(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

} // namespace

// Gives the caption of the contract grid's column with this key, ignoring case. The definition is
// looked up in the cache first and loaded on a miss.
QVariant GetColCaption(const QString& key) {
    clsGridDisp* disp = grid::FindGridDisp(kContractGrid);
    if (!disp) {
        // Without the contract grid's definition no instalment can be named:
        // the build that asked ends there.
        auto loaded = std::make_unique<clsGridDisp>();
        // Thrown before anything is cached, and while the instalments are still being worked out,
        // so the exception reaches the catch in HTBuildSFK before the stored plan is touched.
        if (!loaded->CreatePage(kContractGrid))
            throw platform::AppError(platform::errnum::DatabaseError,
                                     QStringLiteral("网格定义%1无法加载").arg(kContractGrid));
        disp = grid::CacheGridDisp(kContractGrid, std::move(loaded));
    }
    for (const auto& col : *disp)
        if (col->Key.compare(key, Qt::CaseInsensitive) == 0)
            return col->Caption;
    // An unknown key gives an invalid value, which WritePlan stores as a Null name.
    return {};
}

void HTBuildSFK(platform::grid::GridControl& grid, platform::db::Recordset& contract) {
    QString context;
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (!db || contract.Eof())
            return;
        dlgSFKSet options;
        controls::ShowModal(options);
        if (options.mRet != 1)
            return;

        const qlonglong contractID = qlonglong(core::LeadingNumber(contract.Value(QStringLiteral("ID")).toString()));
        const QDate begin = rules::DateOfValue(contract.Value(QStringLiteral("BeginDate")));
        const QDate end = rules::DateOfValue(contract.Value(QStringLiteral("EndDate")));
        // Both dates are required in either mode, although the fee columns use only the begin
        // date.
        if (!begin.isValid() || !end.isValid()) {
            // Nothing to replace the plan with: the old rows stay and the
            // reason goes to the log, as every other failure of the build.
            mdlFile::WriteErrorLog(kPlanOwner, QStringLiteral("HTBuildSFK"), QString(),
                                   QStringLiteral("合同的开始日期或结束日期无效，无法生成收付款计划！"));
            return;
        }
        // The count matters only for equal periods; in fee mode a negative one is ignored.
        if (options.mlngPlan == 0 && options.mlngPerid < 0) {
            mdlFile::WriteErrorLog(kPlanOwner, QStringLiteral("HTBuildSFK"), QString(),
                                   QStringLiteral("期数不能小于0，无法生成收付款计划！"));
            return;
        }
        const std::vector<Instalment> rows =
            options.mlngPlan == 0
                ? EqualInstalments(PlanAmountOf(contract, QStringLiteral("TotalPrice")), begin, end, options.mlngPerid)
                : FeeInstalments(
                      begin, [&](const QString& key) { return PlanAmountOf(contract, key); }, GetColCaption);
        // The question comes after the rows are worked out and before the first write, so
        // answering no changes nothing. A plan without recorded money is replaced without asking.
        if (PlanHasReceipts(*db, contractID) &&
            platform::ui::MsgBox(QStringLiteral("该合同的收付款计划中已有已收付金额，重新生成将替换这些计划行，是否继续？"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion) != platform::ui::vbYes)
            return;

        // A missing or Null type is turned into one explicit Null for the insert, the same form
        // WritePlan uses for a missing name.
        QVariant sfType = contract.Value(QStringLiteral("HTSFType"));
        if (!sfType.isValid() || sfType.isNull())
            sfType = QVariant::fromValue(nullptr);
        // Made from an integer, so the text joined into the reload query below holds only a
        // number.
        context = QString::number(contractID);
        if (!WritePlan(*db, contractID, rows, sfType)) {
            mdlFile::WriteErrorLog(kPlanOwner, QStringLiteral("HTBuildSFK"), QString(), db->ErrorText());
            RefusePlan(QStringLiteral("生成收付款计划失败，原计划未改变：") + db->ErrorText());
            return;
        }
        mdlGridEx::LoadGridBySQL(grid, *db, QStringLiteral("Select * From HT_SFJH Where ObjID=") + context + QStringLiteral(" Order By ID"), true, 0,
                                 false);
    } catch (...) {
        // Unlike a failed write, an exception is only logged here; no message is shown.
        mdlFile::WriteErrorLog(kPlanOwner, QStringLiteral("HTBuildSFK"));
    }
}

} // namespace mdlHT
