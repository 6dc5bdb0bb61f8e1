// The related-bill toolbar above the lines (lines taken from a source bill
// or from the stock movements of the goods, review opinions), the lines imported from a
// spreadsheet, and the line grid the goods window numbers again after it
// has inserted lines.
#include "OrderState.h"

#include "bills/posting/BillTraits.h"
#include "core/BillHeaderServices.h"
#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"
#include "windows/WindowRegistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace {

using platform::grid::GridControl;

// The related-bill button's menu; the keys run through the editor's command
// table.
struct RelEntry {
    const char* key;
    const char* caption;
    // The one bill type the entry is offered for; 0 for every type, -1 for none.
    long onlyFor;
};

constexpr RelEntry kRelMenu[] = {
    {"preorder", "引用出入库商品", 0}, {"relcgjh", "引用采购计划", 31}, {"relcgsq", "引用采购申请单", -1},
    {"relxsdd", "引用销售订单", 1},    {"relfksq", "引用付款申请", -1},
};

// The bill types that take lines from source bills.
constexpr long kTypesWithSources[] = {1,  2,  4,  5,  7,  9,   31,   33,   41,  42,
                                      45, 48, 51, 71, 81, 101, 4702, 4703, 4704};

} // namespace

bool dlgOrder::IsExistRelOrder() const
{
    return std::find(std::begin(kTypesWithSources), std::end(kTypesWithSources), d->mlngOrderType)
           != std::end(kTypesWithSources);
}

void dlgOrder::InitRelOperToolbar()
{
    if (!d->tbrLines || d->tbrRelOper)
        return;
    auto* box = qobject_cast<QBoxLayout*>(layout());
    const int at = box ? box->indexOf(d->tbrLines) : -1;
    if (at < 0)
        return;
    d->tbrRelOper = new QToolBar(this);
    d->tbrRelOper->setObjectName(QStringLiteral("tbrRelOper"));
    QString caption = QStringLiteral("引用订单  ");
    mdlJxc::GetRelOrderCaption(int(d->mlngOrderType), caption);
    QAction* relorder = d->tbrRelOper->addAction(caption);
    relorder->setObjectName(QStringLiteral("relorder"));
    d->buttons.insert(QStringLiteral("relorder"), relorder);
    connect(relorder, &QAction::triggered, this, [this] { RunLifeCycleKey(QStringLiteral("relorder")); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuRelOper"));
    for (const RelEntry& entry : kRelMenu) {
        const QString key = QString::fromLatin1(entry.key);
        QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
        item->setObjectName(key);
        item->setVisible(entry.onlyFor == 0 || entry.onlyFor == d->mlngOrderType);
        d->buttons.insert(key, item);
        connect(item, &QAction::triggered, this, [this, key] { RunLifeCycleKey(key); });
    }
    relorder->setMenu(menu);
    if (auto* shown = qobject_cast<QToolButton*>(d->tbrRelOper->widgetForAction(relorder)))
        shown->setPopupMode(QToolButton::MenuButtonPopup);
    // Review opinions, for every bill with lines, like the review entry of
    // the audit button.
    QAction* review = d->tbrRelOper->addAction(QStringLiteral("评审"));
    review->setObjectName(QStringLiteral("RelAuth"));
    review->setToolTip(QStringLiteral("审核意见"));
    d->buttons.insert(QStringLiteral("RelAuth"), review);
    connect(review, &QAction::triggered, this, [this] { RunLifeCycleKey(QStringLiteral("RelAuth")); });
    box->insertWidget(at + 1, d->tbrRelOper);
    d->tbrRelOper->setVisible(d->mlngSeeMode != 1);
}

void dlgOrder::ProcPreOrder()
{
    try {
        // The bill browser as a picker of stock-movement lines for this bill,
        // modeless over the main window; its lines come back as goods lines.
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::BillBrowser, QStringLiteral("引用出入库商品"),
            {{QStringLiteral("InitEx"), {QVariant(), qlonglong(d->mlngOrderType)}}}, shell::WindowShow::Modeless,
            shell::WindowInstance::New);
        request.receiver = static_cast<shell::GoodsLineReceiver*>(this);
        shell::OpenWindow(request);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrRelOper_ButtonMenuClick"));
    }
}

void dlgOrder::ProcLineImport()
{
    GridControl& grid = *d->grdPage;
    const int rowsBefore = grid.Rows();
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导入"),
        {{QStringLiteral("GridImportMtl"),
          {QVariant::fromValue<QObject*>(&grid), qlonglong(d->mlngGridTypeC),
           mdlJxc::TraitsOf(static_cast<int>(d->mlngOrderType)).lineTable,
           qlonglong(d->mcOrder ? d->mcOrder->ID : 0)}}});
    request.owner = this;
    shell::OpenWindow(request);
    if (grid.Rows() == rowsBefore)
        return;
    // Imported lines are changes of the bill like typed ones: totalled, and
    // asked about before the window closes.
    EnsureEntryRow();
    if (d->mlngPropType == 1)
        CalcOrderMtlPrice();
    else
        d->mbNeedCalc = true; // settlement lines are totalled when the bill is saved
    if (d->mbLoaded)
        d->mbChanged = true;
}

platform::grid::GridControl* dlgOrder::LinesToRenumber()
{
    return d->grdPage;
}
