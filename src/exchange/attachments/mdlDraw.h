#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::db {
class DbGate11;
}

// Files attached to records: copies kept in the attachment folder under a
// free name, one attachment row each (its bytes in the row as well on the
// server), opened with the program the desktop associates with them. Every
// write stays inside the attachment folder; executables and scripts are
// opened only after the user agrees.
namespace mdlDraw {

// The attachment folder (the picture-folder setting).
QString AttachmentRoot();

// The first free copy target for a picked file in a folder: its own name,
// else base_1.ext, base_2.ext, ...
QString FreeCopyTarget(const QString& folder, const QString& pickedPath);

// A stored path inside the root: a relative folder and name joined under it,
// or a full path that already lies under it. Nothing for paths that leave it.
std::optional<QString> ConfinedPath(const QString& root, const QString& relativeFolder, const QString& name);

struct AddResult {
    bool ok = true;
    QString error;
    std::vector<qlonglong> ids;  // the rows added
    QStringList copies;          // where the files went
};

// Copies the picked files into the attachment folder and adds one row each
// for the owner, in one transaction; on failure nothing stays behind, rows
// or copies. Table and key column come from the definitions.
AddResult AddPic(platform::db::DbGate11& db, const QString& table, const QString& keyColumn, long ownerID,
                 long groupID, const QStringList& files, const QString& userName = {});

// Makes the picked file the owner's only attachment row: the new row goes
// in before the old ones go, in one transaction.
AddResult SetObjPic(platform::db::DbGate11& db, const QString& table, long ownerID, const QString& pickedPath);

// Makes an attachment the owner's main picture (the owner table's ImgUrl).
bool SetOwnerPicture(platform::db::DbGate11& db, const QString& ownerTable, long ownerID, const QString& path);

// Whether opening the file would run a program (executables, scripts,
// shortcuts, installers, or a file marked executable).
bool IsRunnable(const QString& path);

// Opens a stored attachment: a missing file is named, a runnable one asked
// about first. False when nothing was opened.
bool OpenAttachmentFile(const QString& path);

} // namespace mdlDraw
