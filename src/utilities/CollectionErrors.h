#pragma once

#include "platform/base/AppError.h"

namespace utilities {

// What a keyed collection raises for a key or position it does not hold.
[[noreturn]] inline void RaiseNotInCollection() { throw platform::AppError(5, QStringLiteral("无效的过程调用或参数")); }

} // namespace utilities
