#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace layers {

// The order the folders of src/ stack in, read from a text file: one layer a
// line, lowest first; the folders on one line are siblings. Blank lines and
// text after '#' are ignored.
class LayerOrder {
public:
    // Reads the order; on failure returns false and sets error.
    bool Read(const QString& path, QString& error);
    bool Parse(const QString& text, QString& error);

    bool Contains(const QString& folder) const { return level_.contains(folder); }
    // A folder may include another only when that one sits on a lower line.
    bool MayInclude(const QString& from, const QString& to) const;
    QStringList Folders() const { return level_.keys(); }

private:
    QHash<QString, int> level_;
};

} // namespace layers
