#pragma once

#include <QHash>
#include <QString>

#include <vector>

#include "platform/cmdbars/CommandBarControl.h"
#include "platform/cmdbars/CommandBars.h"

// A window's designed command bars as tables: one row per control, the
// columns named by the first line (tab-separated, UTF-8). Known columns:
// level (0 a control of the bar, 1 of the pop-up above it, ...), type
// (button, popup, toolbarlist, windowlist), id, caption, group (1: separator
// above), shortcut, tooltip, description, category. Missing columns read as
// empty or 0.
namespace platform::cmdbars {

struct DesignRow {
    int level = 0;
    ControlType type = ControlType::Button;
    long id = 0;
    QString caption;
    bool beginGroup = false;
    QString shortcut;
    QString tooltip;
    QString description;
    QString category;
};

// The rows of a design table; empty when the file cannot be read.
std::vector<DesignRow> ReadDesignTable(const QString& path);

// Appends the rows to the bar, each row of level n + 1 going into the pop-up
// of the last row of level n. A row whose pop-up parent is missing is skipped.
void FillBar(CommandBar& bar, const std::vector<DesignRow>& rows);

// The commands of a catalogue table that can stand on a toolbar as a button
// (pop-ups and lists left out), each with its category.
std::vector<CatalogueCommand> CatalogueOf(const std::vector<DesignRow>& rows);

// Pictures by key from a table with a key column and the column icon (a
// picture name); each picture is looked up in the folder as
// <name>-<size>.png for every size present, so it draws sharp in 16, 24 and
// 32 pixels. Keys whose picture is missing are left out.
QHash<QString, QIcon> ReadPictureTable(const QString& tablePath, const QString& keyColumn,
                                       const QString& pictureFolder);
// The same by command id (key column "id").
QHash<long, QIcon> ReadIconTable(const QString& tablePath, const QString& pictureFolder);

} // namespace platform::cmdbars
