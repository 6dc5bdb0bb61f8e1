#pragma once

class ControlItems;

namespace mdlControl {

// The required-field check before a record or bill is saved: the first
// required input (NotNull exactly 1) that is empty is named to the user by
// the caption of its label ("<caption>不能为空") and gets the focus, and the
// answer is false; true when no required input is empty. An enabled text box
// is empty when it holds only blanks; an enabled combo box when it holds only
// blanks and no entry is selected; other kinds never are.
bool IsValidData(ControlItems* ctrlItems);

// How the user knows an input: the caption of its label, or its field name
// when it has none.
QString CaptionOf(const ControlItems& ctrlItems, const QString& fieldName);

} // namespace mdlControl
