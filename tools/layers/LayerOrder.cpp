/*
 * Turns the text of a layer order into one level number per folder and compares those numbers to
 * decide which includes are allowed. Read only loads the file; Parse does the work and replaces
 * any order held before.
 */
#include "LayerOrder.h"

#include <QFile>
#include <QRegularExpression>

namespace layers {

bool LayerOrder::Read(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read the layer order %1: %2").arg(path, file.errorString());
        return false;
    }
    return Parse(QString::fromUtf8(file.readAll()), error);
}

bool LayerOrder::Parse(const QString& text, QString& error) {
    level_.clear();
    int level = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString content = lines[i].section(QLatin1Char('#'), 0, 0);
        const QStringList folders = content.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (folders.isEmpty())
            continue;
        for (const QString& folder : folders) {
            if (level_.contains(folder)) {
                error = QStringLiteral("line %1: %2 is listed twice").arg(i + 1).arg(folder);
                // Drops the lines already taken in, so a failed parse leaves no partial order to
                // query.
                level_.clear();
                return false;
            }
            level_.insert(folder, level);
        }
        // Reached only by lines that name a folder: "base", a blank line, then "ui app" give base
        // 0 and both others 1.
        ++level;
    }
    if (level_.isEmpty()) {
        error = QStringLiteral("the layer order lists no folder");
        return false;
    }
    return true;
}

// The strict comparison refuses siblings, and a folder without a level on either side gives false.
bool LayerOrder::MayInclude(const QString& from, const QString& to) const {
    const auto fromLevel = level_.constFind(from);
    const auto toLevel = level_.constFind(to);
    return fromLevel != level_.cend() && toLevel != level_.cend() && *toLevel < *fromLevel;
}

} // namespace layers
