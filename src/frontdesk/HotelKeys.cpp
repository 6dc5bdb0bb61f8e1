/*
 * Maps lower-case key names to fields of clsHotel, together with four policies, In, Out, Fill and
 * Read, that say how each key is handled. Small builders turn a member pointer and its policies
 * into a Key, and Keys() collects the results in one constant table. An entry refers to a field of
 * the class and not to a particular room, so the same table serves every clsHotel object. Two
 * entries have no field behind them and get their figure by calling a method on the room they are
 * given.
 */
#include "HotelKeys.h"

namespace frontdesk::hotelkeys {

namespace {

// The braces fill Key by position: the four policies, then the text, whole and real member
// pointers, then the function. Only the text pointer is set here, so code using a Key must find
// out which slot is filled before it goes through one; a null member pointer must not be
// dereferenced. A new member in the middle of Key would shift these values in all four builders.
Key TextKey(QString clsHotel::*f, In in, Out out, Fill fill, Read read) {
    return {in, out, fill, read, f, nullptr, nullptr, {}};
}
// Same layout with the second pointer slot filled. The compiler rejects a QString or double member
// here, but it does not check that the policies suit a long: In::Text would compile just as well,
// so the pairing has to be watched in the table.
Key WholeKey(long clsHotel::*f, In in, Out out, Fill fill, Read read) {
    return {in, out, fill, read, nullptr, f, nullptr, {}};
}
// Fills the third pointer slot, for fields held as double. The function slot stays empty as in the
// two builders above, and calling an empty std::function throws std::bad_function_call.
Key RealKey(double clsHotel::*f, In in, Out out, Fill fill, Read read) {
    return {in, out, fill, read, nullptr, nullptr, f, {}};
}
// For a figure worked out on demand. With no field to store into, In and Read are fixed at None,
// while Out::Real and Fill::Number are the same policies a stored amount such as "price" has. The
// function takes the room by non-const reference, so a caller holding only a const clsHotel cannot
// use it. It is moved into the Key to spare a copy.
Key Computed(std::function<double(clsHotel&)> money) {
    return {In::None, Out::Real, Fill::Number, Read::None, nullptr, nullptr, nullptr, std::move(money)};
}

} // namespace

// Hands out a reference to the one shared table, so callers need not copy it and cannot change it.
// Lookup is case-sensitive and all names here are lower case: "BillCode" finds nothing, "billcode"
// does. A name from elsewhere therefore has to be lowered first, and a miss has to be handled by
// the caller.
const QHash<QString, Key>& Keys() {
    // Built on the first call and kept until the program ends; C++ guarantees that this happens
    // once even if several threads arrive together. The four policies are independent of each
    // other: "gatekeycode" has only an In policy, "zlmoney" only a Fill policy, and "xzdays" has
    // Out and Read but neither In nor Fill. When adding a key, choose all four on purpose and keep
    // the name unique, since a repeated name leaves just one entry in the hash. The order of the
    // lines carries no meaning, as QHash does not keep it.
    static const QHash<QString, Key> keys{
        {"id", WholeKey(&clsHotel::ID, In::Whole, Out::Whole, Fill::None, Read::StrictWhole)},
        {"ordertype", WholeKey(&clsHotel::OrderType, In::Whole, Out::Whole, Fill::None, Read::None)},
        {"objid", WholeKey(&clsHotel::ObjID, In::Whole, Out::Whole, Fill::None, Read::None)},
        {"parentid", WholeKey(&clsHotel::ParentID, In::Whole, Out::Whole, Fill::None, Read::None)},
        {"parentcode", TextKey(&clsHotel::ParentCode, In::Text, Out::Text, Fill::None, Read::Text)},
        {"billcode", TextKey(&clsHotel::BillCode, In::Text, Out::Text, Fill::Text, Read::None)},
        {"code", TextKey(&clsHotel::Code, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"name", TextKey(&clsHotel::name, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"groupname", TextKey(&clsHotel::GroupName, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"state", WholeKey(&clsHotel::State, In::Whole, Out::Whole, Fill::Number, Read::None)},
        {"roomtel", TextKey(&clsHotel::RoomTel, In::Text, Out::Text, Fill::None, Read::None)},
        {"gatekeycode", TextKey(&clsHotel::GateKeyCode, In::Text, Out::None, Fill::None, Read::None)},
        {"address", TextKey(&clsHotel::Address, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"begindate", TextKey(&clsHotel::BeginDate, In::Text, Out::TextDefaultNow, Fill::Text, Read::Text)},
        {"enddate", TextKey(&clsHotel::EndDate, In::Text, Out::TextIfSet, Fill::Text, Read::Text)},
        {"yzdays", WholeKey(&clsHotel::YZDays, In::Whole, Out::Whole, Fill::Number, Read::Days)},
        {"xzdays", WholeKey(&clsHotel::XZDays, In::None, Out::Whole, Fill::None, Read::Days)},
        {"ydlkdate", TextKey(&clsHotel::YDLKDate, In::Text, Out::TextDefaultDeparture, Fill::Text, Read::Text)},
        {"billman", TextKey(&clsHotel::BillMan, In::Text, Out::Text, Fill::Text, Read::None)},
        {"billdate", TextKey(&clsHotel::BillDate, In::Text, Out::TextIfSet, Fill::Text, Read::None)},
        {"remaintimes",
         TextKey(&clsHotel::RemainTimes, In::Text, Out::TextDefaultTomorrow, Fill::RemainTimes, Read::RemainTimes)},
        {"rzstate", TextKey(&clsHotel::RZState, In::Text, Out::Text, Fill::None, Read::None)},
        {"autocancel", WholeKey(&clsHotel::AutoCancel, In::Whole, Out::Whole, Fill::Number, Read::StrictWhole)},
        {"outdepartment", TextKey(&clsHotel::OutDepartMent, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"indepartment", TextKey(&clsHotel::InDepartMent, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"remark", TextKey(&clsHotel::Remark, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"flagf", WholeKey(&clsHotel::FlagF, In::Whole, Out::Whole, Fill::None, Read::None)},
        {"empman", TextKey(&clsHotel::EmpMan, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"ordercaption", TextKey(&clsHotel::OrderCaption, In::Text, Out::Text, Fill::None, Read::None)},
        {"minconsume", RealKey(&clsHotel::MinConsume, In::Number, Out::Real, Fill::Number, Read::StrictNumber)},
        {"maxmans", RealKey(&clsHotel::MaxMans, In::Number, Out::Real, Fill::Number, Read::StrictNumber)},
        {"priceday", RealKey(&clsHotel::PriceDay, In::Number, Out::Real, Fill::Number, Read::None)},
        {"pricehalf", RealKey(&clsHotel::PriceHalf, In::Number, Out::Real, Fill::Number, Read::None)},
        {"pricehour", RealKey(&clsHotel::PriceHour, In::Number, Out::Real, Fill::Number, Read::None)},
        {"priceyj", RealKey(&clsHotel::PriceYJ, In::Number, Out::Real, Fill::None, Read::None)},
        {"originprice", RealKey(&clsHotel::OriginPrice, In::Number, Out::Real, Fill::None, Read::None)},
        {"price", RealKey(&clsHotel::Price, In::Number, Out::Real, Fill::Number, Read::Number)},
        {"amountbed", WholeKey(&clsHotel::AmountBed, In::Whole, Out::Whole, Fill::Number, Read::None)},
        {"canhourjf", WholeKey(&clsHotel::CanHourJF, In::Whole, Out::Whole, Fill::Number, Read::Whole)},
        {"totalsumhk", RealKey(&clsHotel::TotalSumHK, In::Number, Out::Real, Fill::Money2, Read::StrictNumber)},
        {"totalprice", RealKey(&clsHotel::TotalPrice, In::Number, Out::Real, Fill::Number, Read::Number)},
        {"invoiceflag", TextKey(&clsHotel::InvoiceFlag, In::Text, Out::Text, Fill::None, Read::None)},
        {"yjmoney", RealKey(&clsHotel::YJMoney, In::Number, Out::Real, Fill::Number, Read::Number)},
        {"djqmoney", RealKey(&clsHotel::DJQMoney, In::Number, Out::Real, Fill::Number, Read::StrictNumber)},
        {"qdmoney", RealKey(&clsHotel::QDMoney, In::Number, Out::Real, Fill::Number, Read::StrictNumber)},
        {"skmoney", RealKey(&clsHotel::SKMoney, In::Number, Out::None, Fill::Number, Read::StrictNumber)},
        {"bkzfmoney", RealKey(&clsHotel::BKZFMoney, In::Number, Out::None, Fill::Number, Read::Number)},
        {"jsstate", TextKey(&clsHotel::JSState, In::Text, Out::Text, Fill::None, Read::None)},
        {"hourjf", WholeKey(&clsHotel::HourJF, In::Whole, Out::Whole, Fill::Number, Read::Whole)},
        {"skmode", TextKey(&clsHotel::SKMode, In::Text, Out::Text, Fill::SKMode, Read::Text)},
        {"fkmode", TextKey(&clsHotel::FKMode, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"sex", TextKey(&clsHotel::Sex, In::Text, Out::Text, Fill::FirstEntry, Read::Text)},
        {"cussource", TextKey(&clsHotel::CusSource, In::Text, Out::Text, Fill::FirstEntry, Read::Text)},
        {"custype", TextKey(&clsHotel::CusType, In::Text, Out::Text, Fill::FirstEntry, Read::Text)},
        {"cusgrade", TextKey(&clsHotel::CusGrade, In::Text, Out::Text, Fill::FirstEntry, Read::Text)},
        {"customercode", TextKey(&clsHotel::CustomerCode, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"customer", TextKey(&clsHotel::Customer, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"corpname", TextKey(&clsHotel::CorpName, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"cuscount", WholeKey(&clsHotel::CusCount, In::Whole, Out::Whole, Fill::Number, Read::Whole)},
        {"cusaddress", TextKey(&clsHotel::CusAddress, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"tel", TextKey(&clsHotel::Tel, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"idclass", TextKey(&clsHotel::IDClass, In::Text, Out::Text, Fill::FirstEntry, Read::Text)},
        {"idnumber", TextKey(&clsHotel::IDNumber, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"agio", RealKey(&clsHotel::Agio, In::Number, Out::Real, Fill::Number, Read::Number)},
        {"cess", RealKey(&clsHotel::Cess, In::Number, Out::Real, Fill::None, Read::None)},
        {"inck", TextKey(&clsHotel::InCK, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"outck", TextKey(&clsHotel::OutCK, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"inaccount", TextKey(&clsHotel::InAccount, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"outaccount", TextKey(&clsHotel::OutAccount, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"ratetype", WholeKey(&clsHotel::RateType, In::Whole, Out::Whole, Fill::None, Read::None)},
        {"ishotel", WholeKey(&clsHotel::IsHotel, In::Whole, Out::Whole, Fill::None, Read::None)},
        {"custom1", TextKey(&clsHotel::Custom1, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"custom2", TextKey(&clsHotel::Custom2, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"custom3", TextKey(&clsHotel::Custom3, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"custom4", TextKey(&clsHotel::Custom4, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"custom5", TextKey(&clsHotel::Custom5, In::Text, Out::Text, Fill::Text, Read::Text)},
        {"zlmoney", RealKey(&clsHotel::ZLMoney, In::None, Out::None, Fill::Number, Read::None)},
        {"cusarea", TextKey(&clsHotel::CusArea, In::None, Out::None, Fill::FirstEntry, Read::Text)},
        {"ssmoney", Computed([](clsHotel& h) { return h.SSMoney(); })},
        {"yhmoney", Computed([](clsHotel& h) { return h.YHMoney(); })},
    };
    // Returning a reference is sound because the table is static and outlives the call.
    return keys;
}

} // namespace frontdesk::hotelkeys
