#pragma once

#include <QVariant>

namespace platform {

// Three distinct "no value" states: Empty (never assigned) is an invalid
// QVariant, a database Null is a QVariant holding nullptr, and the empty text
// is an ordinary QString.
inline QVariant Null() { return QVariant::fromValue(nullptr); }

inline bool IsNull(const QVariant& v) {
    return v.isValid() && v.typeId() == QMetaType::Nullptr;
}

inline bool IsEmpty(const QVariant& v) { return !v.isValid(); }

// Null or Empty: what a caller usually means by "there is no value".
inline bool IsNullOrEmpty(const QVariant& v) { return !v.isValid() || v.typeId() == QMetaType::Nullptr; }

} // namespace platform
