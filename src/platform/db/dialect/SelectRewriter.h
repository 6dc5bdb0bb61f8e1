#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// TOP n [PERCENT] of the SELECT at nodes[select] -> LIMIT n at the end of
// that select. A select that is one part of a UNION keeps its own limit
// inside a derived table.
void RewriteTop(Nodes& nodes, size_t select);

// SELECT ... INTO t FROM ... -> CREATE TABLE t AS SELECT ... FROM ...
void RewriteSelectInto(Nodes& statement);

// DELETE * FROM t and DELETE t.* FROM t -> DELETE FROM t
void RewriteDeleteStar(Nodes& statement);

} // namespace platform::db::dialect
