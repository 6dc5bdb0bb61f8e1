/*
 * Puts one owner's attachment rows into an icon list and carries out the list's add, open, rename,
 * delete and main-picture commands. A row becomes an item in AddItem, which stores the path and a
 * key on it; the commands later read the row ID back from that key, so the list itself is the only
 * link between screen and table. The ListView functions take the selection and pass it to ID-based
 * functions that grid windows can call directly. Database changes come first and the item follows
 * only on success, so the list does not run ahead of the table. Copying files and inserting rows
 * is left to AddPic, and drawing to DrawPicFile; the thumbnail cache is shared by all galleries of
 * the process.
 */
#include "PictureGallery.h"

#include "mdlDraw.h"

#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/Numbers.h"
#include "attachments/PlainNames.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace mdlDraw {

namespace {

// Edge length in pixels. DrawThumbnail uses it for both the blank square and the drawing size, so
// the picture covers the square completely and its proportions are not kept.
constexpr int kThumbnail = 128;

const QString& NamePrompt() {
    static const QString prompt = QStringLiteral("请输入图片名称");
    return prompt;
}

void Warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

// The table name is joined into the SQL text because an identifier cannot be bound as a parameter,
// so it has to pass this check before any statement is built. The functions below also dereference
// db without a further test once this has returned true.
bool Usable(const Gallery& gallery) { return gallery.db && exchange::IsPlainName(gallery.table); }

// The thumbnails drawn in this run, by gallery key: a page loaded again
// draws nothing it has shown before.
QHash<QString, QIcon>& Thumbnails() {
    // Entries are replaced but not removed, so the cache grows with the number of different keys
    // shown. It holds icons made from pixmaps and has no lock, so it belongs to the GUI thread.
    static QHash<QString, QIcon> cache;
    return cache;
}

// The picture stretched over a white 128-pixel square; a file that is no
// picture leaves the square blank.
QIcon DrawThumbnail(const QString& path) {
    // The label is never shown; it only carries the pixmap DrawPicFile paints on. DrawPicFile
    // leaves the label alone when the file cannot be loaded, which is why the white square is set
    // first and the return code can be ignored.
    QLabel canvas;
    QPixmap blank(kThumbnail, kThumbnail);
    blank.fill(Qt::white);
    canvas.setPixmap(blank);
    DrawPicFile(canvas, path, kThumbnail, kThumbnail);
    return QIcon(canvas.pixmap());
}

// Row 57 in a list tagged Pub_CJImg gets the key 57KPub_CJImg. The K ends the digits so that
// GalleryRowID can read the ID back, and the tag keeps equal IDs of differently tagged lists apart
// in the cache.
QString GalleryKey(const QListWidget& list, qlonglong id) {
    return QString::number(id) + QLatin1Char('K') + list.property("Tag").toString();
}

// redraw: the key was handed out again (a deleted row's ID reused), so its
// old thumbnail no longer fits.
QListWidgetItem* AddItem(QListWidget& list, qlonglong id, const QString& path, const QString& name, bool redraw) {
    const QString key = GalleryKey(list, id);
    QHash<QString, QIcon>& cache = Thumbnails();
    if (redraw || !cache.contains(key))
        cache.insert(key, DrawThumbnail(path));
    // Backslashes are turned into slashes first, because outside Windows QFileInfo does not treat
    // them as separators and would take the whole path for the name. For D:\pics\a.b.jpg the text
    // is a.b, as only the last extension is dropped.
    const QString text = name.isEmpty() ? QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')))
                                              .completeBaseName()
                                        : name;
    // Naming the list as parent appends the item and gives the list ownership, so the returned
    // pointer is valid only until the item is deleted or the list is cleared.
    auto* item = new QListWidgetItem(cache.value(key), text, &list);
    item->setData(kPathRole, path);
    item->setData(kKeyRole, key);
    item->setToolTip(path);
    return item;
}

QString FieldText(platform::db::Recordset& rs, const QString& field) {
    const QVariant value = rs.Value(field);
    return value.isNull() ? QString() : value.toString();
}

// The stored path of a row of the owner; empty when there is none.
QString StoredPath(const Gallery& gallery, long id) {
    // The ObjID condition makes an ID that belongs to another owner look like a missing row. A
    // failed query gives the same empty result.
    const platform::db::RecordsetPtr rs = gallery.db->OpenRsParams(
        QStringLiteral("Select FilePath From ") + gallery.table + QStringLiteral(" Where ID=? And ObjID=?"),
        {qlonglong(id), qlonglong(gallery.ownerID)});
    return rs && !rs->Eof() ? FieldText(*rs, QStringLiteral("FilePath")) : QString();
}

// The files of an Open dialog's answer: one path, or the folder followed by
// each file name, separated by NUL characters; none for the empty answer.
QStringList PickedFiles(const QString& answer) {
    // Splitting an empty text still yields one empty part, so the empty answer needs its own test
    // before the single-file case. The parts D:\pics, a.jpg and b.jpg give two files, each joined
    // to the folder in front.
    const QStringList parts = answer.split(QChar(0));
    if (answer.isEmpty())
        return {};
    if (parts.size() == 1)
        return parts;
    QStringList files;
    for (qsizetype i = 1; i < parts.size(); ++i)
        files << mdlFile::CombinePath(parts.front(), parts.at(i));
    return files;
}

QListWidgetItem* CurrentItem(const Gallery& gallery) {
    if (!gallery.list)
        return nullptr;
    QListWidgetItem* item = gallery.list->currentItem();
    // A list widget can keep a current item after its selection was removed, for example by a
    // Ctrl+click. Without the second test a command would act on a picture the user no longer sees
    // as chosen.
    return item && item->isSelected() ? item : nullptr;
}

} // namespace

