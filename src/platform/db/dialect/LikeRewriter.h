#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// Access's LIKE wildcards (* and ?) in the text literals of each pattern on
// one level, for the file engine. "%" and "_", which the system's own SQL
// already uses through the database driver, keep their meaning.
void RewriteAccessLikePatterns(Nodes& level);

} // namespace platform::db::dialect
