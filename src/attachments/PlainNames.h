#pragma once

#include <QRegularExpression>
#include <QString>

namespace exchange {

// Table and column names reach SQL texts only from the definitions, and
// only when they are plain identifiers.
inline bool IsPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace exchange
