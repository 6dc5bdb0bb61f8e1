/*
 * Sets a grid up from the cached definition of its grid type and keeps grid, cache and stored
 * widths in step. InitGridDispFromDB fills the cache with definitions that have no columns yet;
 * InitGridByType loads them when a type is first used, applies them and notes the permission id on
 * the grid. ReloadGridDisp replaces the cached definition and applies the new one, and
 * SaveGridColWidth ends with it, after the widths are written. The hiding rules look columns up by
 * key, so they run after the definition has been applied.
 */
#include "mdlGridExSetup.h"

#include "GridDispCache.h"
#include "mdlGridExFitWidths.h"
#include "clsGridDisp.h"
#include "mdlGridExState.h"
#include "mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/StructureVersions.h"
#include "lists/LanguageLayer.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"

namespace mdlGridEx {

namespace {

// The id is a property of the grid object itself, so it lasts as long as the grid and needs no
// table of its own.
const char kPermProperty[] = "qvGridPermID";
constexpr long kGoodsCatalogueCommand = 1245;
constexpr long kSeeRestrictedColumns = 6;

using support::IgnoreErrors;
using support::SkipMissing;

QString ReadParmValue(const QString& code, const QString& defaultValue) {
    // An installed reader answers alone, even when its answer is empty; the table is not consulted
    // as well.
    if (state::gParmValueReader)
        return state::gParmValueReader(code, defaultValue);
    if (!core::gDbAdo)
        return defaultValue;
    platform::db::RecordsetPtr rs =
        core::gDbAdo->OpenRsParams(QStringLiteral("Select * From Pub_ParmSet Where Code=?"), {code});
    if (!rs || rs->Eof())
        return defaultValue;
    return core::ValueText(rs->Value(QStringLiteral("Value")));
}

void HideColumn(platform::grid::GridControl& grid, const QString& key) {
    const int col = grid.ColIndex(key);
    // An unknown key and column 0 are both passed over, so this rule cannot hide the row-number
    // column.
    if (col > 0)
        grid.SetColHidden(col, true);
}

int NumberField(platform::db::Recordset& rs, const char* name) {
    return core::LeadingInteger(core::ValueText(rs.Value(QString::fromLatin1(name))));
}

} // namespace

void SetParmValueReader(ParmValueReader reader) {
    state::gParmValueReader = std::move(reader);
}

void InitGridDispFromDB(const QString& strGridListIndex) {
    try {
        // The exception only leads to the handler below: the caller gets no error, just a log
        // entry and a cache without new definitions.
        if (!core::gDbSys)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("配置数据库未打开"));
        // The list becomes part of the SQL text, so it must be numbers separated by commas: "1,4"
        // gives In (1,4).
        const QString sql =
            QStringLiteral("Select * From GridList Where SoftID In (") + strGridListIndex + QStringLiteral(") Order By GridType");
        platform::db::RecordsetPtr rs = core::gDbSys->OpenRs(sql, 2, 3, 3, 300);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, core::gDbSys->ErrorText());
        for (; !rs->Eof(); rs->MoveNext()) {
            auto disp = std::make_unique<clsGridDisp>();
            SkipMissing([&] { disp->SetFixRows(NumberField(*rs, "FixRows")); });
            SkipMissing([&] { disp->SetWordWrap(NumberField(*rs, "WordWrap")); });
            SkipMissing([&] { disp->SetRowHeightMin(NumberField(*rs, "RowHeight")); });
            if (core::gSysVer >= 5)
                SkipMissing([&] { disp->SetFuncList(core::ValueText(rs->Value(QStringLiteral("FuncList")))); });
            const long gridType = NumberField(*rs, "GridType");
            // A type that is already cached, from this run or an earlier call, ends the whole
            // load. Types read before it stay cached; the later ones get the fallback definition
            // in InitGridByType.
            if (grid::FindGridDisp(gridType))
                throw platform::AppError(clsGridDisp::kErrDuplicateKey,
                                         QStringLiteral("网格类型重复：") + grid::GridDispKey(gridType));
            // The cache takes over ownership here; disp must not be used after the move.
            grid::CacheGridDisp(gridType, std::move(disp));
        }
        rs->Close();
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("InitGridDispFromDB"));
    }
}

