/*
 * Stores attachment files as copies in one folder with a table row for each, and finds, restores
 * and opens them again. Adding goes through AddRows, which copies a file, inserts its row and
 * removes its copies on failure, while the callers own the transaction and clean up when the
 * commit fails. Opening tries the stored or shared place first, then a copy in the attachment
 * folder, and last the bytes kept in the row, which OpenDBFile writes out. Folder and name values
 * read from rows or grids are turned into write targets through ConfinedPath, which refuses
 * results outside the given root. Paths are compared as text, so both sides must have gone through
 * Normalised.
 */
#include "mdlDraw.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "attachments/InsertedRows.h"
#include "attachments/PlainNames.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "startup/AccountSetParameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace mdlDraw {

namespace {

QString Normalised(const QString& path) { return QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))); }

// The slash added to the root keeps neighbours out: /data/Image2/a.jpg starts with /data/Image but
// not with /data/Image/. The root folder itself does not count as being under it.
bool Under(const QString& root, const QString& path) {
    const QString base = Normalised(QFileInfo(root).absoluteFilePath());
    const QString full = Normalised(QFileInfo(path).absoluteFilePath());
    return full.startsWith(base + QLatin1Char('/'));
}

AddResult Failed(const QString& error) {
    AddResult result;
    result.ok = false;
    result.error = error;
    return result;
}

void RemoveAll(const QStringList& copies) {
    for (const QString& copy : copies)
        QFile::remove(copy);
}

} // namespace

// Returned in normalised form because AddRows and MadeCopies compare paths built from it for
// equality. The configured folder wins; the Image folder beside the program is used only when the
// setting is empty.
QString AttachmentRoot() {
    if (!core::gDftPathPhoto.isEmpty())
        return Normalised(core::gDftPathPhoto);
    return Normalised(platform::sys::ProgramDir() + QStringLiteral("/Image"));
}

// If a.jpg and a_1.jpg exist, the result is a_2.jpg; a taken x.tar.gz becomes x.tar_1.gz, because
// only the last extension is split off. The name is found free but not reserved. QFile::copy does
// not overwrite, so if the name is taken in between, the copy fails instead of replacing a file.
QString FreeCopyTarget(const QString& folder, const QString& pickedPath) {
    const QFileInfo picked(pickedPath);
    QString candidate = folder + QLatin1Char('/') + picked.fileName();
    const QString base = picked.completeBaseName();
    for (long n = 1; QFileInfo::exists(candidate); ++n)
        candidate = folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') +
                    picked.suffix();
    return candidate;
}

std::optional<QString> ConfinedPath(const QString& root, const QString& relativeFolder, const QString& name) {
    const QString joined = relativeFolder.isEmpty() ? name : relativeFolder + QLatin1Char('/') + name;
    const QString normal = QString(joined).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The dot-dot parts must be resolved before the test below, or they would pass as ordinary
    // folders. With the root /data/Image, the folder plans\old and a.jpg give
    // /data/Image/plans/old/a.jpg, while ..\.. and a.jpg give /a.jpg and are refused. An absolute
    // path is not joined to the root but must still lie under it.
    const QString full = QDir::isAbsolutePath(normal) ? Normalised(normal) : Normalised(root + QLatin1Char('/') + normal);
    if (!Under(root, full))
        return std::nullopt;
    return full;
}

