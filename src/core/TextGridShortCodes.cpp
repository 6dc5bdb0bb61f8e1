/*
 * Walks the rows of a grid, derives a short code from each name and stores it in both the database
 * record and the grid. UpdateGridSName looks up the columns once, drives the progress display and
 * traps errors row by row, while WriteShortCode handles a single row. Rows are matched to records
 * by the ID cell alone, so the grid must show IDs of the table that is passed in.
 */
#include "TextGridShortCodes.h"

#include "Connections.h"
#include "MainWindowProgress.h"
#include "Numbers.h"
#include "TextUtils.h"

#include "platform/ui/Dialogs.h"

#include <optional>

namespace mdlSystem {

namespace {

std::optional<qlonglong> WholeNumberOf(const QString& cell) {
    bool ok = false;
    // The whole trimmed cell must be an integer: " 12 " gives 12, while an empty cell, "12.5" or a
    // caption gives no value.
    const qlonglong id = cell.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(id) : std::nullopt;
}

// The record is updated before the cell, so when the statement throws, the grid still shows the
// old code that the record keeps.
void WriteShortCode(core::ShortCodeGrid& grid, const QString& table, int row, int idCol, int nameCol, int snameCol) {
    const std::optional<qlonglong> id = WholeNumberOf(grid.TextMatrix(row, idCol));
    if (!id)
        return;
    const QString code = mdlString::GetPinyinInitials(grid.TextMatrix(row, nameCol));
    // The code holds only letters and stars, and the id is a number: nothing
    // here can break the statement.
    if (core::gDbAdo)
        core::gDbAdo->ExecSql(QStringLiteral("Update ") + table + QStringLiteral(" Set SName='") + code
                              + QStringLiteral("' Where ID=") + QString::number(*id));
    if (snameCol > 0)
        grid.SetTextMatrix(row, snameCol, code);
}

} // namespace

void UpdateGridSName(core::ShortCodeGrid& grid, const QString& table) {
    const int dataRows = grid.Rows() - 1;
    if (dataRows <= 0)
        return;
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    const int snameCol = grid.ColIndex(QStringLiteral("SName"));
    core::ProgressOn(QStringLiteral("开始转换，请耐心等待！"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        try {
            if (idCol >= 0 && nameCol >= 0)
                WriteShortCode(grid, table, row, idCol, nameCol, snameCol);
        } catch (...) {
            // One row's failure does not stop the others.
        }
        // The factor 100.0 makes this a floating-point division. With one fixed row and four data
        // rows, row 1 reports 25 and row 4 reports 100.
        core::ProgressValue(static_cast<int>(core::RoundHalfEven(row * 100.0 / dataRows)));
    }
    // The progress display is taken down only after the user has closed this message.
    platform::ui::MsgBox(QStringLiteral("拼音码生成成功！"), platform::ui::vbInformation);
    core::ProgressOff();
}

} // namespace mdlSystem
