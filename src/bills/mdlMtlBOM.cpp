// Bills of materials: the loop check and the expansion of lines into components.
#include "AccountSet.h"
#include "BillText.h"
#include "core/Numbers.h"
#include "core/ErrorLog.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"

#include <QSet>
#include <algorithm>

using platform::grid::GridControl;

namespace {

// The components of a goods with their goods records, in OrderNo order.
std::vector<clsMtlPtr> Components(const QString& code, const clsMtl& parent)
{
    const auto rs = bills::Query(
        QStringLiteral("Select M.*, B.Amount As BomAmount, B.Remark As BRowLevel From SC_BOM B Inner Join Pub_CJB M "
                       "On B.Code = M.Code Where B.ParentCode = ? Order By B.OrderNo"),
        {code});
    std::vector<clsMtlPtr> lines;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto line = clsMtl::New();
        line->Serial(true, rs.get());
        line->SetOriginPrice(line->CostPrice);
        line->SetAmount(core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("BomAmount")))) * parent.Amount());
        line->BarCode = bills::ValueText(rs->Value(QStringLiteral("BRowLevel")));
        lines.push_back(line);
    }
    return lines;
}

void AppendLine(GridControl& grid, const clsMtlPtr& line)
{
    grid.SetRows(grid.Rows() + 1);
    mdlMtl::UpdateMtlToGrid(grid, line, grid.Rows() - 1, true);
}

// The loop walk with the codes whose walk found no loop: below such a code
// there is neither a loop nor the owner, so meeting it again from another
// branch adds nothing, while a code that did lead into a loop is walked again
// on each path, which reports that loop once more from there.
void Walk(const QString& code, QStringList& path, QString& report, QSet<QString>& done)
{
    const qsizetype reported = report.size();
    try {
        const auto rs = bills::Query(QStringLiteral("Select Code From SC_BOM Where ParentCode = ?"), {code});
        QStringList children;
        for (; !rs->Eof(); rs->MoveNext())
            children << bills::ValueText(rs->Value(0));
        for (const QString& child : children) {
            if (path.contains(child)) {
                report += QLatin1Char('\r') + (path + QStringList{child}).join(QLatin1Char(','));
                continue;
            }
            if (done.contains(child))
                continue;
            path << child;
            Walk(child, path, report, done);
            path.removeLast();
        }
        if (report.size() == reported)
            done.insert(code);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("IsValidBOMCode"));
    }
}

} // namespace

namespace mdlMtl {

void IsValidBOMCode(const QString& code, QStringList& path, QString& report)
{
    QSet<QString> done;
    Walk(code, path, report, done);
}

bool IsValidBOM(GridControl& grid, const QString& owner)
{
    try {
        QString report;
        QSet<QString> done;
        const int col = grid.ColIndex(QStringLiteral("Code"));
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString code = col > 0 ? grid.TextMatrix(row, col) : QString();
            if (code.isEmpty())
                continue;
            QStringList path{owner, code};
            // A goods cannot be its own component.
            if (code == owner) {
                report += QLatin1Char('\r') + path.join(QLatin1Char(','));
                continue;
            }
            if (!done.contains(code))
                Walk(code, path, report, done);
        }
        if (report.isEmpty())
            return true;
        platform::ui::MsgBox(report.replace(QLatin1Char(','), QStringLiteral("->"))
                                 + QStringLiteral("该物料清单存在循环引用问题！"),
                             platform::ui::vbExclamation);
        return false;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("IsValidBOM"));
        return false;
    }
}

void ExpandGridBOM(GridControl& grid)
{
    try {
        // Only the expanded rows go: a selection the user made is dropped first.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.SetIsSelected(row, false);
        long lowestID = 0;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (const clsMtlPtr line = LineOfRow(grid, row))
                lowestID = std::min(lowestID, line->ID);
        std::vector<clsMtlPtr> added;
        std::vector<int> expanded;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr parent = LineOfRow(grid, row);
            if (!parent)
                continue;
            const std::vector<clsMtlPtr> parts = Components(parent->Code, *parent);
            if (parts.empty())
                continue;
            expanded.push_back(row);
            // New lines are new to the bill: their IDs are not goods IDs.
            for (const clsMtlPtr& part : parts) {
                part->ID = --lowestID;
                added.push_back(part);
            }
        }
        if (!added.empty()) {
            for (auto it = expanded.rbegin(); it != expanded.rend(); ++it)
                grid.RemoveItem(*it);
            for (const clsMtlPtr& line : added)
                AppendLine(grid, line);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("ExpandGridBOM"));
    }
}

void ExpandMtlBOM(GridControl& grid, const clsMtl& product)
{
    try {
        const std::vector<clsMtlPtr> parts = Components(product.Code, product);
        if (parts.empty())
            return;
        grid.SetRows(grid.FixedRows());
        long id = 0;
        for (const clsMtlPtr& line : parts) {
            line->ID = --id;
            AppendLine(grid, line);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("ExpandMtlBOM"));
    }
}

void DoNothingGridRow(GridControl&, long) {}

} // namespace mdlMtl
