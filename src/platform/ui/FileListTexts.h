#pragma once

#include <QIdentityProxyModel>

// The file list of the file and folder dialogs as our users read it. Qt's
// own list writes sizes in IEC units ("1.19 MiB"), dates in the system
// locale's short form and folders as "Folder", whatever language is set;
// this list shows sizes in whole KB with grouped digits, dates as
// yyyy-MM-dd HH:mm and folders as 文件夹. Set on a dialog with
// QFileDialog::setProxyModel; the source is the dialog's QFileSystemModel.
namespace platform::ui {

class FileListTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// A file size as the list shows it: "0 KB" for an empty file, else the
// kilobytes rounded up, "1,221 KB".
QString FileSizeText(qint64 bytes);

} // namespace platform::ui
