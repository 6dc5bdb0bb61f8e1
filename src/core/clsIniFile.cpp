#include "clsIniFile.h"

#include "platform/settings/IniFile.h"
#include "platform/sys/CodePage.h"

namespace {

// The byte buffers the profile reads fill, less their terminating NUL.
constexpr qsizetype kReadStringBytes = 255;
constexpr qsizetype kReadStringExBytes = 511;

QString NoFileText() { return QStringLiteral("没有指定 INI 文件"); }

} // namespace

void clsIniFile::SpecifyIni(const QVariant& FilePathName, bool bForce) {
    // Blanks only: a tab or line break around the path is part of it.
    QString path = FilePathName.toString();
    while (path.startsWith(QLatin1Char(' ')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    mFilePath = path;
    mForce = bForce;
}

bool clsIniFile::NoIniFile() {
    if (mFilePath.isEmpty()) {
        ErrorMsg = NoFileText();
        return true;
    }
    ErrorMsg.clear();
    return false;
}

bool clsIniFile::WriteString(const QString& Section, const QString& KeyName, const QString& Value) {
    if (NoIniFile() && !mForce)
        return false;
    // A forced write without a path has no file to go to: the platform
    // refuses it like any other write it cannot do.
    platform::settings::IniFile file(mFilePath);
    if (mFilePath.isEmpty() || !file.WriteString(Section, KeyName, Value)) {
        ErrorMsg = QStringLiteral("写入失败");
        return false;
    }
    return true;
}

QString clsIniFile::ReadString(const QString& Section, const QString& KeyName) {
    if (NoIniFile())
        return {};
    const QString value = platform::settings::IniFile(mFilePath).ReadString(Section, KeyName);
    return platform::sys::LeftByEncodedLength(value, kReadStringBytes);
}

QVariant clsIniFile::ReadStringEx(const QString& Section, const QString& KeyName, const QVariant& Default) {
    if (NoIniFile())
        return QString();
    const QString value = platform::settings::IniFile(mFilePath).ReadString(Section, KeyName);
    if (value.isEmpty())
        return Default;
    // The buffer holds at most 511 bytes; NULs in it read as blanks.
    QString copied = platform::sys::LeftByEncodedLength(value, kReadStringExBytes);
    copied.replace(QChar(0), QLatin1Char(' '));
    return copied.trimmed();
}

long clsIniFile::ReadInt(const QString& Section, const QString& KeyName) {
    // Without a path every key reads as missing.
    if (mFilePath.isEmpty()) {
        ErrorMsg = QStringLiteral("不能读取");
        return 0;
    }
    const platform::settings::IniFile file(mFilePath);
    // Two reads with different defaults tell a key holding 0 from a missing one.
    if (const int first = file.ReadInt(Section, KeyName, 0); first != 0)
        return first;
    if (const int second = file.ReadInt(Section, KeyName, 1); second != 1)
        return second;
    ErrorMsg = QStringLiteral("不能读取");
    return 0;
}
