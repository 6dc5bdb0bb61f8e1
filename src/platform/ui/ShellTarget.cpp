#include "platform/ui/ShellTarget.h"

#include <QFileInfo>

namespace platform::ui {

QUrl ShellTargetUrl(const QString& target) {
    const QString text = target.trimmed();
    const QFileInfo file(text);
    if (!text.isEmpty() && file.exists())
        return QUrl::fromLocalFile(file.absoluteFilePath());
    // A one-letter scheme is a drive letter ("C:\..."), not an address.
    const QUrl address(text, QUrl::StrictMode);
    if (address.isValid() && address.scheme().size() > 1)
        return address;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QLatin1String("http://") + text);
    return QUrl::fromLocalFile(text);
}

} // namespace platform::ui
