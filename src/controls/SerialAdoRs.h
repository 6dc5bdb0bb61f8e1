#pragma once

#include <QString>

class ControlItem;
class ControlItems;

namespace platform::db {
class Recordset;
}

namespace mdlControl {

// Moves values between the inputs of a panel and the current row of rs, by
// field name: bLoad true shows the row in the inputs, false writes the inputs
// into the row (the caller positions the row before and updates it after).
// Values are converted by the field's type class (number: a typed number
// must be wholly a number that fits the column, and a typed text no longer
// than a sized text column, else the user is told which input and nothing is
// written; date: "1901-01-01" is the empty date and a text that is no date
// stores Null; flag: the text read as a truth value; text: unchanged).
// ID-valued combo boxes store the ItemData of their choice. False when rs or
// ctrlItems is null, rs has no current row, or a value did not fit (then the
// user is told which field and the error log gets a line).
bool SerialAdoRs(ControlItems* ctrlItems, platform::db::Recordset* rs, bool bLoad);

// Each text input whose field is a sized text column of rs takes no more
// characters than the column holds (a text stored longer before stays
// whole on showing); a save refuses an over-long text with the input's
// caption whatever the input allowed.
void LimitTextsToColumns(ControlItems* ctrlItems, platform::db::Recordset* rs);

// The fields no panel loads or saves: pwdex, oldpwd, groupname, objname.
bool IsNoSerialField(const QString& sField);

// The combo-box step of both directions: loading selects or shows sValue;
// saving sets sValue to the text to write (and writes the companion fields).
void SerialComboValue(bool bLoad, platform::db::Recordset& rs, ControlItem& ctrlItem, QString& sValue);

// True for the combo boxes that select their stored text (zjmethod). The
// warehouse boxes (inck, outck, ckset) first show the user's default
// warehouse and answer false.
bool IsComboMatchByText(ControlItem& ctrlItem);

} // namespace mdlControl
