#pragma once

#include <QList>
#include <QString>

class QComboBox;

namespace platform::db {
class Recordset;
}

// A drop-down list of the groups of one group table shown as their tree:
// each group comes right after its parent, drawn one step further right per
// level. The box stays a plain list (one item per group, its text the
// group's name, its item data the group's ID), so choosing, finding and
// saving work as for any other ID-valued drop-down.
namespace controls {

struct GroupRow {
    long id = 0;
    long parentID = 0;
    QString name;
};

struct GroupEntry {
    GroupRow row;
    int level = 0; // 0 on the top level
};

// The rows in tree order: a row whose parent is not among them starts a
// top-level branch; below a parent its children keep the order they came in.
// A row on a ParentID cycle, never reached from the top, follows at the end
// on the top level, so no group is lost from the list.
QList<GroupEntry> GroupTreeOrder(const QList<GroupRow>& rows);

// Replaces the box's items by the recordset's rows (ID, ParentID, Name, read
// from the current row on) in tree order, nothing chosen.
void FillGroupCombo(QComboBox* cmb, platform::db::Recordset& rs);

} // namespace controls