namespace {

// How a picked file that already lies in the attachment folder under its
// own name is taken: referred to where it is, or copied beside itself.
enum class InFolder { Refer, Copy };

// The files the run made: a file referred to where it lies is the user's.
QStringList MadeCopies(const AddResult& added, const QStringList& files) {
    // Relies on copies[i] belonging to files[i], which holds because AddRows appends in file order
    // and stops at the first failure. A file that was referred to has its own path as its copy, so
    // the two are equal and it is left out; deleting it would destroy the user's file.
    QStringList made;
    for (qsizetype i = 0; i < added.copies.size(); ++i)
        if (Normalised(QFileInfo(files.value(i)).absoluteFilePath()) != added.copies[i])
            made << added.copies[i];
    return made;
}

// The copies and rows of the files, inside the caller's transaction; on a
// failure the copies made are removed again.
AddResult AddRows(platform::db::DbGate11& db, const QString& table, const QString& keyColumn, long ownerID,
                  long groupID, const QStringList& files, const QString& userName, const QStringList& names,
                  InFolder inFolder, const NameAsker& askName = {}) {
    AddResult result;
    // Both names become part of the insert text, where they cannot be bound, so they are checked
    // before the folder is created or a file is copied.
    if (!exchange::IsPlainName(table) || !exchange::IsPlainName(keyColumn))
        return Failed(QStringLiteral("附件表不正确。"));
    const QString root = AttachmentRoot();
    if (!QDir().mkpath(root))
        return Failed(QStringLiteral("无法创建附件文件夹“%1”。").arg(root));
    const bool server = db.DBType == 1;
    // The order here is the order in which values are appended further down: six fixed ones, then
    // EmpMan, then ContB. The two optional columns depend on the same conditions there, so a
    // change in one place needs the same change in the other.
    QStringList columns = {keyColumn, QStringLiteral("GroupID"), QStringLiteral("FilePath"), QStringLiteral("FileName"),
                           QStringLiteral("FileExt"), QStringLiteral("FileLength")};
    if (!userName.isEmpty())
        columns << QStringLiteral("EmpMan");
    if (server)
        columns << QStringLiteral("ContB");
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        const QFileInfo picked(path);
        QString name = names.value(i);
        const QString own = Normalised(picked.absoluteFilePath());
        // True only for a file lying directly in the attachment folder. One from a subfolder of it
        // is copied like any other file.
        const bool refer = inFolder == InFolder::Refer && picked.isFile() &&
                           own == Normalised(QFileInfo(root + QLatin1Char('/') + picked.fileName()).absoluteFilePath());
        const QString target = refer ? own : FreeCopyTarget(root, path);
        // The tests run from left to right: something that is not a file fails at once, and a file
        // referred to is not copied. The copies of earlier files are removed here; their rows are
        // left to the caller, which returns without committing.
        if (!picked.isFile() || (!refer && !QFile::copy(path, target))) {
            RemoveAll(MadeCopies(result, files));
            return Failed(QStringLiteral("无法复制文件“%1”到附件文件夹。").arg(picked.fileName()));
        }
        // Recorded before the insert, so that a failing insert removes this file's copy as well.
        result.copies << target;
        // The name is asked only for a file that is in the folder.
        if (askName)
            name = askName(path);
        // An empty name falls back to the base name of the target, not of the picked file, so a
        // copy saved as a_1.jpg is listed as a_1. Extension and size are taken from the picked
        // file.
        QVariantList values = {qlonglong(ownerID), qlonglong(groupID), target,
                               name.isEmpty() ? QFileInfo(target).completeBaseName() : name,
                               picked.suffix(), qlonglong(picked.size())};
        if (!userName.isEmpty())
            values << userName;
        if (server) {
            QFile file(path);
            // An empty or unreadable file is stored as null. OpenDBFile later treats that as
            // content that was never saved and tells the user, instead of writing an empty file.
            values << (file.open(QIODevice::ReadOnly) && file.size() > 0 ? QVariant(file.readAll())
                                                                        : QVariant::fromValue(nullptr));
        }
        const qlonglong id = exchange::InsertRow(db, insert, values);
        // InsertRow gives 0 when the insert failed, so no such ID reaches the result.
        if (id <= 0) {
            const QString error = db.ErrorText();
            RemoveAll(MadeCopies(result, files));
            return Failed(QStringLiteral("增加附件失败：") + error);
        }
        result.ids.push_back(id);
    }
    return result;
}

} // namespace

