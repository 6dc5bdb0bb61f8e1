#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// The SQL Server catalog the system reads in network mode, on PostgreSQL:
// master..sysdatabases, master..sysprocesses and master..sysfiles become
// derived tables over pg_database, pg_stat_activity and pg_settings,
// db_id('x') the database's oid, and "kill n" ends that backend. Database
// names live in lower case on the server (CREATE DATABASE [X] makes "x"), so
// text literals in such a statement are compared in lower case.
// Returns false when the statement touches none of it.
bool RewriteServerCatalog(Nodes& statement);

} // namespace platform::db::dialect
