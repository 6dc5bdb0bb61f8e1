#pragma once

class ControlItems;
class QWidget;

namespace platform::db {
class Recordset;
}

namespace mdlControl {

// Builds the query-condition panel of a grid type from its GridDisp rows
// with SQLFlag = 1 (read through core::gDbSys): a value list (combo box Key
// with the item "所有"), a number range (text boxes Key+"start", Key+"end")
// or, for dates, a period list (combo box Key, Tag Key, text "所有") with two
// date pickers Key+"start" (1900-01-01) and Key+"end" (tomorrow). Every range
// input carries Key in its Tag. lMode 0 (the advanced query: two conditions a
// line, sizes from the grid type's DBTblList row) or 2 (the report window:
// three a line, fixed sizes). Binds ctrlItems to frm and frameP only when
// there is a condition; nothing happens for a null ctrlItems. Failures go to
// the error log.
void InitDynamicControlSql(ControlItems* ctrlItems, QWidget* frm, QWidget* frameP, long lGridType, long lMode);

// The layout of the condition rows of rs (on its first row); leaves rs at its
// end and does not touch ctrlItems' Rows or RowHeight.
void InitControlsEx(ControlItems* ctrlItems, platform::db::Recordset& rs, long lMode);

} // namespace mdlControl
