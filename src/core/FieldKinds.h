#pragma once

#include <QString>

// How the typed copies of records read a field and a stored text.
namespace mdlDoc {

// The class of an ADO field type: 1 number, 2 date, 3 flag, 0 anything else
// (IsNumType and IsDateType in RecordServices.h ask for one class).
long GetFieldType(long adoType);

// A text read as a flag: false for the empty text and for a text that is
// neither a flag word (True/False in any letter case) nor a number; a number
// is true when it is not 0.
bool StrToBool(const QString& text);

} // namespace mdlDoc
