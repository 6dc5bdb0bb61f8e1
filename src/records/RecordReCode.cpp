/*
 * Gives the records shown in a grid new codes by the rule chosen in a dialog. The new values are
 * first worked out in memory, then tested for clashes, then written in one transaction, and the
 * grid's cells change only after the commit, so a refused or failed run leaves the shown codes as
 * they were. For an export, a temporary column holds the old codes beside the new ones until the
 * export window has closed.
 */
#include "RecordReCode.h"

#include "RecordValues.h"
#include "core/TableNames.h"
#include "dlgReCode.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "windows/WindowRegistry.h"

#include <QSet>

#include <vector>

namespace mdlDoc {

namespace {

// The id finds the record in the database and the row finds its cell afterwards; the row number
// stays valid because no rows are added, removed or sorted in between.
struct NewCode {
    int row = 0;
    long id = 0;
    QString value;
};

// The rows in grid order: every data row, or the selected ones.
std::vector<int> RowsToReCode(const platform::grid::GridControl& grid, long range) {
    std::vector<int> rows;
    // Range 0 takes all data rows; any other value takes the selection, from which heading rows
    // are dropped.
    if (range == 0) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            rows.push_back(row);
    } else {
        for (int i = 0; i < grid.SelectedRows(); ++i)
            if (grid.SelectedRow(i) >= grid.FixedRows())
                rows.push_back(grid.SelectedRow(i));
    }
    return rows;
}

// The first new code another record holds already, or two rows would share.
QString TakenCode(platform::db::DbGate11& db, const QString& table, const QString& field,
                  const std::vector<NewCode>& codes) {
    // Ids being recoded are collected first, because a code held by one of them is about to be
    // given up. If record 5 takes 0002 from record 6 while record 6 moves on to 0003, that is no
    // clash.
    QSet<long> recoded;
    for (const NewCode& c : codes)
        recoded.insert(c.id);
    QSet<QString> seen;
    for (const NewCode& c : codes) {
        // Empty values are not compared, so several records may end up without a code.
        if (c.value.isEmpty())
            continue;
        if (seen.contains(c.value))
            return c.value;
        seen.insert(c.value);
        const auto holders = db.OpenRsParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ") +
                                                 field + QStringLiteral("=?"),
                                             {c.value});
        for (; holders && !holders->Eof(); holders->MoveNext())
            if (!recoded.contains(core::IntegerOf(holders->Value(0))))
                return c.value;
    }
    return QString();
}

constexpr const char* kOldCodeKey = "OldCode_1_1_1";

// The new column is made at the end and then moved to the place of Code, which shifts Code and the
// columns after it. With Code at 3 of 10 columns, the new one is created at 10 and ends at 3.
// Column indexes taken earlier must be looked up again.
void AddOldCodeColumn(platform::grid::GridControl& grid) {
    grid.SetCols(grid.Cols() + 1);
    const int col = grid.Cols() - 1;
    grid.SetColKey(col, QString::fromLatin1(kOldCodeKey));
    if (grid.FixedRows() > 0)
        grid.SetTextMatrix(0, col, QStringLiteral("旧编码"));
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    if (codeCol > 0)
        grid.SetColPosition(col, codeCol);
}

void RemoveOldCodeColumn(platform::grid::GridControl& grid) {
    const int col = grid.ColIndex(QString::fromLatin1(kOldCodeKey));
    if (col < 0)
        return;
    // Lowering the column count drops the last column, so the temporary one is moved there first;
    // otherwise a column of the list itself would be lost.
    grid.SetColPosition(col, grid.Cols() - 1);
    grid.SetCols(grid.Cols() - 1);
}

} // namespace

