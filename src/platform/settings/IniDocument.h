#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The text of an INI file as lines, read and edited with the rules of the
// Windows private-profile functions: section and key names compare without
// regard to case, values lose the blanks around them and one pair of
// enclosing quotation marks, and an edit leaves every other line (comments,
// blank lines, order) as it was. No file access here: see IniFile.
namespace platform::settings {

struct IniEntry {
    QString key;
    QString value;

    friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

class IniDocument {
public:
    static IniDocument Parse(const QString& text);

    // The lines joined by CR LF, each line ended by one.
    QString ToText() const;

    // The value of a key; nullopt when the section or the key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // The sections in file order, each name once.
    QStringList SectionNames() const;

    // The keys of a section with their values, in file order.
    QList<IniEntry> Entries(const QString& section) const;

    // Replaces the key's value, or adds the key at the end of its section,
    // or adds the section at the end of the text.
    void SetValue(const QString& section, const QString& key, const QString& value);

    // Remove the key's line, or the section with all its lines; false when
    // there was nothing to remove.
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);

private:
    enum class LineKind { Other, Section, Entry };
    struct Line {
        QString text;
        LineKind kind = LineKind::Other;
        QString name;  // the section's or the key's name
        QString value; // an entry's value as Windows reads it
    };

    static Line ParseLine(const QString& text);
    static Line MakeEntry(const QString& key, const QString& value);
    // The index of the key's line, or -1.
    qsizetype FindEntry(const QString& section, const QString& key) const;
    // The index of the section's header line, or -1.
    qsizetype FindSection(const QString& section) const;
    // Visits the lines inside sections of that name (headers excluded).
    template <typename Visit>
    void ForEachLineIn(const QString& section, Visit visit) const;

    std::vector<Line> mLines;
};

} // namespace platform::settings
