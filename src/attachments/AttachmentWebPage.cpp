/*
 * Shows a recordset of attachments both as grid rows and as a local HTML page of thumbnails that
 * link to the files on an HTTP server. LoadHttpPic fills the grid first, then has HttpPicPage walk
 * the same recordset, writes the result to index.html in the program folder and loads it into the
 * viewer. Each run replaces that one file.
 */
#include "AttachmentWebPage.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FileText.h"
#include "grid/mdlGridExLoad.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/WaitCursor.h"
#include "startup/AccountSetParameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>

namespace mdlDraw {

namespace {

QString PageField(platform::db::Recordset& rs, const char* field) {
    const QVariant value = rs.Value(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

// The comparison is exact, so the caller passes the extension in lower case.
bool IsOneOf(const QString& ext, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (ext == QLatin1String(item))
            return true;
    return false;
}

// Escaping covers the double quote too, so a value cannot end its attribute early.
QString Quoted(const QString& value) { return QLatin1Char('"') + value.toHtmlEscaped() + QLatin1Char('"'); }

} // namespace

QString HttpServerAddress(const QString& serverHTTP) {
    QString address = serverHTTP.startsWith(QLatin1String("http")) ? serverHTTP : QStringLiteral("http://") + serverHTTP;
    // One closing slash is dropped because HttpPicPage puts its own slash before each path.
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString HttpPicPage(platform::db::Recordset& rs, const QString& serverHTTP) {
    const QString server = HttpServerAddress(serverHTTP);
    QString links, names;
    // Filling the grid may have left the recordset at its end, so the walk starts again from the
    // first record. An empty recordset is not moved and gives a table with two empty rows.
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString ext = PageField(rs, "FileExt");
        const QString fileName = PageField(rs, "FileName") + QLatin1Char('.') + ext;
        const QString address = server + QLatin1Char('/') + PageField(rs, "FilePath") + QLatin1Char('/') + fileName;
        const QString kind = ext.toLower();
        QString thumbnail = server + QStringLiteral("/word.jpg");
        QString alt = QStringLiteral("点击查看相应文档");
        if (IsOneOf(kind, {"jpg", "gif", "bmp", "ico", "png", "jpeg"})) {
            // A picture serves as its own thumbnail, so the viewer fetches the full file and
            // scales it to 100 by 100.
            thumbnail = address;
            alt = QStringLiteral("点击查看大图");
        } else if (IsOneOf(kind, {"avi", "dat", "mkv", "vob", "flv", "mp4", "m4v", "swf", "wmv", "asf", "asx", "mpg",
                                  "mpeg", "mpe"})) {
            thumbnail = server + QStringLiteral("/video.jpg");
            alt = QStringLiteral("点击查看视频");
        }
        // The three values are filled in one pass, so a "%2" inside an address is not taken for a
        // place to fill.
        links += QStringLiteral("<td><a href=%1 target=_blank><img width=100 height =100 src=%2 border=0 alt=%3 ></a></td>")
                     .arg(Quoted(address), Quoted(thumbnail), Quoted(alt));
        names += QStringLiteral("<td>%1 </td>").arg(fileName.toHtmlEscaped());
        // Repainting goes on during a long list, while clicks and keys wait, so the user cannot
        // start another command halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return QStringLiteral("<table><tr>") + links + QStringLiteral("</tr><tr>") + names + QStringLiteral("</tr></table>");
}

void LoadHttpPic(QTextBrowser* viewer, platform::grid::GridControl& grid,
                 const std::shared_ptr<platform::db::Recordset>& rs) {
    if (!rs)
        return;
    const platform::ui::WaitCursor wait;
    try {
        const QString page = QDir(platform::sys::ProgramDir()).filePath(QStringLiteral("index.html"));
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
        const QString html = HttpPicPage(*rs, startup::gServerHTTP);
        // An old page that cannot be removed ends the run through the catch below: the error is
        // logged, the grid keeps its new rows and the viewer is not touched.
        if (QFile::exists(page) && !QFile::remove(page))
            throw std::runtime_error("index.html");
        mdlFile::WriteTextFile(html, page, false);
        if (viewer) {
            viewer->setSource(QUrl::fromLocalFile(page));
            // The address is the same on every run, and QTextBrowser does not load an unchanged
            // source again by itself.
            viewer->reload();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlDraw"), QStringLiteral("LoadHttpPic"), QString(),
                               core::CurrentError().Description);
    }
}

// For "A", "B" and caption "C", mode 0 gives "C", mode 1 "A/C" and mode 2 "A_B". Other modes give
// an invalid QVariant, which callers can tell from an empty name.
QVariant GetFileDirName(const QString& first, const QString& second, const QString& caption, long mode) {
    switch (mode) {
    case 0: return caption;
    case 1: return first + QLatin1Char('/') + caption;
    case 2: return first + QLatin1Char('_') + second;
    default: return QVariant();
    }
}

void ProcNoOp() {}

} // namespace mdlDraw
