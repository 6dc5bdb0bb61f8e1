#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class DbGate11;
}

// Salary periods of a salary account set (GZ_GZZT) with their salary rows
// (GZ_GZDetail): made, rebuilt and deleted each in one transaction, so a
// period never stands without its rows nor rows without their period. Row
// IDs are the database's own; rows are made only for members whose
// employee exists.
namespace dictionaries {

// Days of the month; 0 for a month outside 1 to 12.
int DaysOfMonth(int year, int month);
// "2020年2月".
QString PeriodName(int year, int month);
// Salary columns a new period never takes over from the default period
// (the name compared in upper case).
bool IsKeptFromDefault(const QString& column);

// (Re)builds the salary rows of a period: one row per member of the salary
// account set whose employee exists (with the employee's department from
// structure version 18 on), each taking the numeric values of the same
// employee's row in the account set's default period (IsDft 1). False, and
// nothing changed, when a statement failed; the reason in error.
bool InitGZZTInfo(platform::db::DbGate11& db, long lGZZTID, long lZTID, QString* error = nullptr);

struct NewPeriod {
    long id = 0;
    QString name;
    int days = 0;
    QDate date;
};

// Creates the period of a year and month with its salary rows. A year and
// month the salary account set already has, a month outside 1 to 12 or a
// year outside 1900 to 2999 is refused with the text to show.
std::optional<NewPeriod> CreatePeriod(platform::db::DbGate11& db, long lZTID, int year, int month, QString& refusal);

// Deletes the periods with their salary rows; false, and nothing deleted,
// when a statement failed.
bool DeletePeriods(platform::db::DbGate11& db, const QList<long>& periodIDs);

// Members of the salary account set whose employee exists, and salary rows
// of the period whose employee exists.
long MemberCount(platform::db::DbGate11& db, long lZTID);
long SalaryRowCount(platform::db::DbGate11& db, long lGZZTID);
// Gives every existing member without a salary row in the period one;
// answers how many were added (-1 on failure, nothing added then).
long AddMissingMembers(platform::db::DbGate11& db, long lGZZTID, long lZTID);

} // namespace dictionaries
