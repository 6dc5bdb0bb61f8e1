/*
 * Maps the billing values to their parameter codes and loads them from the parameter cache into
 * two global arrays. The cache has to be filled before LoadHotelBillingParms runs, and the arrays
 * keep their values until it runs again.
 */
#include "HotelBillingParms.h"

#include "core/Numbers.h"
#include "startup/AccountSetParameters.h"

namespace admin {

std::array<QString, kHotelJFParmCount> gHotelJFParm;
std::array<long, kHotelJFFlagCount> gHotelJFFlag{};

namespace {

// The position is the number in the code: "30" at index 3 belongs to HotelJFParm3. Reordering the
// list would give the codes each other's defaults.
const char* const kParmDefaults[kHotelJFParmCount] = {"06:00", "12:00", "18:00", "30", "1", "5", "00:00", "5", "20"};

} // namespace

QString HotelJFParmCode(int index) { return QStringLiteral("HotelJFParm%1").arg(index); }

QString HotelJFFlagCode(int index) { return QStringLiteral("HotelJFFlag%1").arg(index); }

QString HotelJFParmDefault(int index) {
    return index >= 0 && index < kHotelJFParmCount ? QString::fromLatin1(kParmDefaults[index]) : QString();
}

void LoadHotelBillingParms() {
    for (int i = 0; i < kHotelJFParmCount; ++i)
        gHotelJFParm[std::size_t(i)] = startup::gDicParmSet.value(HotelJFParmCode(i), HotelJFParmDefault(i));
    // Any nonzero number is reduced to 1, so "2" loads as 1.
    for (int i = 0; i < kHotelJFFlagCount; ++i)
        gHotelJFFlag[std::size_t(i)] = core::LeadingInteger(startup::gDicParmSet.value(HotelJFFlagCode(i))) != 0 ? 1 : 0;
}

bool IsFrontDeskEdition(long softID) {
    switch (softID) {
    case 21: case 22: case 24: case 26: case 27: case 29: return true;
    default: return false;
    }
}

} // namespace admin
