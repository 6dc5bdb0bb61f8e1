/*
 * Turns a grid into a file the user chooses and then offers to open the result. For workbooks and
 * CSV the path is the same: a target is asked for, GridWorkbook builds the book in memory, a
 * writer saves it, and Written decides whether the offer follows or the failure is logged and
 * shown. The exchange file takes another way, copying database tables behind the list window
 * instead of the grid's cells. The exported procedures catch exceptions themselves and log them,
 * so a std::exception does not reach the caller.
 */
#include "GridExport.h"

#include "ExchangeCopy.h"
#include "GridWorkbook.h"
#include "dlgExport.h"

#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/MainWindowProgress.h"
#include "core/UserOptions.h"
#include "exchange/ExchangeWindows.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include <cmath>
#include <memory>

namespace mdlIO {

namespace {

void OfferFile(const QString& path) {
    if (platform::ui::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"),
                             platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes)
        platform::ui::ShellOpen(path);
}

void OfferFolder(const QString& folder) {
    if (platform::ui::MsgBox(QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"),
                             platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes)
        platform::ui::ShellOpen(folder);
}

// A write that failed: the user reads the reason, the log keeps it.
bool Written(const platform::excel::ExcelFailure& failure, QWidget* owner, const char* procedure) {
    // A failure object tests false when the write went well, so callers can put the whole write
    // inside their if condition.
    if (!failure)
        return true;
    mdlFile::WriteErrorLog(owner, QString::fromLatin1(procedure), QString(), failure.text);
    platform::ui::MsgBox(failure.text, platform::ui::vbExclamation);
    return false;
}

// Excel does not accept a sheet without a name, so an empty caption needs a substitute.
QString SheetNameOf(const QString& caption) { return caption.isEmpty() ? QStringLiteral("Sheet1") : caption; }

// The exchange file of a list window: its group, main and property tables,
// each replacing the template's rows.
void ExportExchangeFile(QWidget* owner, const QString& target) {
    // The caller may be the list window itself or a widget somewhere inside it, so the parents are
    // climbed until a list window turns up. A null owner ends at the message below.
    auto* list = qobject_cast<objlist::dlgCustomer*>(owner);
    if (!list) {
        if (owner)
            for (QWidget* up = owner; up && !list; up = up->parentWidget())
                list = qobject_cast<objlist::dlgCustomer*>(up);
    }
    if (!list) {
        platform::ui::MsgBox(QStringLiteral("当前窗体的内容不支持导出到数据库文件操作！"));
        return;
    }
    if (!MakeExchangeFile(target)) {
        Written(platform::excel::Failure(platform::excel::ExcelError::WriteFailed, target), owner, "ProcExport");
        return;
    }
    const auto file = OpenExchangeFile(target);
    if (!file) {
        Written(platform::excel::Failure(platform::excel::ExcelError::WriteFailed, target), owner, "ProcExport");
        return;
    }
    core::ProgressOn(QStringLiteral("开始复制数据"));
    // The transaction is on the exchange file; the account set is only read here. Both copies and
    // the commit have to succeed before the folder is offered.
    platform::db::Transaction transaction(*file);
    // Replace mode keeps the source IDs, so GroupID and ObjID in the file still match their rows
    // and no number map is passed between the two calls.
    CopyResult groups = CopyTable(kCopyReplace, *core::gDbAdo, *file, list->GetTableGroup(), QString());
    CopyResult rows;
    if (groups.ok)
        rows = CopyTable(kCopyReplace, *core::gDbAdo, *file, list->GetTableName(), list->GetTablePropList());
    const bool ok = groups.ok && rows.ok && transaction.Commit();
    core::ProgressOff();
    if (!ok) {
        // When the groups fail, the second copy is not run and its error is empty, so the groups'
        // error is taken first.
        const QString error = groups.ok ? rows.error : groups.error;
        Written(platform::excel::Failure(platform::excel::ExcelError::WriteFailed, target, error), owner, "ProcExport");
        return;
    }
    OfferFolder(QFileInfo(target).absolutePath());
}

// Holds copies of the dialog's answers, since the dialog itself is destroyed when AskTarget
// returns. The folder is kept beside the full target path because some exports offer the folder
// and others the file.
struct DialogChoice {
    long type = -1;
    QString target;
    QString folder;
    bool autoFormat = false;
};

// The export dialog for one export; nothing when the user cancels.
std::optional<DialogChoice> AskTarget(QWidget* owner, const QString& caption) {
    auto dialog = std::make_unique<dlgExport>(exchange::MainWindowWidget());
    dialog->Init(1, owner, caption);
    controls::ShowModal(*dialog);
    // A result of 1 means the user confirmed; any other value counts as cancelled.
    if (dialog->mRet != 1)
        return std::nullopt;
    // AutoFormat is asked only for an Excel export; for the other types the && stops early and the
    // choice stays false.
    return DialogChoice{dialog->mlngExportType,
                        dlgExport::TargetPath(dialog->mstrPath, dialog->mstrFileName, dialog->mlngExportType),
                        dialog->mstrPath, dialog->mlngExportType == dlgExport::kExcel && dialog->AutoFormat()};
}

} // namespace

// Cancelling the dialog returns before anything is built or written. The caption serves both as
// the dialog's proposal and as the sheet name.
void ProcExport(QWidget* owner, platform::grid::GridControl& grid, const QString& caption) {
    try {
        const auto choice = AskTarget(owner, caption);
        if (!choice)
            return;
        switch (choice->type) {
        // The braces are required: without them the later case labels would jump past the
        // initialised wait and book, which C++ does not allow.
        case dlgExport::kExcel: {
            const platform::ui::WaitCursor wait;
            platform::excel::Workbook book = GridWorkbook(grid, SheetNameOf(caption));
            // A grid with a single row is left unformatted. The front sheet is the one
            // GridWorkbook has just added.
            if (choice->autoFormat && grid.Rows() > 1)
                TouchUpSheet(book.sheets.front(), grid);
            if (Written(platform::excel::WriteXlsx(book, choice->target), owner, "ProcExport"))
                OfferFile(choice->target);
            break;
        }
        case dlgExport::kAccess:
            ExportExchangeFile(owner, choice->target);
            break;
        case dlgExport::kCsv: {
            const platform::ui::WaitCursor wait;
            // CSV goes through the same workbook as Excel, so number conversion is alike in both;
            // one sheet is all the text file takes.
            const platform::excel::Workbook book = GridWorkbook(grid, SheetNameOf(caption));
            if (Written(platform::excel::WriteCsv(book.sheets.front(), choice->target), owner, "ProcExport"))
                OfferFolder(choice->folder);
            break;
        }
        default:
            OfferFolder(choice->folder);
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(owner, QStringLiteral("ProcExport"), QString(), QString::fromUtf8(e.what()));
    }
    // Standing after the try block, this also runs when an exception was caught. The early return
    // on cancel skips it, but no progress has been started by then.
    core::ProgressOff();
}

void ProcExportExcel(QWidget* owner, platform::grid::GridControl& grid) {
    try {
        // Without an owner the caption is empty, so the save dialog gets no name proposal and the
        // sheet becomes Sheet1.
        const QString caption = owner ? owner->windowTitle() : QString();
        const QString path = mdlFile::ShowSaveDialog(mdlFile::CombinePath(core::gDftPathOutput, caption),
                                                     QStringLiteral("xls"));
        if (path.isEmpty())
            return;
        // The content is xlsx whatever suffix was picked, so the name is made to match: "list.xls"
        // becomes "list.xlsx" and "a.b.xls" becomes "a.b.xlsx", as completeBaseName cuts only the
        // last suffix. "LIST.XLSX" stays as typed.
        const QString target = QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0
                                   ? path
                                   : QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                                         QStringLiteral(".xlsx");
        const platform::ui::WaitCursor wait;
        platform::excel::Workbook book = GridWorkbook(grid, SheetNameOf(caption));
        // Only a grid with at least one row below its fixed rows is touched up.
        if (grid.FixedRows() < grid.Rows())
            TouchUpSheet(book.sheets.front(), grid);
        if (Written(platform::excel::WriteXlsx(book, target), owner, "ProcExportExcel"))
            OfferFile(target);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(owner, QStringLiteral("ProcExportExcel"), QString(), QString::fromUtf8(e.what()));
    }
    core::ProgressOff();
}

// Runs two dialogs in turn, first for the column and the number of values per row, then for the
// target. The first one lives in its own block, so it is gone before the second opens; only column
// and perRow outlast it.
void ProcExportCol(QWidget* owner, platform::grid::GridControl& grid, const QString& caption) {
    try {
        int column = -1;
        int perRow = 1;
        {
            auto input = std::make_unique<dlgInput>(exchange::MainWindowWidget());
            input->Init(dlgInput::kModeExportColumns, grid.Tag(), QString());
            // Clearing first leaves only this grid's columns in the list, whatever Init put there.
            input->cmbField->clear();
            // The last fixed row supplies the headings. With no fixed row this is -1, and the
            // items carry the key followed by an empty heading.
            const int headingRow = grid.FixedRows() - 1;
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                input->cmbField->addItem(grid.ColKey(c) + QLatin1Char('|') +
                                         (headingRow >= 0 ? grid.TextMatrix(headingRow, c) : QString()));
            input->RegLoadCmbField();
            input->txtEdit->setText(QStringLiteral("3"));
            controls::ShowModal(*input);
            if (input->mRet != 1)
                return;
            const QString chosen = input->cmbField->currentText();
            // Splits at the first bar, so a heading may itself contain one. The part before it is
            // the column key; text without a bar names no key and is logged.
            const int bar = chosen.indexOf(QLatin1Char('|'));
            if (bar < 0) {
                mdlFile::WriteErrorLog(owner, QStringLiteral("ProcExportCol"), chosen,
                                       QStringLiteral("字段没有列名：") + chosen);
                return;
            }
            column = grid.ColIndex(chosen.left(bar));
            // Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5
            // gives 4. Text that is no number gives 0, which is raised to 1, so the remainder
            // below does not divide by zero.
            perRow = int(std::nearbyint(input->txtEdit->text().toDouble()));
            if (perRow <= 0)
                perRow = 1;
        }
        if (column < 0)
            return;
        const auto choice = AskTarget(owner, caption);
        if (!choice)
            return;
        if (choice->type == dlgExport::kExcel) {
            const platform::ui::WaitCursor wait;
            platform::excel::Workbook book;
            platform::excel::Sheet& sheet = book.AddSheet(SheetNameOf(caption));
            int row = 0, col = 0;
            // A sheet row ends at every grid row number that is a multiple of N.
            for (int j = grid.FixedRows(); j < grid.Rows(); ++j) {
                // With one fixed row and N = 3, grid rows 1, 2 and 3 fill columns 0, 2 and 4 of
                // the first sheet row, and row 4 starts the next. With two fixed rows the first
                // sheet row gets only grid rows 2 and 3. Values go in as text, without the number
                // conversion of GridWorkbook.
                sheet.SetValue(row, col, grid.TextMatrix(j, column));
                col += 2;
                if (j % perRow == 0) {
                    ++row;
                    col = 0;
                }
            }
            if (Written(platform::excel::WriteXlsx(book, choice->target), owner, "ProcExportCol"))
                OfferFile(choice->target);
        } else if (choice->type == dlgExport::kCsv) {
            const platform::excel::Workbook book = GridWorkbook(grid, SheetNameOf(caption));
            if (Written(platform::excel::WriteCsv(book.sheets.front(), choice->target), owner, "ProcExportCol"))
                OfferFolder(choice->folder);
        } else {
            platform::ui::MsgBox(QStringLiteral("按列导出只能导出到 Excel 或 CSV 文件。"), platform::ui::vbInformation);
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(owner, QStringLiteral("ProcExportCol"), QString(), QString::fromUtf8(e.what()));
    }
    core::ProgressOff();
}

} // namespace mdlIO
