#pragma once

#include <QString>
#include <vector>

namespace platform::db {
class DbGate11;
}

namespace dataset {

// One statement of a script and the line it starts on.
struct SqlStatement {
    int line = 0;
    QString text;
};

// A script is statements separated by lines that end in ";"; lines whose
// first non-blank characters are "--" are comments. A ";" inside a line does
// not end a statement, so view and default texts may hold one.
std::vector<SqlStatement> SplitSqlScript(const QString& script);

// Runs every statement of the script file on the open database, in order.
// Stops at the first failure: "<path>:<line>: <the engine's message>".
bool ApplySqlScriptFile(platform::db::DbGate11& db, const QString& path, QString* error);

} // namespace dataset
