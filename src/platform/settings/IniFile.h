#pragma once

#include "platform/settings/IniDocument.h"

#include <QString>
#include <QStringList>

#include <optional>

// One INI file, read and written the way the Windows private-profile
// functions do it. Every call reads the file afresh and every write saves it
// at once, so two objects on the same file always agree. Reads never fail: a
// missing file, section or key gives the default. A write creates the file
// (not its folder), the section and the key, and answers false when the file
// cannot be written. Files are written in the system code page with CR LF
// line ends; reading also takes a GBK file (see platform/sys/CodePage.h).
namespace platform::settings {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& Path() const { return mPath; }

    // The key's value, blanks and enclosing quotation marks removed; the
    // default only when the key is missing (a present, empty key gives "").
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // The key's value, or nullopt when the file, section or key is missing.
    std::optional<QString> Read(const QString& section, const QString& key) const;

    // The whole number at the start of the key's value (sign and decimal
    // digits; 0 when the value does not start with one); the default when the
    // key is missing or its value is empty.
    int ReadInt(const QString& section, const QString& key, int defaultValue) const;

    // The keys of a section with their values, in file order.
    QList<IniEntry> ReadSection(const QString& section) const;

    QStringList SectionNames() const;

    bool WriteString(const QString& section, const QString& key, const QString& value);

    // Deleting what is not there succeeds and leaves the file untouched.
    bool DeleteKey(const QString& section, const QString& key);
    bool DeleteSection(const QString& section);

private:
    IniDocument Load() const;
    bool Save(const IniDocument& document) const;
    bool MayWrite() const;

    QString mPath;
};

} // namespace platform::settings
