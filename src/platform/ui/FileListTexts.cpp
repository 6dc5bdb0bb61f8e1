/*
 * Replaces the display text of the size, type and date columns on top of a file system model;
 * other roles and the name column pass through unchanged.
 */
#include "platform/ui/FileListTexts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

namespace platform::ui {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

} // namespace

QString FileSizeText(qint64 bytes) {
    // Adding 1023 before the division rounds up: 1 and 1024 bytes give 1, 1025 gives 2. Negative
    // sizes count as 0.
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return QLocale(QLocale::Chinese, QLocale::China).toString(kilobytes) + QStringLiteral(" KB");
}

QVariant FileListTexts::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < kSizeColumn || index.column() > kDateColumn)
        return QIdentityProxyModel::data(index, role);
    // The file system model knows only its own indexes, so the proxy index must be mapped first.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case kSizeColumn:
        return info.isDir() ? QString() : FileSizeText(info.size());
    case kTypeColumn:
        if (info.isDir())
            return info.isRoot() ? QStringLiteral("驱动器") : QStringLiteral("文件夹");
        return QIdentityProxyModel::data(index, role);
    default:
        return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
}

} // namespace platform::ui