long GalleryRowID(const QListWidgetItem& item) {
    return long(core::LeadingNumber(item.data(kKeyRole).toString()));
}

// A null recordset simply leaves the list empty. An exception while reading or drawing is logged
// and ends the loop, and the items added until then stay.
void LoadListViewPic(QListWidget& list, platform::db::Recordset* rs) {
    list.clear();
    list.setUpdatesEnabled(false);
    try {
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            AddItem(list, qlonglong(core::LeadingNumber(FieldText(*rs, QStringLiteral("ID")))),
                    FieldText(*rs, QStringLiteral("FilePath")), FieldText(*rs, QStringLiteral("FileName")), false);
            // Drawing many thumbnails takes a while: the other windows keep
            // painting, but no click or key reaches this half-filled list.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("LoadListViewPic"));
    }
    // Stands after the catch so that it also runs when loading broke off; otherwise the list would
    // stop repainting for good.
    list.setUpdatesEnabled(true);
}

void LoadOwnerPictures(const Gallery& gallery) {
    if (!gallery.list)
        return;
    // Emptying the list matters here: leaving it alone would keep showing the previous owner's
    // pictures under the new one.
    if (!Usable(gallery) || gallery.ownerID <= 0) {
        gallery.list->clear();
        return;
    }
    // Parameters are bound by position, so the owner has to come first and the group, when there
    // is one, second, just as the question marks appear in the statement.
    QVariantList params{qlonglong(gallery.ownerID)};
    QString group;
    if (gallery.groupID > 0) {
        group = QStringLiteral(" And GroupID=?");
        params << qlonglong(gallery.groupID);
    }
    const platform::db::RecordsetPtr rs = gallery.db->OpenRsParams(
        QStringLiteral("Select ID, FilePath, FileName From ") + gallery.table + QStringLiteral(" Where ObjID=?") + group +
            QStringLiteral(" Order By ID"),
        params);
    // A failed query is only logged. The null recordset is still passed on, which clears the list.
    if (!rs)
        mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("LoadListViewPic"), QString(),
                               gallery.db->ErrorText());
    LoadListViewPic(*gallery.list, rs.get());
}

