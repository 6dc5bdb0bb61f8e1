#pragma once

#include "core/clsCalcParm.h"

#include <QString>

// Value lists built fresh from definitions and tables for the import, type-list
// and object-list dialogs: the drop-down text of a grid type's columns
// ("|" + first + "|" + second ..., "|" alone for none), name dictionaries
// (Key and name of clsCalcParm items) and a table's field list.
namespace mdlSystem {

// The drop-down text of the named GridDisp column over the columns of the grid
// type (configuration database, OrderNo order); adds to `dict` one item per
// column with both a Key and a Caption whose key it does not hold yet
// (Key = the column key, name = its caption). "|" when the type has no
// columns or the query fails.
QString GetGridDispList(int gridType, CalcParmDictionary& dict, const QString& columnName);

// The Key of the first item, in the order added, whose name equals `name`
// exactly; empty text for an empty name or no match.
QString GetCalcParmKey(const CalcParmDictionary& dict, const QString& name);

// Adds one item per row of the account-set table (OrderNo order) that has an
// ID, keyed and Key'd ID + "K" (12K), name = its Name; keys already there stay.
void LoadIDNameDict(const QString& tableName, CalcParmDictionary& dict);

// The account-set table's field names joined with ",", in field order,
// without its long binary fields (pictures and files); empty text for an
// empty name. A table that cannot be read raises to the caller's trap.
QString GetTableFieldList(const QString& tableName);

} // namespace mdlSystem
