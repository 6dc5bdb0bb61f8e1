/*
 * Builds the SQL statements that give a Postgres database the functions and operators translated
 * statements rely on, such as datediff, charindex, qv_convert and "+" on dates.
 * PgFunctionInstallStatements returns them as an ordered list: a function comes before the
 * overloads and operators that refer to it, so they must run in that order. Functions use CREATE
 * OR REPLACE and operators are looked up first, which lets the list run again on a database that
 * already has them.
 */
#include "PgFunctions.h"

#include "ConvertStyles.h"

namespace platform::db {

namespace {

// Date arguments come as timestamps, or as texts built in the statement
// ('2024-' || ...); each function gets one overload per combination that
// casts the texts and calls the timestamp form.
QStringList DateOverloads(const QString& name, const QString& returns, const QStringList& leading,
                          int dateCount) {
    QStringList statements;
    // A set bit marks a text argument. Mask 0, all timestamps, is left out because that is the
    // form being called. For datediff with two dates the masks 1, 2 and 3 give
    // (text,text,timestamp), (text,timestamp,text) and (text,text,text).
    for (int mask = 1; mask < (1 << dateCount); ++mask) {
        QStringList params = leading;
        QStringList args;
        for (int i = 0; i < leading.size(); ++i)
            args << QStringLiteral("$%1").arg(i + 1);
        for (int d = 0; d < dateCount; ++d) {
            const bool text = mask & (1 << d);
            params << (text ? QStringLiteral("text") : QStringLiteral("timestamp"));
            // Date parameters are numbered after the leading ones: with one leading parameter the
            // first date is $2.
            const QString arg = QStringLiteral("$%1").arg(leading.size() + d + 1);
            args << (text ? arg + QStringLiteral("::timestamp") : arg);
        }
        statements << QStringLiteral("CREATE OR REPLACE FUNCTION public.%1(%2) RETURNS %3 LANGUAGE sql IMMUTABLE AS "
                                     "$f$ SELECT public.%1(%4) $f$")
                          .arg(name, params.join(u','), returns, args.join(u','));
    }
    return statements;
}

QString Function(const QByteArray& signature, const char* returns, const char* body,
                 const char* volatility = "IMMUTABLE") {
    // The body stands between $f$ marks, so its single quotes need no doubling, but it must not
    // contain $f$ itself.
    return QStringLiteral("CREATE OR REPLACE FUNCTION public.%1 RETURNS %2 LANGUAGE sql %3 AS $f$ %4 $f$")
        .arg(QLatin1String(signature), QLatin1String(returns), QLatin1String(volatility), QLatin1String(body));
}

// Creates an operator once; CREATE OPERATOR has no OR REPLACE.
QString Operator(const char* name, const char* left, const char* right, const char* function) {
    // The lookup takes the operand types as well as the name, since "+" exists for many type
    // pairs. An operator found here stays linked to its function when CREATE OR REPLACE changes
    // the body.
    return QStringLiteral("DO $d$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '%1' AND oprleft = "
                          "'%2'::regtype AND oprright = '%3'::regtype) THEN CREATE OPERATOR public.%1 (LEFTARG = %2, "
                          "RIGHTARG = %3, FUNCTION = public.%4); END IF; END $d$")
        .arg(QLatin1String(name), QLatin1String(left), QLatin1String(right), QLatin1String(function));
}

// SQL Server's datepart boundaries crossed from a to b, by the interval codes
// the translator writes ('yyyy', 'q', 'm', 'y', 'd', 'w', 'ww', 'h', 'n', 's').
const char* const kDateDiff =
    "SELECT CASE lower($1)"
    " WHEN 'yyyy' THEN (extract(year FROM $3) - extract(year FROM $2))::integer"
    " WHEN 'q' THEN ((extract(year FROM $3) * 4 + extract(quarter FROM $3))"
    " - (extract(year FROM $2) * 4 + extract(quarter FROM $2)))::integer"
    " WHEN 'm' THEN ((extract(year FROM $3) * 12 + extract(month FROM $3))"
    " - (extract(year FROM $2) * 12 + extract(month FROM $2)))::integer"
    " WHEN 'd' THEN $3::date - $2::date"
    " WHEN 'y' THEN $3::date - $2::date"
    " WHEN 'w' THEN ($3::date - $2::date) / 7"
    " WHEN 'ww' THEN floor(($3::date - $2::date + extract(dow FROM $2)) / 7.0)::integer"
    " WHEN 'h' THEN ((extract(epoch FROM date_trunc('hour', $3)) - extract(epoch FROM date_trunc('hour', $2))) / "
    "3600)::integer"
    " WHEN 'n' THEN ((extract(epoch FROM date_trunc('minute', $3)) - extract(epoch FROM date_trunc('minute', $2))) / "
    "60)::integer"
    " WHEN 's' THEN (extract(epoch FROM date_trunc('second', $3)) - extract(epoch FROM date_trunc('second', "
    "$2)))::integer"
    " END";

// The count is cut toward zero, so 1.9 adds one unit and -1.9 takes one off. ELSE serves 'd', 'y'
// and 'w', and also a code not listed, as days. Adding a month to 2024-01-31 gives 2024-02-29, the
// last day of the shorter month.
const char* const kDateAdd =
    "SELECT CASE lower($1)"
    " WHEN 'yyyy' THEN $3 + trunc($2) * interval '1 year'"
    " WHEN 'q' THEN $3 + trunc($2) * interval '3 months'"
    " WHEN 'm' THEN $3 + trunc($2) * interval '1 month'"
    " WHEN 'ww' THEN $3 + trunc($2) * interval '7 days'"
    " WHEN 'h' THEN $3 + trunc($2) * interval '1 hour'"
    " WHEN 'n' THEN $3 + trunc($2) * interval '1 minute'"
    " WHEN 's' THEN $3 + trunc($2) * interval '1 second'"
    " ELSE $3 + trunc($2) * interval '1 day' END";

// Weekdays run from 1 for Sunday to 7. Weeks start on Sunday, and week 1 holds January 1: 2024
// began on a Monday (dow 1), so January 6 gives floor((5 + 1) / 7) + 1 = 1 and January 7 gives
// floor((6 + 1) / 7) + 1 = 2. Seconds are floored because the cast to integer would round 59.7 up
// to 60. A code not listed gives Null.
const char* const kDatePart =
    "SELECT CASE lower($1)"
    " WHEN 'yyyy' THEN extract(year FROM $2)"
    " WHEN 'q' THEN extract(quarter FROM $2)"
    " WHEN 'm' THEN extract(month FROM $2)"
    " WHEN 'y' THEN extract(doy FROM $2)"
    " WHEN 'd' THEN extract(day FROM $2)"
    " WHEN 'w' THEN extract(dow FROM $2) + 1"
    " WHEN 'ww' THEN floor((extract(doy FROM $2) - 1 + extract(dow FROM date_trunc('year', $2))) / 7) + 1"
    " WHEN 'h' THEN extract(hour FROM $2)"
    " WHEN 'n' THEN extract(minute FROM $2)"
    " WHEN 's' THEN floor(extract(second FROM $2))"
    " END::integer";

// Turns the ConvertStyles table into the branches of one CASE, so a style added there reaches the
// server when the function is installed again. Patterns go between single quotes and must contain
// none.
QString ConvertFunction() {
    int count = 0;
    const dialect::ConvertStyle* styles = dialect::ConvertStyles(&count);
    QString cases;
    for (int i = 0; i < count; ++i)
        cases += QStringLiteral(" WHEN %1 THEN '%2'").arg(styles[i].style).arg(QLatin1String(styles[i].pgPattern));
    // A style not in the table gets the ELSE pattern. With length 10, 2024-03-05 14:07:00 in that
    // pattern is cut to 2024-03-05; a length of zero or less, such as the -1 written for long
    // texts, keeps the whole text.
    const QString body = QStringLiteral("SELECT CASE WHEN $3 > 0 THEN left(t, $3) ELSE t END FROM (SELECT "
                                        "to_char($1, CASE $2%1 ELSE 'YYYY-MM-DD HH24:MI:SS' END) AS t) AS c")
                             .arg(cases);
    return QStringLiteral("CREATE OR REPLACE FUNCTION public.qv_convert(timestamp, integer, integer) RETURNS text "
                          "LANGUAGE sql IMMUTABLE AS $f$ %1 $f$")
        .arg(body);
}

// A date plus or minus a number counts days, the fraction as part of a day,
// as on the original server; the number may be a numeric or, from a float
// column or a product with one, a double precision.
QStringList DayArithmetic() {
    QStringList s;
    for (const char* date : {"timestamp", "date"}) {
        for (const char* number : {"numeric", "double precision"}) {
            const QByteArray dateFirst = QByteArray(date) + ", " + number;
            const QByteArray numberFirst = QByteArray(number) + ", " + date;
            // The result is a timestamp for a plain date too, so the fraction survives: 2024-01-01
            // plus 1.5 is 2024-01-02 12:00. The functions precede the operators because CREATE
            // OPERATOR needs an existing function.
            s << Function("qv_add_days(" + dateFirst + ")", "timestamp", "SELECT $1 + $2 * interval '1 day'");
            s << Function("qv_subtract_days(" + dateFirst + ")", "timestamp", "SELECT $1 - $2 * interval '1 day'");
            s << Function("qv_days_add(" + numberFirst + ")", "timestamp", "SELECT $2 + $1 * interval '1 day'");
            s << Operator("+", date, number, "qv_add_days");
            s << Operator("-", date, number, "qv_subtract_days");
            // The number may come first in a sum only; a number minus a date gets no operator.
            s << Operator("+", number, date, "qv_days_add");
        }
    }
    return s;
}

} // namespace

QStringList PgFunctionInstallStatements() {
    QStringList s;
    // Comes first because the "+" for texts further down is declared on the citext type.
    s << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
    // Counts boundaries, not elapsed time: 'yyyy' from 2023-12-31 to 2024-01-01 gives 1, and so
    // does 'h' from 10:59 to 11:00. For 'ww' the weekday of the first date is added, so Saturday
    // to Sunday is (1 + 6) / 7 = 1.
    s << Function("datediff(text, timestamp, timestamp)", "integer", kDateDiff);
    // Must follow the timestamp form, since Postgres checks the body of an SQL function when it is
    // created.
    s << DateOverloads(QStringLiteral("datediff"), QStringLiteral("integer"), {QStringLiteral("text")}, 2);
    s << Function("dateadd(text, numeric, timestamp)", "timestamp", kDateAdd);
    s << DateOverloads(QStringLiteral("dateadd"), QStringLiteral("timestamp"),
                       {QStringLiteral("text"), QStringLiteral("numeric")}, 1);
    s << Function("datepart(text, timestamp)", "integer", kDatePart);
    s << DateOverloads(QStringLiteral("datepart"), QStringLiteral("integer"), {QStringLiteral("text")}, 1);
    for (const char* part : {"year", "month", "day"}) {
        const QString name = QLatin1String(part);
        // The single arg call fills both places of %1, the function's name and the field to
        // extract.
        s << QStringLiteral("CREATE OR REPLACE FUNCTION public.%1(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE "
                            "AS $f$ SELECT extract(%1 FROM $1)::integer $f$")
                 .arg(name);
        s << DateOverloads(name, QStringLiteral("integer"), {}, 1);
    }
    // LEN leaves trailing blanks out; CHARINDEX compares without case.
    s << Function("len(text)", "integer", "SELECT length(rtrim($1, ' '))");
    s << Function("charindex(text, text)", "integer", "SELECT strpos(lower($2), lower($1))");
    // The search runs on the text from the start position on, so a hit is shifted back:
    // charindex('a', 'banana', 3) finds p = 2 in 'nana' and returns 2 + 3 - 1 = 4. A start below 1
    // counts as 1.
    s << Function("charindex(text, text, integer)", "integer",
                  "SELECT CASE WHEN p = 0 THEN 0 ELSE p + greatest($3, 1) - 1 END FROM (SELECT strpos(lower(substr($2, "
                  "greatest($3, 1))), lower($1)) AS p) AS f");
    // The server turns numbers into text for RTRIM and LTRIM.
    s << Function("rtrim(numeric)", "text", "SELECT $1::text");
    s << Function("ltrim(numeric)", "text", "SELECT $1::text");
    s << Function("space(integer)", "text", "SELECT repeat(' ', $1)");
    // str(3.14159, 6, 2) gives '3.14' padded on the left to six characters; the defaults give
    // width 10 and no decimals.
    s << Function("str(numeric, integer DEFAULT 10, integer DEFAULT 0)", "text",
                  "SELECT lpad(round($1, $3)::text, $2)");
    // Accepts blanks around the number, a sign, a decimal point and an exponent: '-1.5e3' gives 1,
    // while '1,000', an empty text and Null give 0.
    s << Function("isnumeric(text)", "integer",
                  "SELECT CASE WHEN $1 ~ '^\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*$' THEN 1 ELSE 0 "
                  "END");
    s << Function("isnumeric(numeric)", "integer", "SELECT 1");
    // VOLATILE, unlike the others: as IMMUTABLE the call could be evaluated once in planning and
    // give the same id to many rows.
    s << Function("newid()", "text", "SELECT upper(gen_random_uuid()::text)", "VOLATILE");
    // Postgres rounds to a number of digits for numeric only, so a double precision goes through
    // numeric and back.
    s << Function("round(double precision, integer)", "double precision", "SELECT round($1::numeric, $2)::double precision");
    s << ConvertFunction();
    // Text and numbers have no date style, so these overloads ignore $2 and just apply the length.
    s << Function("qv_convert(text, integer, integer)", "text", "SELECT CASE WHEN $3 > 0 THEN left($1, $3) ELSE $1 END");
    s << Function("qv_convert(numeric, integer, integer)", "text",
                  "SELECT CASE WHEN $3 > 0 THEN left($1::text, $3) ELSE $1::text END");
    // Calls the numeric overload, which has to exist by now.
    s << Function("qv_convert(double precision, integer, integer)", "text", "SELECT public.qv_convert($1::numeric, $2, $3)");
    // "+" between two text columns joins them, as on the original server.
    s << Function("qv_citext_join(citext, citext)", "citext", "SELECT ($1::text || $2::text)::citext");
    s << Operator("+", "citext", "citext", "qv_citext_join");
    s << DayArithmetic();
    return s;
}

int PgFunctionsVersion() { return 2; }

} // namespace platform::db
