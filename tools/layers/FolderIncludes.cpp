/*
 * Lists the includes that cross from one top-level source folder to another. The folders directly
 * under the root are both the places searched and the set of names an include path may begin with.
 * Files are read as plain text without preprocessing, so an include in an inactive #if block
 * counts as well.
 */
#include "FolderIncludes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace layers {

QStringList SourceFolders(const QString& sourceRoot) {
    QStringList folders = QDir(sourceRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return folders;
}

QList<FolderInclude> ScanFolderIncludes(const QString& sourceRoot) {
    // For "platform/db/DbGate11.h" group 1 is the whole path and group 2 is "platform". Includes
    // in angle brackets or without a slash do not match.
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*"(([^"/]+)/[^"]*)")re"));
    const QDir root(QDir(sourceRoot).absolutePath());
    const QStringList folderList = SourceFolders(sourceRoot);
    const QSet<QString> folders(folderList.cbegin(), folderList.cend());

    QStringList files;
    for (const QString& folder : folderList) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
    }
    // QDirIterator promises no order; sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end());

    QList<FolderInclude> includes;
    for (const QString& file : files) {
        QFile source(root.filePath(file));
        // A file that cannot be opened is left out without a message.
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString fromFolder = file.section(QLatin1Char('/'), 0, 0);
        int lineNumber = 0;
        while (!source.atEnd()) {
            const QString line = QString::fromUtf8(source.readLine());
            ++lineNumber;
            const QRegularExpressionMatch match = includeLine.match(line);
            if (!match.hasMatch())
                continue;
            const QString toFolder = match.captured(2);
            // Drops includes within the same folder and those whose first part is no source
            // folder, such as ".." or a library's name.
            if (toFolder == fromFolder || !folders.contains(toFolder))
                continue;
            includes.append({file, lineNumber, fromFolder, toFolder, match.captured(1)});
        }
    }
    return includes;
}

} // namespace layers
