/*
 * Sorts the arguments into two paths and a server login, has the backup built from them and
 * reports the outcome. Exit code 2 means wrong usage, 1 a failed build.
 */
#include "ServerBackupCommand.h"

#include "dataset/ServerBackupFile.h"

namespace {

const char* const kServerBackupUsage = "用法：qvdata server-backup <数据库文件夹> <备份文件> --source <主机,端口> [--user <用户>]\n";

} // namespace

int RunServerBackupCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QStringList positional;
    dataset::ServerLogin server;
    // The environment is the only source of the password here; no option sets it.
    server.password = qEnvironmentVariable("QV_DB_PASSWORD");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString* target = arg == QLatin1String("--source") ? &server.dataSource
                          : arg == QLatin1String("--user") ? &server.user
                                                           : nullptr;
        if (!target) {
            // Whatever is not a known option counts as a path, so options may stand before,
            // between or after the two paths.
            positional << arg;
        } else if (++i < args.size()) {
            *target = args.at(i);
        } else {
            err << kServerBackupUsage;
            return 2;
        }
    }
    // The user may stay empty, but the source may not.
    if (positional.size() != 2 || server.dataSource.isEmpty()) {
        err << kServerBackupUsage;
        return 2;
    }
    QString error;
    if (!dataset::BuildServerBackupFile(positional.at(0), server, positional.at(1), &error)) {
        err << "错误：" << error << "\n";
        return 1;
    }
    out << "已生成服务器备份：" << positional.at(1) << "\n";
    return 0;
}
