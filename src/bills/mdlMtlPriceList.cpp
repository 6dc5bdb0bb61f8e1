// The price-list exchange file: a copy of the goods library template whose
// Pub_CJPrice holds one row per exported line.
#include "BillText.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Numbers.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "startup/DataFolder.h"

#include <QFile>
#include <QHash>

using platform::grid::GridControl;

namespace {

// Exports the prices of a grid's lines to a database file and imports them back onto matching
// lines. PriceFile keeps the file open for the length of a scope and turns database errors into
// exceptions. Export empties the file and writes one row per grid line; Import first collects the
// file's rows by code and unit, then walks the grid and changes the line objects it holds.
// ProcImpExpPrice chooses the direction and logs whatever either of them throws.
struct FilePrice {
    clsMtlPtr line;
    double price = 0; // the file's tax-inclusive price
};

// The file opened by its path alone, closed when the holder goes.
class PriceFile {
public:
    // An object exists only if the file opened; an empty path fails before OpenDB is tried.
    explicit PriceFile(const QString& path)
    {
        mDb.DataSource = path;
        if (path.isEmpty() || !mDb.OpenDB())
            throw platform::AppError(platform::errnum::DatabaseError,
                                     QStringLiteral("打不开价格文件 %1 %2").arg(path, mDb.ErrorText()));
    }
    // Recordsets from Rows should go first: declared after the holder, as in Export, they are
    // destroyed before it.
    ~PriceFile() { mDb.CloseDB(); }
    platform::db::RecordsetPtr Rows()
    {
        // The order by ID makes "the first row wins" in Import well defined.
        platform::db::RecordsetPtr rs = mDb.OpenRs(QStringLiteral("Select * From Pub_CJPrice Order By ID"));
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, mDb.ErrorText());
        return rs;
    }
    void Clear()
    {
        // Both statements empty the table; DBType decides which spelling is sent.
        const QString sql = mDb.DBType == 0 ? QStringLiteral("Delete * From Pub_CJPrice")
                                            : QStringLiteral("Delete  From Pub_CJPrice");
        if (!mDb.ExecSql(sql))
            throw platform::AppError(platform::errnum::DatabaseError, mDb.ErrorText());
    }

private:
    platform::db::DbGate11 mDb;
};

// The unit is part of the key, so one code can carry a price for each unit: code A1 with unit box
// gives "A1boxK". The match is case-sensitive.
QString PriceKey(const clsMtl& line) { return line.Code + line.Unit + QLatin1Char('K'); }

void Export(GridControl& grid)
{
    const QString path = mdlFile::ShowSaveDialog(QString(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return; // the user cancelled the file dialog
    // An existing file is reused and emptied below; the template is copied just when there is
    // none.
    if (!QFile::exists(path) && !QFile::copy(startup::DataFile(QStringLiteral("qmMtl.mtl")), path))
        throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("不能复制价格文件模板到 %1").arg(path));
    PriceFile file(path);
    file.Clear();
    const platform::db::RecordsetPtr rs = file.Rows();
    int position = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line)
            continue; // an empty row of the bill
        rs->AddNew();
        line->Serial(false, rs.get());
        // The file numbers its rows itself: new lines all carry the same
        // temporary ID, which the file's key would refuse.
        rs->SetValue(QStringLiteral("ID"), ++position);
        rs->Update();
    }
    platform::ui::MsgBox(QStringLiteral("已经成功导出！"), platform::ui::vbExclamation);
}

void Import(GridControl& grid)
{
    QString kind = QStringLiteral("mtl");
    const QString path = mdlFile::ShowOpenDialog(QString(), kind);
    if (path.isEmpty())
        return; // the user cancelled the file dialog
    QHash<QString, FilePrice> prices;
    {
        // The block closes the file before the grid's lines are touched, and a read error leaves
        // them all unchanged.
        PriceFile file(path);
        const platform::db::RecordsetPtr rs = file.Rows();
        const bool hasPrice = rs->HasField(QStringLiteral("Price"));
        for (; !rs->Eof(); rs->MoveNext()) {
            // Each row needs a new line object, because the hash keeps the pointer.
            FilePrice entry{clsMtl::New()};
            entry.line->Serial(true, rs.get());
            // A file without a Price column falls back on the price the line itself gives.
            entry.price = hasPrice ? core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("Price"))))
                                   : entry.line->Price();
            const QString key = PriceKey(*entry.line);
            // For a repeated code and unit the row with the lowest ID counts.
            if (!prices.contains(key))
                prices.insert(key, entry);
        }
    }
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line)
            continue;
        const auto found = prices.constFind(PriceKey(*line));
        if (found != prices.cend()) {
            line->CostPrice = found->line->CostPrice;
            line->SalePrice = found->line->SalePrice;
            line->SetCJPrice(found->line->CJPrice());
            line->UpdatePrice(found->price);
        }
        // Runs for lines without a match too, which keep their prices.
        mdlMtl::UpdateTailGridByRow(grid, row);
    }
    platform::ui::MsgBox(QStringLiteral("已经成功导入！"), platform::ui::vbExclamation);
}

} // namespace

namespace mdlMtl {

// Mode 1 imports; any other value exports. The caller gets no result, as failures end in the log.
void ProcImpExpPrice(GridControl& grid, long mode)
{
    try {
        if (mode == 1)
            Import(grid);
        else
            Export(grid);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("ProcImpExpPrice"));
    }
}

} // namespace mdlMtl
