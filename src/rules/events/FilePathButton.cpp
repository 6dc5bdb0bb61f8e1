// A file field's button: the user chooses a file, which is copied into the
// shared attachment folder when the account set keeps attachments there,
// and the path, name, extension and relative folder fields follow. The
// owning input form learns the chosen file so that its save can store it,
// but only once the field has taken it: a file the user kept out of the
// field (declined overwrite, unreachable folder) never reaches the save.
// A cancelled choice clears what the form had learnt.
//
// The relative folder comes from the record (its type's folder and its
// parent's code), so its parts are cleaned before they become folders: no
// part may climb out of the shared folder or name a drive. A copy never
// replaces a file of the same name without the user's consent, since that
// file may belong to another record.
#include "ClickRules.h"
#include "FieldEvents.h"
#include "PanelOwner.h"

#include "controls/ControlItems.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "platform/ui/Dialogs.h"
#include "startup/AccountSetParameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace rules::events {

namespace {

// The folder's parts that may stand below the shared folder: empty parts,
// "." and ".." are dropped, and characters no folder name may hold become "_".
QStringList SafeRelativeFolder(const QString& relPath) {
    QStringList parts;
    QString part;
    const auto flush = [&] {
        const QString clean = part.trimmed();
        if (!clean.isEmpty() && clean != QLatin1String(".") && clean != QLatin1String(".."))
            parts << clean;
        part.clear();
    };
    for (const QChar ch : relPath) {
        if (core::IsPathSeparator(ch))
            flush();
        else if (QStringLiteral("<>:\"|?*").contains(ch) || ch.unicode() < 32)
            part += QLatin1Char('_');
        else
            part += ch;
    }
    flush();
    return parts;
}

bool IsInside(const QString& folder, const QString& root) {
    const QString inner = QDir(folder).canonicalPath();
    const QString outer = QDir(root).canonicalPath();
    return !inner.isEmpty() && !outer.isEmpty() && (inner == outer || inner.startsWith(outer + QLatin1Char('/')));
}

// Copies the file into the folder under its own name; false when the user
// keeps an existing file of that name.
bool CopyInto(const QString& source, const QString& folder, const QString& name) {
    const QString target = mdlFile::CombinePath(folder, name);
    if (QFileInfo::exists(target)) {
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
            return true;
        if (platform::ui::MsgBox(QStringLiteral("共享文件夹中已有文件「") + name + QStringLiteral("」，是否覆盖它？"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion) != platform::ui::vbYes)
            return false;
        if (!QFile::remove(target))
            core::ThrowPathFileAccess(target);
    }
    if (!QFile::copy(source, target))
        core::ThrowPathFileAccess(target);
    return true;
}

} // namespace

QString StoredRelPath(const QString& relPath) { return SafeRelativeFolder(relPath).join(QLatin1Char('\\')); }

void ButtonFilePath(const Click& c) {
    QString kind = QStringLiteral("doc");
    const QString chosen = mdlFile::ShowOpenDialog(QString(), kind, false);
    RecordPanelOwner* form = RecordOwnerOf(c.items);
    const QStringList relParts = form ? SafeRelativeFolder(form->GetRelPath()) : QStringList();
    if (chosen.isEmpty()) {
        if (form)
            form->SetChosenFile(QString());
        return;
    }
    ControlItem* input = c.items.GetItem(c.item.FieldName);
    const QString fileName = core::SplitPath(chosen).name;
    if (startup::gUseServerShare == QLatin1String("1")) {
        QString folder;
        try {
            folder = mdlFile::MakeSubFolder(startup::gServerSharePath, relParts.join(QLatin1Char('/')));
        } catch (const platform::AppError&) {
            folder.clear();
        }
        if (folder.isEmpty() || !QDir(folder).exists() || !IsInside(folder, startup::gServerSharePath)) {
            platform::ui::MsgBox(QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！"),
                                 platform::ui::vbOKOnly);
            return;
        }
        if (!CopyInto(chosen, folder, fileName))
            return;
        if (input)
            input->SetText(fileName);
    } else if (input) {
        input->SetText(chosen);
    }
    // Only the last dot separates the extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    PutText(c.items, "FileExt", dot < 0 ? QString() : fileName.mid(dot + 1));
    PutText(c.items, "FileName", dot < 0 ? fileName : fileName.left(dot));
    // Stored the way relative folders are written in the records.
    PutText(c.items, "RelPath", StoredRelPath(form ? form->GetRelPath() : QString()));
    if (form)
        form->SetChosenFile(chosen);
}

} // namespace rules::events
