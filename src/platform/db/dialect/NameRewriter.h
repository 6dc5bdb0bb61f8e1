#pragma once

#include "SqlToken.h"
#include "platform/db/SqlDialect.h"

#include <QHash>

namespace platform::db::dialect {

// The token-by-token pass, before any structure is read: names and quoting,
// reserved words standing as names, literals (Access dates, True/False,
// double-quoted Access texts), operators (Mod, "\", Access "/"), parameter
// markers, Distinctrow and the "dbo." owner prefix. Records every name's
// spelling on the way.
void RewriteNames(Tokens& tokens, Engine engine, QHash<QString, QString>* spellings);

// The server's name for an identifier: quoted, ASCII letters in lower case.
QString ServerQuotedName(const QString& name);

} // namespace platform::db::dialect
