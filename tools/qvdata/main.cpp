// qvdata: the project's data tool.
//   qvdata build <data-source-dir> <output-data-folder>
//       makes qvcfg.sys, qvtmp.sys, dbmng.sys ... from data/ (the build runs
//       it after every change of the data text);
//   qvdata sql [--type 0|1] [--source <file | host,port>] [--db <name>]
//              [--user <u>] [--password <p>] [--exec] <statement>
//       runs one statement through the connection component and prints what
//       the engine was given and what came back, to see dialect problems
//       without the program. The password may come from QV_DB_PASSWORD.
//   qvdata server-backup <database-folder> <backup-file> --source <host,port>
//              [--user <u>]
//       builds the folder's database on a server and writes its server
//       backup (the build makes Data/qvtmp.mdf and Data/dbmng.mdf with it).
#include "BuildCommand.h"
#include "ServerBackupCommand.h"
#include "SqlCommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

const char* const kUsage =
    "用法：\n"
    "  qvdata build <数据源文件夹> <输出数据文件夹>\n"
    "  qvdata sql [--type 0|1] [--source <文件 | 主机,端口>] [--db <数据库>] [--user <用户>]\n"
    "             [--password <密码>] [--exec] <语句>\n"
    "  qvdata server-backup <数据库文件夹> <备份文件> --source <主机,端口> [--user <用户>]\n"
    "  密码也可由环境变量 QV_DB_PASSWORD 给出。\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("build"))
        return RunBuildCommand(args, out, err);
    if (command == QLatin1String("server-backup"))
        return RunServerBackupCommand(args, out, err);
    if (command == QLatin1String("sql")) {
        SqlCommandOptions options;
        QString error;
        if (!ParseSqlCommand(args, &options, &error)) {
            err << "错误：" << error << "\n" << kUsage;
            return 2;
        }
        return RunSqlCommand(options, out, err);
    }
    err << kUsage;
    return 2;
}