bool ListViewAddPic(const Gallery& gallery) {
    if (gallery.ownerID < 1) {
        platform::ui::MsgBox(QStringLiteral("无主项目或者主属性，无法增加图片"));
        return false;
    }
    if (!Usable(gallery))
        return false;
    QString kind = QStringLiteral("picex");
    const QStringList files = PickedFiles(mdlFile::ShowOpenDialog(QString(), kind, true));
    if (files.isEmpty())
        return false;
    // Each file on its own: one that cannot be added is named and the
    // next one is added all the same.
    bool any = false;
    // AddPic is called once per file, so its transaction covers just that file, and files added
    // earlier in the loop stay when a later one fails. The function answers true as soon as one
    // file was added.
    for (const QString& file : files) {
        QString name;
        // AddRows calls this back after the file has reached the folder. The answer is also kept
        // in the outer variable, so the new item shows the same text as the row; an empty answer
        // or a cancelled box falls back to the file's base name.
        const auto askName = [&](const QString& picked) {
            const QString base = QFileInfo(picked).completeBaseName();
            const QString answer = platform::ui::InputBox(NamePrompt(), QString(), base);
            name = answer.isEmpty() ? base : answer;
            return name;
        };
        const AddResult added = AddPic(*gallery.db, gallery.table, QStringLiteral("ObjID"), gallery.ownerID,
                                       gallery.groupID > 0 ? gallery.groupID : 0, {file}, gallery.userName, {},
                                       askName);
        if (!added.ok || added.ids.empty()) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("AddPic"), QString(), added.error);
            Warn(added.error);
            continue;
        }
        // One file was passed, so the first ID and the first copy belong together. The redraw flag
        // is set because the cache may still hold the icon of a deleted row whose ID has been
        // given out again.
        if (gallery.list)
            AddItem(*gallery.list, added.ids.front(), added.copies.value(0), name, true);
        any = true;
    }
    QCoreApplication::processEvents();
    return any;
}

bool DeletePics(const Gallery& gallery, const std::vector<long>& ids) {
    if (!Usable(gallery) || ids.empty())
        return false;
    // The question comes before the transaction starts, so the transaction is not held open while
    // the user thinks it over.
    if (platform::ui::MsgBox(QStringLiteral("确实要删除选定的图片信息？"), platform::ui::vbQuestion | platform::ui::vbYesNo) !=
        platform::ui::vbYes)
        return false;
    platform::db::Transaction transaction(*gallery.db);
    // Every row must still be the owner's: otherwise nothing goes.
    QStringList marks;
    // For the IDs 4 and 7 the statement ends in In (?,?) with the owner, 4 and 7 bound in that
    // order, and the count has to be 2. An ID passed twice is counted once by the database, so the
    // numbers differ and nothing is deleted.
    QVariantList params{qlonglong(gallery.ownerID)};
    for (long id : ids) {
        marks << QStringLiteral("?");
        params << qlonglong(id);
    }
    const platform::db::RecordsetPtr found = gallery.db->OpenRsParams(
        QStringLiteral("Select Count(*) From ") + gallery.table + QStringLiteral(" Where ObjID=? And ID In (") +
            marks.join(QLatin1Char(',')) + QLatin1Char(')'),
        params);
    if (!found || found->Eof() || qsizetype(core::LeadingNumber(found->Value(0).toString())) != qsizetype(ids.size())) {
        Warn(QStringLiteral("选定的图片已被删除或不属于当前项目，没有删除任何图片。"));
        return false;
    }
    for (long id : ids)
        transaction.Exec(QStringLiteral("Delete From ") + gallery.table + QStringLiteral(" Where ID=? And ObjID=?"),
                         {qlonglong(id), qlonglong(gallery.ownerID)});
    if (!transaction.Commit()) {
        Warn(QStringLiteral("删除图片失败：") + gallery.db->ErrorText());
        return false;
    }
    return true;
}

