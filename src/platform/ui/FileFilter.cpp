/*
 * Splits a filter string into description and pattern pairs, then renders each pair as a Qt name
 * filter.
 */
#include "platform/ui/FileFilter.h"

namespace platform::ui {

QList<FileFilterEntry> ParseFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FileFilterEntry> entries;
    // Takes the parts two at a time and stops before an unpaired last one: "A|*.a;|B" has three
    // parts, so only A with "*.a" is kept.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry entry{parts.at(i), {}};
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'))) {
            if (!pattern.trimmed().isEmpty())
                entry.patterns.append(pattern.trimmed());
        }
        if (!entry.patterns.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QStringList ToQtNameFilters(const QString& filter) {
    QStringList nameFilters;
    for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
        QStringList patterns;
        // Only an exact "*.*" is replaced, so "All|*.*" gives "All (*)".
        for (const QString& pattern : entry.patterns)
            patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        nameFilters.append(entry.description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return nameFilters;
}

} // namespace platform::ui
