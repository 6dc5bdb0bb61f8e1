/*
 * Turns tab-separated tables into command bar controls, a catalogue of commands and icon maps.
 * ReadTable does the parsing for all of them and hands back rows keyed by column name, so the
 * order of columns in a file does not matter. Design rows go on from ReadDesignTable to FillBar,
 * which rebuilds the nesting from the level column, or to CatalogueOf, which filters them. Icon
 * tables take the other path, through ReadPictureTable. Bad input raises no error: unreadable
 * files give empty results and unreadable numbers give 0.
 */
#include "platform/cmdbars/BarDesign.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <map>

namespace platform::cmdbars {

namespace {

using Row = QHash<QString, QString>;

// Every data line of a tab-separated table keyed by the names of its header.
std::vector<Row> ReadTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.isEmpty())
        return {};
    const QStringList header = lines.first().trimmed().split(QLatin1Char('\t'));
    std::vector<Row> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Only the carriage return is cut. Trimming the whole line would also drop empty leading
        // cells and shift the others under the wrong column.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        Row row;
        // A short row simply lacks its last columns, and cells beyond the header are ignored.
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row.insert(header[c], cells[c]);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Case and outer blanks are ignored. An empty or unknown type becomes a Button.
ControlType TypeOf(const QString& text) {
    static const std::map<QString, ControlType> types{
        {QStringLiteral("popup"), ControlType::Popup},
        {QStringLiteral("toolbarlist"), ControlType::ToolbarList},
        {QStringLiteral("windowlist"), ControlType::WindowList},
    };
    auto found = types.find(text.trimmed().toLower());
    return found == types.end() ? ControlType::Button : found->second;
}

} // namespace

std::vector<DesignRow> ReadDesignTable(const QString& path) {
    std::vector<DesignRow> rows;
    for (const Row& cells : ReadTable(path)) {
        DesignRow row;
        row.level = cells.value(QStringLiteral("level")).toInt();
        row.type = TypeOf(cells.value(QStringLiteral("type")));
        row.id = cells.value(QStringLiteral("id")).toLong();
        row.caption = cells.value(QStringLiteral("caption"));
        row.beginGroup = cells.value(QStringLiteral("group")).trimmed() == QLatin1String("1");
        row.shortcut = cells.value(QStringLiteral("shortcut"));
        row.tooltip = cells.value(QStringLiteral("tooltip"));
        row.description = cells.value(QStringLiteral("description"));
        row.category = cells.value(QStringLiteral("category"));
        rows.push_back(std::move(row));
    }
    return rows;
}

void FillBar(CommandBar& bar, const std::vector<DesignRow>& rows) {
    // The bar each level adds to; level n + 1 opens under the last pop-up of level n.
    std::vector<CommandBar*> levels{&bar};
    for (const DesignRow& row : rows) {
        // A skipped row leaves levels as it was, so rows nested below it find no bar either and
        // are skipped too.
        if (row.level < 0 || size_t(row.level) >= levels.size() || !levels[size_t(row.level)])
            continue;
        CommandBarControl* control = levels[size_t(row.level)]->Add(row.type, row.id, row.caption);
        control->SetBeginGroup(row.beginGroup);
        control->SetShortcutText(row.shortcut);
        control->SetTooltipText(row.tooltip);
        control->SetDescriptionText(row.description);
        control->SetCategory(row.category);
        // Closes the pop-ups deeper than this row before its own entry is pushed. With a pop-up at
        // level 0, a button at 1 and a button at 0, levels goes from {bar, sub} to {bar, sub,
        // null} to {bar, null}; a following row of level 1 meets the null and is skipped.
        levels.resize(size_t(row.level) + 1);
        levels.push_back(control->SubBar());
    }
}

std::vector<CatalogueCommand> CatalogueOf(const std::vector<DesignRow>& rows) {
    std::vector<CatalogueCommand> commands;
    for (const DesignRow& row : rows)
        if (row.type == ControlType::Button && row.id > 0)
            commands.push_back({row.id, row.caption, row.category});
    return commands;
}

QHash<QString, QIcon> ReadPictureTable(const QString& tablePath, const QString& keyColumn,
                                       const QString& pictureFolder) {
    const QDir folder(pictureFolder);
    // Caches each picture name, also one without files, so rows sharing a name probe the folder
    // once.
    QHash<QString, QIcon> byName;
    QHash<QString, QIcon> pictures;
    for (const Row& cells : ReadTable(tablePath)) {
        const QString key = cells.value(keyColumn).trimmed();
        const QString name = cells.value(QStringLiteral("icon")).trimmed();
        if (key.isEmpty() || name.isEmpty())
            continue;
        if (!byName.contains(name)) {
            QIcon icon;
            for (int size : {16, 24, 32, 48}) {
                // The name "save" is tried as save-16.png, save-24.png, save-32.png and
                // save-48.png.
                const QString picture = folder.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size));
                if (QFile::exists(picture))
                    icon.addFile(picture, QSize(size, size));
            }
            byName.insert(name, icon);
        }
        if (!byName.value(name).isNull())
            pictures.insert(key, byName.value(name));
    }
    return pictures;
}

QHash<long, QIcon> ReadIconTable(const QString& tablePath, const QString& pictureFolder) {
    QHash<long, QIcon> icons;
    const QHash<QString, QIcon> pictures = ReadPictureTable(tablePath, QStringLiteral("id"), pictureFolder);
    // A key that is not a number converts to 0 and is dropped, just like id 0 itself.
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        if (const long id = it.key().toLong())
            icons.insert(id, it.value());
    return icons;
}

} // namespace platform::cmdbars
