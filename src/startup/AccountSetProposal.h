#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// Names and files proposed for a new or imported account set.
namespace startup {

enum class ProposalKind {
    FileCreation, // stand-alone creation: the account-set file must not exist
    FileImport,   // stand-alone import: the file must not exist or be the chosen file itself
    ServerDatabase, // network creation and import: the database must not exist on the server
};

// The stand-alone account-set file of a database name: the work folder
// (user option DftPathWork) + name + ".sys".
QString AccountSetFilePath(const QString& databaseName);

// The program's name followed by a counter: the first counter whose name
// DBList of mng lacks, then, counting on from the next one, the first name
// free by the kind's own test. chosenFile is the imported file (FileImport).
QString ProposeAccountSetName(platform::db::DbGate11& mng, ProposalKind kind, const QString& chosenFile = QString());

// True when DBList of mng has a row with the database name.
bool IsListedAccountSet(platform::db::DbGate11& mng, const QString& databaseName);

} // namespace startup
