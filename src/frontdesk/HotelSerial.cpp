// The room object's exchange with a recordset row and with a grid row,
// driven by the room object's key table.
#include "HotelKeys.h"
#include "clsHotel.h"

#include "bills/BillText.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

#include <functional>

namespace {

using namespace frontdesk::hotelkeys;

// The key holds pointers to members of clsHotel, and key.load decides which one is followed. The
// load kind and the pointer that is set must therefore agree: a key with In::Whole needs
// key.whole, for instance. In::None leaves the object untouched.
void LoadInto(clsHotel& h, const Key& key, const QString& text)
{
    switch (key.load) {
    case In::None:
        return;
    case In::Text:
        h.*key.text = text;
        return;
    case In::Number:
        h.*key.real = core::LeadingNumber(text);
        return;
    case In::Whole:
        // Whole numbers are rounded half to even before the cast, which alone would cut off the
        // fraction: 2.5 gives 2, 3.5 gives 4 and 2.7 gives 3.
        h.*key.whole = long(core::RoundHalfEven(core::LeadingNumber(text)));
        return;
    }
}

// The value to store, or an invalid variant to leave the column as it is.
QVariant StoreValue(clsHotel& h, const Key& key)
{
    // A computed key takes precedence over its store kind. Its result is passed on as it is, so a
    // computed function can also return an invalid variant to keep the column unchanged.
    if (key.computed)
        return key.computed(h);
    switch (key.store) {
    case Out::None:
        return {};
    case Out::Text:
        return h.*key.text;
    case Out::Real:
        return h.*key.real;
    case Out::Whole:
        // QVariant has no constructor for long, and the call would be ambiguous without this
        // widening.
        return qlonglong(h.*key.whole);
    case Out::TextIfSet:
        // Empty text keeps what the column already holds, whereas Out::Text would overwrite it
        // with the empty string.
        return (h.*key.text).isEmpty() ? QVariant() : QVariant(h.*key.text);
    case Out::TextDefaultNow:
        // The default is put into the object as well as returned, so a second store of the same
        // object gives the same time instead of a later one. This is why the object is passed as
        // non-const.
        if ((h.*key.text).isEmpty())
            h.*key.text = frontdesk::TimeText(core::Now());
        return h.*key.text;
    case Out::TextDefaultTomorrow:
        if ((h.*key.text).isEmpty())
            h.*key.text = frontdesk::TimeText(core::Now().addDays(1));
        return h.*key.text;
    case Out::TextDefaultDeparture:
        // The departure is counted from the current moment, not from a start date in the object:
        // with YZDays 3 it is the present time of day three days on, and with 0 it is now. A
        // departure that is already set is kept.
        if ((h.*key.text).isEmpty())
            h.*key.text = frontdesk::TimeText(core::Now().addDays(h.YZDays));
        return h.*key.text;
    }
    return {};
}

} // namespace

