#pragma once

#include <QString>

class QWidget;

namespace platform::grid {
class GridControl;
}
namespace shell {
class ImportedRowsReceiver;
}

// The import's entry points for the windows that offer it.
namespace mdlIO {

// New records of a record type's main table, under the group given; the
// dialog shows the list window's grid the records it wrote.
void ProcImport(long parentID, long gridType, const QString& tableGroup, const QString& table, const QString& caption,
                QWidget* owner);
// Property rows of the record ownerID.
// The rows written are added to grid when one is given.
void ProcImportProp(long ownerID, long gridType, const QString& ownerTable, const QString& table,
                    const QString& caption, QWidget* owner, platform::grid::GridControl* grid = nullptr);
// Entries of the type list parentID shown as a tree (table: its entries).
void ProcImportTree(long parentID, long gridType, const QString& tableGroup, const QString& table,
                    const QString& caption, QWidget* owner);
// Goods lines of a line grid (lines of lineTable owned by ownerID); with a
// receiver the rows read go to it instead.
void GridImportMtl(QWidget* owner, platform::grid::GridControl* lineGrid, long gridType, const QString& lineTable,
                   long ownerID, shell::ImportedRowsReceiver* receiver = nullptr);

} // namespace mdlIO
