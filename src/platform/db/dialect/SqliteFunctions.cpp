/*
 * Registers the function groups in turn on a connection, stopping with false at a null handle or
 * first failure.
 */
#include "SqliteFunctions.h"

#include "SqliteFunctionKit.h"

namespace platform::db {

bool RegisterSqliteFunctions(sqlite3* db) {
    using namespace dialect::sqlitefn;
    return db && RegisterTextFunctions(db) && RegisterNumberFunctions(db) && RegisterDateFunctions(db) &&
           RegisterArithmeticFunctions(db);
}

} // namespace platform::db