QString frontdesk::TimeText(const QDateTime& at)
{
    // Fields run from year to second with leading zeros, so these texts sort in time order when
    // compared as strings. An invalid QDateTime gives an empty string.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives one column's value by the same rules as a full store, including the side effect that an
// empty date with a default is filled in on the object. An unknown field returns the same invalid
// variant as a column to be left alone, so a caller cannot tell the two apart.
QVariant frontdesk::StoredValue(clsHotel& h, const QString& field)
{
    const auto it = Keys().constFind(field.toLower());
    return it == Keys().cend() ? QVariant() : StoreValue(h, *it);
}

// With bLoad the current row is read into the object, otherwise the object is set into the current
// row; calling Update is left to the caller. The loop goes over the recordset's columns, not over
// the keys, so a query that selects few columns transfers just those and the other members keep
// their values. A null recordset does nothing.
void clsHotel::Serial(bool bLoad, platform::db::Recordset* rs)
{
    if (!rs)
        return;
    const auto& keys = Keys();
    for (int i = 0; i < rs->FieldCount(); ++i) {
        try {
            const auto it = keys.constFind(rs->FieldAt(i).name.toLower());
            if (it == keys.cend())
                continue;
            if (bLoad) {
                LoadInto(*this, *it, bills::ValueText(rs->Value(i)));
            } else {
                const QVariant value = StoreValue(*this, *it);
                if (value.isValid())
                    rs->SetValue(i, value);
            }
        } catch (...) {
            // A column that cannot be read or take its value is skipped; the
            // other columns are still transferred.
        }
    }
}

namespace {

// Keys the grid row exchange treats otherwise than by the record format.
enum class GridOut { Field, None, AgioOrOne, Discount, ToCollect, RoundedSumHK, SkModeIfSet };
// Field converts leniently by the member's type, None ignores the cell, and Strict rejects text
// that is not a number.
enum class GridIn { Field, None, Strict };

// The defaults make an entry written as {} in the table below go both ways by the member's type.
struct GridKey {
    GridOut out = GridOut::Field;
    GridIn in = GridIn::Field;
};

// Columns missing from this table are skipped in both directions. Names must be lower case, since
// the column key is lowered before the look-up. Except for zlmoney, an entry with Field or Strict
// also needs a key of the same name in Keys(), which supplies the member. Entries with
// GridOut::None and GridIn::Field, such as id, are taken from the grid but not written to it.
const QHash<QString, GridKey>& GridKeys()
{
    static const QHash<QString, GridKey> keys{
        {"id", {GridOut::None, GridIn::Field}},           {"parentid", {GridOut::None, GridIn::Field}},
        {"ordertype", {GridOut::None, GridIn::Field}},    {"objid", {GridOut::None, GridIn::Field}},
        {"parentcode", {GridOut::None, GridIn::Field}},   {"billcode", {}},
        {"code", {}},                                     {"name", {}},
        {"groupname", {}},                                {"ratetype", {GridOut::Field, GridIn::Strict}},
        {"state", {}},                                    {"begindate", {}},
        {"enddate", {}},                                  {"ydlkdate", {}},
        {"yzdays", {}},                                   {"billdate", {}},
        {"billman", {}},                                  {"remark", {}},
        {"flagf", {GridOut::None, GridIn::Field}},        {"priceday", {}},
        {"pricehalf", {}},                                {"pricehour", {}},
        {"originprice", {}},                              {"price", {}},
        {"agio", {GridOut::AgioOrOne, GridIn::None}},     {"canhourjf", {}},
        {"hourjf", {}},                                   {"amountbed", {GridOut::Field, GridIn::Strict}},
        {"invoiceflag", {GridOut::None, GridIn::Field}},  {"customercode", {}},
        {"customer", {}},                                 {"corpname", {}},
        {"tel", {}},                                      {"address", {}},
        {"sex", {}},                                      {"cusgrade", {}},
        {"cussource", {}},                                {"cusaddress", {GridOut::Field, GridIn::None}},
        {"cuscount", {GridOut::Field, GridIn::None}},     {"ordercaption", {GridOut::None, GridIn::Field}},
        {"skmoney", {}},                                  {"idclass", {}},
        {"idnumber", {}},                                 {"yjmoney", {}},
        {"totalprice", {}},                               {"zlmoney", {GridOut::Field, GridIn::None}},
        {"yhmoney", {GridOut::Discount, GridIn::None}},   {"bkzfmoney", {}},
        {"ssmoney", {GridOut::ToCollect, GridIn::None}},  {"djqmoney", {}},
        {"qdmoney", {}},                                  {"jsstate", {}},
        {"rzstate", {GridOut::None, GridIn::Field}},      {"skmode", {GridOut::SkModeIfSet, GridIn::Field}},
        {"fkmode", {}},                                   {"totalsumhk", {GridOut::RoundedSumHK, GridIn::Field}},
        {"minconsume", {}},                               {"maxmans", {}},
    };
    return keys;
}

// The member is chosen by which pointer of the key is set, not by its load or store kind. A key
// without any pointer gives empty text.
QString FieldText(const clsHotel& h, const Key& key, const QString& name)
{
    if (name == QLatin1String("zlmoney"))
        return bills::NumText(h.ZLMoney);
    if (key.text)
        return h.*key.text;
    if (key.whole)
        return QString::number(h.*key.whole);
    if (key.real)
        return bills::NumText(h.*key.real);
    return {};
}

} // namespace

// The direction is the reverse of Serial: here bLoad writes the object into the grid row, and
// false reads the row back into the object. Errors are not caught per column either, so an
// exception ends the exchange with the columns to the left already transferred. Fixed columns are
// left out.
void clsHotel::SerialGridRow(bool bLoad, platform::grid::GridControl& grid, int lRow,
                             const std::shared_ptr<clsHotel>& self)
{
    const auto& keys = Keys();
    const auto& gridKeys = GridKeys();
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString name = grid.ColKey(col).toLower();
        const auto g = gridKeys.constFind(name);
        if (g == gridKeys.cend())
            continue;
        // The change (ZLMoney) is no record column, but a grid row shows and takes it.
        const Key key = name == QLatin1String("zlmoney") ? Key{In::Number, Out::Real, Fill::None,         Read::None,
                                                               nullptr,    nullptr,   &clsHotel::ZLMoney, {}}
                                                         : keys.value(name);
        if (bLoad) {
            QString text;
            switch (g->out) {
            case GridOut::None:
                // This continues the column loop, not the switch, so the cell keeps the text it
                // had.
                continue;
            case GridOut::Field:
                text = FieldText(*this, key, name);
                break;
            case GridOut::AgioOrOne:
                // An Agio of 0 counts as not set and is shown as 1; the object keeps its 0. As the
                // column is not read back, the shown 1 does not reach the object through this
                // method.
                text = bills::NumText(Agio == 0 ? 1.0 : Agio);
                break;
            case GridOut::Discount:
                text = bills::NumText(YHMoney());
                break;
            case GridOut::ToCollect:
                text = bills::NumText(SSMoney());
                break;
            case GridOut::RoundedSumHK:
                // Just the shown text is rounded: 10.126 appears as 10.13 while the object keeps
                // 10.126. Reading the row back, however, takes the rounded figure into the object.
                text = bills::NumText(bills::RoundTo(TotalSumHK, 2));
                break;
            case GridOut::SkModeIfSet:
                // Without a payment mode in the object, the one already in the cell stays.
                if (SKMode.isEmpty())
                    continue;
                text = SKMode;
                break;
            }
            grid.SetTextMatrix(lRow, col, text);
        } else {
            const QString text = grid.TextMatrix(lRow, col);
            if (g->in == GridIn::None)
                continue;
            if (g->in == GridIn::Strict) {
                // Text that does not parse stops the whole row with a type mismatch rather than
                // being stored as some number. The caller has to expect the exception and an
                // object that is partly updated.
                const auto value = bills::StrictNumber(text);
                if (!value)
                    throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
                // The pointer is used without a test, so a column marked Strict must have a
                // whole-number key.
                this->*key.whole = long(core::RoundHalfEven(*value));
                continue;
            }
            if (key.text)
                this->*key.text = text;
            else if (key.whole)
                this->*key.whole = long(core::RoundHalfEven(core::LeadingNumber(text)));
            else if (key.real)
                this->*key.real = core::LeadingNumber(text);
        }
    }
    // The variant holds its own copy of the shared pointer, which ties the row to the object it
    // shows. Without self the row data is not touched.
    if (bLoad && self)
        grid.SetRowData(lRow, QVariant::fromValue(self));
}
