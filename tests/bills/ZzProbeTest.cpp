/*
 * Prints how the number parsers, the order discount and the number formatter treat awkward input;
 * it holds no expectations, so the debug output has to be read.
 */
#include "bills/BillText.h"
#include "bills/clsOrder.h"
#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "core/Numbers.h"
#include "platform/grid/GridControl.h"
#include <gtest/gtest.h>
#include <QDebug>

TEST(ZzProbe, Numbers)
{
    // The samples cover non-finite words, a thousands comma, a value beyond the double range, hex,
    // and blanks around and inside a number.
    for (const char* t : {"nan", "inf", "-inf", "NaN", "Infinity", "1,000", "1e400", "0x10", " 12 ", "1 2"}) {
        auto v = bills::StrictNumber(QString::fromLatin1(t));
        auto r = core::ReadNumber(QString::fromLatin1(t));
        qDebug() << t << (v ? QString::number(*v) : "none") << (r ? QString::number(*r) : "none") << core::LeadingNumber(t);
    }
    clsOrder o;
    o.TotalSumHK = 100.004; o.TotalPrice = 100;
    qDebug() << "yh" << o.YHMoney();
    o.TotalSumHK = 100.005; o.TotalPrice = 100;
    qDebug() << "yh" << o.YHMoney();
    qDebug() << bills::NumText(1e15) << bills::NumText(123456789012345678.0) << bills::NumText(0.1+0.2) << bills::NumText(1e-7);
}
