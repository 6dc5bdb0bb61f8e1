// The line menu's commands the front-desk mode runs on the consumption lines:
// the consumption return (a counter line below the returned one, stored with
// the bill) and the timed charge stopped or started again straight on the
// stored line.
#include "HotelEditorMode.h"

#include "ConsumptionReturns.h"
#include "billeditor/BillCommands.h"
#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExTotals.h"
#include "mdlHotel.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

namespace frontdesk {

namespace {


// The helper of the same name in frontdesk makes and stores the counter line; this one puts the
// result on screen. The vector goes in with the selected line at index 0, or empty with index -1,
// and comes back with the counter line at index 1, which is where the second grid row is filled
// from.
void ProcXFReturn(dlgOrder& editor, const QString& referenceCode) {
    try {
        if (mdlSystem::IsNoPermMsg(editor.GetMsgID(), shell::RecordOperation::Add))
            return;
        platform::grid::GridControl& grid = editor.grdPage();
        const int row = grid.Row();
        // A cursor on the heading or past the last row gives a null line instead of a lookup on a
        // row that holds none.
        const clsMtlPtr line = row >= grid.FixedRows() && row < grid.Rows() ? mdlMtl::LineOfRow(grid, row) : nullptr;
        QVector<clsMtlPtr> lines;
        if (line)
            lines.push_back(line);
        if (!frontdesk::ProcXFReturn(lines, line ? 0 : -1, referenceCode)) {
            if (row >= grid.FixedRows() && row < grid.Rows())
                grid.SetIsSelected(row, false);
            return;
        }
        mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        const int counterRow = mdlGridEx::GridInsertRow(&grid, true);
        mdlMtl::UpdateMtlToGrid(grid, lines.value(1), counterRow, true);
        // Numbering and summing wait until the counter row is filled, so both take it in.
        mdlGridEx::RefreshGridRowNo(grid);
        mdlGridEx::CalcGridSumRow(grid, editor.grdSum());
        editor.SetChanged(true);
    } catch (...) {
        mdlFile::WriteErrorLog(&editor, QStringLiteral("ProcXFReturn"));
    }
}

// The technician or room picked in the list goes to the editor's line that waits for it.
class LinePickReceiver final : public shell::ListPickReceiver {
public:
    explicit LinePickReceiver(dlgOrder& editor) : mEditor(editor) {}
    void SetControlText(const QString&, const QString&, long) override {}
    void InsertMtlEx(const QString& code, const QString& name, const QString& orderNo) override {
        mEditor.InsertMtlEx(code, name, orderNo);
    }

private:
    dlgOrder& mEditor;
};

} // namespace

// The receiver lives in this stack frame, so the window has to stay modal: a modeless list would
// outlive it and call into a dead object.
void OpenLinePicker(dlgOrder& editor, long listID) {
    LinePickReceiver receiver(editor);
    shell::WindowRequest request;
    request.kind = shell::WindowKind::ListWindow;
    request.function = listID == kTechnicianList ? QStringLiteral("技师列表") : QStringLiteral("房间列表");
    request.setUp = {{QStringLiteral("InitEx"), {qlonglong(listID), QString()}},
                     {QStringLiteral("SetShowNav"), {true}},
                     {QStringLiteral("SetLoadAll"), {1}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.receiver = static_cast<shell::ListPickReceiver*>(&receiver);
    shell::OpenWindow(request);
}

// True means the id was handled, even if the return was refused or no line was selected. False
// leaves the id to the caller.
bool HotelEditorMode::LineCommand(dlgOrder& editor, long id) {
    if (id == billeditor::Id(billeditor::BillCommand::AddSettlementLine)) {
        ProcXFReturn(editor, ResourceCode());
        return true;
    }
    if (id == billeditor::Id(billeditor::BillCommand::ToggleTiming)) {
        platform::grid::GridControl& grid = editor.grdPage();
        const int row = grid.Row();
        const clsMtlPtr line = row >= grid.FixedRows() && row < grid.Rows() ? mdlMtl::LineOfRow(grid, row) : nullptr;
        // A StopJS of 1 is turned to 0; a different value, or no line under the cursor, asks for
        // 1.
        mdlHotel::ProcEditStopJS(grid, line && line->StopJS == 1 ? 0 : 1);
        return true;
    }
    return false;
}

} // namespace frontdesk
