#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace platform::db {
class DbGate11;
class Recordset;
} // namespace platform::db
namespace platform::grid {
class GridControl;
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
// or copies; a picked file that already lies in the attachment folder under
// its own name is recorded where it is, not copied again. Table and key
// column come from the definitions. names[i], when
// given and not empty, is the FileName of files[i]; else the copy's base name.
// askName, when given, is asked for each file's name once it has been copied
// (given the picked path) and its answer is the FileName.
using NameAsker = std::function<QString(const QString& pickedPath)>;
AddResult AddPic(platform::db::DbGate11& db, const QString& table, const QString& keyColumn, long ownerID,
                 long groupID, const QStringList& files, const QString& userName = {},
                 const QStringList& names = {}, const NameAsker& askName = {});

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

// Opens the file of an attachment record (fields FilePath, FileName,
// FileExt, RelPath, ID): in the shared folder's RelPath when the account set
// shares its files, else where it was stored. A missing file, when copies
// are kept in the database (gFileSaveToDB), is brought back: the record is
// read again by its ID from the table (rs then holds that reading) and
// opened through OpenDBFile. A missing file without copies opens nothing.
// db: the account set (gDbAdo when none is given).
void OpenRsFile(std::shared_ptr<platform::db::Recordset>& rs, const QString& table,
                platform::db::DbGate11* db = nullptr);

// Opens the file of the grid's current attachment row (cells FilePath,
// FileName, FileExt, RelPath, ID): in the shared folder's RelPath (the
// default folder for a row without one) when the account set shares its
// files, else where it was stored. A missing file, when copies are kept in
// the database, is opened from its local copy in the attachment folder, or
// else brought back from the table's row of that ID through OpenDBFile.
// Nothing happens without a current data row or for a missing file without
// copies. db: the account set (gDbAdo when none is given).
void OpenGridFile(platform::grid::GridControl& grid, const QString& defaultRelPath, const QString& table,
                  platform::db::DbGate11* db = nullptr);

// On the server, a file missing where it was stored is written from the
// record's ContB to the attachment folder's RelPath under its name and
// extension (once; an existing copy is opened as it is) and opened; on a
// file account set the stored path is opened. A RelPath or name leaving the
// attachment folder writes nothing; a record without stored content is
// named in a message and nothing is written. False when nothing was opened.
bool OpenDBFile(platform::db::DbGate11& db, platform::db::Recordset& rs);

// Draws a picture file stretched over the rectangle (0, 0, width, height) of
// the picture box, over what the box shows (its picture is made when it has
// none); the aspect ratio is not kept. 0 when the file loaded (a second try
// is made), else 10 for a missing file and 2 for one that is no picture;
// nothing is drawn then.
int DrawPicFile(QLabel& target, const QString& path, int width, int height);

} // namespace mdlDraw
