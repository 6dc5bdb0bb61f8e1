// The header row format shared by every bill header table.
#include "BillText.h"
#include "clsOrder.h"
#include "core/Numbers.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QLocale>

#include <limits>
#include <optional>

namespace {

// How a column is read (load) and written (store).
enum class HeaderLoad { None, Text, Number, Whole, StrictWhole, StrictNumber, YHMoney, OrderType };
// Dates have two store rules. DateIfSet leaves the column untouched while the field is empty, and
// BillDate puts the current time in an empty field first, so a bill date is always written.
enum class HeaderStore { None, Text, Integer, Floating, DateIfSet, BillDate, YHMoney, OrderType };

// The rule for one column. At most one of the three member pointers is set, and it must fit the
// load and store kinds beside it, because Serial dereferences the pointer those kinds imply
// without testing it for null. YHMoney and OrderType set none, since Serial handles them through
// members of clsOrder it names itself.
struct HeaderColumn {
    HeaderLoad load;
    HeaderStore store;
    QString clsOrder::*text = nullptr;
    double clsOrder::*number = nullptr;
    long clsOrder::*whole = nullptr;
};

// These helpers fill HeaderColumn by position: Num passes one nullptr to skip text, Whl passes two
// to skip text and number. Changing the order of the struct's fields means changing every helper
// and every braced entry below.
HeaderColumn Txt(QString clsOrder::*f) { return {HeaderLoad::Text, HeaderStore::Text, f}; }
HeaderColumn Num(double clsOrder::*f) { return {HeaderLoad::Number, HeaderStore::Floating, nullptr, f}; }
HeaderColumn Whl(long clsOrder::*f) { return {HeaderLoad::Whole, HeaderStore::Integer, nullptr, nullptr, f}; }
// The strict kinds differ from Whl and Num only on load: text that is not accepted leaves the
// field as it was, where the plain kinds overwrite it with whatever LeadingNumber returns.
HeaderColumn SWhl(long clsOrder::*f) { return {HeaderLoad::StrictWhole, HeaderStore::Integer, nullptr, nullptr, f}; }
HeaderColumn SNum(double clsOrder::*f) { return {HeaderLoad::StrictNumber, HeaderStore::Floating, nullptr, f}; }

// The keys must be lower case, because Serial lowers the column name before the lookup. Some
// entries work in one direction only: id is read but never written, while objid, dhdate and
// jstypeex are written but never read back. Two pairs share a field: remark and reamrk both load
// Remark, agio and yhagio both load Agio, and only the first of each pair is written.
const QHash<QString, HeaderColumn>& HeaderColumns()
{
    // Built on the first call and shared by all later ones, so the rules hold only member pointers
    // and no state of a particular bill.
    static const QHash<QString, HeaderColumn> columns{
        {"id", {HeaderLoad::StrictWhole, HeaderStore::None, nullptr, nullptr, &clsOrder::ID}},
        {"objid", {HeaderLoad::None, HeaderStore::Integer, nullptr, nullptr, &clsOrder::ObjID}},
        {"code", Txt(&clsOrder::Code)}, {"relbillcode", Txt(&clsOrder::RelBillCode)},
        {"indepartment", Txt(&clsOrder::InDepartMent)}, {"outdepartment", Txt(&clsOrder::OutDepartMent)},
        {"customercode", Txt(&clsOrder::CustomerCode)}, {"vender", Txt(&clsOrder::Vender)},
        {"customer", Txt(&clsOrder::Customer)}, {"linkman", Txt(&clsOrder::LinkMan)},
        {"linkcall", Txt(&clsOrder::LinkCall)}, {"corpaddress", Txt(&clsOrder::CorpAddress)},
        {"corpfax", Txt(&clsOrder::CorpFax)}, {"headship", Txt(&clsOrder::HeadShip)},
        {"dhdate", {HeaderLoad::None, HeaderStore::DateIfSet, &clsOrder::DHDate}},
        {"jhdate", {HeaderLoad::Text, HeaderStore::DateIfSet, &clsOrder::JHDate}},
        {"jhaddress", Txt(&clsOrder::JHAddress)},
        {"totalsumhk", Num(&clsOrder::TotalSumHK)}, {"totalprice", Num(&clsOrder::TotalPrice)},
        {"yhmoney", {HeaderLoad::YHMoney, HeaderStore::YHMoney}},
        {"yusfk", Num(&clsOrder::YUSFK)}, {"realsfmoney", Num(&clsOrder::RealSFMoney)},
        {"flage", Whl(&clsOrder::FlagE)},
        {"jstypeex", {HeaderLoad::None, HeaderStore::Text, &clsOrder::JSTypeEx}},
        {"ysfmoney", Num(&clsOrder::YSFMoney)}, {"ytmoney", Num(&clsOrder::YTMoney)},
        {"empcode", Txt(&clsOrder::EmpCode)}, {"empman", Txt(&clsOrder::EmpMan)}, {"bgman", Txt(&clsOrder::BGMan)},
        {"ysman", Txt(&clsOrder::YSMan)}, {"checkflag", Whl(&clsOrder::CheckFlag)},
        {"oldcode", Txt(&clsOrder::OldCode)}, {"checkcode", Txt(&clsOrder::CheckCode)},
        {"moneytype", Txt(&clsOrder::MoneyType)}, {"flagy", Whl(&clsOrder::FlagY)}, {"flagf", Whl(&clsOrder::FlagF)},
        {"ddstate", Txt(&clsOrder::DDState)}, {"remark", Txt(&clsOrder::Remark)},
        {"reamrk", {HeaderLoad::Text, HeaderStore::None, &clsOrder::Remark}},
        {"ordercaption", Txt(&clsOrder::OrderCaption)}, {"shtype", Txt(&clsOrder::SHType)},
        {"jhqx", SWhl(&clsOrder::JHQX)}, {"inck", Txt(&clsOrder::InCK)}, {"branch", Txt(&clsOrder::Branch)},
        {"outck", Txt(&clsOrder::OutCK)}, {"srtype", Txt(&clsOrder::SRType)}, {"zctype", Txt(&clsOrder::ZCType)},
        {"custom1", Txt(&clsOrder::Custom1)}, {"custom2", Txt(&clsOrder::Custom2)},
        {"custom3", Txt(&clsOrder::Custom3)}, {"custom4", Txt(&clsOrder::Custom4)},
        {"custom5", Txt(&clsOrder::Custom5)}, {"custom6", Txt(&clsOrder::Custom6)},
        {"custom7", Txt(&clsOrder::Custom7)}, {"custom8", Txt(&clsOrder::Custom8)},
        {"custom9", Txt(&clsOrder::Custom9)}, {"custom10", Txt(&clsOrder::Custom10)},
        {"htcode", Txt(&clsOrder::HTCode)}, {"projname", Txt(&clsOrder::ProjName)},
        {"inaccount", Txt(&clsOrder::InAccount)}, {"outaccount", Txt(&clsOrder::OutAccount)},
        {"fkmode", Txt(&clsOrder::FKMode)}, {"skmode", Txt(&clsOrder::SKMode)},
        {"fktype", SWhl(&clsOrder::FKType)}, {"sktype", SWhl(&clsOrder::SKType)}, {"tktype", Whl(&clsOrder::TKType)},
        {"fktypet", Txt(&clsOrder::FKTypeT)}, {"sktypet", Txt(&clsOrder::SKTypeT)},
        {"tktypet", Txt(&clsOrder::TKTypeT)}, {"jstype", Whl(&clsOrder::JSType)},
        {"sfktimelimit", Whl(&clsOrder::SFKTimeLimit)}, {"agiotype", Txt(&clsOrder::AgioType)},
        {"agio", SNum(&clsOrder::Agio)}, {"yhagio", {HeaderLoad::StrictNumber, HeaderStore::None, nullptr, &clsOrder::Agio}},
        {"cess", SNum(&clsOrder::Cess)}, {"changetype", Txt(&clsOrder::ChangeType)},
        {"inouttype", Whl(&clsOrder::InOutType)}, {"invoicetype", Txt(&clsOrder::InvoiceType)},
        {"zzcxtype", Whl(&clsOrder::ZZCXType)}, {"totaljf", Num(&clsOrder::TotalJF)},
        {"flowid", SWhl(&clsOrder::FlowID)}, {"authstatus", Txt(&clsOrder::AuthStatus)},
        {"billman", Txt(&clsOrder::BillMan)},
        {"billdate", {HeaderLoad::Text, HeaderStore::BillDate, &clsOrder::BillDate}},
        {"authman", Txt(&clsOrder::AuthMan)},
        {"authdate", {HeaderLoad::Text, HeaderStore::DateIfSet, &clsOrder::AuthDate}},
        {"ordertype", {HeaderLoad::OrderType, HeaderStore::OrderType}},
    };
    return columns;
}

// Gives a whole number within the range of int, or nothing. A fraction is rounded, not refused:
// 2.4 gives 2. Text such as 3000000000 is a number but lies above 2147483647, so it gives nothing.
std::optional<long> StrictWhole(const QString& text)
{
    const std::optional<double> number = bills::StrictNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = core::RoundHalfEven(*number);
    // The limits are those of int although the result is a long, because Serial casts whole fields
    // to int when it stores them. Testing after rounding lets 2147483647.4 through as 2147483647.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<long>(rounded);
}

} // namespace

