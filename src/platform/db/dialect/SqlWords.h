#pragma once

#include "platform/db/SqlDialect.h"

#include <QString>

namespace platform::db::dialect {

// Word lists the rewriters consult. All take the word in upper case.

// Reserved words of the engine that the system's SQL also uses as table or
// column names (Order, Key, Value, User, Desc, Left, ...); quoted when they
// stand where a name stands.
bool IsQuotableReserved(const QString& upper, Engine engine);
// Words that end an operand: clause and predicate keywords.
bool IsExpressionBoundary(const QString& upper);
// Any keyword or type name, never reported as an identifier spelling.
bool IsSqlKeyword(const QString& upper);
// Functions whose result is text: a "+" beside one of them joins texts.
bool IsTextFunction(const QString& upper);
// Functions whose result is a number, never a date.
bool IsNumberFunction(const QString& upper);

} // namespace platform::db::dialect
