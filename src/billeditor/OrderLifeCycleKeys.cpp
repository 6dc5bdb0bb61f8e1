// The top toolbar's keys of the bill's life cycle: stepping, audit, the
// follow-up menu of the 操作 button (execute, referenced mark, review
// opinion) and the approval button of the kinds that go through a flow.
#include "OrderState.h"

#include "core/SysIni.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

struct MenuEntry {
    const char* key;
    const char* caption;
};

// The 操作 button's menu.
constexpr MenuEntry kOperMenu[] = {
    {"Exec", "执行"}, {"UnExec", "反执行"}, {"ExecF", "引用"}, {"UnExecF", "反引用"}, {"auth", "评审意见"},
};

using Handler = void (*)(dlgOrder&, const QAction*);

struct KeyRow {
    const char* key;
    Handler run;
};

constexpr KeyRow kKeys[] = {
    {"First", [](dlgOrder& e, const QAction*) { e.FindOrder(0); }},
    {"Pre", [](dlgOrder& e, const QAction*) { e.FindOrder(1); }},
    {"Next", [](dlgOrder& e, const QAction*) { e.FindOrder(2); }},
    {"Last", [](dlgOrder& e, const QAction*) { e.FindOrder(3); }},
    {"Audit", [](dlgOrder& e, const QAction* a) { e.ProcAudit(a && a->text() == core::gStrAudit ? 1 : 0); }},
    {"Auth", [](dlgOrder& e, const QAction*) { e.SaveAuthInfo(); }},
    {"auth", [](dlgOrder& e, const QAction*) { e.ProcAuth(2); }},
    {"Exec", [](dlgOrder& e, const QAction*) { e.ProcExec(1); }},
    {"UnExec", [](dlgOrder& e, const QAction*) { e.ProcExec(0); }},
    {"ExecF", [](dlgOrder& e, const QAction*) { e.ProcRefFlag(1); }},
    {"UnExecF", [](dlgOrder& e, const QAction*) { e.ProcRefFlag(0); }},
    {"PrintPreview", [](dlgOrder& e, const QAction*) { e.ProcPrintButton(); }},
    {"PrintDirect", [](dlgOrder& e, const QAction*) { e.ProcPrintPreview(0, 1, e.Option(QStringLiteral("MergeCode")), 0); }},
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
    {"PropAdd", [](dlgOrder& e, const QAction*) {
         if (e.PropType() == 1)
             e.ProcAddDelMtl(2);
         else
             e.ProcAddDelFee(2);
     }},
    {"PropDelete", [](dlgOrder& e, const QAction*) {
         if (e.PropType() == 1)
             e.ProcAddDelMtl(4);
         else
             e.ProcAddDelFee(4);
     }},
};

} // namespace

bool dlgOrder::RunLifeCycleKey(const QString& key)
{
    for (const KeyRow& row : kKeys)
        if (key == QLatin1String(row.key)) {
            row.run(*this, ToolButton(key));
            return true;
        }
    return false;
}

void dlgOrder::InitLifeCycleButtons()
{
    if (!d->tbrTop0)
        return;
    QAction* oper = ToolButton(QStringLiteral("Oper"));
    if (oper && !d->buttons.contains(QStringLiteral("Auth"))) {
        // The approval button stands where the audit button does.
        auto* auth = new QAction(QStringLiteral("提交审批"), d->tbrTop0);
        auth->setObjectName(QStringLiteral("Auth"));
        auth->setData(QStringLiteral("Auth"));
        d->tbrTop0->insertAction(oper, auth);
        d->buttons.insert(QStringLiteral("Auth"), auth);
        connect(auth, &QAction::triggered, this, [this] { tbrTop_ButtonClick(QStringLiteral("Auth")); });
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuOper"));
        for (const MenuEntry& entry : kOperMenu) {
            QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
            const QString key = QString::fromLatin1(entry.key);
            action->setObjectName(key);
            action->setData(key);
            d->buttons.insert(key, action);
            connect(action, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
        }
        oper->setMenu(menu);
        if (auto* button = qobject_cast<QToolButton*>(d->tbrTop0->widgetForAction(oper)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    const bool flowKind = d->mlngOrderType == 9;
    if (QAction* audit = ToolButton(QStringLiteral("Audit")))
        audit->setVisible(audit->isVisible() && !flowKind);
    if (QAction* auth = ToolButton(QStringLiteral("Auth")))
        auth->setVisible(flowKind && d->mlngSeeMode != 1);
}
