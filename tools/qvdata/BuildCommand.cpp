/*
 * Runs the data folder build and lists the resulting file names, returning 2 for a wrong argument
 * count and 1 for a failed build.
 */
#include "BuildCommand.h"

#include "dataset/DataFolderBuilder.h"

int RunBuildCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << "用法：qvdata build <数据源文件夹> <输出数据文件夹>\n";
        return 2;
    }
    QString error;
    if (!dataset::BuildDataFolder(args.at(0), args.at(1), &error)) {
        err << "错误：" << error << "\n";
        return 1;
    }
    // The names are worked out again from the source folder, since the build call hands back only
    // success or an error.
    QStringList files;
    for (const QString& name : dataset::DatabaseFolderNames(args.at(0)))
        files << dataset::DatabaseFileName(name);
    out << "已生成：" << files.join(QLatin1Char(' ')) << " → "
        << args.at(1) << "\n";
    return 0;
}
