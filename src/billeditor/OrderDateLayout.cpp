// The bill date of a new bill, which numbers the bill again for that date
// (numbering only reads the bill tables, so changing the date back and forth
// consumes no number), the refusal of a typed bill date that is no date, and
// the panes around the line grid.
#include "OrderState.h"

#include "lists/OrderNumbering.h"

#include "controls/DateBox.h"
#include "controls/PaneSizes.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <tuple>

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

bool dlgOrder::RefuseTypedBillDate()
{
    if (d->dtpDate->TypedDateTime())
        return false;
    platform::ui::MsgBox(QStringLiteral("日期") + controls::NotADateComplaint(), platform::ui::vbExclamation);
    d->dtpDate->setFocus();
    return true;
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
            // A line is changed in its cells: 修改 does nothing of its own.
            // 消费退单 gives consumption back at the front desk only.
            const std::tuple<const char*, const char*, const char*> commands[] = {{"PropAdd", "增加", "增加"},
                                                                                   {"PropAddLike", "消费退单", ""},
                                                                                   {"PropEdit", "修改", "修改"},
                                                                                   {"PropDelete", "删除", "删除"}};
            for (const auto& [key, caption, tip] : commands) {
                QAction* action = d->tbrLines->addAction(QString::fromUtf8(caption));
                const QString name = QString::fromLatin1(key);
                action->setObjectName(name);
                action->setToolTip(QString::fromUtf8(tip));
                d->buttons.insert(name, action);
                connect(action, &QAction::triggered, this, [this, name] { RunLifeCycleKey(name); });
            }
            box->insertWidget(at, d->tbrLines);
            InitLineToolbarCommands();
            InitRelOperToolbar();
        }
    }
    if (d->tbrLines)
        d->tbrLines->setVisible(d->mlngGridTypeC != 0 && d->mlngSeeMode != 1);
    // The lines beside the detail pane, whose width each bill kind remembers.
    if (!d->elcGrid && d->mlngGridTypeC != 0 && d->grdSum && d->grdDetail) {
        auto* box = qobject_cast<QBoxLayout*>(layout());
        const int at = box ? box->indexOf(d->grdPage) : -1;
        if (at >= 0) {
            d->elcGrid = new QSplitter(Qt::Horizontal, this);
            d->elcGrid->setObjectName(QStringLiteral("elcGrid"));
            auto* lines = new QWidget(d->elcGrid);
            auto* column = new QVBoxLayout(lines);
            column->setContentsMargins(0, 0, 0, 0);
            for (QWidget* grid : {static_cast<QWidget*>(d->grdPage), static_cast<QWidget*>(d->grdSum),
                                  static_cast<QWidget*>(d->grdDetail), static_cast<QWidget*>(d->grdDetailSum)})
                box->removeWidget(grid);
            column->addWidget(d->grdPage, 1);
            column->addWidget(d->grdSum);
            // The detail pane: the detail grid over its totals row.
            auto* detail = new QWidget(d->elcGrid);
            detail->setObjectName(QStringLiteral("elcDetail"));
            auto* detailColumn = new QVBoxLayout(detail);
            detailColumn->setContentsMargins(0, 0, 0, 0);
            detailColumn->addWidget(d->grdDetail, 1);
            detailColumn->addWidget(d->grdDetailSum);
            d->elcGrid->addWidget(lines);
            d->elcGrid->addWidget(detail);
            d->elcGrid->setStretchFactor(0, 1);
            box->insertWidget(at, d->elcGrid, 1);
            connect(d->elcGrid, &QSplitter::splitterMoved, this, [this] {
                billeditor::GridAreaPanes panes(*d->elcGrid);
                const long state = panes.PaneSize(billeditor::kDetailPane, billeditor::kColumns) > 20 ? 1 : 0;
                mdlControl::RegSaveElasticPos(billeditor::DetailPaneEntry(d->mlngID), panes, billeditor::kColumns,
                                               billeditor::kDetailPane, state);
            });
        }
    }
    InitOptions();
    ApplyPaneRules();
}

void dlgOrder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ApplyPaneRules();
}
