#pragma once

#include <QString>

class ControlItem;
class ControlItems;

namespace platform::db {
class Recordset;
}

// The shared field rules of run-time input panels, keyed by field name:
// what a click, a choice or a field's button does, what a field's list
// holds when it gains the focus, and what a code typed and confirmed with
// Enter fills in. Every window that builds a panel forwards the panel's
// Click, GotFocus and KeyPress events here (after its own rules); the
// field fills serve those rules and the windows' picker hand-back.
//
// Fields of the panel are found by name, letter case ignored; a rule writes
// a target field only when the panel has it, except the targets a rule
// requires, whose absence ends the action with one error-log line. Values
// typed by the user always travel into SQL as bound values.
namespace mdlControl {

// A click on a check box, a choice in a combo box or a field's button: the
// item's kind picks the key table (check box by its own name, combo box and
// button by the folded key of GetSelFieldKey) and the first equal key's rule
// runs; an unmatched button opens the field's dictionary picker. Errors 381
// (no entry chosen) and 3265 (a missing column) drop the step that raised
// them; any other error ends the action with one error-log line whose
// context is the key.
void CtrlItems_Click(ControlItems& ctrlItems, ControlItem& ctrlItem);

// A combo-box field gaining the focus: its list is loaded by its folded key,
// once (IsLoadList), and the text it showed is given back. lGridType is the
// caller's record type (0 for windows other than the input form). Failing
// steps are skipped silently.
void CtrlItems_GotFocus(ControlItems& ctrlItems, ControlItem& ctrlItem, long lGridType);

// Enter in a person field (empman) or vendor field (vender, skcorp): the
// typed code (person) or name (vendor) is looked up within the user's data
// scope; without a match a pop-up of close matches is offered and the chosen
// row's name goes into the field; a vendor's bank data then fills the payee
// fields. Any other key or field does nothing; failures are skipped silently.
void CtrlItems_KeyPress(ControlItems& ctrlItems, ControlItem& ctrlItem, short& keyAscii);

// The payee fields SKCode, SKBankName and CusText1 from the vendor row rs is
// on, for the keys vender and skcorp; raises on an empty recordset.
void UpdateCtrlByVender(const QString& sKey, ControlItems& ctrlItems, platform::db::Recordset& rs);

// The project fields from HT_XMB: by ID when lID is 1 or more, else by name;
// lID receives the project's ID when one is found.
void UpdateCtrlByHTXMB(ControlItems& ctrlItems, const QString& sName, long& lID);

// The contract fields from strTable (HTB, or HT_SB with its prices): by ID
// when lngObjID is 1 or more, else by name; lngObjID receives the row's ID
// and an owning input form takes it as the record's owner.
void UpdateCtrlByHTB(const QString& strTable, ControlItems& ctrlItems, const QString& sName, long& lngObjID);

// Checks a chosen seal (yzname: it must be "正常" and not lent to a project)
// and fills its code, or fills a chosen department's code; False when the
// choice is refused or its row is missing, True for any other field.
bool UpdateCtrlCodeByName(ControlItems& ctrlItems, const QString& sField, long lID);

// DateN := DateL + Period units of PeriodUnit (年, 月, 日, 小时) when all of them
// hold usable values; otherwise nothing changes. A month or year step that
// lands past the target month's end falls on its last day.
void CalcDateN(ControlItems& ctrlItems);

// EmpMan and DepartMent of the employee with that code; False when there is
// none (nothing changes).
bool UpdateCtrlByEmpCode(ControlItems& ctrlItems, const QString& code);

} // namespace mdlControl

namespace rules::events {

// The folder below the shared attachment folder that a record's file button
// copies into, as the record stores it in RelPath: the record's folder with
// every part that would leave the shared folder dropped, parts joined by "\".
QString StoredRelPath(const QString& relPath);

} // namespace rules::events
