#pragma once

#include "controls/WhereConditions.h"

#include <QString>

class ControlItems;

namespace platform::db {
class Recordset;
}

namespace mdlControl {

// The conditions a panel of condition controls stands for, each as
// " and <condition>" (" and Customer='华东公司'") in the order the inputs were added, ready to be
// appended to a WHERE clause; the empty text when no input contributes.
//  - a date picker: Tag >= its date (Tag <= for a field code ending in "end");
//  - a text box whose field code ends in "start" / "end" and that is not
//    empty: Tag >= / <= the leading number of its text, to 15 significant
//    digits;
//  - any other input that does not show "所有" and is not a period list
//    (a combo box with a Tag): on a numeric column of rs the selected item's
//    ItemData (itemData(), nothing without a selection), else its text, equal
//    or, with lLike 1, contained.
// The conditions are built by controls::WhereConditions, so no value can
// change the statement. An input whose value cannot be read adds nothing.
//
// dbType chooses the statement's form: 0 (the file engine) with
// #yyyy-MM-dd[ HH:mm:ss]# dates, 1 (the server) with quoted dates. A server
// statement built from the dbType 1 form needs no "#" replaced; replacing "#"
// in a whole statement would also change "#" typed inside a quoted value.
QString GetDynamicControlSql(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike, long dbType = 0);

// The same conditions, each bracketed, with "?" in place of every value, for
// DbGate11::OpenRsParams / ExecSqlParams.
using controls::BoundConditions;
BoundConditions GetDynamicControlParams(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike);

} // namespace mdlControl