AddResult AddPic(platform::db::DbGate11& db, const QString& table, const QString& keyColumn, long ownerID,
                 long groupID, const QStringList& files, const QString& userName, const QStringList& names,
                 const NameAsker& askName) {
    // Opened before AddRows so that the inserts on this connection fall inside it. When AddRows
    // fails it has already removed its copies, and the function returns without committing.
    platform::db::Transaction transaction(db);
    AddResult added =
        AddRows(db, table, keyColumn, ownerID, groupID, files, userName, names, InFolder::Refer, askName);
    // The files are not part of the database transaction, so after a failed commit the copies have
    // to be removed by hand or they would remain without rows.
    if (added.ok && !transaction.Commit()) {
        RemoveAll(MadeCopies(added, files));
        return Failed(QStringLiteral("增加附件失败：") + db.ErrorText());
    }
    return added;
}

AddResult SetObjPic(platform::db::DbGate11& db, const QString& table, long ownerID, const QString& pickedPath) {
    if (!exchange::IsPlainName(table))
        return Failed(QStringLiteral("附件表不正确。"));
    platform::db::Transaction transaction(db);
    // Copy mode gives the row a file of its own even if the picked one already lies in the folder.
    // Every path in copies was therefore made by this run, which is why the failure branch below
    // can remove them all without MadeCopies.
    AddResult added = AddRows(db, table, QStringLiteral("ObjID"), ownerID, 0, {pickedPath}, QString(), {},
                              InFolder::Copy);
    if (!added.ok)
        return added;
    // The new row is inserted first and the others are deleted afterwards, in the same
    // transaction. For owner 5 and new ID 12 the statement deletes the rows with ObjID 5 whose ID
    // is not 12. The files of the deleted rows stay on the disk.
    QVariantList params = {qlonglong(ownerID)};
    QStringList keep;
    for (qlonglong id : added.ids) {
        keep << QStringLiteral("?");
        params << id;
    }
    if (!transaction.Exec(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ObjID=? And ID Not In (") +
                              keep.join(QLatin1Char(',')) + QLatin1Char(')'),
                          params) ||
        !transaction.Commit()) {
        RemoveAll(added.copies);
        return Failed(QStringLiteral("更换图片失败：") + db.ErrorText());
    }
    return added;
}

// The table name is checked because it is joined into the text; path and ID are bound. A refused
// name returns false without touching the database.
bool SetOwnerPicture(platform::db::DbGate11& db, const QString& ownerTable, long ownerID, const QString& path) {
    if (!exchange::IsPlainName(ownerTable))
        return false;
    return db.ExecSqlParams(QStringLiteral("Update ") + ownerTable + QStringLiteral(" Set ImgUrl=? Where ID=?"),
                            {path, qlonglong(ownerID)});
}

bool IsRunnable(const QString& path) {
    static const QStringList kRunnable = {
        "exe", "com", "bat", "cmd", "msi", "msp", "scr", "pif", "cpl", "lnk", "url", "reg", "hta", "vbs", "vbe", "js",
        "jse", "wsf", "wsh", "ps1", "psm1", "sh", "bash", "csh", "zsh", "ksh", "py", "pyw", "pl", "rb", "php", "jar",
        "desktop", "run", "bin", "appimage", "command", "app", "deb", "rpm"};
    const QFileInfo info(path);
    // The suffix is the part after the last dot in lower case, so both Setup.EXE and
    // report.pdf.exe are found in the list. The second test catches files the system itself marks
    // as executable, such as a script without an extension.
    return kRunnable.contains(info.suffix().toLower()) || (info.isFile() && info.isExecutable());
}

bool OpenAttachmentFile(const QString& path) {
    const QFileInfo info(path);
    // An empty path ends silently, whereas a path whose file is missing is reported. The
    // missing-file test comes before the question about runnable files, so the user is not asked
    // about something that cannot be opened.
    if (path.isEmpty())
        return false;
    if (!info.isFile()) {
        platform::ui::MsgBox(QStringLiteral("附件文件「%1」不存在！").arg(path), platform::ui::vbExclamation);
        return false;
    }
    if (IsRunnable(path) &&
        platform::ui::MsgBox(QStringLiteral("附件“%1”是可执行程序或脚本，打开它会运行其中的程序。确实要打开吗？")
                                 .arg(info.fileName()),
                             platform::ui::vbQuestion | platform::ui::vbYesNo) != platform::ui::vbYes)
        return false;
    return platform::ui::ShellOpen(path);
}

namespace {

QString FieldText(platform::db::Recordset& rs, const char* field) {
    const QVariant value = rs.Value(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

bool SharesFiles() { return core::LeadingInteger(startup::gUseServerShare) == 1; }

// The file in the shared folder: RelPath below the share, the stored file's
// own name; the folder is made when it is missing. Nothing for a RelPath
// that leaves the share.
std::optional<QString> SharedPath(const QString& filePath, const QString& relPath) {
    // Only the last part of the stored path is kept, so D:\pics\a.jpg is looked for as a.jpg below
    // the shared folder.
    const QString name = QString(filePath).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    const std::optional<QString> path = ConfinedPath(startup::gServerSharePath, relPath, name);
    // The folder is created only once the path is known to lie inside the share.
    if (path)
        QDir().mkpath(QFileInfo(*path).path());
    return path;
}

} // namespace

namespace {

// Where the file of an attachment row is looked for first: in the shared
// folder's RelPath when the account set shares its files, else where it
// was stored.
QString FirstPlace(const QString& filePath, const QString& relPath) {
    // A refused shared path becomes an empty text, which OpenIfThere treats as not found, so the
    // callers go on to their next place.
    return SharesFiles() ? SharedPath(filePath, relPath).value_or(QString()) : filePath;
}

// The answer tells whether the file exists, not whether it was opened. If the user declines to run
// it, the result is still true; otherwise the callers would go on to the next copy and ask again.
bool OpenIfThere(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    OpenAttachmentFile(path);
    return true;
}

// The row of that ID read again from the table; null (and the failure
// logged) when it cannot be read.
platform::db::RecordsetPtr ReadAgain(platform::db::DbGate11& db, const QString& table, const QString& idText) {
    if (!exchange::IsPlainName(table)) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("OpenDBFile"), table,
                               QStringLiteral("附件表不正确。"));
        return nullptr;
    }
    const QVariant id = qlonglong(core::RoundHalfEven(core::LeadingNumber(idText)));
    platform::db::RecordsetPtr again =
        db.OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {id});
    // A failed query and a missing row are handled alike: both are logged and give null, so
    // callers need only one test.
    if (!again || again->Eof()) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("OpenDBFile"), QString(), db.ErrorText());
        return nullptr;
    }
    return again;
}

} // namespace

