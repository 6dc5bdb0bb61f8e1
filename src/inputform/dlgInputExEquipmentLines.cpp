// Equipment records as detail lines: a picked related record or a scanned
// code becomes one line, never twice, with the line's quantity worked out
// from the equipment's own quantities and the document's in/out kind.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlLookup.h"
#include "core/SqlLookupSupport.h"
#include "grid/GridRowOperations.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

namespace {

using platform::grid::GridControl;

// Column 0 counts as missing here just as an unknown key does, so callers can test the result with
// one comparison against 0.
int KeyedCol(const GridControl& grid, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col > 0 ? col : -1;
}

// A field the record lacks counts as 0, so the quantity sums in InsertSBByRs work for relation
// tables with different columns.
double FieldNumber(platform::db::Recordset& rs, const char* field) {
    const QString name = QString::fromLatin1(field);
    return rs.HasField(name) ? core::LeadingNumber(rs.Value(name).toString()) : 0;
}

// Columns a line works out itself rather than copying from the record.
bool IsOwnColumn(const QString& key) {
    // The comparison is case-sensitive. ObjID, AmountEx and IOState are filled at the end of
    // InsertSBByRs; Memo and SumPrice are merely kept from being copied.
    for (const char* own : {"ObjID", "AmountEx", "Memo", "IOState", "SumPrice"})
        if (key == QLatin1String(own))
            return true;
    return false;
}

} // namespace

// The picked code serves only to rule out a duplicate before the database is read. The line itself
// is built from the record found by lID, and InsertSBByRs repeats the duplicate check with that
// record's own code.
void dlgInputEx::InsertRelInfo(const QString& sCode, const QString& /*sText*/, long lID) {
    // Lines without a Code column cannot be searched for the picked record:
    // nothing is added rather than risking the same record twice.
    const int codeCol = grdPage->ColIndex(QStringLiteral("Code"));
    if (codeCol < 0 || grdPage->FindRow(sCode, grdPage->FixedRows(), codeCol) > 0)
        return;
    platform::db::DbGate11* db = inputform::AccountSet();
    // The relation table's name has to pass as a plain name before it is handed on as the table to
    // read; otherwise no line is added.
    if (!db || !inputform::IsPlainName(mstrTableRel))
        return;
    auto rs = mdlJxc::GetRsByID(int(lID), db, mstrTableRel);
    double amount = 0;
    InsertSBByRs(rs, amount);
}

// amount is both input and result: the early returns leave it untouched, and so does a 5106
// document whose kind matches neither branch. InsertRelInfo therefore starts it at 0.
void dlgInputEx::InsertSBByRs(const platform::db::RecordsetPtr& rs, double& amount) {
    GridControl& grid = *grdPage;
    QString kind;
    if (ControlItem* ioType = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("ZCIOType")) : nullptr)
        kind = ioType->Text();
    if (!rs || rs->Eof())
        return;
    platform::db::Recordset& record = *rs;
    const QString code = record.HasField(QStringLiteral("Code")) ? record.Value(QStringLiteral("Code")).toString() : QString();
    const long id = long(FieldNumber(record, "ID"));
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    if (codeCol >= 0 && grid.FindRow(code, grid.FixedRows(), codeCol) > 0)
        return;
    // The refusal comes before GridInsertRow, so a scrapped equipment leaves no empty line behind.
    if (mlngGridType == 4051 && record.HasField(QStringLiteral("UseState")) &&
        record.Value(QStringLiteral("UseState")).toString() == QStringLiteral("已报废")) {
        platform::ui::MsgBox(QStringLiteral("该设备处于[") + record.Value(QStringLiteral("UseState")).toString() +
                                 QStringLiteral("]状态，不能做设备需求引用计划！"),
                             platform::ui::vbExclamation);
        return;
    }
    const int row = mdlGridEx::GridInsertRow(&grid, true);
    if (row < grid.FixedRows())
        return;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        // Columns are matched to fields by key; a column without a field of that name keeps what
        // the new row holds.
        if (!IsOwnColumn(key) && record.HasField(key))
            grid.SetTextMatrix(row, col, core::ValueText(record.Value(key)));
    }
    const int amountCol = KeyedCol(grid, "Amount");
    core::LoggedSteps(this, QStringLiteral("InsertSBByRs")).Run([&] {
        if (mlngGridType == 5036) {
            amount = FieldNumber(record, "Amount");
        } else if (mlngGridType == 5106) {
            // The record's own kind takes precedence over the one read from the form.
            if (record.HasField(QStringLiteral("ZCIOType")))
                kind = record.Value(QStringLiteral("ZCIOType")).toString();
            QString none;
            const double fs = mdlJxc::GetSumByObjID(nullptr, QStringLiteral("Equip_FS"), int(id),
                                                    QStringLiteral("AmountEx"), none);
            // With AmountOut 10, an Equip_FS sum of 3 and AmountCZ 2, 入库 gives 10 - 3 - 2 = 5.
            if (kind == QStringLiteral("入库"))
                amount = FieldNumber(record, "AmountOut") - fs - FieldNumber(record, "AmountCZ");
            else if (kind == QStringLiteral("直接领用"))
                amount = FieldNumber(record, "AmountDJ") - fs - FieldNumber(record, "AmountCZ");
            // This replaces the record's Amount, which the copy loop may already have put in the
            // cell.
            if (amountCol > 0)
                grid.SetTextMatrix(row, amountCol, inputform::ShortText(amount));
            if (const int dateCol = KeyedCol(grid, "BillDate"); dateCol > 0)
                grid.SetTextMatrix(row, dateCol, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        } else {
            const double total = FieldNumber(record, "Amount");
            // The kind picks a starting figure: with Amount 10, 入库 and AmountIn 4 give 6, 直接领用 and
            // AmountOut 7 give 3, and an unknown or empty kind gives the full 10.
            if (kind == QStringLiteral("入库"))
                amount = total - FieldNumber(record, "AmountIn");
            else if (kind == QStringLiteral("直接领用"))
                amount = total - FieldNumber(record, "AmountOut");
            else if (kind == QStringLiteral("出库"))
                amount = FieldNumber(record, "AmountKC");
            else
                amount = total;
            if (amountCol > 0)
                amount -= core::LeadingNumber(grid.TextMatrix(row, amountCol));
        }
    });
    // Columns the detail grid does not have are skipped, so one sequence serves every record type.
    const auto put = [&](const char* key, const QString& text) {
        if (const int col = KeyedCol(grid, key); col > 0)
            grid.SetTextMatrix(row, col, text);
    };
    // CalcProp reads ObjID back when the document is saved, to know which equipment row to update.
    put("ObjID", QString::number(id));
    put("AmountEx", inputform::ShortText(amount));
    put("AmountDiff", inputform::ShortText(amount));
    // This is a starting value; for a 6073 document CalcProp writes the line's IOState to the
    // equipment as its UseState.
    put("IOState", QStringLiteral("完好"));
    if (record.HasField(QStringLiteral("NewDepartMent")))
        put("OutDepartMent", record.Value(QStringLiteral("NewDepartMent")).toString());
    // The row data is the ID as text, not a clsMtlPtr as goods lines are read, so code asking for
    // a clsMtlPtr gets null and must fall back to the cells or skip the row.
    grid.SetRowData(row, QString::number(id));
    // The line is recalculated once its cells are filled, then the totals, and the change is
    // announced last; the early returns above skip all three.
    CalcEquipAmount(row);
    CalcPropTotal();
    OnInputChanged();
}
