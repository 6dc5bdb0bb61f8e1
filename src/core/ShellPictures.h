#pragma once

#include "platform/db/Recordset.h"

#include <QImage>
#include <QString>

#include <optional>

// Pictures and attached files: into a binary field, and from a path.
namespace mdlSystem {

// Stores the file's bytes in a binary field of an open recordset (the
// caller updates the row). An empty file leaves the field alone, shows
// "<path> 无 内 容 或 不 存 在 !" and still gives true; a missing or
// unreadable file, or a field that refuses the bytes, is written to the
// error log and gives false.
bool SavePicToField(platform::db::Field field, const QString& path);

// The picture of a file path, a file:// address or a web address (fetched
// while the caller waits). ok is true after the attempt, also when there is
// no picture to be had (the result is then empty); it is false only when the
// attempt itself failed.
std::optional<QImage> LoadPicturePath(const QString& path, bool& ok);

} // namespace mdlSystem
