// The room object's record format: one key table drives the exchange with a
// recordset row and with a grid row, so a column is named in one place.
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

// How a column is read into the object (load) and written from it (store).
enum class In { None, Text, Number, Whole };
enum class Out { None, Text, Real, Whole, TextDefaultNow, TextDefaultTomorrow, TextDefaultDeparture, TextIfSet };

struct Key {
    In load = In::None;
    Out store = Out::None;
    QString clsHotel::*text = nullptr;
    long clsHotel::*whole = nullptr;
    double clsHotel::*real = nullptr;
    std::function<QVariant(clsHotel&)> computed; // read-only money values
};

Key T(QString clsHotel::*f, In in = In::Text, Out out = Out::Text) { return {in, out, f, nullptr, nullptr, {}}; }
Key W(long clsHotel::*f, In in = In::Whole, Out out = Out::Whole) { return {in, out, nullptr, f, nullptr, {}}; }
Key R(double clsHotel::*f, In in = In::Number, Out out = Out::Real) { return {in, out, nullptr, nullptr, f, {}}; }

const QHash<QString, Key>& Keys()
{
    static const QHash<QString, Key> keys{
        {"id", W(&clsHotel::ID)},
        {"ordertype", W(&clsHotel::OrderType)},
        {"objid", W(&clsHotel::ObjID)},
        {"parentid", W(&clsHotel::ParentID)},
        {"parentcode", T(&clsHotel::ParentCode)},
        {"billcode", T(&clsHotel::BillCode)},
        {"code", T(&clsHotel::Code)},
        {"name", T(&clsHotel::name)},
        {"groupname", T(&clsHotel::GroupName)},
        {"state", W(&clsHotel::State)},
        {"roomtel", T(&clsHotel::RoomTel)},
        {"gatekeycode", T(&clsHotel::GateKeyCode, In::Text, Out::None)},
        {"address", T(&clsHotel::Address)},
        {"begindate", T(&clsHotel::BeginDate, In::Text, Out::TextDefaultNow)},
        {"enddate", T(&clsHotel::EndDate, In::Text, Out::TextIfSet)},
        {"yzdays", W(&clsHotel::YZDays)},
        {"xzdays", W(&clsHotel::XZDays, In::None, Out::Whole)},
        {"ydlkdate", T(&clsHotel::YDLKDate, In::Text, Out::TextDefaultDeparture)},
        {"billman", T(&clsHotel::BillMan)},
        {"billdate", T(&clsHotel::BillDate, In::Text, Out::TextIfSet)},
        {"remaintimes", T(&clsHotel::RemainTimes, In::Text, Out::TextDefaultTomorrow)},
        {"rzstate", T(&clsHotel::RZState)},
        {"autocancel", W(&clsHotel::AutoCancel)},
        {"outdepartment", T(&clsHotel::OutDepartMent)},
        {"indepartment", T(&clsHotel::InDepartMent)},
        {"remark", T(&clsHotel::Remark)},
        {"flagf", W(&clsHotel::FlagF)},
        {"empman", T(&clsHotel::EmpMan)},
        {"ordercaption", T(&clsHotel::OrderCaption)},
        {"minconsume", R(&clsHotel::MinConsume)},
        {"maxmans", R(&clsHotel::MaxMans)},
        {"priceday", R(&clsHotel::PriceDay)},
        {"pricehalf", R(&clsHotel::PriceHalf)},
        {"pricehour", R(&clsHotel::PriceHour)},
        {"priceyj", R(&clsHotel::PriceYJ)},
        {"originprice", R(&clsHotel::OriginPrice)},
        {"price", R(&clsHotel::Price)},
        {"amountbed", W(&clsHotel::AmountBed)},
        {"canhourjf", W(&clsHotel::CanHourJF)},
        {"totalsumhk", R(&clsHotel::TotalSumHK)},
        {"totalprice", R(&clsHotel::TotalPrice)},
        {"invoiceflag", T(&clsHotel::InvoiceFlag)},
        {"yjmoney", R(&clsHotel::YJMoney)},
        {"djqmoney", R(&clsHotel::DJQMoney)},
        {"ssmoney", {In::None, Out::Real, nullptr, nullptr, nullptr, [](clsHotel& h) { return QVariant(h.SSMoney()); }}},
        {"qdmoney", R(&clsHotel::QDMoney)},
        {"skmoney", R(&clsHotel::SKMoney, In::Number, Out::None)},
        {"yhmoney", {In::None, Out::Real, nullptr, nullptr, nullptr, [](clsHotel& h) { return QVariant(h.YHMoney()); }}},
        {"bkzfmoney", R(&clsHotel::BKZFMoney, In::Number, Out::None)},
        {"jsstate", T(&clsHotel::JSState)},
        {"hourjf", W(&clsHotel::HourJF)},
        {"skmode", T(&clsHotel::SKMode)},
        {"fkmode", T(&clsHotel::FKMode)},
        {"sex", T(&clsHotel::Sex)},
        {"cussource", T(&clsHotel::CusSource)},
        {"custype", T(&clsHotel::CusType)},
        {"cusgrade", T(&clsHotel::CusGrade)},
        {"customercode", T(&clsHotel::CustomerCode)},
        {"customer", T(&clsHotel::Customer)},
        {"corpname", T(&clsHotel::CorpName)},
        {"cuscount", W(&clsHotel::CusCount)},
        {"cusaddress", T(&clsHotel::CusAddress)},
        {"tel", T(&clsHotel::Tel)},
        {"idclass", T(&clsHotel::IDClass)},
        {"idnumber", T(&clsHotel::IDNumber)},
        {"agio", R(&clsHotel::Agio)},
        {"cess", R(&clsHotel::Cess)},
        {"inck", T(&clsHotel::InCK)},
        {"outck", T(&clsHotel::OutCK)},
        {"inaccount", T(&clsHotel::InAccount)},
        {"outaccount", T(&clsHotel::OutAccount)},
        {"ratetype", W(&clsHotel::RateType)},
        {"ishotel", W(&clsHotel::IsHotel)},
        {"custom1", T(&clsHotel::Custom1)},
        {"custom2", T(&clsHotel::Custom2)},
        {"custom3", T(&clsHotel::Custom3)},
        {"custom4", T(&clsHotel::Custom4)},
        {"custom5", T(&clsHotel::Custom5)},
    };
    return keys;
}