void OpenGridFile(platform::grid::GridControl& grid, const QString& defaultRelPath, const QString& table,
                  platform::db::DbGate11* db) {
    const int row = grid.Row();
    // Skips header rows and a row number outside the grid, for which there is no attachment to
    // read.
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    // A grid without the column gives an empty text, so optional columns such as RelPath may be
    // absent.
    const auto cell = [&](const char* key) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        return col >= 0 ? grid.TextMatrix(row, col) : QString();
    };
    const QString relPath = cell("RelPath");
    // The default folder applies only to this first lookup. The lookup in the attachment folder
    // below uses the row's own RelPath, as OpenDBFile does when it writes a file there.
    if (OpenIfThere(FirstPlace(cell("FilePath"), relPath.isEmpty() ? defaultRelPath : relPath)))
        return;
    if (startup::gFileSaveToDB != 1)
        return;
    const QString name = cell("FileName") + QLatin1Char('.') + cell("FileExt");
    // This is the place where OpenDBFile puts a restored file, so one written by an earlier call
    // is opened without reading the row again.
    if (const std::optional<QString> copy = ConfinedPath(AttachmentRoot(), relPath, name); copy && OpenIfThere(*copy))
        return;
    // Without a connection from the caller the program's shared one is used; it may be missing
    // too, hence the second test.
    if (!db)
        db = core::gDbAdo.get();
    if (!db)
        return;
    if (const platform::db::RecordsetPtr again = ReadAgain(*db, table, cell("ID")))
        OpenDBFile(*db, *again);
}

