#pragma once

#include <QStringList>
#include <QTextStream>

// qvdata server-backup <database-folder> <backup-file> --source <host,port> [--user <u>]
int RunServerBackupCommand(const QStringList& args, QTextStream& out, QTextStream& err);
