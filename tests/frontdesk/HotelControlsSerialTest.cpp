// The room object and a front-desk screen's header inputs: what a fill
// shows, what a read takes back, and where a bad number stops the read.
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "frontdesk/clsHotel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

namespace kind = controls::ctlkind;

// A header of text boxes for the fields; dataTypes gives a field's data
// type code (remaintimes: 0 hours, 2 the date itself).
class HeaderPanel {
public:
    explicit HeaderPanel(std::initializer_list<const char*> fields, const QHash<QString, long>& dataTypes = {}) {
        frame = new QWidget(&window);
        frame->setObjectName(QStringLiteral("frameLine"));
        items.SetForm(&window, frame);
        for (const char* field : fields) {
            const QString name = QString::fromLatin1(field);
            items.AddCtrl(kind::TextBox, name, name, 0, 0, 100, 100, 0, dataTypes.value(name, 0));
        }
    }
    ControlItem& operator[](const char* field) { return *items.GetItem(QString::fromLatin1(field)); }

    QWidget window;
    QWidget* frame = nullptr;
    ControlItems items;
};

TEST(HotelControlsSerialTest, AFillShowsTheFieldsAndTheMoneyRules) {
    HeaderPanel panel(
        {"BillCode", "Customer", "YJMoney", "TotalPrice", "SSMoney", "TotalSumHK", "CusCount", "PriceYJ", "SKMode"});
    panel["PriceYJ"].SetText(QStringLiteral("untouched"));
    panel["SKMode"].SetText(QStringLiteral("银行卡"));
    clsHotel h;
    h.BillCode = QStringLiteral("KD001");
    h.Customer = QStringLiteral("张三");
    h.YJMoney = 12.5;
    h.TotalPrice = 80;
    h.TotalSumHK = 80.126;
    h.CusCount = 3;
    EXPECT_TRUE(h.SerialControls(true, &panel.items));
    EXPECT_EQ(panel["BillCode"].Text(), QStringLiteral("KD001"));
    EXPECT_EQ(panel["Customer"].Text(), QStringLiteral("张三"));
    EXPECT_EQ(panel["YJMoney"].Text(), QStringLiteral("12.5"));
    EXPECT_EQ(panel["SSMoney"].Text(), QStringLiteral("67.5"));
    EXPECT_EQ(panel["TotalSumHK"].Text(), QStringLiteral("80.13"));
    EXPECT_EQ(panel["CusCount"].Text(), QStringLiteral("3"));
    // A field the screen never shows, and an empty settlement mode, leave the input as it was.
    EXPECT_EQ(panel["PriceYJ"].Text(), QStringLiteral("untouched"));
    EXPECT_EQ(panel["SKMode"].Text(), QStringLiteral("银行卡"));
}

TEST(HotelControlsSerialTest, AReadTakesTheInputsBackAndStopsAtABadStrictNumber) {
    const core::FixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    HeaderPanel panel({"Customer", "Price", "YZDays", "QDMoney", "Tel", "BillCode"});
    panel["Customer"].SetText(QStringLiteral("李四"));
    panel["Price"].SetText(QString());
    panel["YZDays"].SetText(QStringLiteral("2"));
    panel["QDMoney"].SetText(QStringLiteral("abc"));
    panel["Tel"].SetText(QStringLiteral("123"));
    panel["BillCode"].SetText(QStringLiteral("typed"));
    clsHotel h;
    h.Price = 99;
    h.BillCode = QStringLiteral("KD002");
    EXPECT_TRUE(h.SerialControls(false, &panel.items));
    EXPECT_EQ(h.Customer, QStringLiteral("李四"));
    EXPECT_EQ(h.Price, 0); // an empty lenient number reads 0
    EXPECT_EQ(h.YZDays, 2);
    EXPECT_EQ(h.YDLKDate, QStringLiteral("2026-05-03 09:00:00"));
    // The strict signed amount stops the read: the later inputs are not taken.
    EXPECT_EQ(h.QDMoney, 0);
    EXPECT_TRUE(h.Tel.isEmpty());
    EXPECT_EQ(h.BillCode, QStringLiteral("KD002"));
}

TEST(HotelControlsSerialTest, AHoldTimeInHoursCountsWholeHoursFromTheStart) {
    HeaderPanel panel({"RemainTimes"}, {{QStringLiteral("RemainTimes"), 0}});
    clsHotel h;
    h.BeginDate = QStringLiteral("2026-05-01 10:50:00");
    h.RemainTimes = QStringLiteral("2026-05-01 13:05:00");
    h.SerialControls(true, &panel.items);
    EXPECT_EQ(panel["RemainTimes"].Text(), QStringLiteral("3"));
    panel["RemainTimes"].SetText(QStringLiteral("2"));
    h.SerialControls(false, &panel.items);
    EXPECT_EQ(h.RemainTimes, QStringLiteral("2026-05-01 12:50:00"));

    HeaderPanel dated({"RemainTimes"}, {{QStringLiteral("RemainTimes"), 2}});
    h.SerialControls(true, &dated.items);
    EXPECT_EQ(dated["RemainTimes"].Text(), QStringLiteral("2026-05-01 12:50:00"));
}

} // namespace
