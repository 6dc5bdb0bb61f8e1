#pragma once

#include "clsGridCol.h"

#include <QString>

class QComboBox;

// The value drop-down of a window's search bar: the user picks the column to
// search by its caption, and the drop-down offers "所有" (no condition)
// followed by the drop-down values of the column's field.
namespace grid {

// The entry of the value drop-down that adds no condition.
QString SearchAllEntry();

// The first column of the grid type's cached definition whose caption is
// `caption` (a caption given twice names the first of its columns); null when
// the type is not cached or no column carries it.
const clsGridCol* FirstColumnCaptioned(long gridType, const QString& caption);

// Empties the drop-down down to "所有", chosen.
void ResetSearchValues(QComboBox& box);

// Appends the drop-down values of the field after what the box holds (each
// with its list's item data). A list that cannot be read leaves the entries
// added so far: the search bar works on without it.
void AddSearchValues(QComboBox& box, const QString& fieldKey);

} // namespace grid
