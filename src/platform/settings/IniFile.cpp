#include "platform/settings/IniFile.h"

#include "platform/sys/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace platform::settings {

namespace {

// The leading whole number of a profile value, as the profile functions read
// it: blanks, a sign, then decimal digits; out-of-range numbers saturate.
int LeadingInt(const QString& value) {
    qsizetype i = 0;
    while (i < value.size() && (value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < value.size() && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+')))
        negative = value.at(i++) == QLatin1Char('-');
    qint64 number = 0;
    for (; i < value.size() && value.at(i).isDigit() && value.at(i).unicode() < 128; ++i) {
        number = number * 10 + value.at(i).digitValue();
        if (number > qint64(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (negative)
        number = -number;
    return int(std::clamp<qint64>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

IniFile::IniFile(QString path) : mPath(std::move(path)) {}

IniDocument IniFile::Load() const {
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return IniDocument::Parse(sys::DecodeText(file.readAll()));
}

bool IniFile::MayWrite() const {
    const QFileInfo info(mPath);
    // A read-only file refuses the write, as on Windows, even for a user (the
    // administrator) whom the file system would let through.
    return !info.exists() || (info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner));
}

bool IniFile::Save(const IniDocument& document) const {
    if (!MayWrite())
        return false;
    QSaveFile file(mPath);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(sys::EncodeText(document.ToText()));
    return file.commit();
}

std::optional<QString> IniFile::Read(const QString& section, const QString& key) const {
    return Load().Value(section, key);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return Read(section, key).value_or(defaultValue);
}

int IniFile::ReadInt(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> value = Read(section, key);
    if (!value || value->isEmpty())
        return defaultValue;
    return LeadingInt(*value);
}

QList<IniEntry> IniFile::ReadSection(const QString& section) const {
    return Load().Entries(section);
}

QStringList IniFile::SectionNames() const {
    return Load().SectionNames();
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return false;
    IniDocument document = Load();
    // The program stores many settings again unchanged (window places, last
    // choices); the file is then left as it is rather than replaced.
    if (document.Value(section, key) == value)
        return MayWrite();
    document.SetValue(section, key, value);
    return Save(document);
}

bool IniFile::DeleteKey(const QString& section, const QString& key) {
    IniDocument document = Load();
    return !document.RemoveKey(section, key) || Save(document);
}

bool IniFile::DeleteSection(const QString& section) {
    IniDocument document = Load();
    return !document.RemoveSection(section) || Save(document);
}

} // namespace platform::settings
