/*
 * Checks how a target typed as text becomes the URL handed to the desktop: blanks around it are
 * dropped, a bare www address gains the http scheme, and paths become file URLs.
 */
#include "platform/ui/ShellTarget.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shelltargettests {

using platform::ui::ShellTargetUrl;

TEST(ShellTarget, AddressesAndFilesBecomeWhatTheDesktopOpens) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("说明.txt"));
    // Creates an empty file, so that one of the paths in the table really exists.
    QFile(file).open(QIODevice::WriteOnly);

    struct Case {
        QString target;
        QUrl expected;
    };
    // The last path carries a drive letter, which must not be taken for a URL scheme.
    const Case cases[] = {
        {QStringLiteral("  http://www.example.com/news  "), QUrl(QStringLiteral("http://www.example.com/news"))},
        {QStringLiteral("mailto:support@example.com"), QUrl(QStringLiteral("mailto:support@example.com"))},
        {QStringLiteral("www.example.com"), QUrl(QStringLiteral("http://www.example.com"))},
        {file, QUrl::fromLocalFile(file)},
        {QStringLiteral(" ") + dir.path() + QStringLiteral(" "), QUrl::fromLocalFile(dir.path())},
        {QStringLiteral("C:\\Prog\\help.chm"), QUrl::fromLocalFile(QStringLiteral("C:\\Prog\\help.chm"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellTargetUrl(c.target), c.expected) << c.target.toStdString();
}

} // namespace shelltargettests
