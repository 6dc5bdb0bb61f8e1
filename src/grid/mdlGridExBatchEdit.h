#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace platform::grid {
class GridControl;
}

// One field set to one value over the selected rows of a list (written to
// the list's table) or of a bill being edited (written to its lines).
namespace mdlGridEx {

// What the question offers: the grid's columns as key and caption (columns
// the user may not see are left out), the grid type under which the box
// remembers the last field, and the group table whose names it lists for
// the field GroupID.
struct BatchEditRequest {
    struct Field {
        QString key;
        QString caption;
    };
    std::vector<Field> fields;
    long gridType = 0;
    QString groupTable;
};

// The answer: the chosen field's key, the value text, and for a value
// chosen from the list its index (from 0, -1 when typed) and item data.
struct BatchEditAnswer {
    QString fieldKey;
    QString valueText;
    int listIndex = -1;
    QVariant itemData;
};

// Asks the question (the multi-purpose input box in its field-pick mode);
// nothing when the user cancels. The input box registers itself; without
// one no batch edit runs.
using BatchEditPrompt = std::function<std::optional<BatchEditAnswer>(const BatchEditRequest&)>;
void SetBatchEditPrompt(BatchEditPrompt prompt);

// Writes the value into the chosen field of each selected row's record
// (core::gDbAdo, by the row's ID cell), as a bound value, and into the
// row's cell once its statement succeeded. Reference fields (GroupID,
// ObjID, ...) take the chosen item's ID.
void GridBatchEdit(platform::grid::GridControl& grid, const QString& table, const QString& groupTable);

// Copies a bill line's cells into its line object (the bill editor's).
using LineUpdater = std::function<void(platform::grid::GridControl& grid, int row)>;

// Writes the value into the chosen column of each selected line and hands
// the line to updateLine; nothing is written to a database.
void GridBatchEditMtl(platform::grid::GridControl& grid, long gridType, const LineUpdater& updateLine);

} // namespace mdlGridEx