void OpenRsFile(std::shared_ptr<platform::db::Recordset>& rs, const QString& table, platform::db::DbGate11* db) {
    if (!rs || rs->Eof())
        return;
    if (OpenIfThere(FirstPlace(FieldText(*rs, "FilePath"), FieldText(*rs, "RelPath"))))
        return;
    if (!db)
        db = core::gDbAdo.get();
    if (startup::gFileSaveToDB != 1 || !db)
        return;
    platform::db::RecordsetPtr again = ReadAgain(*db, table, FieldText(*rs, "ID"));
    if (!again)
        return;
    // The caller's pointer is replaced only after the row was read successfully, so on failure it
    // keeps its old recordset. Afterwards it refers to the row just read, not to its former result
    // set.
    rs = again;
    OpenDBFile(*db, *rs);
}

bool OpenDBFile(platform::db::DbGate11& db, platform::db::Recordset& rs) {
    const platform::ui::WaitCursor wait;
    QString target = FieldText(rs, "FilePath");
    // The bytes are needed only on DBType 1 and when the stored path has no file. In other cases
    // the stored path goes straight to OpenAttachmentFile, which reports a missing file itself.
    if (db.DBType == 1 && !QFileInfo(target).isFile()) {
        const QString name = FieldText(rs, "FileName") + QLatin1Char('.') + FieldText(rs, "FileExt");
        const std::optional<QString> copy = ConfinedPath(AttachmentRoot(), FieldText(rs, "RelPath"), name);
        if (!copy) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("OpenDBFile"), QString(),
                                   QStringLiteral("附件路径超出附件文件夹：") + name);
            return false;
        }
        target = *copy;
        // A file already present under that name is opened as it is; the bytes in the row are not
        // compared with it.
        if (!QFileInfo(target).isFile()) {
            // A row whose content was never stored would leave an empty file
            // that the associated program then fails on.
            const QByteArray bytes = rs.Value(QStringLiteral("ContB")).toByteArray();
            if (bytes.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("附件“%1”在数据库中没有保存文件内容，无法打开！").arg(name),
                                     platform::ui::vbExclamation);
                return false;
            }
            QDir().mkpath(QFileInfo(target).path());
            QFile file(target);
            // NewOnly makes the open fail if the file has appeared since the test above, so an
            // existing file is not overwritten.
            const bool created = file.open(QIODevice::NewOnly);
            if (!created || file.write(bytes) != bytes.size()) {
                mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("OpenDBFile"), QString(),
                                       QStringLiteral("无法写出附件“%1”：%2").arg(target, file.errorString()));
                // Removes a partly written file, which the next call would otherwise take for a
                // finished copy. If the open failed, the file is not this call's and is left
                // alone.
                if (created)
                    file.remove();
                return false;
            }
        }
    }
    // The QFile above has gone out of scope by now, so the restored file is closed and fully
    // written before another program opens it.
    const bool opened = OpenAttachmentFile(target);
    QCoreApplication::processEvents();
    return opened;
}

// Returns 0 when drawn, 10 when there is no such file and 2 when the file exists but cannot be
// read as a picture. In the last two cases the label is left unchanged, which DrawThumbnail relies
// on.
int DrawPicFile(QLabel& target, const QString& path, int width, int height) {
    constexpr int kFileNotFound = 10;
    constexpr int kInvalidPicture = 2;
    QImage picture;
    if (!picture.load(path) && !picture.load(path))
        return QFileInfo(path).isFile() ? kInvalidPicture : kFileNotFound;
    // A pixmap already on the label is painted over, so whatever lies outside the given width and
    // height stays visible. Only an empty label gets a new white canvas, at least as large as both
    // the label and the requested size.
    QPixmap canvas = target.pixmap();
    if (canvas.isNull()) {
        canvas = QPixmap(std::max(width, target.width()), std::max(height, target.height()));
        canvas.fill(Qt::white);
    }
    {
        // The inner block ends the painter before the pixmap is handed to the label, since a
        // pixmap should not be copied while it is being painted on. The picture is stretched to
        // the rectangle: 400 by 200 drawn at 128 by 128 becomes square.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), picture);
    }
    target.setPixmap(canvas);
    return 0;
}

} // namespace mdlDraw