void ObjectReCode(platform::grid::GridControl& grid, const QString& table) {
    dlgReCode dialog;
    controls::ShowModal(dialog);
    if (dialog.mRet != 1 || !core::gDbAdo || !records::IsPlainName(table))
        return;
    platform::db::DbGate11& db = *core::gDbAdo;
    const long rule = dialog.mlngReCodeType;
    const QString target = dialog.mlngType != 0 ? QStringLiteral("BarCode") : QStringLiteral("Code");
    // Rule 0 writes numbers into the chosen target, rule 1 copies CodeEx into Code, and any other
    // rule copies Code into CodeEx.
    const QString written = rule == 0 ? target : rule == 1 ? QStringLiteral("Code") : QStringLiteral("CodeEx");
    const QString source = rule == 1 ? QStringLiteral("CodeEx") : QStringLiteral("Code");
    // A list without the columns a rule reads fails before any row is
    // written; like any other failure of the run it goes to the error log.
    if (rule != 0 &&
        (grid.ColIndex(QStringLiteral("Code")) <= 0 || grid.ColIndex(source) <= 0 || grid.ColIndex(written) <= 0)) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectReCode"), QString(),
                               QStringLiteral("列表中缺少Code或CodeEx列，不能重新编码！"));
        return;
    }
    if (dialog.mblnExport && grid.ColIndex(QStringLiteral("Code")) <= 0) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectReCode"), QString(),
                               QStringLiteral("列表中缺少Code列，不能导出编码对照表！"));
        return;
    }
    platform::ui::WaitCursor wait;
    // 全部 shows what it covers: every data cell is selected first.
    if (dialog.mlngRange == 0 && grid.Rows() > grid.FixedRows() && grid.Cols() > grid.FixedCols())
        grid.Select(grid.FixedRows(), grid.FixedCols(), grid.Rows() - 1, grid.Cols() - 1);
    long number = dialog.mlchkStartNo == 1 ? dialog.mlngStartNo : 1;
    std::vector<NewCode> codes;
    for (int row : RowsToReCode(grid, dialog.mlngRange)) {
        NewCode c{row, core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ID"))), QString()};
        // Rows skipped here or by the next test use up no number, so the numbering runs on without
        // gaps.
        if (c.id < 1)
            continue;
        if (dialog.mlngReCodeNull == 1 && grid.ColIndex(target) > 0 && !records::GridCell(grid, row, target).isEmpty())
            continue;
        if (rule == 0) {
            const QString digits = QString::number(number);
            // The length counts the digits without the prefix, and longer numbers are not cut:
            // prefix A and length 4 turn 12 into A0012 and 12345 into A12345.
            c.value = dialog.mstrPreCode + digits.rightJustified(int(dialog.mlngCodeLen), QLatin1Char('0'));
        } else {
            c.value = records::GridCell(grid, row, source);
            // Rules start at 1 here and the array at 0. With the option on, K7 for record 35
            // becomes K7_35.
            if (dialog.mblnAddID[rule - 1])
                c.value += QLatin1Char('_') + QString::number(c.id);
        }
        codes.push_back(c);
        ++number;
    }
    if (codes.empty())
        return;
    // CodeEx is written without the clash test, so its values may repeat.
    if (written != QLatin1String("CodeEx")) {
        const QString taken = TakenCode(db, table, written, codes);
        if (!taken.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("编码[") + taken +
                                     QStringLiteral("]已经被其他记录使用，不能重新编码！"),
                                 platform::ui::vbExclamation);
            return;
        }
    }
    bool ok = db.BeginTrans();
    for (const NewCode& c : codes) {
        if (!ok)
            break;
        ok = db.ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + written +
                                  QStringLiteral("=? Where ID=?"),
                              {c.value, qlonglong(c.id)});
    }
    // The commit is tried only when the start and all updates succeeded. The error text is fetched
    // before the rollback, which could replace it.
    if (!ok || !db.CommitTrans()) {
        const QString reason = db.ErrorText();
        db.RollbackTrans();
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectReCode"), table, reason);
        platform::ui::MsgBox(QStringLiteral("重新编码失败：") + reason, platform::ui::vbExclamation);
        return;
    }
    if (dialog.mblnExport)
        AddOldCodeColumn(grid);
    // Looked up after the old-code column may have moved the others. Without an export the index
    // is negative and no old codes are copied.
    const int oldCol = grid.ColIndex(QString::fromLatin1(kOldCodeKey));
    const int writtenCol = grid.ColIndex(written);
    for (const NewCode& c : codes) {
        // The old code must be copied before the next step, which may overwrite the Code cell it
        // is read from.
        if (oldCol >= 0)
            grid.SetTextMatrix(c.row, oldCol, records::GridCell(grid, c.row, QStringLiteral("Code")));
        if (writtenCol > 0)
            grid.SetTextMatrix(c.row, writtenCol, c.value);
    }
    if (dialog.mblnExport) {
        shell::WindowRequest request;
        request.kind = shell::WindowKind::ImportExport;
        request.function = QStringLiteral("导出数据");
        request.setUp = {
            {QStringLiteral("ProcExport"), {QVariant::fromValue<QObject*>(&grid), QStringLiteral("编码对照表")}}};
        // Modal, so that the export is over before the temporary column is taken out of the grid
        // it reads.
        request.show = shell::WindowShow::Modal;
        shell::OpenWindow(request);
        RemoveOldCodeColumn(grid);
    }
}

} // namespace mdlDoc
