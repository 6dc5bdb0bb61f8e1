#pragma once

#include <QString>

class ControlItem;

namespace platform::db {
class Field;
}

// An input whose field is a sized text column takes no more characters than
// the column holds, whether it is a one-line box, an editable combo box or a
// multi-line remark box. A text the program shows in it (one stored longer
// before the column was narrowed) is shown whole, so that the user sees what
// to shorten rather than losing its end.
namespace controls {

// The characters a sized text column holds; 0 for any other column.
long TextColumnWidth(const platform::db::Field& column);

// Limits the input to `width` characters (0: no limit), or to `shown` when
// the text it is about to show is longer.
void LimitTextWidth(ControlItem& item, long width, qsizetype shown = 0);

// Called before the program shows `text` in the input: a limited input
// takes it whole.
void AllowShownText(ControlItem& item, const QString& text);

} // namespace controls
