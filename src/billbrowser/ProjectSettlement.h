#pragma once

#include <QString>

namespace billbrowser {

// Whether an approval item must carry "同意" before its project may settle:
// items marked as needed, except the tank cleaning of a pipeline project
// ("管线") and the pipeline table of every other kind of project.
bool IsSettlementItemRequired(long needAuth, const QString& caption, const QString& projectKind);

} // namespace billbrowser
