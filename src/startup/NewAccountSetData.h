#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace platform::db {
class DbGate11;
}

namespace mdlSystem {

// Replaces every row of strTable in the open account set (core::gDbAdo) by
// the rows of the same table in db, inside one transaction: true when every
// row was copied; Empty (read as false) when the source cannot be read, the
// name is not a plain table name, or any row fails — the account set's
// table then keeps its old rows.
QVariant DBUpdateTableSysToAdo(platform::db::DbGate11& db, const QString& strTable);

// Gives a newly made account set the demonstration company's information
// (Sys_Info, existing codes only) and then the edition's goods library
// (DBInitMtl). source is the account-set file in stand-alone mode and the
// server address in network mode; user and database are the server login
// and database (ignored for a file). The mode is core::gDBType.
void DBInitCorpInfo(const QString& source, const QString& user, const QString& database);

// Imports the edition's goods library (data folder + SoftParm.DftDBMtlFile):
// goods groups and goods replace the account set's own, with their IDs, in
// one transaction; a library that cannot be read or copied whole leaves the
// account set's goods as they were. True when the goods were replaced.
bool DBInitMtl(const QString& source, const QString& user, const QString& database);

} // namespace mdlSystem

namespace startup {

// A connection to an account set that is not the open one, made as the
// current mode makes them (stand-alone: the file with the data-file password;
// network: the server database with the login and the server password of
// the connection settings), opened; null when it does not open.
std::unique_ptr<platform::db::DbGate11> OpenAccountSetAt(const QString& source, const QString& user,
                                                         const QString& database);

} // namespace startup
