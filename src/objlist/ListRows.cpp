/*
 * Reads rows, IDs and column lists out of the grid and the database for the list window's
 * commands, and builds their modal window requests. Row and column tests are made here, so a
 * header row or an unknown column gives an empty result instead of reaching the grid's cells. The
 * database helpers likewise answer a failure with false or an empty list.
 */
#include "ListRows.h"

#include "ListState.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

namespace objlist {

std::vector<int> ChosenRows(const platform::grid::GridControl& grid) {
    std::vector<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        if (const int row = grid.SelectedRow(i); row >= grid.FixedRows() && row < grid.Rows())
            rows.push_back(row);
    // A selection made of header rows only counts as empty too; the current row then stands in, if
    // it is itself a data row.
    if (rows.empty() && grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows())
        rows.push_back(grid.Row());
    return rows;
}

QString CellByKey(const platform::grid::GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col >= 0 && row >= grid.FixedRows() && row < grid.Rows() ? grid.TextMatrix(row, col) : QString();
}

long RowID(const platform::grid::GridControl& grid, int row) {
    return long(core::RoundHalfEven(core::LeadingNumber(CellByKey(grid, row, QStringLiteral("ID")))));
}

platform::db::DbGate11* AccountSetOf(const ListState& s) { return s.db ? s.db : core::gDbAdo.get(); }

bool InOneTransaction(platform::db::DbGate11& db, const std::function<bool()>& work) {
    if (!db.BeginTrans())
        return false;
    try {
        // A failed commit falls through to the rollback just like a false answer, and an exception
        // from work ends here: the caller sees false and not the cause.
        if (work() && db.CommitTrans())
            return true;
    } catch (...) {
    }
    db.RollbackTrans();
    return false;
}

QStringList CopyableColumns(platform::db::DbGate11& db, const QString& table, const QString& alsoIn) {
    QStringList columns;
    const auto shape = [&](const QString& name) {
        return db.OpenRs(QStringLiteral("Select * From ") + name + QStringLiteral(" Where 1=0"));
    };
    const platform::db::RecordsetPtr rs = shape(table);
    const platform::db::RecordsetPtr other = alsoIn.isEmpty() ? nullptr : shape(alsoIn);
    // An unreadable alsoIn gives no columns at all; going on would skip the comparison and return
    // columns that table may lack.
    if (!rs || (!alsoIn.isEmpty() && !other))
        return {};
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString name = rs->FieldAt(i).name;
        // A closing bracket inside a name would end its bracketed form early.
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0 || name.contains(QLatin1Char(']')) ||
            (other && !other->HasField(name)))
            continue;
        columns << QLatin1Char('[') + name + QLatin1Char(']');
    }
    return columns;
}

shell::WindowRequest ModalRequest(shell::WindowKind kind, const QString& function, std::vector<shell::SetUpCall> setUp,
                                  QWidget* owner) {
    shell::WindowRequest request = shell::MakeWindowRequest(kind, function, std::move(setUp), shell::WindowShow::Modal,
                                                            shell::WindowInstance::New);
    request.owner = owner;
    return request;
}

} // namespace objlist
