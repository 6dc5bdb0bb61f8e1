#pragma once
#include "platform/grid/GridTypes.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace platform::grid {
class GridControl;
}

// The account set's grid colour scheme: named entries with a text and a
// background colour (rows of the scheme table whose ObjID is the edition's
// scheme number), held in memory by entry ID + 1, and the colour page of the
// system options dialog that edits them.
namespace mdlColor {

inline constexpr int kColorSlots = 22;        // entries -1 .. 20
inline constexpr int kObjectBackSlot = 10;    // the object background colour
using ColorSlots = std::array<platform::grid::OleColor, kColorSlots>;
extern ColorSlots gGridForeColor;
extern ColorSlots gGridBackColor;

// Empties the in-memory scheme (all colours 0), as at program start.
void ResetGridColorCache();

// Loads the scheme of the open account set (core::gDbAdo) into the arrays
// from the rows of `tableColor` with ObjID `colorObjID` (nothing at all for
// scheme 0), and takes the object background from the user option
// "ObjBackColor9". Slots no row names keep their colours. Failures are
// logged; slots read so far stay.
void InitGridColorDispFromDB(const QString& tableColor, long colorObjID);

// Fills the editor grid (keys Name1, Name2, ForeColor, BackColor, ID) with
// the scheme's entries, painted from the in-memory arrays.
void InitSetting(platform::grid::GridControl& grid, const QString& tableColor, long colorObjID);

// Writes each row's colours into the table and the arrays, and the grid's
// outside-cell colour into the user option "ObjBackColor9".
void SaveGridColor(platform::grid::GridControl& grid, const QString& tableColor, long colorObjID);

// Slots 1 to 11 take the system INI's [Color] defaults; the grid's text
// colours go black and its outside-cell colour the window background.
void ResetGridColor(platform::grid::GridControl& grid);

// Lets the user pick a colour for the clicked cell of an editor grid (a
// "ForeColor" column picks the text colour, any other the background) and
// paints columns 1 and 2 and the clicked cell with it. Answers the colour
// chosen; nothing on cancel, and `chosenColor` is then left alone.
std::optional<platform::grid::OleColor> EditGridColor(platform::grid::GridControl& grid, int row, int col,
                                                       long& chosenColor);

// The colour dialog: starting colour and title in, the choice out (nothing on
// cancel). The program's default shows the platform's colour dialog; tests
// install their own.
using ColorChooser = std::function<std::optional<platform::grid::OleColor>(platform::grid::OleColor start,
                                                                          const QString& title)>;
void SetColorChooser(ColorChooser chooser);
void ResetColorChooser();
// Asks the installed chooser.
std::optional<platform::grid::OleColor> ChooseColor(platform::grid::OleColor start, const QString& title);

} // namespace mdlColor
