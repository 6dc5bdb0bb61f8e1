#include "GridCopyRows.h"

#include "GridRowOperations.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QList>
#include <algorithm>
#include <utility>

using platform::grid::GridControl;
using mdlGridEx::SelectedRowList;

namespace {

// (source column, destination column) for every source column whose key the
// destination has at an index above 0.
QList<std::pair<int, int>> ColumnMap(const GridControl& src, const GridControl& dst)
{
    QList<std::pair<int, int>> map;
    for (int c = src.FixedCols(); c < src.Cols(); ++c) {
        const int d = dst.ColIndex(src.ColKey(c));
        if (d > 0)
            map.append({c, d});
    }
    return map;
}

bool IsLeafBelowTop(GridControl& grid, int row)
{
    if (grid.RowOutlineLevel(row) == 0)
        return false;
    const platform::grid::GridNode node = grid.GetNode(row);
    return !node.IsValid() || node.Children() == 0;
}

grid::GoodsLineServices gGoodsLines;

template <typename Call>
const Call& Installed(const Call& call)
{
    if (!call)
        throw platform::AppError(platform::errnum::OperationNotAllowed, QStringLiteral("商品明细服务未安装"));
    return call;
}

// The goods code column of a copy's source: CLCode, else Code; 0 for none.
int SourceCodeCol(const GridControl& src)
{
    const int clCode = src.ColIndex(QStringLiteral("CLCode"));
    return clCode > 0 ? clCode : std::max(0, src.ColIndex(QStringLiteral("Code")));
}

// The first temporary line number: one below the table's smallest ID when
// that is 0 or less, else -1.
long FirstTemporaryID(const QString& idTable)
{
    const long minId = mdlIndex::GetMinID(core::gDbAdo.get(), idTable);
    return minId <= 0 ? minId - 1 : -1;
}

QString CopySummary(int count, const QStringList& notFound, const QStringList& duplicates)
{
    QString text = QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!");
    if (!notFound.isEmpty())
        text += QStringLiteral("\r以下编码 ") + notFound.join(QLatin1Char(',')) +
                QStringLiteral(" 在系统中的基本商品资料不存在，无法导入!");
    if (!duplicates.isEmpty())
        text += QStringLiteral("\r以下编码 ") + duplicates.join(QLatin1Char(',')) +
                QStringLiteral(" 已经存在，不能重复导入!");
    return text;
}

} // namespace

namespace grid {

void SetGoodsLineServices(GoodsLineServices services) { gGoodsLines = std::move(services); }
void ResetGoodsLineServices() { gGoodsLines = {}; }
const GoodsLineServices& GoodsLines() { return gGoodsLines; }

} // namespace grid

namespace mdlGridEx {

void GridCopySrcToDst(GridControl& src, GridControl& dst, bool lookUp, const QString& idTable, long ownerId,
                      long insertMode, bool refuseDuplicates)
{
    try {
        const auto map = ColumnMap(src, dst);
        if (src.SelectedRows() < 1)
            return;
        const QList<int> rows = SelectedRowList(src);
        const bool numbered = !idTable.isEmpty();
        long nextId = numbered ? FirstTemporaryID(idTable) : -1;
        const int codeCol = SourceCodeCol(src);
        const QStringList sourceKeys{QStringLiteral("Amount"), QStringLiteral("Price"), QStringLiteral("Remark"),
                                     QStringLiteral("XQDate")};
        QStringList notFound;
        QStringList duplicates;
        int count = 0;
        for (const int row : rows) {
            QString code;
            if (codeCol > 0) {
                code = src.TextMatrix(row, codeCol).trimmed();
                code.remove(QLatin1Char('\r'));
                code.remove(QLatin1Char('\n'));
                if (!Installed(gGoodsLines.exists)(code)) {
                    src.SetIsSelected(row, false);
                    src.SetCell(platform::grid::CellBackColor, row, src.Col(), 255);
                    notFound << code;
                    continue;
                }
                if (refuseDuplicates && dst.FindRow(code, -1, dst.ColIndex(QStringLiteral("Code")), false) >= 0) {
                    duplicates << code;
                    continue;
                }
            }
            int target = 0;
            if (insertMode <= 0) {
                dst.SetRows(dst.Rows() + 1);
                target = dst.Rows() - 1;
            } else {
                target = GridInsertRow(&dst, true);
            }
            QVariant line;
            if (lookUp) {
                line = Installed(gGoodsLines.lineByCode)(code);
                for (const QString& key : sourceKeys) {
                    const int col = src.ColIndex(key);
                    if (col > 0)
                        Installed(gGoodsLines.setValue)(line, key, src.TextMatrix(row, col));
                }
                Installed(gGoodsLines.writeToRow)(dst, line, target);
            } else {
                for (const auto& [from, to] : map)
                    dst.SetTextMatrix(target, to, src.TextMatrix(row, from));
                const long id = numbered ? nextId-- : -1;
                line = Installed(gGoodsLines.newLine)(numbered ? ownerId : 0, id);
                const int idCol = dst.ColIndex(QStringLiteral("ID"));
                if (idCol > 0)
                    dst.SetTextMatrix(target, idCol, QString::number(id));
                Installed(gGoodsLines.readFromRow)(dst, target, line);
            }
            dst.SetRowData(target, line);
            ++count;
        }
        platform::ui::MsgBox(CopySummary(count, notFound, duplicates), platform::ui::vbInformation);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridCopySrcToDst"));
    }
}

void GridSelSrcToDst(GridControl& candidates, GridControl& chosen, bool takeAll, bool remove)
{
    try {
        const auto map = ColumnMap(candidates, chosen);
        const QList<int> rows = SelectedRowList(candidates);
        const QString codeKey = QStringLiteral("Code");
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int row = *it;
            const QString code = candidates.TextMatrix(row, candidates.ColIndex(codeKey));
            const int found = chosen.FindRow(code, -1, chosen.ColIndex(codeKey), false);
            if (found >= 0) {
                chosen.SetRowHidden(found, false);
                if (remove)
                    candidates.RemoveItem(row);
                continue;
            }
            if (!takeAll && !IsLeafBelowTop(candidates, row))
                continue;
            const int added = chosen.Rows();
            chosen.SetRows(added + 1);
            for (const auto& [from, to] : map)
                chosen.SetTextMatrix(added, to, candidates.TextMatrix(row, from));
            chosen.SetCell(platform::grid::CellData, added, 1, row);
            if (remove)
                candidates.RemoveItem(row);
            else
                candidates.SetRowHidden(row, true);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridSelSrcToDst"));
    }
}

void GridSelDstToSrc(GridControl& chosen, GridControl& candidates)
{
    try {
        const QList<int> rows = SelectedRowList(chosen);
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int candidateRow = chosen.Cell(platform::grid::CellData, *it, 1, *it, 1).toInt();
            candidates.SetRowHidden(candidateRow, false);
            chosen.RemoveItem(*it);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridSelDstToSrc"));
    }
}

} // namespace mdlGridEx
