#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// Small record services of the document windows: a record's fields as
// readable lines, the field-type classes, records with a duplicated key,
// and the addresses of attachments kept on the attachment web server.
namespace mdlDoc {

// The record's fields as "caption: value" lines, laid out by the grid
// type's columns: the first nineteen positions in the left box, the rest in
// the right one (hidden columns, the key "groupname" in that letter case and
// the keys in leftOut, any letter case, add no line; the columns the user may
// not see). Both boxes keep their text when there is no record, and when the
// layout cannot be read (logged).
void FillDetailInfo(platform::db::Recordset* record, long gridType, QPlainTextEdit& left, QPlainTextEdit& right,
                    const QStringList& leftOut = {});

bool IsNumType(long adoType);
bool IsDateType(long adoType);

// Fills the grid with the records of the table or view whose key column
// value occurs more than once (the key from the definitions).
void LoadDupRecords(const QString& key, platform::grid::GridControl& grid, const QString& table);

// Makes the attachment in the picture grid's current row the record's picture (ImgUrl).
void SetImgUrl(long recordID, platform::grid::GridControl& grid, const QString& table);

// The web address of an attachment's relative path on the attachment server
// ("ServerHTTP", one trailing "/" dropped; "http://" in front unless it has it).
QString GetFileUrl(const QString& relativePath);

// Opens the attachment of the picture grid's current row in the browser.
void OpenFileUrl(platform::grid::GridControl& grid);

} // namespace mdlDoc
