// The bill date of a new bill: changing it numbers the bill again for that
// date. Numbering only reads the bill tables, so changing the date back and
// forth consumes no number.
#include "OrderState.h"

#include "lists/OrderNumbering.h"

#include <QDateTimeEdit>
#include <QLineEdit>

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
