/*
 * Keeps the grid colour scheme in two arrays and moves it between the scheme table, the editor
 * grid and the user option for the object background. InitGridColorDispFromDB fills the arrays,
 * and InitSetting then paints the editor rows from them, so it needs the load to have run first.
 * EditGridColor changes only the grid's cells; SaveGridColor reads those cells back and updates
 * both the table and the arrays. Entry IDs are turned into array positions by SlotOf, and colour
 * questions go through one replaceable chooser.
 */
#include "mdlColor.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SysIni.h"
#include "core/mdlReg.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridColor.h"
#include "platform/grid/GridControl.h"

#include <QColorDialog>

using platform::grid::GridControl;
using platform::grid::OleColor;

namespace mdlColor {

ColorSlots gGridForeColor{};
ColorSlots gGridBackColor{};

namespace {

const QString kObjBackOption = QStringLiteral("ObjBackColor9");
constexpr int kNameCol1 = 1;
constexpr int kNameCol2 = 2;
constexpr int kForeSampleCol = 3;
constexpr int kBackSampleCol = 4;
// Slots 1 to 11 are the entries with IDs 0 to 10; the object background slot, 10, is among them.
constexpr int kResetSlotFirst = 1;
constexpr int kResetSlotLast = 11;

std::optional<OleColor> DialogChooser(OleColor start, const QString& title)
{
    const QColor chosen = QColorDialog::getColor(platform::grid::ToQColor(start), nullptr, title);
    // QColorDialog returns an invalid colour when the user cancels.
    if (!chosen.isValid())
        return std::nullopt;
    return platform::grid::FromQColor(chosen);
}

ColorChooser& Chooser()
{
    // Built on first use, so a chooser can be installed at any time. The reference lets
    // SetColorChooser and ResetColorChooser assign to the same object that ChooseColor calls.
    static ColorChooser chooser = DialogChooser;
    return chooser;
}

// Colour numbers are stored as the signed 32-bit values of their bits, so
// system colours (0x800000nn) survive the integer columns and DWORD options.
qint32 StoredColor(OleColor color)
{
    return static_cast<qint32>(color);
}

// The reverse of StoredColor. Going through the signed type restores the bits: a stored
// -2147483643 becomes 0x80000005 again.
OleColor ColorOf(const QVariant& value)
{
    return static_cast<OleColor>(static_cast<qint32>(core::NumberOf(value)));
}

int SlotOf(const QVariant& id)
{
    // The shift by one makes room for ID -1: it lands in slot 0 and ID 20 in slot 21, the last
    // one. ID 21 would give 22 and raises the error.
    const int slot = core::IntegerOf(id) + 1;
    if (slot < 0 || slot >= kColorSlots)
        throw platform::AppError(9, QStringLiteral("下标越界"));
    return slot;
}

// Answers null when no account set is open, and callers must check for that. The table name is put
// into the text because SQL takes no parameter for an identifier; the scheme number is bound.
platform::db::RecordsetPtr OpenScheme(const QString& tableColor, long colorObjID)
{
    if (!core::gDbAdo)
        return nullptr;
    return core::gDbAdo->OpenRsParams(
        QStringLiteral("Select * From %1 Where ObjID=? Order By OrderNo").arg(tableColor),
        {QVariant::fromValue(static_cast<int>(colorObjID))});
}

OleColor CellColor(const GridControl& grid, int setting, int row, int col)
{
    return static_cast<OleColor>(grid.Cell(setting, row, col, row, col).toUInt());
}

} // namespace

void ResetGridColorCache()
{
    gGridForeColor.fill(0);
    gGridBackColor.fill(0);
}

void InitGridColorDispFromDB(const QString& tableColor, long colorObjID)
{
    // Slots the scheme does not name keep what they held: only the editor
    // reads them, and it paints just the entries the scheme lists.
    if (colorObjID == 0)
        return;
    try {
        auto rs = OpenScheme(tableColor, colorObjID);
        // Thrown only to reach the handler below, which logs it; callers see no exception.
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError,
                                     core::gDbAdo ? core::gDbAdo->ErrorText() : QStringLiteral("帐套未打开"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const int slot = SlotOf(rs->Value(QStringLiteral("ID")));
            gGridForeColor[slot] = ColorOf(rs->Value(QStringLiteral("ForeColor")));
            gGridBackColor[slot] = ColorOf(rs->Value(QStringLiteral("BackColor")));
        }
        // Runs after the rows on purpose: slot 10 belongs to ID 9, and the user's option must win
        // over a background the table gives for that entry.
        gGridBackColor[kObjectBackSlot] = ColorOf(
            mdlReg::GetRegSetting(kObjBackOption, StoredColor(platform::grid::ColorWindow)));
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("InitGridColorDispFromDB"));
    }
}