// Moves the header between this object and the current row, one column at a time in the order the
// recordset has them. The columns present decide what is transferred, so tables with different
// sets of columns can share this method. Serial itself neither moves to a row nor commits one;
// that stays with the caller.
bool clsOrder::Serial(bool bLoad, platform::db::Recordset* rs)
{
    // No recordset means nothing to transfer, which counts as success.
    if (!rs)
        return true;
    const QHash<QString, HeaderColumn>& columns = HeaderColumns();
    bool allTaken = true;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        // The try stands inside the loop so that one failing column does not stop the ones after
        // it. A result of false therefore means a partly transferred header, not an untouched one,
        // and does not tell which column failed.
        try {
            const QString key = rs->FieldAt(i).name.toLower();
            const auto found = columns.constFind(key);
            if (found == columns.cend()) {
                // Offered to the extensions; with none the column is left alone.
                if (HasSCD && mcSCD)
                    mcSCD->SerialRsField(i, rs, bLoad);
                // Not an else branch: when both extensions are present, both are offered the
                // column. SerialRsField, as clsVoucherPart declares it, takes the index and the
                // recordset by reference, so an implementation must leave both unchanged or this
                // loop loses its place.
                if (HasCW && mCW)
                    mCW->SerialRsField(i, rs, bLoad);
                continue;
            }
            const HeaderColumn& rule = *found;
            if (bLoad) {
                // Every load kind starts from the text of the value, so numbers are parsed the
                // same way whatever type the column has.
                const QString text = bills::ValueText(rs->Value(i));
                switch (rule.load) {
                case HeaderLoad::None: break;
                case HeaderLoad::Text: this->*rule.text = text; break;
                case HeaderLoad::Number: this->*rule.number = core::LeadingNumber(text); break;
                case HeaderLoad::Whole: this->*rule.whole = bills::WholeOf(core::LeadingNumber(text)); break;
                // Empty, non-numeric or out-of-range text keeps the value the field already had.
                // An object used for a second load can thus still carry the first bill's value
                // here.
                case HeaderLoad::StrictWhole:
                    if (const auto value = StrictWhole(text))
                        this->*rule.whole = *value;
                    break;
                // In a table with both agio and yhagio, the later readable column wins, and an
                // unreadable one leaves the other's value standing.
                case HeaderLoad::StrictNumber:
                    if (const auto value = bills::StrictNumber(text))
                        this->*rule.number = *value;
                    break;
                case HeaderLoad::YHMoney: SetYHMoney(core::LeadingNumber(text)); break;
                case HeaderLoad::OrderType: SetOrderType(bills::WholeOf(core::LeadingNumber(text))); break;
                }
                continue;
            }
            switch (rule.store) {
            case HeaderStore::None: break;
            case HeaderStore::Text: rs->SetValue(i, this->*rule.text); break;
            case HeaderStore::Integer: rs->SetValue(i, static_cast<int>(this->*rule.whole)); break;
            case HeaderStore::Floating: rs->SetValue(i, this->*rule.number); break;
            case HeaderStore::DateIfSet:
                // Emptying the field does not clear a date the row already holds; the column
                // simply keeps its value.
                if (!(this->*rule.text).isEmpty())
                    rs->SetValue(i, this->*rule.text);
                break;
            case HeaderStore::BillDate:
                // The time is put into the bill itself and not only into the row, so the object
                // and the stored row show the same date afterwards.
                if (BillDate.isEmpty())
                    BillDate = bills::NowText();
                rs->SetValue(i, BillDate);
                break;
            case HeaderStore::YHMoney: rs->SetValue(i, YHMoney()); break;
            case HeaderStore::OrderType: rs->SetValue(i, static_cast<int>(mOrderType)); break;
            }
        } catch (...) {
            allTaken = false;
        }
    }
    return allTaken;
}
