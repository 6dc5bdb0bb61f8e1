/*
 * Fills a dialog request from the kind tables and the caller's initial path, shows the dialog and
 * turns its answer into plain text. The folder is settled before the dialog opens: the caller's
 * own first, then the kind's default, with the report folder above both for report kinds. Each
 * public function catches every exception itself, so an empty result does not tell Cancel from
 * failure.
 */
#include "FileDialogs.h"

#include "FileDialogKinds.h"
#include "FilePaths.h"

#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace mdlFile {

namespace {

// The folder and the file name of an initial path: a path ending with a
// separator is a folder alone.
core::PathParts SplitInitialPath(const QString& path) {
    if (!path.isEmpty() && core::IsPathSeparator(path.back()))
        return {path.chopped(1), {}};
    // "D:/a/b.xls" gives folder "D:/a" and name "b.xls"; a bare "b.xls" gives no folder, so
    // FolderOr falls back to the kind's default.
    return core::SplitPath(path);
}

QString FolderOr(const QString& folder, core::DialogFolder fallback) {
    return folder.isEmpty() ? core::DialogFolderPath(fallback) : folder;
}

// The text a multiple selection gives: the folder, then each file name,
// separated by NUL characters.
QString MultipleSelectionText(const QStringList& paths) {
    // The folder is taken from the first path alone, as the files of one selection share it:
    // "/d/a.txt" and "/d/b.txt" give "/d", "a.txt", "b.txt" with NULs between. The list must not
    // be empty.
    QString text = QFileInfo(paths.front()).path();
    for (const QString& path : paths)
        text += QChar(0) + QFileInfo(path).fileName();
    return text;
}

bool IsReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    // A path that does not exist yet is not read-only, so saving under a new name asks no second
    // question.
    return info.exists() && info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
}

} // namespace

QString ShowOpenDialog(const QString& initialPath, QString& kind, bool multiSelect, const QString& reportFolder) {
    try {
        // Written back before the dialog opens, so the caller's key is lower case even after
        // Cancel.
        kind = kind.toLower();
        const core::FileDialogKind fileKind = core::OpenDialogKind(kind);
        QString folder = FolderOr(SplitInitialPath(initialPath).folder, fileKind.folder);
        if (fileKind.reportKind && !reportFolder.isEmpty())
            folder = reportFolder;

        platform::ui::FileDialogRequest request;
        request.title = fileKind.title;
        request.filter = fileKind.filter;
        request.defaultExtension = kind;
        request.initialFolder = folder;
        request.multiSelect = multiSelect;
        const std::optional<QStringList> chosen = platform::ui::OpenFileDialog(request);
        // An empty list counts as Cancel too, which also guards the front() calls that follow.
        if (!chosen || chosen->isEmpty())
            return {};
        return chosen->size() == 1 ? chosen->front() : MultipleSelectionText(*chosen);
    } catch (...) {
        return {};
    }
}

QString ShowSaveDialog(const QString& initialPath, const QString& kind, const QString& title) {
    try {
        // Only the lookup uses the lower-case key: "XLS" finds the "xls" entry but stays "XLS" as
        // the default extension.
        const core::FileDialogKind fileKind = core::SaveDialogKind(kind.toLower());
        const core::PathParts initial = SplitInitialPath(initialPath);

        platform::ui::FileDialogRequest request;
        request.title = title.isEmpty() ? QStringLiteral("另存为...") : title;
        request.filter = fileKind.filter;
        request.defaultExtension = kind;
        request.initialFolder = FolderOr(initial.folder, fileKind.folder);
        request.fileName = initial.name;
        const std::optional<QString> chosen = platform::ui::SaveFileDialog(request);
        if (!chosen)
            return {};
        if (IsReadOnlyFile(*chosen)) {
            const QString question = QLatin1Char('[') + *chosen + QStringLiteral("]是一个只读文件,是否强行覆盖它?");
            if (platform::ui::MsgBox(question, platform::ui::vbYesNo + platform::ui::vbQuestion) != platform::ui::vbYes)
                return {};
        }
        return *chosen;
    } catch (...) {
        return {};
    }
}

QString BrowseForFolder(const QString& title) {
    try {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return platform::ui::BrowseForFolder(title, desktop).value_or(QString());
    } catch (...) {
        return {};
    }
}

QString BrowseForFolderEx(const QString& initialFolder) {
    try {
        return platform::ui::BrowseForFolder(QString(), initialFolder).value_or(QString());
    } catch (...) {
        return {};
    }
}

} // namespace mdlFile