bool ListViewDelPic(const Gallery& gallery) {
    if (!gallery.list)
        return false;
    // The pointers are copied out before the question is asked, so the rows deleted and the items
    // removed are the same set. An empty selection gives no IDs, and DeletePics then returns false
    // without asking.
    const QList<QListWidgetItem*> selected = gallery.list->selectedItems();
    std::vector<long> ids;
    for (const QListWidgetItem* item : selected)
        ids.push_back(GalleryRowID(*item));
    if (!DeletePics(gallery, ids))
        return false;
    // Deleting a list item also takes it out of its widget. This runs only after the rows are
    // gone, so a refused or failed deletion leaves the list as it was.
    for (QListWidgetItem* item : selected)
        delete item;
    return true;
}

// The result is empty for a refused gallery, a cancelled or empty answer and a failed update
// alike. Only a returned name may be shown by the caller, since it is the one that was written.
std::optional<QString> RenamePic(const Gallery& gallery, long id, const QString& currentName) {
    if (!Usable(gallery) || id <= 0)
        return std::nullopt;
    const QString name = platform::ui::InputBox(NamePrompt(), QString(), currentName);
    if (name.isEmpty())
        return std::nullopt;
    if (!gallery.db->ExecSqlParams(QStringLiteral("Update ") + gallery.table +
                                       QStringLiteral(" Set FileName=? Where ID=? And ObjID=?"),
                                   {name, qlonglong(id), qlonglong(gallery.ownerID)})) {
        Warn(QStringLiteral("重命名失败：") + gallery.db->ErrorText());
        return std::nullopt;
    }
    return name;
}

bool ListViewRenamePic(const Gallery& gallery) {
    QListWidgetItem* item = CurrentItem(gallery);
    if (!item)
        return false;
    const std::optional<QString> name = RenamePic(gallery, GalleryRowID(*item), item->text());
    if (!name)
        return false;
    item->setText(*name);
    return true;
}

bool SetMainPic(const Gallery& gallery, const QString& ownerTable, long id, const QString& knownPath) {
    if (!Usable(gallery) || id <= 0)
        return false;
    // A path the caller already has saves a query; the row is read only when none was given. If
    // the row has no path either, the function stops, so the owner's picture is not overwritten
    // with an empty one.
    const QString path = knownPath.isEmpty() ? StoredPath(gallery, id) : knownPath;
    if (path.isEmpty())
        return false;
    if (!SetOwnerPicture(*gallery.db, ownerTable, gallery.ownerID, path)) {
        Warn(QStringLiteral("设置缺省照片失败：") + gallery.db->ErrorText());
        return false;
    }
    return true;
}

bool ListViewSetImgUrl(const Gallery& gallery, const QString& ownerTable) {
    const QListWidgetItem* item = CurrentItem(gallery);
    return item && SetMainPic(gallery, ownerTable, GalleryRowID(*item), item->data(kPathRole).toString());
}

bool OpenPic(const Gallery& gallery, long id, const QString& knownPath) {
    if (!Usable(gallery) || id <= 0)
        return false;
    try {
        const QString path = knownPath.isEmpty() ? StoredPath(gallery, id) : knownPath;
        // DBType 1 is the same condition under which AddRows stores the file's bytes in ContB, so
        // only then is there something to restore. If the row is gone or ContB is null, control
        // falls through to OpenAttachmentFile, which tells the user that the file is missing.
        if (gallery.db->DBType == 1 && !QFileInfo(path).isFile()) {
            // The server keeps the bytes: the copy is written back inside
            // the attachment folder and opened there.
            const platform::db::RecordsetPtr rs = gallery.db->OpenRsParams(
                QStringLiteral("Select * From ") + gallery.table + QStringLiteral(" Where ID=? And ObjID=?"),
                {qlonglong(id), qlonglong(gallery.ownerID)});
            if (rs && !rs->Eof() && !rs->Value(QStringLiteral("ContB")).isNull())
                return OpenDBFile(*gallery.db, *rs);
        }
        return OpenAttachmentFile(path);
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("ListViewOpenPic"), knownPath);
        return false;
    }
}

bool ListViewOpenPic(const Gallery& gallery) {
    const QListWidgetItem* item = CurrentItem(gallery);
    return item && OpenPic(gallery, GalleryRowID(*item), item->data(kPathRole).toString());
}

} // namespace mdlDraw
