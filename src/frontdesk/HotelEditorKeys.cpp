// The room's side of the bill editor's header keys and totals: the price
// by discount, the stay days with their deposit, and the payment with its
// change, kept in step with what the user types and with the lines.
#include "HotelEditorMode.h"

#include "bills/BillText.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QLineEdit>
#include <QtMath>

namespace frontdesk {

namespace {

// A field that has no control among the items is passed over.
void Show(ControlItems& items, const char* field, double value)
{
    if (ControlItem* item = items.GetItem(QString::fromLatin1(field)))
        item->SetText(bills::NumText(value));
}

} // namespace

// Applies a number entered in a header input to the room and shows the amounts that depend on it.
// Keys are expected in lower case; an unknown key still has the header read into the room but
// changes nothing more.
void HotelEditorMode::HeaderEnter(dlgOrder& editor, const QString& key, double number)
{
    ControlItems* items = editor.CtrlItems();
    if (!items || !mcHotel)
        return;
    clsHotel& room = *mcHotel;
    // Reading comes first so that the calculation uses what the other inputs hold now. The number
    // is assigned afterwards and so overrides the text just read for its own field.
    room.SerialControls(false, items);
    if (key == QLatin1String("agio")) {
        room.Agio = number;
        // The base price follows the billing kind: with HourJF 0, PriceDay 200 and a discount of
        // 0.8, Price becomes 160.
        room.OriginPrice = room.HourJF == 1 ? room.PriceHour : room.PriceDay;
        room.Price = room.Agio * room.OriginPrice;
        Show(*items, "Price", room.Price);
    } else if (key == QLatin1String("yhmoney")) {
        room.SetYHMoney(number);
        room.SerialControls(true, items);
    } else if (key == QLatin1String("totalprice")) {
        room.TotalPrice = number;
        room.SerialControls(true, items);
    } else if (key == QLatin1String("yzdays") || key == QLatin1String("xzdays")) {
        // Either kind of days sets total and deposit to the same amount: PriceYJ 100 and 3 days
        // give 300 for both, replacing what was read from those inputs.
        const long days = qRound(number);
        (key == QLatin1String("yzdays") ? room.YZDays : room.XZDays) = days;
        room.TotalPrice = room.PriceYJ * days;
        room.YJMoney = room.TotalPrice;
        Show(*items, "TotalPrice", room.TotalPrice);
        Show(*items, "YJMoney", room.YJMoney);
    } else if (key == QLatin1String("bkzfmoney") || key == QLatin1String("djqmoney")) {
        (key == QLatin1String("bkzfmoney") ? room.BKZFMoney : room.DJQMoney) = number;
        // Change and amount due are taken after the new payment is stored, and only these two
        // inputs are refreshed.
        Show(*items, "ZLMoney", room.GetZLMoney());
        Show(*items, "SSMoney", room.SSMoney());
    }
}

// Copies the chosen party's details into the room and returns the discount to use, or 1 when there
// is no room. Price is not recalculated here, nor are the inputs refreshed.
double HotelEditorMode::TakeParty(dlgOrder&, const platform::db::Recordset& party, bool noRateIsFull)
{
    if (!mcHotel)
        return 1;
    clsHotel& room = *mcHotel;
    // A column the party's table lacks (members keep no address, vendors no
    // grade) leaves the room's detail as it was.
    const auto has = [&party](const char* column) { return party.HasField(QString::fromLatin1(column)); };
    const auto text = [&party](const char* column) { return bills::ValueText(party.Value(QString::fromLatin1(column))); };
    const std::pair<QString clsHotel::*, const char*> details[] = {
        {&clsHotel::CustomerCode, "Code"}, {&clsHotel::Customer, "Name"},  {&clsHotel::CusGrade, "MemGrade"},
        {&clsHotel::CusAddress, "HomeAddress"}, {&clsHotel::IDNumber, "IDNumber"}, {&clsHotel::IDClass, "IDClass"},
        {&clsHotel::Tel, "Phone"}, {&clsHotel::Sex, "Sex"}};
    for (const auto& [field, column] : details)
        if (has(column))
            room.*field = text(column);
    if (has("YHAgio")) {
        // A rate of 0 counts as full price, 1, only when the caller asks for it; otherwise it
        // stays 0. Without a YHAgio column the room's present discount is returned.
        room.Agio = core::LeadingNumber(text("YHAgio"));
        if (noRateIsFull && room.Agio == 0)
            room.Agio = 1;
    }
    return room.Agio;
}

void HotelEditorMode::ShowRoom(dlgOrder& editor)
{
    if (ControlItems* items = editor.CtrlItems(); items && mcHotel)
        mcHotel->SerialControls(true, items);
}

// Switches the room between hourly and daily price and recalculates Price, also when the editor
// has no Price input to show it.
void HotelEditorMode::HourlyBillingChosen(dlgOrder& editor, bool hourly)
{
    if (!mcHotel)
        return;
    clsHotel& room = *mcHotel;
    room.HourJF = hourly ? 1 : 0;
    room.OriginPrice = room.HourJF == 1 ? room.PriceHour : room.PriceDay;
    // A discount of 0 would make the price 0, so it is taken as 1: PriceHour 30 then gives 30.
    if (room.Agio == 0)
        room.Agio = 1;
    room.Price = room.Agio * room.OriginPrice;
    // The price follows the billing: it is not typed over while it does.
    ControlItems* items = editor.CtrlItems();
    if (ControlItem* price = items ? items->GetItem(QStringLiteral("Price")) : nullptr) {
        price->SetText(bills::NumText(room.Price));
        if (price->txtBox)
            price->txtBox->setEnabled(false);
    }
}

// The room edited is the one stored in the row's data, not mcHotel; a row without one is ignored.
// Keys are compared in lower case here, whereas RoomRowsTake expects "Cess" and "Agio" as written.
void HotelEditorMode::RoomCellEdited(dlgOrder& editor, int row, const QString& key, const QString& text)
{
    platform::grid::GridControl& grid = editor.grdPage();
    const auto room = grid.RowData(row).value<clsHotelPtr>();
    if (!room)
        return;
    const double number = core::LeadingNumber(text);
    if (key == QLatin1String("agio")) {
        room->Agio = number;
        room->UpdatePrice();
    } else if (key == QLatin1String("hourjf")) {
        room->HourJF = number == 1 ? 1 : 0;
        room->UpdatePrice();
    } else if (key == QLatin1String("originprice")) {
        room->OriginPrice = number;
        if (room->Agio == 0)
            room->Agio = 1;
        room->Price = room->Agio * room->OriginPrice;
    } else if (key == QLatin1String("price")) {
        // A typed price is kept and the discount derived from it: 150 on an original price of 200
        // gives 0.75. With an original price of 0 the discount stays, as there is nothing to
        // divide by.
        room->Price = number;
        if (room->OriginPrice != 0)
            room->Agio = room->Price / room->OriginPrice;
    } else if (key == QLatin1String("ratetype")) {
        room->RateType = core::LeadingInteger(text);
    } else {
        // Other columns change neither the room nor its row.
        return;
    }
    room->SerialGridRow(true, grid, row, room);
}

// Gives all the room rows below the fixed ones the same Cess or Agio. Any other column key leaves
// the rows as they are.
void HotelEditorMode::RoomRowsTake(dlgOrder& editor, const QString& colKey, double value)
{
    platform::grid::GridControl& grid = editor.grdPage();
    const int keyCol = grid.ColIndex(colKey);
    const int priceCol = grid.ColIndex(QStringLiteral("Price"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const auto room = grid.RowData(row).value<clsHotelPtr>();
        if (!room)
            continue;
        if (colKey == QLatin1String("Cess")) {
            room->Cess = value;
        } else if (colKey == QLatin1String("Agio")) {
            room->Agio = value;
            room->UpdatePrice();
            // Only the cell is rounded to 4 decimals; the room keeps its price as calculated.
            if (priceCol > 0)
                grid.SetTextMatrix(row, priceCol, bills::NumText(bills::RoundTo(room->Price, 4)));
            // The resource the editor is for is stored at its own price:
            // priced as its row is, and shown so.
            if (mcHotel && room->Code == mcHotel->Code && room != mcHotel) {
                // Reached only when the row holds a separate object for the same Code; if it holds
                // mcHotel itself, that was already updated above.
                mcHotel->Agio = value;
                mcHotel->UpdatePrice();
                if (ControlItems* items = editor.CtrlItems())
                    Show(*items, "Price", mcHotel->Price);
            }
        } else {
            continue;
        }
        if (keyCol >= 0)
            grid.SetTextMatrix(row, keyCol, bills::NumText(value));
        grid.SetRowData(row, QVariant::fromValue(room));
    }
}

// Carries the lines' totals into the room, then presets the payment from them. Both totals are
// stored before the amount due is asked for, and any payment typed earlier is replaced.
void HotelEditorMode::LinesTotalled(dlgOrder& editor, double sumP, double sumHK)
{
    if (!mcHotel)
        return;
    clsHotel& room = *mcHotel;
    room.TotalPrice = sumP;
    room.TotalSumHK = sumHK;
    // Paid: what is still due, with no change; a deposit above the bill
    // is given back as change.
    const double due = room.SSMoney();
    if (due >= 0) {
        // The payment is set before GetZLMoney is called, the same order HeaderEnter keeps. With
        // 300 due, BKZFMoney becomes 300.
        room.BKZFMoney = due;
        room.ZLMoney = qAbs(room.GetZLMoney());
    } else {
        // A negative amount due is turned into positive change: -50 gives a payment of 0 and 50 in
        // ZLMoney.
        room.BKZFMoney = 0;
        room.ZLMoney = qAbs(due);
    }
    if (ControlItems* items = editor.CtrlItems())
        room.SerialControls(true, items);
}

} // namespace frontdesk
