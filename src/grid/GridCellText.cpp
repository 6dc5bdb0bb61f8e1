#include "GridCellText.h"

#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

namespace grid {

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool FlagText(const QString& text)
{
    const std::optional<bool> flag = core::YesNoOf(text);
    if (!flag)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return *flag;
}

bool FlagValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return FlagText(platform::IsNullOrEmpty(value) ? QString() : value.toString());
}

} // namespace grid
