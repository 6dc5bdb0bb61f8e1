// The selected rows of a grid printed on a template through the preview
// window, after the print permission and the questions about how many rows
// go on one page.
#include "mdlRpt.h"

#include "core/FileDialogs.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "shell/windows/WindowRegistry.h"

#include <QFileInfo>

namespace mdlRpt {

void PrintPreviewGrid(long& gridType, platform::grid::GridControl* grid, long cmdID, const QString& templatePath,
                      long printMode, long directToPrint) {
    Q_UNUSED(gridType);
    namespace ui = platform::ui;
    if (mdlSystem::IsNoPermMsg(cmdID, 7))
        return;
    platform::db::RecordsetPtr rows;
    if (printMode != 1) {
        if (ui::MsgBox(QStringLiteral("请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？"),
                       ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel)
            return;
        const int selected = grid ? grid->SelectedRows() : 0;
        if (selected > 6 &&
            ui::MsgBox(QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?"),
                       ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel)
            return;
        if (selected > 8) {
            ui::MsgBox(QStringLiteral("选中超过8条记录，请选中不要超过8条记录!"), ui::vbInformation);
            return;
        }
        // The selected rows, by the grid's column keys.
        QStringList fields;
        std::vector<int> columns;
        for (int c = grid ? grid->FixedCols() : 0; grid && c < grid->Cols(); ++c)
            if (!grid->ColKey(c).isEmpty() && !fields.contains(grid->ColKey(c), Qt::CaseInsensitive)) {
                fields.append(grid->ColKey(c));
                columns.push_back(c);
            }
        std::vector<QVariantList> values;
        for (int i = 0; i < selected; ++i) {
            const int row = grid->SelectedRow(i);
            if (row < grid->FixedRows())
                continue;
            QVariantList line;
            for (int c : columns)
                line.append(grid->TextMatrix(row, c));
            values.push_back(line);
        }
        rows = platform::db::MakeDetachedRecordset(fields, values);
    }
    if (!QFileInfo::exists(templatePath)) {
        ui::MsgBox(QStringLiteral("报表文件[") + templatePath + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                   ui::vbExclamation);
        return;
    }
    std::vector<shell::SetUpCall> setUp;
    const QVariant records = QVariant::fromValue(rows);
    switch (printMode) {
    case 0:
        setUp = {{QStringLiteral("Init"), {0, templatePath, records, records}},
                 {QStringLiteral("SetDirectToPrint"), {qlonglong(directToPrint)}}};
        break;
    case 1:
        setUp = {{QStringLiteral("Init"), {1, templatePath, QVariant(), QVariant()}}};
        break;
    case 2: {
        const QString file = mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls"));
        if (file.isEmpty())
            return;
        setUp = {{QStringLiteral("Init"), {0, templatePath, records, records}},
                 {QStringLiteral("SetExportExcel"), {1, file}}};
        break;
    }
    default:
        return;
    }
    shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::PrintPreview, QStringLiteral("打印预览"), setUp,
                                               shell::WindowShow::Modal, shell::WindowInstance::New));
}

} // namespace mdlRpt
