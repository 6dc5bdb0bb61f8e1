#pragma once
#include "BillTraits.h"
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::grid {
class GridControl;
}

// Follow-up bills: the next bill of a chain made from a stored bill (a
// receipt from an order, a return from a receipt, a material issue, ...),
// the "Oper" menu that offers them, and the opening of the bill editor.
namespace mdlJxc {

// ---- Opening the bill editor ---------------------------------------------------

// What a window hands the bill editor when it opens it: the bill (a stored
// one, or a new one with its header and lines filled in), the bill kind
// (OrderList ID), modal or not, the record the bill belongs to, the message
// shown over it, the command id that governs its rights, the see mode, and
// the lines of a bill not yet stored.
struct BillEditorOpening {
    clsOrderPtr order;
    long orderListID = 0;
    long modal = 0;
    long objID = 0;
    QString msg;
    long msgID = 0;
    long seeMode = 0;
    std::vector<clsMtlPtr> lines;
};

// Opens the bill editor through the window registry (its kind BillEditor);
// the set-up calls are "Init" (bill as clsOrderPtr, kind, modal, object,
// message), "SetMsgID", "SetSeeMode" and, for unsaved lines, "InsertLines"
// (a QVariantList of clsMtlPtr). While no editor has registered, the user
// is told the window is still to come.
bool OpenBillEditor(const BillEditorOpening& opening);

// ---- The "Oper" menu -------------------------------------------------------------

struct OperMenuItem {
    QString key;
    QString caption;
    bool enabled = true;
};
struct OperMenu {
    bool visible = false;
    std::vector<OperMenuItem> items;
};

// Fills the menu of the bill type (and shows or hides it).
void InitOperMenu(OperMenu& menu, long orderType);
// Shows the menu of production bills and, for a processing order, enables
// its items by its finished flag (the production part's FlagFinish).
void UpdateOperMenu(OperMenu& menu, long orderType, long flagFinish);
// The target bill type of a menu key; 0 for keys without a generator.
long TargetTypeOfOperKey(const QString& key);

// ---- Generating ------------------------------------------------------------------

struct FollowUpBill {
    FollowUpKind kind = FollowUpKind::None;
    clsOrderPtr header;
    std::vector<clsMtlPtr> lines;
    // What the editor window is told, and how it is shown.
    QString message;
    bool modal = false;
    bool openEditor = true;
};

// The follow-up bill of the target type from the source and the lines of
// its grid, not stored: numbered, unaudited, linked to the source (OldCode on
// the header; RelBillCode and the source's type on each line), lines with
// negative IDs, quantity 0 and empty lines left out. Nothing for a pair of
// types without a generator. A source that already has a follow-up of that
// kind, or a material issue from a finished source, is refused with the
// reason.
std::optional<FollowUpBill> MakeFollowUpBill(const clsOrder& source, long targetType,
                                             platform::grid::GridControl& grid, const QString& billDate,
                                             QString* refusal = nullptr);

// The menu command: makes the follow-up bill and opens it unsaved in the
// bill editor for the user to complete and store; a refusal is shown.
bool BuildRelOrder(const clsOrder& source, long targetType, platform::grid::GridControl& grid,
                   const QString& billDate);

// The automatic material issue of a stored stock-in bill (types 31 and 53):
// made and stored in the caller's transaction, with its stock.
bool BuildAutoMaterialIssue(const clsOrder& source, platform::grid::GridControl& grid);

// A material issue from a report grid ("SumAmount" per goods, "AvgPrice" as
// its cost), opened unsaved in the bill editor (command 2451).
bool BuildLLDByGrid(const QString& unused, platform::grid::GridControl& grid);

// The source type of a line whose source code is typed in on a bill of the
// type: 1 gives 5; 4, 7, 51 and 2451 give 7; others 0.
long GetRelOrderType(long orderType);

} // namespace mdlJxc
