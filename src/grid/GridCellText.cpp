#include "GridCellText.h"

#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

namespace grid {

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool FlagText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return number != 0;
}

bool FlagValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return FlagText(platform::IsNullOrEmpty(value) ? QString() : value.toString());
}

} // namespace grid
