// Card numbers imported from a file: one goods line per number, each number
// checked against what the bill kind's line table already holds, the
// refused ones listed in a result file.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/BillTraits.h"
#include "core/ErrorLog.h"
#include "core/FileText.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "windows/WindowRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>

#include <cmath>
#include <optional>

using platform::grid::GridControl;

namespace {

// Turns a list of card numbers into goods lines of the open bill. ProcImpBarCodeList opens the
// import window and names this editor as the receiver of the rows; GridImpMtlByBarCode works
// through the selected rows of a source grid. The bill's mlngInOutType decides where a line's
// goods come from and which stored amounts are checked. A refused number only adds a sentence to
// the collected messages, and the loop goes on. Entry row, totals, changed mark and result file
// are dealt with once, after the last number.
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

void dlgOrder::ProcImpBarCodeList()
{
    const core::ProgressShown progress(QStringLiteral("开始导入卡号"));
    // InitEx takes its values by position: the column key, the line grid type, the line table and
    // the bill's ID, which is 0 when there is no bill.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导入卡号"),
        {{QStringLiteral("InitEx"), {QStringLiteral("BarCode"), qlonglong(d->mlngGridTypeC),
                                     mdlJxc::TraitsOf(static_cast<int>(d->mlngOrderType)).lineTable,
                                     qlonglong(d->mcOrder ? d->mcOrder->ID : 0)}}});
    request.owner = this;
    // The editor implements more than one receiver interface, so the cast selects the one for
    // imported rows.
    request.receiver = static_cast<shell::ImportedRowsReceiver*>(this);
    shell::OpenWindow(request);
}

