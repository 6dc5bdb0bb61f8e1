/*
 * Cuts a script file into statements and runs them one by one. Each statement carries its starting
 * line, so an engine error can be traced back to the script. There is no transaction here: what
 * happens to statements run before a failure is up to the caller, as in FillDatabase.
 */
#include "SqlScript.h"

#include "platform/db/DbGate11.h"

#include <QFile>
#include <QStringList>

namespace dataset {

std::vector<SqlStatement> SplitSqlScript(const QString& script) {
    std::vector<SqlStatement> statements;
    QStringList pending;
    int startLine = 0;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Indentation is kept: it may be part of a text literal.
        QString line = lines.at(i);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        const QString bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(QLatin1String("--")))
            continue;
        if (pending.isEmpty())
            startLine = int(i + 1);
        if (line.endsWith(QLatin1Char(';'))) {
            pending << line.chopped(1);
            statements.push_back({startLine, pending.join(QLatin1Char('\n')).trimmed()});
            pending.clear();
        } else {
            pending << line;
        }
    }
    if (!pending.isEmpty())
        statements.push_back({startLine, pending.join(QLatin1Char('\n')).trimmed()});
    return statements;
}

bool ApplySqlScriptFile(platform::db::DbGate11& db, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: 无法读取：%2").arg(path, file.errorString());
        return false;
    }
    for (const SqlStatement& statement : SplitSqlScript(QString::fromUtf8(file.readAll()))) {
        // A line holding just ";" yields an empty statement, which is passed over here.
        if (statement.text.isEmpty())
            continue;
        if (!db.ExecSql(statement.text)) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(statement.line).arg(db.ErrorText());
            return false;
        }
    }
    return true;
}

} // namespace dataset
