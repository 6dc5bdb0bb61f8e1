#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

// The instalments of a contract's receipt or payment plan, worked out before
// anything is written, so a contract whose dates or count cannot give a plan
// keeps the plan it has.
namespace mdlHT {

struct Instalment {
    QVariant name; // an invalid value: the plan row's name stays Null
    double amount = 0;
    QDate due;
};

// Equal periods: the total split into `count` equal amounts (not rounded),
// "第i期", due every d days from `begin`, where d is the span from begin to
// end divided by the count and rounded half to even (negative when end lies
// before begin). A count of 0 makes one instalment. Nothing for a negative
// count or an invalid date.
std::vector<Instalment> EqualInstalments(double total, const QDate& begin, const QDate& end, long count);

// The fee columns CusVal1 to CusVal10: one instalment each, all due on
// `begin`, named by the caption `captionOf` gives the column key.
template <typename Amounts, typename Captions>
std::vector<Instalment> FeeInstalments(const QDate& begin, Amounts amountOf, Captions captionOf) {
    std::vector<Instalment> rows;
    if (!begin.isValid())
        return rows;
    for (int i = 1; i <= 10; ++i) {
        const QString key = QStringLiteral("CusVal") + QString::number(i);
        rows.push_back({captionOf(key), amountOf(key), begin});
    }
    return rows;
}

} // namespace mdlHT
