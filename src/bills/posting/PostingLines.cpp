// Writing a bill's goods lines, and its anti-counterfeit codes.
#include "PostingSupport.h"
#include "bills/mdlMtl.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "mdlJxc.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"

#include <QSet>

#include <algorithm>
#include <vector>

using platform::grid::GridControl;

namespace {

using posting::Fail;

// The grid's lines, bottom up: rows without a line are read into one; rows
// without code and name, and rows of quantity 0 where the grid shows the
// quantity, leave the grid.
void TakeLines(GridControl& grid)
{
    const bool showsAmount = grid.ColIndex(QStringLiteral("Amount")) > 0;
    for (int row = grid.Rows() - 1; row >= grid.FixedRows(); --row) {
        clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line) {
            line = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
            grid.SetRowData(row, QVariant::fromValue(line));
        }
        if ((line->Code.isEmpty() && line->name.isEmpty()) || (line->Amount() == 0 && showsAmount))
            grid.RemoveItem(row);
    }
}

// New line IDs: the largest stored one plus one, drawn once and counted up;
// drawn again when another workstation has just used the number. The lines
// that keep their IDs go to the table in the same series, before the first
// drawn one: it comes after theirs too.
class LineIds {
public:
    explicit LineIds(QString table) : mTable(std::move(table)) {}
    long Next()
    {
        if (mNext <= 0) {
            const std::optional<int> id = mdlIndex::GetNewID(&bills::AccountSet(), mTable);
            if (!id)
                Fail(QStringLiteral("无法取得 %1 的新编号").arg(mTable));
            mNext = std::max<long>(*id, mAfterKept + 1);
        }
        return mNext++;
    }
    void Keep(long id) { mAfterKept = std::max(mAfterKept, id); }
    void Redraw() { mNext = 0; }

private:
    QString mTable;
    long mNext = 0;
    long mAfterKept = 0; // the largest ID a line keeps
};

// One line stored into a new row of the batch recordset.
void AddLine(platform::db::Recordset& rs, clsMtl& line, const QString& billCode) {
    rs.AddNew();
    line.AmountExec = 0;
    if (!line.Serial(false, &rs))
        Fail(QStringLiteral("商品[%1]有字段无法保存").arg(line.Code));
    rs.SetValue(QStringLiteral("ID"), qlonglong(line.ID));
    rs.SetValue(QStringLiteral("BillCode"), billCode);
    if (!line.RelBillCode.isEmpty() && rs.HasField(QStringLiteral("RelBillCode")))
        rs.SetValue(QStringLiteral("RelBillCode"), line.RelBillCode);
    rs.Update();
}

// The lines written together, each with one add and one write; lines marked
// for a new ID draw it here, and all draw again when another workstation
// has just used one of the numbers (the rows of a failed series are undone).
void WriteLines(platform::db::Recordset& rs, const std::vector<clsMtl*>& lines, const std::vector<bool>& newID,
                const QString& billCode, LineIds& ids) {
    const bool drawn = std::find(newID.begin(), newID.end(), true) != newID.end();
    for (int attempt = 1;; ++attempt) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (newID[i])
                lines[i]->ID = ids.Next();
            else
                ids.Keep(lines[i]->ID);
            AddLine(rs, *lines[i], billCode);
        }
        try {
            rs.UpdateBatch();
            return;
        } catch (const platform::AppError& e) {
            rs.CancelBatch();
            if (!drawn || attempt >= mdlIndex::kNewIdAttempts || !mdlIndex::IsUniqueKeyConflict(e.Description()))
                throw;
            ids.Redraw();
        }
    }
}

// Switches the progress display off when it goes out of scope.
struct EndsProgress {
    EndsProgress() = default;
    EndsProgress(const EndsProgress&) = delete;
    EndsProgress& operator=(const EndsProgress&) = delete;
    ~EndsProgress() { core::ProgressOff(); }
};

} // namespace

