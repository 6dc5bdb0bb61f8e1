#pragma once

#include "SqlNode.h"
#include "platform/db/SqlDialect.h"

namespace platform::db::dialect {

// Rewrites the call at level[at] (a word followed by its argument group,
// whose contents are already rewritten) into the engine's form: native
// functions where the engine has them (IsNull -> COALESCE, UCase -> UPPER,
// GetDate() -> LOCALTIMESTAMP(0)), the registered or installed functions
// where not. Returns false and leaves the level alone when the call needs no
// change.
bool RewriteFunctionCall(Nodes& level, size_t at, Engine engine);

} // namespace platform::db::dialect
