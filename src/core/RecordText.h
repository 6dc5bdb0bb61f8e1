#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// A record written out as text by the columns of its grid type, for showing or
// copying the selected record of a list window or input form.
namespace core {

// What the record text reads of one column of a grid definition.
struct GridColumnText {
    QString Key;      // the field shown in the column
    QString Caption;
    int DataType = 0; // 7: a date
    bool Hidden = false;
};

// The columns of a grid type in their order: the grid toolkit's cached
// definition, or one loaded for the occasion when the cache lacks it. The
// grid toolkit sits above the core services and registers this at start-up;
// until then every grid type has no columns.
using GridColumnsLookup = std::function<std::vector<GridColumnText>(int gridType)>;
void SetGridColumnsLookup(GridColumnsLookup lookup);
void ResetGridColumnsLookup();

} // namespace core

namespace mdlJxc {

// One line "Caption: value" with CR LF per shown column of the grid type, for
// the record rs stands on. Every column but the definition's last one is
// shown, except hidden ones (unless flag is 1), GroupName in any letter case,
// "Age" spelt exactly so, and columns whose field rs lacks. Date columns
// show yyyy-MM-dd. Empty when rs has no rows; failures are logged and give Empty.
// Columns whose keys are in leftOut (any letter case) are not written: the
// confidential columns a user may not see.
QVariant GetTextFromRs(int gridType, platform::db::Recordset* rs, int flag, const QStringList& leftOut = {});

} // namespace mdlJxc
