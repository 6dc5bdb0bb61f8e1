#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// What the stock and finance analyses share: the account-set connection,
// condition text, date literals, the progress caption and the tolerant
// error trap.
namespace mdlRpt::frame {

inline constexpr int kActionSeconds = 600;
inline constexpr int kQuerySeconds = 300;

// The account set the analyses read and write.
platform::db::DbGate11& Db();

// The condition text made ready to follow another condition: empty stays
// empty; otherwise trimmed and lower-cased, with two spaces in front when it
// starts with "and", else " and ".
QString NormaliseCondition(const QString& condition);

// A date text of the report window ("2024-01-05", "2024-01-05 10:20:30",
// "2024/1/5") as an Access date literal (#2024-01-05 10:20:30#, midnight as
// the day alone, the form dates are stored in), which the connection turns
// into the engine's form. With endOfDay a text without a time stands for
// the day's last second, so a period's end day is included. Anything that
// is no date raises error 13, so no outside text reaches a statement.
QString DateLiteral(const QString& dateText, bool endOfDay = false);

// The year box's text as a year: a whole number only. Otherwise the user is
// told and nothing comes back; what the grid then shows is the analysis's.
std::optional<int> YearOf(const QString& yearText);

// Columns are matched NULL-safely: two rows whose model, colour, size or
// batch are both missing (Null) belong to one group; an empty text is a
// value of its own. For text columns only.
QString SameGroup(const QString& left, const QString& right, const QString& column);

// The grouping columns of a field list ("CLCode,Unit,CLName,XHType ").
QStringList GroupColumns(const QString& fieldList);

// The progress caption of the main window, removed when the run ends in any way.
class ProgressCaption {
public:
    explicit ProgressCaption(const QString& caption);
    ~ProgressCaption();
    ProgressCaption(const ProgressCaption&) = delete;
    ProgressCaption& operator=(const ProgressCaption&) = delete;
};

// The error trap of one run, as an explicit API. Each step of the run goes
// through Step; a step whose error number is resumable is left out
// silently; any other error is logged (owner "mdlRpt", the procedure, the
// step's context, the description plus an optional suffix) and then either
// ends the run (later steps do nothing) or, in the log-and-continue variant,
// the run goes on with the next step. Nothing escapes.
class Trap {
public:
    enum class After { End, Continue };
    Trap(const char* procedure, std::initializer_list<long> resumable, After after = After::End,
         QString messageSuffix = QString());

    // Runs one step; false once the run has ended.
    bool Step(const std::function<void()>& step, const QString& context = QString());
    bool Ended() const { return mEnded; }
    long Logged() const { return mLogged; }

private:
    QString mProcedure;
    std::set<long> mResumable;
    After mAfter;
    QString mSuffix;
    bool mEnded = false;
    long mLogged = 0;
};

// A query on the account set; null when it fails. A loop over a null
// recordset runs no row, so a failed query never spins a loop.
platform::db::RecordsetPtr Open(const QString& sql, const QVariantList& params = {});
bool Exec(const QString& sql, const QVariantList& params = {});

// The same, for steps whose failure the trap must see: a failed statement
// raises the connection's error text.
void ExecOrRaise(const QString& sql, const QVariantList& params = {});
platform::db::RecordsetPtr OpenOrRaise(const QString& sql, const QVariantList& params = {});

// Each row of rs (from the first); nothing when rs is null.
void ForEachRow(const platform::db::RecordsetPtr& rs, const std::function<void(platform::db::Recordset&)>& row);

// A value read as a number; Null and empty text read as 0.
double Number(const QVariant& value);
// A number as plain decimal text: no exponent, no trailing zeros ("1250.5", "-30", "0").
QString PlainNumber(double value);
// A value as text; Null as the empty text.
QString Text(const QVariant& value);

// The data rows of a grid as a recordset of their own, cut off from any
// connection, with one field per column key (columns without a key left out).
platform::db::RecordsetPtr GridRowsRecordset(const platform::grid::GridControl& grid);

} // namespace mdlRpt::frame
