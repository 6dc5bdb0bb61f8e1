// The toolbars' keys of the bill's life cycle: stepping, audit, the menu of
// the 操作 button (execute, referenced mark), review opinions, the approval
// button of the kinds that go through a flow, and the line commands.
#include "OrderState.h"

#include "core/SysIni.h"
#include "BillCommands.h"
#include "windows/CommandIds.h"

#include <QAction>

namespace {

using Handler = void (*)(dlgOrder&, const QAction*);

// One toolbar key and what it does. The handler is a plain function pointer, so a lambda in the
// table can't capture anything; all it needs has to come from the editor and the action it is
// given.
struct KeyRow {
    const char* key;
    Handler run;
};

// Keys are compared with their letter case, so "Auth" and "auth" are two separate entries with
// different actions. The first match wins, which means a second row with the same key would not be
// reached.
constexpr KeyRow kKeys[] = {
    {"First", [](dlgOrder& e, const QAction*) { e.FindOrder(0); }},
    {"Pre", [](dlgOrder& e, const QAction*) { e.FindOrder(1); }},
    {"Next", [](dlgOrder& e, const QAction*) { e.FindOrder(2); }},
    {"Last", [](dlgOrder& e, const QAction*) { e.FindOrder(3); }},
    {"Audit", [](dlgOrder& e, const QAction* a) { e.ProcAudit(a && a->text() == core::gStrAudit ? 1 : 0); }},
    {"Auth", [](dlgOrder& e, const QAction*) { e.SaveAuthInfo(); }},
    {"auth", [](dlgOrder& e, const QAction*) { e.ProcAuth(shell::RecordOperation::Add); }},
    {"Exec", [](dlgOrder& e, const QAction*) { e.ProcExec(1); }},
    {"UnExec", [](dlgOrder& e, const QAction*) { e.ProcExec(0); }},
    {"ExecF", [](dlgOrder& e, const QAction*) { e.ProcRefFlag(1); }},
    {"UnExecF", [](dlgOrder& e, const QAction*) { e.ProcRefFlag(0); }},
    {"PrintPreview", [](dlgOrder& e, const QAction*) { e.ProcPrintButton(); }},
    {"PrintDirect", [](dlgOrder& e, const QAction*) { e.ProcPrintPreview(0, 1, e.Option(QStringLiteral("PrintMergeCode")), 0); }},
    {"PrintSet", [](dlgOrder& e, const QAction*) { e.ProcPrintPreview(1, 0, 0, 0); }},
    {"Excel", [](dlgOrder& e, const QAction*) { e.ProcExcelButton(); }},
    {"Set", [](dlgOrder& e, const QAction*) { e.ProcSetButton(); }},
    {"Design", [](dlgOrder& e, const QAction*) { e.ProcDesignButton(); }},
    {"styleimp", [](dlgOrder& e, const QAction*) { e.ProcStyleImpExp(1); }},
    {"styleexp", [](dlgOrder& e, const QAction*) { e.ProcStyleImpExp(-1); }},
    {"PropExcel", [](dlgOrder& e, const QAction*) { e.ProcLineExport(); }},
    {"PropImport", [](dlgOrder& e, const QAction*) { e.ProcLineImport(); }},
    {"ExpPrice", [](dlgOrder& e, const QAction*) { e.ProcLinePrices(-1); }},
    {"ImpPrice", [](dlgOrder& e, const QAction*) { e.ProcLinePrices(1); }},
    {"ImpBarCode", [](dlgOrder& e, const QAction*) { e.ProcImpBarCodeList(); }},
    {"relorder", [](dlgOrder& e, const QAction*) { e.ProcRelOrder(0); }},
    {"preorder", [](dlgOrder& e, const QAction*) { e.ProcPreOrder(); }},
    {"relcgjh", [](dlgOrder& e, const QAction*) { e.ProcRelOrder(4); }},
    {"relxsdd", [](dlgOrder& e, const QAction*) { e.ProcRelOrder(2); }},
    {"relcgsq", [](dlgOrder& e, const QAction*) { e.ProcRelOrder(9); }},
    {"relfksq", [](dlgOrder& e, const QAction*) { e.ProcRelOrder(101); }},
    {"RelAuth", [](dlgOrder& e, const QAction*) { e.ProcAuth(shell::RecordOperation::Add); }},
    {"PropAdd", [](dlgOrder& e, const QAction*) {
         // Type 1 has goods as its lines, and every other type is handled as fees. PropDelete
         // makes the same distinction, so the two must be changed together.
         if (e.PropType() == 1)
             e.ProcAddDelMtl(shell::RecordOperation::Add);
         else
             e.ProcAddDelFee(shell::RecordOperation::Add);
     }},
    {"PropAddLike", [](dlgOrder& e, const QAction*) {
         // The consumption return of the front desk (its line command).
         if (e.IsHotelMode())
             e.CmdBars_Execute(billeditor::Id(billeditor::BillCommand::AddSettlementLine));
     }},
    {"PropEdit", [](dlgOrder&, const QAction*) {}},
    {"PropDelete", [](dlgOrder& e, const QAction*) {
         if (e.PropType() == 1)
             e.ProcAddDelMtl(shell::RecordOperation::Delete);
         else
             e.ProcAddDelFee(shell::RecordOperation::Delete);
     }},
};

} // namespace

// Returns whether the key is in the table, not whether its action succeeded. PropEdit has an empty
// handler but still returns true, so the caller sees it as handled.
bool dlgOrder::RunLifeCycleKey(const QString& key)
{
    for (const KeyRow& row : kKeys)
        if (key == QLatin1String(row.key)) {
            // The button is looked up for the handler's sake, and only Audit uses it: a caption
            // equal to gStrAudit means audit (1), while another caption or no button means undo
            // (0). New handlers must also expect a null action.
            row.run(*this, ToolButton(key));
            return true;
        }
    return false;
}

void dlgOrder::InitLifeCycleButtons()
{
    // Kind 9 goes through the approval flow, so it gets the Auth button in place of Audit.
    const bool flowKind = d->mlngOrderType == 9;
    // This can hide the button but not bring it back: one that is already hidden stays hidden,
    // whatever the kind.
    if (QAction* audit = ToolButton(QStringLiteral("Audit")))
        audit->setVisible(audit->isVisible() && !flowKind);
    // Set outright, without regard to the former state. See mode 1 hides the button even for kind
    // 9.
    if (QAction* auth = ToolButton(QStringLiteral("Auth")))
        auth->setVisible(flowKind && d->mlngSeeMode != 1);
}
