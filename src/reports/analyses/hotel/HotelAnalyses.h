#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantMap>

namespace platform::grid {
class GridControl;
}

// The hotel analyses of the report window, over the front desk's stays
// (Hotel_BKKD), their consumption lines (v_HotelXF), payments (Hotel_SFB)
// and rooms (Hotel). Their result tables are the account set's fixed tables,
// shared by its users and read by name by stored queries and templates: one
// run at a time per account set. Each traps its own failures (error log, owner "mdlRpt") and never
// raises to the caller. Dates are the report window's picker texts; a
// period runs from the start instant up to and including the end's second
// (its whole day when the text has no time).
namespace mdlRpt {

// Settled stays, revenue, average price and occupancy in percent by guest
// source (Anly_Hotel_BKLY, shown) and by room type with the hourly-room and
// extra-bed items (Anly_Hotel_FJLX), for the day window start..end and the
// month window from the first of the start's month to end. The front
// desk's figures for the report template go into values (lower-case keys),
// which are replaced. The condition is normalised in place.
void AnlyHotelBKLY(platform::db::RecordsetPtr& rs, platform::grid::GridControl& grid, QVariantMap& values,
                   const QString& start, const QString& end, QString& condition);

// Revenue by consumption item of the stays settled in the period
// (Anly_Hotel_PHB_I) and by payment mode of the payments taken in it, with
// a total row (Anly_Hotel_PHB_O, shown). The first failure ends the run;
// the grid and rs then stay as they were.
void AnlyHotelPHB(platform::db::RecordsetPtr& rs, platform::grid::GridControl& grid, const QString& start,
                  const QString& end, QString& condition);

// The stays of the period with their room charges ("新开房" for stays opened
// in it, "续住房" for stays opened before it and still running at the
// start day's check-out time plus grace) and the goods consumed in it.
void AnlyHotel(platform::db::RecordsetPtr& rs, platform::grid::GridControl& grid, const QString& start,
               const QString& end, bool showSubtotals, bool showTotal);

// Each month of this year beside the same month of last year: room-charge
// lines, occupancy (a fraction of rooms × days), room revenue, average room
// price and total revenue (Anly_Hotel_Year). The first failure ends the
// run; the grid and rs then stay as they were.
void AnlyHotelYear(platform::db::RecordsetPtr& rs, platform::grid::GridControl& grid);

// Registers the analyses above with the report window by analysis number.
void RegisterHotelAnalyses();

} // namespace mdlRpt
