/*
 * Sorts ADO type numbers into a few classes and reads stored text as a flag, both without state or
 * errors.
 */
#include "FieldKinds.h"

#include "platform/db/AdoTypes.h"

#include <cmath>

namespace mdlDoc {

long GetFieldType(long adoType) {
    namespace ado = platform::db::adtype;
    // The range tests rely on the numeric order of the ADO constants; types lying between the
    // ranges are tested one by one.
    if ((adoType >= ado::SmallInt && adoType <= ado::Currency) || adoType == ado::Decimal ||
        (adoType >= ado::TinyInt && adoType <= ado::UnsignedBigInt) || adoType == ado::Numeric)
        return 1;
    if (adoType == ado::Date || (adoType >= ado::DBDate && adoType <= ado::DBTimeStamp))
        return 2;
    if (adoType == ado::Boolean)
        return 3;
    return 0;
}

bool StrToBool(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Only a finite number is one: "inf" and "nan" are words, not numbers.
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    // So "-0.5" gives true, while "0.00" and "abc" give false.
    return isNumber && std::isfinite(number) && number != 0;
}

} // namespace mdlDoc