void InitSetting(GridControl& grid, const QString& tableColor, long colorObjID)
{
    using namespace platform::grid;
    try {
        // Emptying comes before the scheme check, so scheme 0 or a failed query leaves a grid with
        // just its fixed rows.
        grid.SetRows(grid.FixedRows());
        if (colorObjID == 0)
            return;
        auto rs = OpenScheme(tableColor, colorObjID);
        if (!rs)
            return;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int id = core::IntegerOf(rs->Value(QStringLiteral("ID")));
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            // The row data carries the entry ID, which SaveGridColor later uses to find the table
            // row and the slot.
            grid.SetRowData(row, id);
            grid.SetRowOutlineLevel(row, core::IntegerOf(rs->Value(QStringLiteral("RowOutlineLevel"))));
            const QVariant name1 = rs->Value(QStringLiteral("Name1"));
            const QVariant name = rs->Value(QStringLiteral("Name"));
            grid.SetTextMatrix(row, kNameCol1, name1.isNull() ? QString() : name1.toString());
            grid.SetTextMatrix(row, kNameCol2, name.isNull() ? QString() : name.toString());
            const int slot = SlotOf(id);
            // Columns 1 and 2 show the entry in its real colours, while columns 3 and 4 show the
            // text colour and the background as plain samples. That is why the text colour is also
            // written as a background, in column 3.
            grid.SetCell(CellForeColor, row, kNameCol1, row, kNameCol2, gGridForeColor[slot]);
            grid.SetCell(CellBackColor, row, kForeSampleCol, gGridForeColor[slot]);
            grid.SetCell(CellBackColor, row, kNameCol1, row, kNameCol2, gGridBackColor[slot]);
            grid.SetCell(CellBackColor, row, kBackSampleCol, gGridBackColor[slot]);
        }
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            grid.SetIsSubtotal(r, true);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlColor", QStringLiteral("InitSetting"), QStringLiteral("ndParent"));
    }
}

void SaveGridColor(GridControl& grid, const QString& tableColor, long colorObjID)
{
    using namespace platform::grid;
    const QString updateFore = QStringLiteral("Update %1 Set ForeColor =? Where ID=? And ObjID=?").arg(tableColor);
    const QString updateBack = QStringLiteral("Update %1 Set BackColor =? Where ID=? And ObjID=?").arg(tableColor);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // The handler sits inside the loop, so a row that throws is skipped and the rows after it
        // are still saved.
        try {
            const int id = core::IntegerOf(grid.RowData(r));
            // Column 1 stands for the whole entry, since InitSetting and EditGridColor paint
            // columns 1 and 2 alike.
            const OleColor fore = CellColor(grid, CellForeColor, r, kNameCol1);
            const OleColor back = CellColor(grid, CellBackColor, r, kNameCol1);
            // Without an open account set the table is left alone, but the arrays below still take
            // the new colours.
            if (core::gDbAdo) {
                const QVariant objID = static_cast<int>(colorObjID);
                core::gDbAdo->ExecSqlParams(updateFore, {StoredColor(fore), id, objID}, 600);
                core::gDbAdo->ExecSqlParams(updateBack, {StoredColor(back), id, objID}, 600);
            }
            const int slot = SlotOf(id);
            gGridForeColor[slot] = fore;
            gGridBackColor[slot] = back;
        } catch (...) {
        }
    }
    mdlReg::SaveRegSetting(kObjBackOption, StoredColor(grid.BackColorBkg()));
}

void ResetGridColor(GridControl& grid)
{
    using namespace platform::grid;
    const OleColor fore = ColorOf(core::SysIniFile().ReadStringEx(QStringLiteral("Color"), QStringLiteral("ForeColor"), 0));
    const OleColor back = ColorOf(core::SysIniFile().ReadStringEx(QStringLiteral("Color"), QStringLiteral("BackColor"), 0));
    for (int slot = kResetSlotFirst; slot <= kResetSlotLast; ++slot) {
        gGridForeColor[slot] = fore;
        gGridBackColor[slot] = back;
    }
    grid.SetBackColorBkg(ColorWindow);
    // With no data rows the range would end one row before it starts, so the call is left out.
    if (grid.Rows() > grid.FixedRows())
        grid.SetCell(CellForeColor, grid.FixedRows(), kNameCol1, grid.Rows() - 1, kNameCol2, OleColor{0});
}

std::optional<OleColor> EditGridColor(GridControl& grid, int row, int col, long& chosenColor)
{
    using namespace platform::grid;
    try {
        const bool foreColumn = col == grid.ColIndex(QStringLiteral("ForeColor"));
        // The dialog starts from the clicked cell's background, because the sample columns show
        // even the text colour that way.
        const auto choice = ChooseColor(CellColor(grid, CellBackColor, row, col),
                                        foreColumn ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色"));
        if (!choice)
            return std::nullopt;
        chosenColor = StoredColor(*choice);
        grid.SetCell(foreColumn ? CellForeColor : CellBackColor, row, kNameCol1, row, kNameCol2, *choice);
        grid.SetCell(CellBackColor, row, col, *choice);
        return choice;
    } catch (...) {
        return std::nullopt;
    }
}

void SetColorChooser(ColorChooser chooser)
{
    // An empty function falls back to the dialog, so ChooseColor never calls an empty
    // std::function, which would throw.
    Chooser() = chooser ? std::move(chooser) : ColorChooser(DialogChooser);
}

void ResetColorChooser()
{
    Chooser() = DialogChooser;
}

std::optional<OleColor> ChooseColor(OleColor start, const QString& title)
{
    return Chooser()(start, title);
}

} // namespace mdlColor
