#include "mdlGridExMarks.h"

#include "GridCopyRows.h"
#include "GridDispCache.h"
#include "GridRowOperations.h"
#include "mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace mdlGridEx {

namespace {

using platform::grid::GridControl;

bool HasMark(const GridControl& grid, int row) {
    return !platform::IsNullOrEmpty(grid.Cell(platform::grid::CellPicture, row, 0));
}

// The record ID of a row: the ID of the record object or goods line its data
// holds, else the number in its ID column; 0 when unknown (no such data, no
// ID column, a cell that is no number).
long RowRecordID(const GridControl& grid, int row) {
    const QVariant data = grid.RowData(row);
    if (const auto& lineID = grid::GoodsLines().lineID) {
        if (const std::optional<long> id = lineID(data))
            return *id;
    }
    if (data.canConvert<QObject*>()) {
        if (QObject* record = data.value<QObject*>())
            return core::IntegerOf(record->property("ID"));
    }
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    if (idCol < 0)
        return 0;
    const QString text = grid.TextMatrix(row, idCol).trimmed();
    bool isNumber = false;
    const double id = text.toDouble(&isNumber);
    return isNumber ? static_cast<long>(core::RoundHalfEven(id)) : 0;
}

enum class Toggle { NextRow, Stop };

// Toggles the mark of one selected row. A row whose record cannot be
// identified or read is left as it is; Stop ends the whole toggle (a fixed
// row, a table without MarkF).
Toggle ToggleRow(GridControl& grid, platform::db::DbGate11& db, const QString& tableName, int row) {
    if (row < grid.FixedRows())
        return Toggle::Stop;
    const long id = RowRecordID(grid, row);
    if (id == 0)
        return Toggle::NextRow;
    platform::db::RecordsetPtr rs = db.OpenRsParams(
        QStringLiteral("Select * From ") + tableName + QStringLiteral(" Where ID=?"), {static_cast<qlonglong>(id)});
    if (!rs)
        return Toggle::NextRow;
    if (!rs->HasField(QStringLiteral("MarkF")))
        return Toggle::Stop;
    bool marked = false;
    if (!rs->Eof()) {
        marked = core::NumberOf(rs->Value(QStringLiteral("MarkF"))) != 1;
        rs->SetValue(QStringLiteral("MarkF"), marked ? 1 : 0);
        rs->Update();
    }
    GridSetMarkPic(grid, row, marked ? 1 : 0);
    rs->Close();
    return Toggle::NextRow;
}

// The type's sort list as GridDisp gives it, without a table prefix.
QString BuildSortText(long gridType) {
    if (!core::gDbSys)
        return QString();
    platform::db::RecordsetPtr rs = core::gDbSys->OpenRs(
        QStringLiteral("Select * From GridDisp Where GridType=") + QString::number(gridType) +
            QStringLiteral("  And SqlNo >0 Order By SqlNo"),
        2, 3, 3, 300);
    QString text;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString key = core::ValueText(rs->Value(QStringLiteral("Key")));
        text += key;
        QString sortMode;
        // A definition without a sort mode sorts that column ascending.
        support::IgnoreErrors([&] { sortMode = core::ValueText(rs->Value(QStringLiteral("SortMode"))); });
        if (!sortMode.isEmpty())
            text += QLatin1Char(' ') + sortMode;
        text += QLatin1Char(',');
    }
    return text;
}

// The sort list with the prefix and a point before each column key.
QString WithPrefix(const QString& sortText, const QString& prefix) {
    if (prefix.isEmpty())
        return sortText;
    QStringList items = sortText.split(QLatin1Char(','));
    for (QString& item : items)
        if (!item.trimmed().isEmpty())
            item = prefix + QLatin1Char('.') + item.trimmed();
    return items.join(QLatin1Char(','));
}

} // namespace

void GridToggleMark(GridControl& grid, platform::db::DbGate11& db, const QString& table) {
    // Marks are the user's own bookmarks: a failure leaves the marks as they
    // were, unlogged, and the user can toggle again.
    support::IgnoreErrors([&] {
        if (grid.Rows() == grid.FixedRows())
            return;
        const QString tableName = table.isEmpty() ? grid.Tag() : table;
        for (int i = 0; i < grid.SelectedRows(); ++i) {
            // A row that fails is passed over; the toggle goes on with the next.
            Toggle next = Toggle::NextRow;
            support::IgnoreErrors([&] { next = ToggleRow(grid, db, tableName, grid.SelectedRow(i)); });
            if (next == Toggle::Stop)
                return;
        }
    });
}

void GridClearMarks(GridControl& grid, platform::db::DbGate11& db, const QString& table) {
    if (grid.Rows() == grid.FixedRows())
        return;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (HasMark(grid, row))
            GridSetMarkPic(grid, row, 0);
    }
    db.ExecSql(QStringLiteral("Update ") + (table.isEmpty() ? grid.Tag() : table) + QStringLiteral(" set MarkF =0"), 600);
}

void GridGotoMark(GridControl& grid, long direction) {
    // A mark that cannot be reached leaves the current row where it is.
    support::IgnoreErrors([&] {
        if (grid.Rows() == grid.FixedRows())
            return;
        int found = -1;
        if (direction == 1) {
            for (int row = grid.Row() - 1; row >= grid.FixedRows() && found < 0; --row)
                found = HasMark(grid, row) ? row : -1;
        } else if (direction == 2) {
            if (grid.Row() < grid.FixedRows())
                return;
            for (int row = grid.Row() + 1; row < grid.Rows() && found < 0; ++row)
                found = HasMark(grid, row) ? row : -1;
        }
        if (found < 0)
            return;
        grid.SetRow(found);
        grid.ShowCell(grid.Row(), grid.Col());
    });
}

QString GetGridOrderBySql(long gridType, bool defaultByID, const QString& prefix) {
    QString text;
    // A sort list that cannot be read leaves the order to the default below.
    support::IgnoreErrors([&] {
        clsGridDisp* disp = grid::FindGridDisp(gridType);
        if (disp && !disp->SearchSqlString().isEmpty()) {
            text = disp->SearchSqlString();
            return;
        }
        text = BuildSortText(gridType);
        if (disp)
            disp->SetSearchSqlString(text);
    });
    // The cached list serves every caller of the type, with or without a
    // table prefix of its own (a list read through its group join or through
    // its view).
    text = WithPrefix(text, prefix);
    QString result;
    if (!text.isEmpty())
        result = QStringLiteral(" Order By ") + text;
    else if (defaultByID)
        result = prefix.isEmpty() ? QStringLiteral(" Order By ID") : QStringLiteral(" Order By ") + prefix + QStringLiteral(".ID");
    if (result.endsWith(QLatin1Char(',')))
        result.chop(1);
    return result;
}

} // namespace mdlGridEx
