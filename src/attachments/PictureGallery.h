#pragma once

#include <QString>
#include <qnamespace.h>

#include <optional>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace platform::db {
class DbGate11;
class Recordset;
} // namespace platform::db

// The picture gallery: the pictures and files attached to one owner (a
// record, a goods item, a bill) shown as thumbnails in a list view, added
// from picked files, opened, renamed, deleted, and one made the owner's main
// picture. The object list window's attachment tab, the goods window's
// picture list and the bill editor's attachments all go through it.
//
// Use: describe the gallery, load it, then run the operations from the
// window's buttons:
//
//     mdlDraw::Gallery gallery{lstProp, db, QStringLiteral("Pub_CJImg"), goodsID};
//     mdlDraw::LoadOwnerPictures(gallery);
//     mdlDraw::ListViewAddPic(gallery);      // toolbar "add"
//     mdlDraw::ListViewOpenPic(gallery);     // double-click
//
// The table comes from the definitions (a plain name; anything else is
// refused). Every row the operations touch belongs to the gallery's owner;
// names and paths are bound, never spliced; copies stay inside the
// attachment folder (mdlDraw.h). Items carry the stored path under
// kPathRole and the gallery key ("<ID>K<list tag>") under kKeyRole.
namespace mdlDraw {

inline constexpr int kPathRole = Qt::UserRole;
inline constexpr int kKeyRole = Qt::UserRole + 1;

struct Gallery {
    QListWidget* list = nullptr;            // may be null for the operations by row ID
    platform::db::DbGate11* db = nullptr;
    QString table;                          // the attachment table
    long ownerID = 0;                       // ObjID of the rows
    long groupID = 0;                       // picture group new pictures join; 0 none
    QString userName;                       // written as EmpMan when not empty
};

// ---- Showing -------------------------------------------------------------
// Replaces the list's items by the rows of rs from its current position
// (columns ID, FilePath, FileName; an empty name shows the file's base
// name). A thumbnail is drawn once per key and kept for the program run.
void LoadListViewPic(QListWidget& list, platform::db::Recordset* rs);
// Loads the owner's rows (of its group when groupID > 0) in ID order.
void LoadOwnerPictures(const Gallery& gallery);
// The row ID an item stands for (the leading digits of its key); 0 for none.
long GalleryRowID(const QListWidgetItem& item);

// ---- The operations on the list's selection ----------------------------------
// Each does nothing (false) without a selected item and answers true when
// it changed something; failures are shown to the user.
//
// Asks for files (several at once) and a name for each, copies them into
// the attachment folder and adds their rows, all in one transaction; the new
// items are appended. An owner below 1 is refused with a message.
bool ListViewAddPic(const Gallery& gallery);
// Asks, then deletes the selected items' rows in one transaction; the items
// go only once the rows are gone. The copied files stay.
bool ListViewDelPic(const Gallery& gallery);
// Asks for the new name of the current item; an empty answer changes nothing.
bool ListViewRenamePic(const Gallery& gallery);
// Makes the current item the owner's main picture (ownerTable.ImgUrl).
bool ListViewSetImgUrl(const Gallery& gallery, const QString& ownerTable);
// Opens the current item's file with its program (runnable files only after
// asking); on the server a missing file is first written back from the row.
bool ListViewOpenPic(const Gallery& gallery);

// ---- The same by row ID, for windows that list attachments in a grid ---------
// knownPath/currentName: what the caller shows for the row (may be empty).
bool DeletePics(const Gallery& gallery, const std::vector<long>& ids); // asks first
std::optional<QString> RenamePic(const Gallery& gallery, long id, const QString& currentName); // the new name
bool SetMainPic(const Gallery& gallery, const QString& ownerTable, long id, const QString& knownPath);
bool OpenPic(const Gallery& gallery, long id, const QString& knownPath);

} // namespace mdlDraw
