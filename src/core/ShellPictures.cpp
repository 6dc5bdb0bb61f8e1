/*
 * Reads a whole file into a database field, and decodes pictures from disk or the web. Both public
 * functions catch every exception and report it through their results, so callers check a flag
 * instead of trapping errors.
 */
#include "ShellPictures.h"

#include "CurrentError.h"
#include "ErrorLog.h"
#include "FilePaths.h"

#include "platform/base/Variant.h"
#include "platform/sys/WebFetch.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QImageReader>
#include <QUrl>

namespace mdlSystem {

namespace {

QString LocalPathOf(const QString& pathOrAddress) {
    const QUrl url(pathOrAddress);
    return url.isLocalFile() ? url.toLocalFile() : pathOrAddress;
}

} // namespace

bool SavePicToField(platform::db::Field field, const QString& path) {
    try {
        QFile file(path);
        if (!file.exists())
            core::ThrowFileNotFound();
        if (!file.open(QIODevice::ReadOnly))
            core::ThrowPathFileAccess();
        if (file.size() == 0) {
            platform::ui::MsgBox(path + QStringLiteral(" 无 内 容 或 不 存 在 !"), platform::ui::vbOKOnly);
            return true;
        }
        const QByteArray bytes = file.readAll();
        // A short read would store a truncated file without notice, so it counts as an access
        // failure.
        if (bytes.size() != file.size())
            core::ThrowPathFileAccess();
        // The field is set to Null before the bytes go in, so if the second call throws, the old
        // content may already be gone from the pending row.
        field.SetValue(platform::Null());
        field.SetValue(bytes);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "SavePicToField", QString(), core::CurrentError().Description);
        return false;
    }
}

std::optional<QImage> LoadPicturePath(const QString& path, bool& ok) {
    try {
        ok = true;
        QImage image;
        if (platform::sys::IsWebAddress(path)) {
            if (const std::optional<QByteArray> bytes = platform::sys::FetchWebAddress(path))
                image = QImage::fromData(*bytes);
        } else {
            image = QImageReader(LocalPathOf(path)).read();
        }
        // A fetch without a result and bytes that do not decode both leave the image null, so they
        // end here with ok still true.
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        ok = false;
        return std::nullopt;
    }
}

} // namespace mdlSystem
