#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <vector>

// Writes skins in the program's skin format for tests. Each scheme's colour
// sheet holds the comment "colours <File>" and its frame sheet "frame
// <File>", so a test can see which scheme's sheets are in force.
namespace testsupport {

struct TestScheme {
    QString colorScheme;
    QString fontSize;
    QString file;                      // the scheme INI's name, e.g. "Blue.ini"
    QString window = QStringLiteral("#123456");  // the palette's Window colour
    int fontPointSize = 0;
};

inline void WriteTextFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// folder/skin.ini with the name (no Name key when it is empty), one section
// per scheme in the given order, and each scheme's INI and style sheets.
inline void WriteSkin(const QString& folder, const QString& name, const std::vector<TestScheme>& schemes) {
    const QDir dir(folder);
    QString skinIni = QStringLiteral("[Skin]\n");
    if (!name.isEmpty())
        skinIni += QStringLiteral("Name=%1\n").arg(name);
    int section = 0;
    for (const TestScheme& scheme : schemes) {
        skinIni += QStringLiteral("[S%1]\nColorScheme=%2\nFontSize=%3\nFile=%4\n")
                       .arg(++section)
                       .arg(scheme.colorScheme, scheme.fontSize, scheme.file);
        const QString base = QFileInfo(scheme.file).completeBaseName();
        WriteTextFile(dir.filePath(scheme.file),
                      QStringLiteral("[Scheme]\nStyleSheet=%1.qss\nFrameStyleSheet=%1-frame.qss\nFontPointSize=%2\n"
                                     "[Palette]\nWindow=%3\n")
                          .arg(base)
                          .arg(scheme.fontPointSize)
                          .arg(scheme.window));
        WriteTextFile(dir.filePath(base + QStringLiteral(".qss")),
                      QStringLiteral("/* colours %1 */ QMenu { color: #010203; }\n").arg(scheme.file));
        WriteTextFile(dir.filePath(base + QStringLiteral("-frame.qss")),
                      QStringLiteral("/* frame %1 */ QToolBar { border: none; }\n").arg(scheme.file));
    }
    WriteTextFile(dir.filePath(QStringLiteral("skin.ini")), skinIni);
}

} // namespace testsupport
