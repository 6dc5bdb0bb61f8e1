#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}

// The month, season and year statistics of equipment. Each equipment has one
// month row per statistics month (Equip_TJD) with its day and hour counts,
// and season (Equip_TJS) and year (Equip_TJY) rows that total them. The
// statistic keys are the month row's column names, compared without regard
// to case: whdays, ckdays, sydays, yzhours, xclydays, and the derived
// xcgzdays, xcwhdays, lydays; a running total "ljyzhours" is computed only.
namespace mdlRpt {

// Refreshes the season and year totals of one statistic of one equipment;
// dValue is the month's value.
void UpdateEquipTJSY(platform::db::DbGate11& db, long lngObjID, long lngYear, long lngSeason, long lngMonth,
                     double dValue, const QString& strKey);
// Recomputes the month columns derived from the statistic just written
// (intact days → repair days out of the warehouse and intact days out of
// it; days out or in use → utilisation days) and refreshes their totals.
void UpdateEquipTJRelDays(platform::db::DbGate11& db, long lngObjID, long lngYear, long lngSeason, long lngMonth,
                          double dValue, const QString& strKey, double dOutRepairDays);

// "出库" or "入库": the state of the equipment's latest in/out line dated
// on or before the date ("入库" without one); an empty text on a failure.
QString GetSBIOState(long lngObjID, const QString& strDate);
QString GetSBIOState(platform::db::DbGate11& db, long lngObjID, const QString& strDate);

// Computes one statistic of one equipment and month from its records,
// stores it in the month row (added with its default days when missing)
// and refreshes the totals; returns it. "ljyzhours" sums the hours of all
// the equipment's running records but lngExcludeID's and stores nothing.
double GetEquipTJValue(const QString& strKey, long lngObjID, long lngYear, long lngMonth, long lngExcludeID);
double GetEquipTJValue(platform::db::DbGate11& db, const QString& strKey, long lngObjID, long lngYear,
                       long lngMonth, long lngExcludeID);

// Opens a statistics month for the whole equipment register: a month row
// for every equipment, then the intact days' totals and derived columns.
// The condition is accepted and not used.
void CalcEquipTJ(long lngYear, long lngMonth, const QString& strCond);
void CalcEquipTJ(platform::db::DbGate11& db, long lngYear, long lngMonth);

} // namespace mdlRpt