void InitGridByType(platform::grid::GridControl& grid, long gridType, bool caption, long permID) {
    if (gridType == 0)
        return;
    clsGridDisp* disp = grid::FindGridDisp(gridType);
    // A type without a cached definition gets one fixed row and a minimum row height of 300. The
    // fallback is cached too, so later grids of the type share it.
    if (!disp) {
        auto fresh = std::make_unique<clsGridDisp>();
        fresh->SetFixRows(1);
        fresh->SetRowHeightMin(300);
        disp = grid::CacheGridDisp(gridType, std::move(fresh));
    }
    // Setting a grid up is best effort, without a message or a log line: a
    // step that fails leaves that part of the layout at the grid's default.
    IgnoreErrors([&] {
        // Columns are created once per type and then reused from the cache. If CreatePage leaves
        // the definition without columns, the next set-up tries again.
        if (disp->Count() == 0)
            disp->CreatePage(gridType);
    });
    IgnoreErrors([&] { disp->SetFixColWidth(0); });
    IgnoreErrors([&] { disp->LoadToGrid(grid, caption); });
    ArmFirstWidthFit(grid, gridType);
    IgnoreErrors([&] { grid.SetTag(QString::number(gridType)); });
    grid.setProperty(kPermProperty, static_cast<qlonglong>(permID));
    IgnoreErrors([&] {
        // The key joins the object name and the type, so two grids of one type keep separate
        // captions: a grid named grdList of type 12 uses "grdList12".
        mdlReg::SetLanCtrl(grid, grid.objectName() + QString::number(gridType),
                           QStringLiteral("网格设置") + QString::number(gridType));
    });
    IgnoreErrors([&] { HideCostCols(grid, QStringLiteral("CostPrice")); });
    IgnoreErrors([&] { HideCryptCols(grid, gridType, permID); });
}

long GridPermID(const platform::grid::GridControl& grid) {
    return static_cast<long>(grid.property(kPermProperty).toLongLong());
}

void ReloadGridDisp(platform::grid::GridControl& grid, long gridType, long permID) {
    if (gridType == 0)
        return;
    const long effectivePerm = permID != 0 ? permID : GridPermID(grid);
    // The cache owns its definitions, so a clsGridDisp pointer obtained earlier for this type must
    // not be used from here on.
    grid::DropGridDisp(gridType);
    auto disp = std::make_unique<clsGridDisp>();
    // As at set-up, a step that fails leaves that part of the layout as it was.
    IgnoreErrors([&] { disp->CreatePage(gridType); });
    // Row height and wrapping are taken from the live grid before the definition is applied to it,
    // so a reload keeps the values the grid has now.
    IgnoreErrors([&] { disp->SetRowHeightMin(grid.RowHeightMin()); });
    IgnoreErrors([&] { disp->SetWordWrap(grid.WordWrap() ? 1 : 0); });
    IgnoreErrors([&] { disp->UpdateGridDispEx(&grid); });
    clsGridDisp* cached = grid::CacheGridDisp(gridType, std::move(disp));
    cached->SetSearchSqlString(QString());
    IgnoreErrors([&] { HideCostCols(grid, QStringLiteral("CostPrice")); });
    IgnoreErrors([&] { HideCryptCols(grid, gridType, effectivePerm); });
}

void SaveGridColWidth(platform::grid::GridControl* grid, long gridType) {
    if (gridType == 0 || !grid || !core::gDbSys)
        return;
    // A width that cannot be stored keeps the stored one; the user can widen the column again.
    IgnoreErrors([&] { RememberUserColWidths(*grid, gridType); });
    // Fixed columns are left out. Each width is a statement of its own, so one that fails does not
    // stop the others from being stored.
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
        IgnoreErrors([&] {
            core::gDbSys->ExecSqlParams(QStringLiteral("Update GridDisp Set Width =? Where Key =? And GridType =?"),
                                        {grid->ColWidth(col), grid->ColKey(col), static_cast<qlonglong>(gridType)},
                                        600);
        });
    }
    ReloadGridDisp(*grid, gridType, GridPermID(*grid));
}

void GridFitRowNoCol(platform::grid::GridControl& grid) {
    // Rows includes header, subtotal and total rows. 999 rows have 3 digits and give 125 x 3 + 125
    // = 500; from 1000 rows on the width is 625.
    const int digits = static_cast<int>(QString::number(grid.Rows()).size());
    grid.SetColWidth(0, 125 * digits + 125);
}

QStringList CostColumnKeys(const QString& key) {
    // An empty list means that the user holds the right and nothing is to be hidden.
    if (!mdlSystem::IsNoPerm(kGoodsCatalogueCommand, kSeeRestrictedColumns))
        return {};
    return {key, QStringLiteral("SumCost")};
}

QStringList CryptColumnKeys(long gridType, long permID) {
    if (!mdlSystem::IsNoPerm(permID, kSeeRestrictedColumns))
        return {};
    // "Price|Cost|" splits into Price, Cost and an empty text. An empty option still splits into
    // one empty text, so there is an entry to remove and the result is an empty list. The closing
    // bar is required: in "Price|Cost" the key Cost would be dropped.
    QStringList keys =
        ReadParmValue(QStringLiteral("fieldcrypt") + QString::number(gridType), QString()).split(QLatin1Char('|'));
    keys.removeLast(); // the text after the last bar is no key
    return keys;
}

QStringList RestrictedColumnKeys(long gridType, long permID) {
    return CostColumnKeys(QStringLiteral("CostPrice")) + CryptColumnKeys(gridType, permID);
}

void HideCostCols(platform::grid::GridControl& grid, const QString& key) {
    for (const QString& column : CostColumnKeys(key))
        HideColumn(grid, column);
}

void HideCryptCols(platform::grid::GridControl& grid, long gridType, long permID) {
    for (const QString& column : CryptColumnKeys(gridType, permID))
        HideColumn(grid, column);
}

} // namespace mdlGridEx
