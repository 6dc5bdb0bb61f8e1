#pragma once

#include <QString>

#include <array>

// The front desk's billing rules, kept as parameters of the open account set
// (Pub_ParmSet), one code per value: "HotelJFParm0" to "HotelJFParm8" hold
// the texts (check-in and check-out times, grace minutes, hours of an hourly
// room, minutes a room stays in cleaning) and "HotelJFFlag0" to
// "HotelJFFlag3" the flags ("0" or "1"). The system options dialog edits
// them; the front desk reads them by code.
namespace admin {

inline constexpr int kHotelJFParmCount = 9;
inline constexpr int kHotelJFFlagCount = 4;

extern std::array<QString, kHotelJFParmCount> gHotelJFParm;
extern std::array<long, kHotelJFFlagCount> gHotelJFFlag;

QString HotelJFParmCode(int index);
QString HotelJFFlagCode(int index);

// The value a new account set starts with ("06:00", "12:00", ... "20").
QString HotelJFParmDefault(int index);

// Copies the parameter cache (mdlSystem::InitParmSet) into the two arrays;
// a code the account set lacks takes its starting value, a flag is 1 only
// for a leading number other than 0.
void LoadHotelBillingParms();

// Whether the edition is one of the front desk's (hotel, restaurant,
// leisure, hand plates), whose options include the billing rules.
bool IsFrontDeskEdition(long softID);

} // namespace admin
