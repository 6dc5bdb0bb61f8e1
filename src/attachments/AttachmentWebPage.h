#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QTextBrowser;

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// The attachment tab's web page while attachments live on a web server: one
// table row of thumbnails linked to the files, one row of their names.
namespace mdlDraw {

// The server's address from the setting: "http://" put in front unless it
// starts with "http", one trailing "/" removed.
QString HttpServerAddress(const QString& serverHTTP);

// The page of the records from the recordset's first (fields FilePath,
// FileName, FileExt): pictures show themselves, videos and documents the
// server's video.jpg and word.jpg. Every address and name is quoted and
// escaped, so no file name can break or add markup.
QString HttpPicPage(platform::db::Recordset& rs, const QString& serverHTTP);

// Loads the records into the grid, writes the page to index.html in the
// program folder and shows it in the viewer. Nothing without a recordset; a
// failure is logged and the viewer keeps its page.
void LoadHttpPic(QTextBrowser* viewer, platform::grid::GridControl& grid,
                 const std::shared_ptr<platform::db::Recordset>& rs);

// The folder name of an attachment by mode: 0 the caption, 1 first/caption,
// 2 first_second; any other mode nothing (an invalid value).
QVariant GetFileDirName(const QString& first, const QString& second, const QString& caption, long mode);

// The handler of the list window's commands that do nothing.
void ProcNoOp();

} // namespace mdlDraw
