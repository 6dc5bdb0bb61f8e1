#pragma once

#include <QString>

class QWidget;

// The import's entry points for the windows that offer it.
namespace mdlIO {

// New records of a record type's main table, under the group given; the
// dialog shows the list window's grid the records it wrote.
void ProcImport(long parentID, long gridType, const QString& tableGroup, const QString& table, const QString& caption,
                QWidget* owner);
// Property rows of the record ownerID.
void ProcImportProp(long ownerID, long gridType, const QString& ownerTable, const QString& table,
                    const QString& caption, QWidget* owner);

} // namespace mdlIO
