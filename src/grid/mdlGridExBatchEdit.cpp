/*
 * Sets one field to one value over the selected rows of a grid. Both entry points build a request
 * listing the columns the user may see, put it to the installed prompt and refuse an answer naming
 * a field that was not offered. GridBatchEdit then updates the database row by row and mirrors
 * each success in the grid, while GridBatchEditMtl changes only the cells and leaves follow-up
 * work to a callback. Exceptions in either end up in the error log.
 */
#include "mdlGridExBatchEdit.h"

#include "mdlGridExSetup.h"
#include "mdlGridExState.h"
#include "mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "core/FieldKinds.h"

namespace mdlGridEx {

namespace {

using platform::grid::GridControl;


// For these fields a value picked from the list is written as its item data, not as the text
// shown. Names are compared in lower case, so new entries must be lower case too.
bool IsReferenceField(const QString& field) {
    static const QStringList references{"htsftype",     "groupid",     "objid",  "mtltype",
                                       "colorgroupid", "sizegroupid", "permid", "zjtype"};
    return references.contains(field.toLower());
}

// The columns offered, in column order, hidden ones included, without those
// the user may not see.
BatchEditRequest MakeRequest(const GridControl& grid, long gridType, long permID, const QString& groupTable) {
    const QStringList restricted = RestrictedColumnKeys(gridType, permID);
    BatchEditRequest request;
    request.gridType = gridType;
    request.groupTable = groupTable;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        if (restricted.contains(key, Qt::CaseInsensitive))
            continue;
        // The caption is taken from the last fixed row, the one directly above the data; a grid
        // without fixed rows gives empty captions.
        request.fields.push_back({key, grid.FixedRows() > 0 ? grid.TextMatrix(grid.FixedRows() - 1, col) : QString()});
    }
    return request;
}

bool IsOffered(const BatchEditRequest& request, const QString& key) {
    for (const BatchEditRequest::Field& field : request.fields) {
        if (field.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<BatchEditAnswer> Ask(const BatchEditRequest& request) {
    // A missing prompt counts as a cancelled one, so both batch edits then do nothing.
    if (!state::gBatchEditPrompt)
        return std::nullopt;
    return state::gBatchEditPrompt(request);
}

} // namespace

void SetBatchEditPrompt(BatchEditPrompt prompt) {
    state::gBatchEditPrompt = std::move(prompt);
}

void GridBatchEdit(GridControl& grid, const QString& table, const QString& groupTable) {
    try {
        const long gridType = core::LeadingInteger(grid.Tag());
        const BatchEditRequest request = MakeRequest(grid, gridType, GridPermID(grid), groupTable);
        const std::optional<BatchEditAnswer> answer = Ask(request);
        // With no row selected there is nothing to write, and nothing to fail.
        if (!answer || !core::gDbAdo || grid.SelectedRows() < 1)
            return;
        // Restricted columns never got into the request, so this check also stops an answer that
        // names one of them.
        if (!IsOffered(request, answer->fieldKey))
            throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("未提供的字段：") + answer->fieldKey);
        // The condition matches no row; the recordset is opened only to learn the table's field
        // names and types.
        platform::db::RecordsetPtr rs =
            core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"), 2, 3, 3, 300);
        if (!rs)
            return;
        const int fieldIndex = rs->FieldIndex(answer->fieldKey);
        if (fieldIndex < 0)
            throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("表中没有字段：") + answer->fieldKey);
        // This reference points into the recordset, so rs has to stay alive as long as field is
        // used.
        const platform::db::FieldInfo& field = rs->FieldAt(fieldIndex);
        // The first item of the value list counts as no choice: its typed
        // text is what is written.
        const bool chosenFromList = answer->listIndex >= 1 && answer->itemData.isValid();
        const QVariant chosen =
            IsReferenceField(field.name) && chosenFromList ? answer->itemData : QVariant(answer->valueText);
        // Item data counts only for numeric fields, those of kind 1. If the user picks "Blue" with
        // item data 7 for a numeric groupid, 7 is written; for any other kind the text "Blue" is
        // written.
        const QVariant value = mdlDoc::GetFieldType(field.type) == 1
                                   ? QVariant(core::LeadingNumber(chosen.toString()))
                                   : QVariant(answer->valueText);
        // The column name comes from the table's own field, not from the answer; the value and the
        // ID are bound.
        const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + field.name +
                            QStringLiteral(" = ? Where ID=?");
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const int valueCol = grid.ColIndex(answer->fieldKey);
        for (int i = 0; i < grid.SelectedRows(); ++i) {
            const int row = grid.SelectedRow(i);
            const long id = support::WholeNumber(grid.TextMatrix(row, idCol));
            // Each row is its own update. A failure is logged and the loop goes on, and rows
            // already written stay written.
            if (!core::gDbAdo->ExecSqlParams(sql, {value, static_cast<qlonglong>(id)}, 600)) {
                mdlFile::WriteErrorLog(kModule, QStringLiteral("GridBatchEdit"), sql, core::gDbAdo->ErrorText());
                continue; // the row's cell keeps its value
            }
            // The cell shows the text the user saw, even when item data went into the table. A
            // field without a matching column is simply not shown.
            if (valueCol >= 0)
                grid.SetTextMatrix(row, valueCol, answer->valueText);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridBatchEdit"));
    }
}

void GridBatchEditMtl(GridControl& grid, long gridType, const LineUpdater& updateLine) {
    try {
        const BatchEditRequest request = MakeRequest(grid, gridType, GridPermID(grid), QString());
        const std::optional<BatchEditAnswer> answer = Ask(request);
        if (!answer)
            return;
        if (!IsOffered(request, answer->fieldKey))
            throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("未提供的字段：") + answer->fieldKey);
        const int col = grid.ColIndex(answer->fieldKey);
        // The selection is read again on each pass, so updateLine must not change it. With nothing
        // selected the loop does not run.
        for (int i = 0; i < grid.SelectedRows(); ++i) {
            const int row = grid.SelectedRow(i);
            grid.SetTextMatrix(row, col, answer->valueText);
            // Called after the cell is set, so the callback finds the new value in the row. If it
            // throws, the remaining rows are not changed.
            if (updateLine)
                updateLine(grid, row);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridBatchEditMtl"));
    }
}

} // namespace mdlGridEx