QString DateText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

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
        h.*key.whole = long(core::RoundHalfEven(core::LeadingNumber(text)));
        return;
    }
}

// The value to store, or an invalid variant to leave the column as it is.
QVariant StoreValue(clsHotel& h, const Key& key)
{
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
        return qlonglong(h.*key.whole);
    case Out::TextIfSet:
        return (h.*key.text).isEmpty() ? QVariant() : QVariant(h.*key.text);
    case Out::TextDefaultNow:
        if ((h.*key.text).isEmpty())
            h.*key.text = DateText(core::Now());
        return h.*key.text;
    case Out::TextDefaultTomorrow:
        if ((h.*key.text).isEmpty())
            h.*key.text = DateText(core::Now().addDays(1));
        return h.*key.text;
    case Out::TextDefaultDeparture:
        if ((h.*key.text).isEmpty())
            h.*key.text = DateText(core::Now().addDays(h.YZDays));
        return h.*key.text;
    }
    return {};
}

} // namespace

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
enum class GridIn { Field, None, Strict };

struct GridKey {
    GridOut out = GridOut::Field;
    GridIn in = GridIn::Field;
};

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
        const Key key = name == QLatin1String("zlmoney") ? R(&clsHotel::ZLMoney) : keys.value(name);
        if (bLoad) {
            QString text;
            switch (g->out) {
            case GridOut::None:
                continue;
            case GridOut::Field:
                text = FieldText(*this, key, name);
                break;
            case GridOut::AgioOrOne:
                text = bills::NumText(Agio == 0 ? 1.0 : Agio);
                break;
            case GridOut::Discount:
                text = bills::NumText(YHMoney());
                break;
            case GridOut::ToCollect:
                text = bills::NumText(SSMoney());
                break;
            case GridOut::RoundedSumHK:
                text = bills::NumText(bills::RoundTo(TotalSumHK, 2));
                break;
            case GridOut::SkModeIfSet:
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
                const auto value = bills::StrictNumber(text);
                if (!value)
                    throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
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
    if (bLoad && self)
        grid.SetRowData(lRow, QVariant::fromValue(self));
}
