#pragma once

#include "core/clsCalcParm.h"

#include <QString>

namespace platform::db {
class DbGate11;
}

// Drop-down list definitions: table Pub_TypeList of the account set (one row
// per list, keyed by a list code that is as a rule the field's name) and the
// entries of the lists that keep their own (Pub_TypeDetail, ObjID = list ID).
// A list whose tblName is set takes its entries from that table instead.
namespace lists {

// The drop-down definitions of the open account set, keyed by the lower-cased
// list code: name = the list's tblName (empty for own entries), Key = its
// DataField ("ID" when empty), Func = "null" until the grid toolkit stores
// the list's name text there. Rebuilt at every account-set opening.
extern CalcParmDictionary gDicTypeList;

// The text a cache item's Func holds until its name list is built.
inline constexpr char kNameListNotBuilt[] = "null";

// The list code of a field: the families of fields that share one list
// (every department field uses "Department", ...); any other name as passed.
QString ListCodeOfField(const QString& fieldName);

// Whether a list's tblName can be put into a statement: a plain table name.
// The definitions are edited by users, so anything else is refused.
bool IsPlainTableName(const QString& name);

void ResetTypeLists();

} // namespace lists

namespace mdlSystem {

// Rebuilds gDicTypeList from the given account-set connection (rows in ID
// order, the first of codes equal but for case wins; from structure version
// 13 on the rows marked NotDropDown stay out), after reading the structure
// version of gDbAdo, then reloads the unit, currency and parameter caches.
// Failures are logged and the opening goes on.
void InitSysComboList(platform::db::DbGate11& db);

// The names of one list as a grid column's drop-down text: "|" followed by
// "|" + name for every entry with a name ("||A|B"; "|" without entries);
// empty text when the query fails. The entries are the rows of tableName in
// OrderNo order when it is given, else the list's own entries. valueColumn is
// accepted for the callers' sake; the text is always the Name column.
QString GetTypeNameList(const QString& listCode, const QString& tableName, const QString& valueColumn);

// The ID of the list of a field in gDbAdo (the field name mapped to its list
// code first). A missing list is offered for creation ("系统中不存在 字段 【..."
// OK/Cancel): OK adds it (grid type 12, code and name the list code) under a
// new negative ID, one below the smallest ID and never 0, since 0 means
// "no list". 0 when the query fails or the user cancels; a failed insert
// raises to the caller.
int GetTypeListID(const QString& fieldName);

} // namespace mdlSystem
