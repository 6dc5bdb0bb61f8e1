// The bill date of a new bill, which numbers the bill again for that date
// (numbering only reads the bill tables, so changing the date back and forth
// consumes no number), and the panes around the line grid.
#include "OrderState.h"

#include "lists/OrderNumbering.h"

#include "platform/grid/GridControl.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QToolBar>

void dlgOrder::dtpDate_Change()
{
    // Only the user's change: showing a bill sets the date too.
    if (!d->mbLoaded || !d->mcOrder || d->mcOrder->ID != 0)
        return;
    clsOrder& order = *d->mcOrder;
    order.BillDate = d->dtpDate->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    order.Code = mdlSystem::GetOrderCode(static_cast<int>(d->mlngOrderType), d->mstrPreCode, d->mstrFormat,
                                         order.BillDate);
    d->txtCode->setText(order.Code);
}

void dlgOrder::InitLinePanes()
{
    if (!d->grdPage)
        return;
    ConnectGridEvents();
    // The line commands above the line grid, for the kinds with lines.
    if (!d->tbrLines && d->mlngGridTypeC != 0) {
        auto* box = qobject_cast<QBoxLayout*>(layout());
        const int at = box ? box->indexOf(d->grdPage) : -1;
        if (at >= 0) {
            d->tbrLines = new QToolBar(this);
            d->tbrLines->setObjectName(QStringLiteral("tbrLines"));
            const std::pair<const char*, const char*> commands[] = {{"PropAdd", "增行"}, {"PropDelete", "删行"}};
            for (const auto& [key, caption] : commands) {
                QAction* action = d->tbrLines->addAction(QString::fromUtf8(caption));
                const QString name = QString::fromLatin1(key);
                action->setObjectName(name);
                d->buttons.insert(name, action);
                connect(action, &QAction::triggered, this, [this, name] { RunLifeCycleKey(name); });
            }
            box->insertWidget(at, d->tbrLines);
        }
    }
    if (d->tbrLines)
        d->tbrLines->setVisible(d->mlngGridTypeC != 0 && d->mlngSeeMode != 1);
    InitOptions();
    ApplyPaneRules();
}
