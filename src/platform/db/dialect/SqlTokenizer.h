#pragma once

#include "SqlToken.h"

namespace platform::db::dialect {

// One pass over the text. Never fails: what it cannot read becomes Other
// tokens, so the engine gets the text back unchanged and reports the error.
// The list always ends with one End token.
Tokens Tokenize(const QString& sql);

} // namespace platform::db::dialect
