/*
 * Holds INI text as a list of lines, each with its raw text and the kind, name and value parsed
 * from it. Reading looks at the parsed parts and writing puts out the raw text, so comments, blank
 * lines and odd spacing survive an edit elsewhere. Lookups ignore case and outer blanks, and treat
 * sections that share a name as one. Edits build a new line as text and parse it again, which
 * keeps both halves of a line in agreement.
 */
#include "platform/settings/IniDocument.h"

namespace platform::settings {

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs, as Windows trims profile text; a full-width space
// belongs to the value.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Takes off one pair of equal quotes. A lone quote is too short to be a pair, and "a' with two
// different marks stays as it is.
QString Unquote(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back()
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The raw text is stored untouched, whatever the parts turn out to be. Blank lines and those
// starting with ";" stay Other, which lookups pass over.
IniDocument::Line IniDocument::ParseLine(const QString& text) {
    Line line{text, LineKind::Other, {}, {}};
    const QString content = TrimBlanks(text);
    if (content.isEmpty() || content.startsWith(QLatin1Char(';')))
        return line;
    if (content.startsWith(QLatin1Char('['))) {
        const qsizetype close = content.indexOf(QLatin1Char(']'));
        line.kind = LineKind::Section;
        // Text after the bracket is ignored, and a missing bracket is tolerated: "[Main] x" and
        // "[Main" both name the section Main.
        line.name = TrimBlanks(content.mid(1, close < 0 ? -1 : close - 1));
        return line;
    }
    // The first "=" divides the line, so "a=b=c" has the name a and the value "b=c". A line
    // without one is an entry with an empty value.
    const qsizetype equals = content.indexOf(QLatin1Char('='));
    line.kind = LineKind::Entry;
    line.name = TrimBlanks(content.left(equals < 0 ? content.size() : equals));
    if (equals >= 0)
        line.value = Unquote(TrimBlanks(content.mid(equals + 1)));
    return line;
}

// Goes through ParseLine, so the value held is the one a reload would give: outer blanks and a
// pair of quotes are gone from it, though they remain in the raw text.
IniDocument::Line IniDocument::MakeEntry(const QString& key, const QString& value) {
    return ParseLine(key + QLatin1Char('=') + value);
}

IniDocument IniDocument::Parse(const QString& text) {
    IniDocument document;
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting leaves an empty piece after the final line end. Just one is dropped, so real blank
    // lines at the end are kept, and empty text gives a document with no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the final line end
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        document.mLines.push_back(ParseLine(line));
    }
    return document;
}

// Each line ends in CR LF, the last one too, even if the text that was read used bare LF or had no
// final line end.
QString IniDocument::ToText() const {
    QString text;
    for (const Line& line : mLines)
        text += line.text + QLatin1String("\r\n");
    return text;
}

// Visits the non-header lines of every section with this name, in file order, until visit returns
// true. Lines before the first header belong to no section and are not reached. The caller trims
// the section name.
template <typename Visit>
void IniDocument::ForEachLineIn(const QString& section, Visit visit) const {
    bool inside = false;
    for (qsizetype i = 0; i < qsizetype(mLines.size()); ++i) {
        const Line& line = mLines[size_t(i)];
        if (line.kind == LineKind::Section)
            inside = SameName(line.name, section);
        else if (inside && visit(i, line))
            return;
    }
}

// Gives the position in mLines of the first matching entry, or -1. With duplicate keys the first
// one counts, even across repeated sections.
qsizetype IniDocument::FindEntry(const QString& section, const QString& key) const {
    qsizetype found = -1;
    const QString name = TrimBlanks(key);
    ForEachLineIn(TrimBlanks(section), [&](qsizetype i, const Line& line) {
        if (line.kind == LineKind::Entry && SameName(line.name, name))
            found = i;
        return found >= 0;
    });
    return found;
}

qsizetype IniDocument::FindSection(const QString& section) const {
    const QString name = TrimBlanks(section);
    for (qsizetype i = 0; i < qsizetype(mLines.size()); ++i) {
        const Line& line = mLines[size_t(i)];
        if (line.kind == LineKind::Section && SameName(line.name, name))
            return i;
    }
    return -1;
}

// No value means the key is absent; a key with nothing after its "=" gives an empty string
// instead.
std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const qsizetype index = FindEntry(section, key);
    if (index < 0)
        return std::nullopt;
    return mLines[size_t(index)].value;
}

// A section that occurs several times is listed once, in the spelling of its first header.
QStringList IniDocument::SectionNames() const {
    QStringList names;
    for (const Line& line : mLines) {
        if (line.kind == LineKind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QList<IniEntry> IniDocument::Entries(const QString& section) const {
    QList<IniEntry> entries;
    ForEachLineIn(TrimBlanks(section), [&](qsizetype, const Line& line) {
        if (line.kind == LineKind::Entry)
            entries.append({line.name, line.value});
        // Never stops early, so duplicate keys and the entries of repeated sections are all
        // listed.
        return false;
    });
    return entries;
}

// Replaces the first matching entry in place, or adds the key to the first section of that name,
// or appends a new section at the end.
void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    if (const qsizetype existing = FindEntry(section, key); existing >= 0) {
        // The key keeps the spelling it has in the file.
        mLines[size_t(existing)] = MakeEntry(mLines[size_t(existing)].name, value);
        return;
    }
    const qsizetype header = FindSection(section);
    if (header < 0) {
        mLines.push_back(ParseLine(QLatin1Char('[') + TrimBlanks(section) + QLatin1Char(']')));
        mLines.push_back(MakeEntry(TrimBlanks(key), value));
        return;
    }
    // After the section's last key, so comments and blank lines that lead
    // into the next section stay with it.
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < qsizetype(mLines.size()); ++i) {
        const LineKind kind = mLines[size_t(i)].kind;
        if (kind == LineKind::Section)
            break;
        // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, the
        // new key goes in at 3. In a section without keys it goes right below the header.
        if (kind == LineKind::Entry)
            insertAt = i + 1;
    }
    mLines.insert(mLines.begin() + insertAt, MakeEntry(TrimBlanks(key), value));
}

bool IniDocument::RemoveKey(const QString& section, const QString& key) {
    const qsizetype index = FindEntry(section, key);
    if (index < 0)
        return false;
    mLines.erase(mLines.begin() + index);
    return true;
}

// Drops every section of this name with all its lines up to the next header, comments and blank
// lines included.
bool IniDocument::RemoveSection(const QString& section) {
    const QString name = TrimBlanks(section);
    std::vector<Line> kept;
    bool inside = false;
    for (Line& line : mLines) {
        if (line.kind == LineKind::Section)
            inside = SameName(line.name, name);
        if (!inside)
            kept.push_back(std::move(line));
    }
    // Compared before mLines is replaced; moving lines out leaves its size as it was, so a
    // difference means something was dropped.
    const bool removed = kept.size() != mLines.size();
    mLines = std::move(kept);
    return removed;
}

} // namespace platform::settings
