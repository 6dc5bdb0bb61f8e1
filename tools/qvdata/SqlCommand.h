#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// qvdata sql [--type 0|1] [--source <file | host,port>] [--db <name>]
//            [--user <u>] [--password <p>] [--exec] <statement>
struct SqlCommandOptions {
    long dbType = 0;
    QString source;
    QString dbName;
    QString user;
    QString password; // else from QV_DB_PASSWORD
    bool forceExec = false; // run as a statement even when it starts with SELECT
    QString statement;
};

bool ParseSqlCommand(const QStringList& args, SqlCommandOptions* options, QString* error);

// Prints the translated text, then the columns (name and ADO type code) and
// rows of a query, or "执行成功" for a statement; the connection's ErrorText on
// failure (exit code 1).
int RunSqlCommand(const SqlCommandOptions& options, QTextStream& out, QTextStream& err);
