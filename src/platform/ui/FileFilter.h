#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// File filters in the common-dialog form "desc|*.a|desc2|*.b;*.c" and their
// Qt form.
namespace platform::ui {

struct FileFilterEntry {
    QString description;
    QStringList patterns;

    friend bool operator==(const FileFilterEntry&, const FileFilterEntry&) = default;
};

// The description and pattern pairs; empty patterns (a trailing ";") are
// dropped, and a description without a pattern is ignored.
QList<FileFilterEntry> ParseFileFilter(const QString& filter);

// Qt name filters, one per entry: the description as the user sees it,
// then the patterns in parentheses for Qt to match. "*.*" becomes "*", which
// matches every file as on Windows (Qt's "*.*" needs a dot in the name).
// Show them with QFileDialog::HideNameFilterDetails so that the user sees
// the descriptions alone.
QStringList ToQtNameFilters(const QString& filter);

} // namespace platform::ui
