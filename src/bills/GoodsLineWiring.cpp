/*
 * Hands the grid module a table of callbacks for working on goods lines. Lines cross that boundary
 * as QVariant handles wrapping a clsMtlPtr, and LineOf unwraps them for the callbacks that need a
 * line. InstallGoodsLineServices fills the whole table before handing it over.
 */
#include "GoodsLineWiring.h"

#include "core/Numbers.h"
#include "grid/GridCopyRows.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"

namespace {

// Lines copied into a bill by code keep the goods' cost and stored prices; the
// default sale price option would price a purchase line at the sale price.
constexpr long kCopyBusiness = 1;

// The reference outlives the local pointer only because the handle still holds the line, so keep
// the handle alive while using it.
clsMtl& LineOf(const QVariant& handle)
{
    const clsMtlPtr line = handle.value<clsMtlPtr>();
    if (!line)
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("网格行没有商品明细"));
    return *line;
}

// Amount and Price go through the line's own methods as numbers; the two text fields are stored as
// given. Any other key changes nothing, though an empty handle still raises.
void SetSourceValue(const QVariant& handle, const QString& key, const QString& text)
{
    clsMtl& line = LineOf(handle);
    if (key == QLatin1String("Amount"))
        line.SetAmount(core::LeadingNumber(text));
    else if (key == QLatin1String("Price"))
        line.UpdatePrice(core::LeadingNumber(text));
    else if (key == QLatin1String("Remark"))
        line.Remark = text;
    else if (key == QLatin1String("XQDate"))
        line.XQDate = text;
}

} // namespace

namespace bills {

void InstallGoodsLineServices()
{
    grid::GoodsLineServices services;
    services.exists = [](const QString& code) { return mdlMtl::IsExistMtl(code); };
    services.lineByCode = [](const QString& code) {
        return QVariant::fromValue(mdlMtl::GetMtlFromDBByCode(code, kCopyBusiness, QString(), QStringLiteral("Code")));
    };
    services.newLine = [](long objId, long id) {
        auto line = clsMtl::New();
        line->ObjID = objId;
        line->ID = id;
        return QVariant::fromValue(line);
    };
    services.setValue = SetSourceValue;
    services.writeToRow = [](platform::grid::GridControl& grid, const QVariant& handle, int row) {
        // Called only for its check: an empty handle raises before the grid is touched.
        LineOf(handle);
        mdlMtl::UpdateMtlToGrid(grid, handle.value<clsMtlPtr>(), row, true);
    };
    services.readFromRow = [](platform::grid::GridControl& grid, int row, const QVariant& handle) {
        mdlMtl::UpdateGridRowToMtl(grid, row, LineOf(handle));
    };
    services.lineID = [](const QVariant& data) -> std::optional<long> {
        // Row data of another type, or a null line, yields no ID instead of raising as LineOf
        // does.
        const clsMtlPtr line = data.canConvert<clsMtlPtr>() ? data.value<clsMtlPtr>() : nullptr;
        if (!line)
            return std::nullopt;
        return line->ID;
    };
    services.loadRows = [](platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& sql) {
        return mdlMtl::LoadMtlRsToGrid(grid, db, sql);
    };
    services.codeOfRow = [](platform::grid::GridControl& grid, int row) {
        clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line) {
            // A row without a line object is read into a temporary one, which is not attached to
            // the row here.
            line = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
        }
        return line->Code;
    };
    grid::SetGoodsLineServices(std::move(services));
}

} // namespace bills
