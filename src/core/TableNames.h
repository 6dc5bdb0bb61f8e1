#pragma once

#include <QString>

// Table and column names that the record operations put into statements
// come from the definitions; they are still checked to be plain names
// (letters, digits, underscores), so no text can carry more than a name.
namespace records {

inline bool IsPlainName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace records
