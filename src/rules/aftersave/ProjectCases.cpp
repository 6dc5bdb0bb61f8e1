#include "AfterSaveCases.h"
#include "ContractSums.h"

#include "core/SqlLookupSupport.h"

namespace rules::aftersave {

namespace {

const QString& Lent() {
    static const QString text = QStringLiteral("借出");
    return text;
}

} // namespace

// A project's name and custom values reach its contracts; then its sums.
void ProjectCase(CaseSteps& steps, const AfterSaveCall& call) {
    const qlonglong project = call.id;
    platform::db::RecordsetPtr row;
    steps.Run([&] {
        row = steps.Rows(QStringLiteral("Select * From HT_XMB Where ID=?"), {project});
        if (row->Eof())
            row.reset();
    });
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update HTB Set XMName=? Where XMID=?"),
                   {row ? RowText(*row, QStringLiteral("Name")) : QString(), project});
    });
    if (row)
        steps.Run([&] {
            QVariantList values;
            for (int k = 1; k <= 5; ++k)
                values << RowText(*row, QStringLiteral("HTCust%1").arg(k));
            // The custom numbers are stored as the number their text leads with.
            for (int k = 1; k <= 5; ++k)
                values << QString::number(RowNumber(*row, QStringLiteral("XMVal%1").arg(k)), 'g', 15);
            values << project;
            steps.Exec(QStringLiteral("Update HTB Set HTCust1=?, HTCust2=?, HTCust3=?, HTCust4=?, HTCust5=?, "
                                      "XMVal1=?, XMVal2=?, XMVal3=?, XMVal4=?, XMVal5=? Where XMID=?"),
                       values);
        });
    mdlControl::UpdateHTXMB(call.db, call.id);
}

// A seal follows its newest use record: a completed take-out lends it (with
// the record's department, date, borrower and project), any other kind of
// record brings it back; a take-out not yet completed changes nothing. A
// record without a seal code touches no seal.
void SealUseCase(CaseSteps& steps, const AfterSaveCall& call) {
    QString code;
    steps.Run([&] { code = InputText(call, "YZCode"); });
    if (code.isEmpty())
        return;
    steps.Run([&] {
        const auto newest =
            steps.Rows(QStringLiteral("Select Top 1 * From HT_FJ_YZSP Where YZCode=? Order By ") +
                           core::OrderNullsAsFileEngine(QStringLiteral("JCDate"), true) + QStringLiteral(", ID Desc"),
                       {code});
        if (newest->Eof())
            return;
        const auto text = [&](const char* field) {
            return newest->HasField(QLatin1String(field)) ? RowText(*newest, QLatin1String(field)) : QString();
        };
        if (text("ZCIOType") != QStringLiteral("出库")) {
            steps.Exec(QStringLiteral("Update HT_YZB Set YZState='正常', ProjName='', DepartMent='' Where Code=?"),
                       {code});
        } else if (text("JCState") == QStringLiteral("已完成")) {
            steps.Exec(QStringLiteral("Update HT_YZB Set DepartMent=?, JCDate=?, LYMan=?, YZState=?, ProjName=? "
                                      "Where Code=?"),
                       {CopiedValue(*newest, QStringLiteral("DepartMent")),
                        CopiedValue(*newest, QStringLiteral("JCDate")), CopiedValue(*newest, QStringLiteral("LYMan")),
                        Lent(), CopiedValue(*newest, QStringLiteral("ProjName")), code});
        }
    });
}

// The newest progress row's state and amounts, the earliest start date and
// its note; then the contract's progress sums.
void ProgressCase(CaseSteps& steps, const AfterSaveCall& call) {
    const QString table = call.table.toUpper();
    const qlonglong contract = call.objID;
    platform::db::RecordsetPtr newest;
    steps.Run([&] { newest = NewestRow(steps, table, call.objID, QStringLiteral("JDDate")); });
    if (!newest)
        return;
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update HTB Set PerExec=?, GCState=?, JDMemo=? Where ID=?"),
                   {CopiedValue(*newest, QStringLiteral("PerExec")), CopiedValue(*newest, QStringLiteral("GCState")),
                    CopiedValue(*newest, QStringLiteral("JDMemo")), contract});
    });
    steps.Run([&] {
        steps.Exec(QStringLiteral("Update HTB Set CurCont=?, CurExec=?, SumCont=? Where ID=?"),
                   {CopiedValue(*newest, QStringLiteral("CurCont")), CopiedValue(*newest, QStringLiteral("CurExec")),
                    CopiedValue(*newest, QStringLiteral("LJCont")), contract});
    });
    steps.Run([&] {
        if (RowText(*newest, QStringLiteral("GCState")) == QStringLiteral("竣工"))
            steps.Exec(QStringLiteral("Update HTB Set WGDate=? Where ID=?"),
                       {CopiedValue(*newest, QStringLiteral("EDate")), contract});
    });
    bool started = false;
    steps.Run([&] {
        const auto earliest =
            steps.Rows(QStringLiteral("Select Top 1 * From ") + table + QStringLiteral(" Where ObjID=? Order By ") +
                           core::OrderNullsAsFileEngine(QStringLiteral("SDate"), false),
                       {contract});
        if (earliest->Eof())
            return;
        started = true;
        // The start date first and alone: a contract table that refuses the
        // note still takes it.
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update HTB Set KGDate=? Where ID=?"),
                       {CopiedValue(*earliest, QStringLiteral("SDate")), contract});
        });
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update HTB Set JDMemo=? Where ID=?"),
                       {CopiedValue(*earliest, QStringLiteral("JDMemo")), contract});
        });
    });
    if (started)
        mdlControl::UpdateJDFK(call.db, table, call.objID);
}

// Seven approved completion rows or more mark the contract completed; fewer
// clear the mark again.
void CompletionCase(CaseSteps& steps, const AfterSaveCall& call) {
    steps.Run([&] {
        const double approved =
            steps.Number(QStringLiteral("Select Count(*) From HT_XMJS Where AuthResult='通过' And ObjID=?"),
                         {qlonglong(call.objID)});
        steps.Exec(QStringLiteral("Update HTB Set WGState=? Where ID=?"),
                   {approved >= 7 ? QStringLiteral("完工") : QString(), qlonglong(call.objID)});
    });
}

} // namespace rules::aftersave