long dlgOrder::GridImpMtlByBarCode(GridControl& grdSrc)
{
    // Declared outside the try block so that after a failure the caller still learns how many
    // lines had already reached the grid.
    long count = 0;
    try {
        const QString lineTable = mdlJxc::TraitsOf(static_cast<int>(d->mlngOrderType)).lineTable;
        const double price = core::LeadingNumber(d->txtPrice->text());
        clsMtlPtr templ;
        // For kinds 1 and 0 the goods come from the code box, not from the card number, so one
        // template line is prepared before the loop. Kind -1 finds its goods through each number
        // and needs none.
        if (d->mlngInOutType == 1 || d->mlngInOutType == 0) {
            const QString code = d->txtCLCode->text().trimmed();
            templ = code.isEmpty() ? nullptr
                                   : mdlMtl::GetMtlFromDBByCode(code, d->mlngBusinessType,
                                                                d->mcOrder ? d->mcOrder->Customer : QString(),
                                                                QStringLiteral("Code"));
            if (!templ || templ->Code.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("请先选择商品，再扫描条码！"), platform::ui::vbExclamation);
                return 0;
            }
            templ->SetAmount(core::LeadingNumber(d->txtAmount->text()));
            templ->UpdatePrice(price);
            d->mcMtl = templ;
        }
        // The numbers are many: the status bar tells how far the import is.
        const core::ProgressShown progress(QStringLiteral("开始导入卡号"));
        // Held in an optional so that the cursor can be released before the closing message; an
        // early return or an exception releases it as well.
        std::optional<platform::ui::WaitCursor> wait(std::in_place);
        // Heading rows are left out, so the size of this list is also the correct total for the
        // progress figure.
        std::vector<int> rows;
        for (int i = 0; i < grdSrc.SelectedRows(); ++i)
            if (grdSrc.SelectedRow(i) >= grdSrc.FixedRows())
                rows.push_back(grdSrc.SelectedRow(i));
        if (rows.empty())
            return 0;
        const int barCol = grdSrc.ColIndex(QStringLiteral("BarCode"));
        GridControl& grid = *d->grdPage;
        const int lineBarCol = grid.ColIndex(QStringLiteral("BarCode"));
        QString messages;
        for (int row : rows) {
            // If the source grid has no BarCode column, each number counts as empty and is
            // reported as such.
            const QString number = barCol >= 0 ? grdSrc.TextMatrix(row, barCol).trimmed() : QString();
            if (number.isEmpty()) {
                messages += QStringLiteral("行号[") + QString::number(row) + QStringLiteral("]条码为空！") + kLineEnd;
                continue;
            }
            bool onBill = false;
            // Lines added by earlier passes are searched too, so the numbers A, B, A give two
            // lines and one refusal. The cell is compared where the grid has the column, otherwise
            // the line object.
            for (int r = grid.FixedRows(); r < grid.Rows() && !onBill; ++r) {
                const clsMtlPtr line = mdlMtl::LineOfRow(grid, r);
                onBill = lineBarCol >= 0 ? grid.TextMatrix(r, lineBarCol) == number : line && line->BarCode == number;
            }
            const QString scanned = QStringLiteral("已经扫描过该条码[") + number + QStringLiteral("]，请勿重复扫描！") + kLineEnd;
            if (onBill) {
                messages += scanned;
                continue;
            }
            clsMtlPtr line;
            if (d->mlngInOutType == 1) {
                // A number with a positive stored amount is already in, so it is refused; no
                // stored sum counts as 0 and passes.
                if (mdlMtl::GetSumAmountByBarCode(number, lineTable, 1).value_or(0) > 0) {
                    messages += scanned;
                    continue;
                }
                // Each number needs a line object of its own, since BarCode is written into it
                // below.
                line = templ->Clone();
            } else if (d->mlngInOutType == -1) {
                // An issued number must pass two tests: a stored line that names its goods, and a
                // remaining amount of at least 1. An amount of 1 passes; 0 or no result is
                // refused.
                line = mdlMtl::GetMtlFromDBByBarCode(number, lineTable);
                if (!line || line->Code.isEmpty()) {
                    messages += QStringLiteral("条码") + number + QStringLiteral("还未入库，请先做入库操作，再出库!") + kLineEnd;
                    continue;
                }
                if (mdlMtl::GetSumAmountByBarCodeEx(number, lineTable).value_or(0) < 1) {
                    messages += QStringLiteral("条码") + number + QStringLiteral("已经扫描出库或者还未扫描入库！") + kLineEnd;
                    continue;
                }
                // The stored line is the receipt's: on this bill it is a new line.
                line->ID = -1;
                line->BillCode = d->mcOrder ? d->mcOrder->Code : QString();
                line->IsSaved = false;
            } else {
                line = templ->Clone();
            }
            // A price box reading as 0 means no override, and the line keeps the price it came
            // with.
            if (price != 0)
                line->UpdatePrice(price);
            line->BarCode = number;
            int target = grid.Rows() - 1;
            // An empty last row is filled before a new one is appended, so the entry row does not
            // remain as a gap between the lines.
            if (target < grid.FixedRows() || billeditor::RowHasData(grid, target)) {
                grid.SetRows(grid.Rows() + 1);
                target = grid.Rows() - 1;
            }
            mdlMtl::UpdateMtlToGrid(grid, line, target, true);
            grdSrc.SetTextMatrix(row, 0, QString::number(row));
            ++count;
            // With 8 selected rows, the second imported line shows 25.
            core::ProgressValue(static_cast<int>(std::lround(count * 100.0 / double(rows.size()))));
        }
        EnsureEntryRow();
        CalcOrderMtlPrice();
        if (count > 0 && d->mbLoaded)
            d->mbChanged = true;
        // The name carries the time to the second. The file is written even when nothing was
        // refused, but is opened only when there are messages.
        const QString path = QDir(core::gDftPathLog).filePath(
            QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd_hhmmss")) + QStringLiteral(".txt"));
        mdlFile::WriteTextFile(messages + kLineEnd, path, false);
        if (!messages.isEmpty())
            platform::ui::ShellOpen(path);
        wait.reset();
        platform::ui::MsgBox(QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!"),
                             platform::ui::vbInformation);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("GridImpMtlByBarCode"));
    }
    return count;
}
