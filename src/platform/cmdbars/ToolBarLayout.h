#pragma once

#include <QString>

namespace platform::settings {
class IniFile;
}

// A toolbar's arrangement in an INI section: "ToolBarCount" with the number
// of controls, then one key "ToolBar<n>" per position from 1 whose value is
// id|separator_visible{caption, e.g. "1182|0_1{类别维护".
namespace platform::cmdbars {

class CommandBar;

// Writes every control but the one with skipId (its key is neither written
// nor cleared). Keys of higher positions from an earlier, longer toolbar are
// left as they are. False when the file could not be written.
bool SaveToolBarLayout(const CommandBar& toolbar, platform::settings::IniFile& ini,
                       const QString& section, long skipId);

// Reads the arrangement back: each stored control is taken off the toolbar
// when present and appended with its stored caption and separator; a control
// stored as invisible is appended hidden by customisation. A missing count or
// key restores nothing for that position.
void LoadToolBarLayout(CommandBar& toolbar, const platform::settings::IniFile& ini,
                       const QString& section);

// One stored value taken apart; id 0 when the value does not start with digits.
struct ToolBarLayoutEntry {
    long id = 0;
    bool beginGroup = false;
    bool visible = true;
    QString caption;
};
ToolBarLayoutEntry ParseToolBarLayoutValue(const QString& value);
QString FormatToolBarLayoutValue(const ToolBarLayoutEntry& entry);

} // namespace platform::cmdbars
