/*
 * Paints whole grid rows in colours kept in the database. GridSetColor reads the flagged columns
 * of a grid type from core::gDbSys and takes each column's colour map from GetDicColorKey, which
 * reads it from core::gDbAdo and after a successful read serves it from the shared cache.
 * Dictionary columns are painted first and the green flag rows last, so a later colour covers an
 * earlier one on the same row. Exceptions are logged here and do not reach the caller.
 */
#include "mdlGridExColors.h"

#include "mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

namespace mdlGridEx {

namespace {

constexpr platform::grid::OleColor kGreen = 65280;

void PaintRow(platform::grid::GridControl& grid, int row, platform::grid::OleColor color) {
    grid.SetCell(platform::grid::CellBackColor, row, grid.FixedCols(), row, grid.Cols() - 1,
                 QVariant(static_cast<qlonglong>(color)));
}

// Turns a missing connection and a failed query alike into an exception, so callers go straight to
// reading and leave the logging to their catch blocks.
platform::db::RecordsetPtr OpenOrThrow(platform::db::DbGate11* db, const QString& sql, const QVariantList& params) {
    if (!db)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("数据库未打开"));
    platform::db::RecordsetPtr rs = db->OpenRsParams(sql, params);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    return rs;
}

} // namespace

const ColorMap* GetDicColorKey(const QString& code) {
    const auto cached = state::mDicColorKey.find(code);
    if (cached != state::mDicColorKey.end())
        return &cached->second;
    try {
        platform::db::RecordsetPtr rs = OpenOrThrow(
            core::gDbAdo.get(),
            QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code FROM Pub_TypeDetail INNER JOIN Pub_TypeList "
                           "ON Pub_TypeDetail.ObjID = Pub_TypeList.ID  Where Pub_TypeList.Code =? Order By "
                           "Pub_TypeDetail.OrderNo"),
            {code});
        ColorMap map;
        for (; !rs->Eof(); rs->MoveNext()) {
            const double color = core::LeadingNumber(core::ValueText(rs->Value(QStringLiteral("BackColor"))));
            const QString key = core::ValueText(rs->Value(QStringLiteral("Name"))) + QLatin1Char('K');
            // An entry with colour 0 does not claim its name, so a later entry of the same name
            // can still supply the colour. The cast goes through qint64 because converting a
            // negative double straight to an unsigned type is undefined; this way -2147483643
            // becomes 2147483653.
            if (color != 0 && !map.contains(key))
                map.insert(key, static_cast<std::uint32_t>(static_cast<qint64>(color)));
        }
        rs->Close();
        // Reached only after the whole dictionary was read, so a failed read is not cached and the
        // next call queries again. A dictionary without colours is cached as an empty map, not as
        // null. The pointer leads into the cache and must not be kept past ClearColorKeys.
        return &state::mDicColorKey.emplace(code, std::move(map)).first->second;
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GetDicColorKey"));
        return nullptr;
    }
}

void GridSetColor(platform::grid::GridControl& grid, long gridType) {
    try {
        platform::db::RecordsetPtr rs =
            OpenOrThrow(core::gDbSys.get(), QStringLiteral("Select * From GridDisp Where GridType =? And FlagC>0"),
                        {static_cast<qlonglong>(gridType)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const ColorMap* map = GetDicColorKey(core::ValueText(rs->Value(QStringLiteral("Key"))));
            if (!map)
                return;
            const int col = grid.ColIndex(core::ValueText(rs->Value(QStringLiteral("Key"))));
            if (col < 0)
                return;
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
                const auto found = map->constFind(grid.TextMatrix(row, col) + QLatin1Char('K'));
                if (found != map->constEnd())
                    PaintRow(grid, row, *found);
            }
        }
        rs->Close();
        if (gridType != 4249 && gridType != 4251)
            return;
        const int flagCol = grid.ColIndex(QStringLiteral("FlagE"));
        if (flagCol <= 0)
            return;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString text = grid.TextMatrix(row, flagCol).trimmed();
            bool isNumber = false;
            const double flag = text.toDouble(&isNumber);
            if (!isNumber) // an empty or non-numeric flag is a type mismatch
                throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
            if (flag == 1)
                PaintRow(grid, row, kGreen);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridSetColor"));
    }
}

} // namespace mdlGridEx
