// The selected rows of a grid printed on a template through the preview
// window, after the print permission and the questions about how many rows
// go on one page.
#include "mdlRpt.h"

#include "core/FileDialogs.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

#include <QFileInfo>

namespace mdlRpt {

namespace {
// Holds the one hook that SetVoucherPrint replaces and PrintPreviewGrid calls; it is empty until
// set, so it is tested before each call.
VoucherPrint& Vouchers() {
    static VoucherPrint print;
    return print;
}

// The selected rows by the grid's column keys.
platform::db::RecordsetPtr SelectedRecords(const platform::grid::GridControl& grid) {
    QStringList fields;
    std::vector<int> columns;
    // Columns without a key are left out, and of keys differing only in letter case the first
    // column wins. fields and columns grow together, so each value later lands under its own field
    // name.
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (!grid.ColKey(c).isEmpty() && !fields.contains(grid.ColKey(c), Qt::CaseInsensitive)) {
            fields.append(grid.ColKey(c));
            columns.push_back(c);
        }
    std::vector<QVariantList> values;
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int row = grid.SelectedRow(i);
        // Selected header rows are skipped, so the result can hold fewer rows than SelectedRows()
        // counts.
        if (row < grid.FixedRows())
            continue;
        QVariantList line;
        for (int c : columns)
            line.append(grid.TextMatrix(row, c));
        values.push_back(line);
    }
    return platform::db::MakeDetachedRecordset(fields, values);
}
} // namespace

void SetVoucherPrint(VoucherPrint print) { Vouchers() = std::move(print); }

// Turns printMode into the window's set-up calls and opens it modally. False means a cancelled
// save dialog or an unknown mode; true means only that the request was passed on, not that
// anything was printed.
bool OpenGridPreview(const QString& templatePath, const platform::db::RecordsetPtr& master,
                     const platform::db::RecordsetPtr& lines, long printMode, long directToPrint) {
    std::vector<shell::SetUpCall> setUp;
    const QVariant masterRecords = QVariant::fromValue(master);
    // Without line records, the master recordset serves as both.
    const QVariant lineRecords = QVariant::fromValue(lines ? lines : master);
    switch (printMode) {
    case 0:
        setUp = {{QStringLiteral("Init"), {0, templatePath, masterRecords, lineRecords}},
                 {QStringLiteral("SetDirectToPrint"), {qlonglong(directToPrint)}}};
        break;
    case 1:
        // Design needs the template alone, so the records and directToPrint are left out.
        setUp = {{QStringLiteral("Init"), {1, templatePath, QVariant(), QVariant()}}};
        break;
    case 2: {
        // Asked before the window is requested, so cancelling opens nothing.
        const QString file = mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls"));
        if (file.isEmpty())
            return false;
        // An export is a mode 0 window: Init gets 0, not 2, and SetExportExcel carries the file.
        setUp = {{QStringLiteral("Init"), {0, templatePath, masterRecords, lineRecords}},
                 {QStringLiteral("SetExportExcel"), {1, file}}};
        break;
    }
    default:
        return false;
    }
    shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::PrintPreview, QStringLiteral("打印预览"), setUp,
                                               shell::WindowShow::Modal, shell::WindowInstance::New));
    return true;
}

void PrintPreviewGrid(long& gridType, platform::grid::GridControl* grid, long cmdID, const QString& templatePath,
                      long printMode, long directToPrint) {
    namespace ui = platform::ui;
    if (mdlSystem::IsNoPermMsg(cmdID, shell::RecordOperation::Print))
        return;
    platform::db::RecordsetPtr rows;
    if (printMode != 1) {
        if (ui::MsgBox(QStringLiteral("请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？"),
                       ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel)
            return;
        // More than eight rows never print: they are refused before the
        // user is asked whether to print more than six anyway.
        const int selected = grid ? grid->SelectedRows() : 0;
        if (selected > 8) {
            ui::MsgBox(QStringLiteral("选中超过8条记录，请选中不要超过8条记录!"), ui::vbInformation);
            return;
        }
        // Seven or eight rows reach this question; six or fewer go straight on.
        if (selected > 6 &&
            ui::MsgBox(QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?"),
                       ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel)
            return;
        // When the hook returns true, the print ends here without a preview. It runs before the
        // template check, so it can receive a path that does not exist.
        if (grid && Vouchers() && Vouchers()(gridType, *grid, templatePath, printMode, directToPrint))
            return;
        if (grid)
            rows = SelectedRecords(*grid);
    }
    if (!QFileInfo::exists(templatePath)) {
        ui::MsgBox(QStringLiteral("报表文件[") + templatePath + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                   ui::vbExclamation);
        return;
    }
    // rows is null in design mode or without a grid. The result is ignored, so a cancelled save
    // dialog ends silently.
    OpenGridPreview(templatePath, rows, rows, printMode, directToPrint);
}

} // namespace mdlRpt
