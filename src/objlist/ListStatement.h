#pragma once

#include <QString>

// The select part of a list load: from the view when the list has one,
// else from the object table joined to its group table so the rows carry
// their group's code and name (GroupCode, GroupName; ObjCode, ObjName for
// a list grouped by ObjID).
namespace objlist {

struct ListSource {
    QString tableName;
    QString viewName;
    QString tableGroup;
    QString tgField; // the object table's column pointing into the group table
};

struct ListSelect {
    QString sql;   // "Select ... From ..." without a condition
    QString alias; // what the object table's columns are qualified with ("" or "M")
    // The alias with its dot, to put before a column name.
    QString Prefix() const { return alias.isEmpty() ? QString() : alias + QLatin1Char('.'); }
};

// top above 0 limits the rows of a plain list; the group join reads every
// row (the load orders them newest first instead). The empty select when the
// list has neither view nor table.
ListSelect ListSelectPart(const ListSource& source, long top);

// Whether a list read from this view is limited to the user's permitted groups.
bool ScopedByPermittedGroups(const QString& viewName);

} // namespace objlist
