#pragma once

#include <QString>

namespace platform::db::dialect {

// The ISO text of what stands between the # of an Access date literal:
// "2024-1-5" -> "2024-01-05", "1/5/2024 10:20:30 PM" -> "2024-01-05 22:20:30".
// Empty when it is no date.
QString AccessDateLiteralToIso(const QString& inner);

// An Access LIKE pattern with the SQL wildcards: * -> %, ? -> _, and the
// bracketed literal forms [*] [?] [#] to the bare character.
QString AccessLikePatternToSql(const QString& pattern);

} // namespace platform::db::dialect