namespace mdlJxc {

bool SaveMtls(clsOrder& cOrder, GridControl& grid, long ioType, const QString& ck, long& newIDFlag)
{
    // The lines of a long bill take a while: the main window says what runs.
    const core::ProgressShown progress(QStringLiteral("开始保存属性表数据"));
    const platform::ui::WaitCursor wait;
    return posting::Posted("SaveMtls", QStringLiteral("cOrder"), [&] {
        const int type = static_cast<int>(cOrder.OrderType());
        const BillTraits traits = TraitsOf(type);
        if (traits.lineKind != LineKind::Goods)
            Fail(QStringLiteral("单据类型 %1 没有商品明细表").arg(type));
        TakeLines(grid);

        std::vector<clsMtlPtr> lines;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            lines.push_back(mdlMtl::LineOfRow(grid, row));
        // Goods are locked in one order on every workstation, so two bills
        // of the same goods wait for each other instead of deadlocking.
        if (type > 10 && traits.movesStock()) {
            QStringList goods;
            for (const clsMtlPtr& line : lines)
                if (!line->Code.isEmpty())
                    goods << line->Code;
            posting::LockGoods(goods);
        }

        // The new rows are held and go to the table together.
        const QString select = QStringLiteral("Select * From ") + traits.lineTable + QStringLiteral(" Where 1 = 0");
        const platform::db::RecordsetPtr rs = bills::AccountSet().OpenRs(select, 2, platform::db::kLockBatchOptimistic);
        if (!rs)
            Fail(select + QStringLiteral(": ") + bills::AccountSet().ErrorText());
        LineIds ids(traits.lineTable);
        QStringList sources;
        QHash<QString, long> sourceTypes;
        std::vector<clsMtl*> written;
        std::vector<bool> newID;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            clsMtl& line = *lines[i];
            line.OrderNo = static_cast<long>(i) + 1;
            line.PreID = line.ID;
            if (line.Code.isEmpty() && line.name.isEmpty())
                continue;
            if (ioType == 1 && type != 42)
                line.CostPrice = line.Price();
            if (type > 10) {
                line.IOType = ioType;
                line.CKName = ck;
            }
            if (line.ID <= 0 || newIDFlag == 1)
                newIDFlag = 1;
            written.push_back(&line);
            newID.push_back(newIDFlag == 1);
            const int divisor = std::max(grid.Rows() - 1, 1);
            core::ProgressValue(static_cast<int>(
                core::RoundHalfEven((grid.FixedRows() + static_cast<double>(i)) * 100.0 / divisor)));
        }
        WriteLines(*rs, written, newID, cOrder.Code, ids);
        std::vector<clsMtl*> stocked;
        for (clsMtl* line : written) {
            line->BillCode = cOrder.Code;
            line->IsSaved = true;
            if (!line->RelBillCode.isEmpty() && !sourceTypes.contains(line->RelBillCode)) {
                sources << line->RelBillCode;
                sourceTypes.insert(line->RelBillCode, line->RelOrderType);
            }
            if (type > 10)
                stocked.push_back(line);
        }
        // Each goods' stock and cost recounted once, from all the lines.
        UpdateCKKCByOrderMtls(cOrder, stocked);
        for (const QString& source : sources) {
            if (!UpdateRelOrderExec(source, type, sourceTypes.value(source), &cOrder)
                || !UpdateRelOrderFlag(source, sourceTypes.value(source)))
                Fail(QStringLiteral("源单[%1]无法更新").arg(source));
        }
        return true;
    });
}

bool SaveDetail(GridControl& grid, const clsOrder& cOrder)
{
    // The progress the save showed ends with its last step, on every way
    // out. The pointer is the caller's guard's to set back.
    const EndsProgress ends;
    return posting::Posted("SaveDetail", QStringLiteral("cOrder"), [&] {
        bills::Execute(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode = ?"), {cOrder.Code});
        const auto cell = [&](int row, const char* key) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            return col >= 0 ? grid.TextMatrix(row, col) : QString();
        };
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            bills::Execute(QStringLiteral("Insert Into JXC_IOCKCJBAnti (BillCode, CLCode, BarCode, AntiCode, Amount) "
                                          "Values (?, ?, ?, ?, ?)"),
                           {cOrder.Code, cell(row, "CLCode"), cell(row, "BarCode"), cell(row, "AntiCode"),
                            core::LeadingNumber(cell(row, "Amount"))});
        return true;
    });
}

bool LoadDetail(GridControl& grid, const clsOrder& cOrder)
{
    const EndsProgress ends;
    try {
        const auto rs = bills::Query(QStringLiteral("Select * From JXC_IOCKCJBAnti Where BillCode = ? Order By ID"),
                                     {cOrder.Code});
        grid.SetRows(grid.FixedRows());
        const auto put = [&](int row, const char* key, const QString& text) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            if (col >= 0)
                grid.SetTextMatrix(row, col, text);
        };
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            put(row, "BillCode", cOrder.Code);
            for (const char* key : {"CLCode", "BarCode", "AntiCode", "Amount"})
                put(row, key, bills::ValueText(rs->Value(QString::fromLatin1(key))));
        }
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("LoadDetail"), QStringLiteral("cOrder"));
        return false;
    }
}

} // namespace mdlJxc
