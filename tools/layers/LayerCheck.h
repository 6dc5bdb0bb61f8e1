#pragma once

#include "FolderIncludes.h"
#include "LayerOrder.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace layers {

// What keeps the source folders in their layers: every folder has a place in
// the order, and no include reaches a folder on the same line or above.
// Each problem is one line, "<file>:<line>: ..." where a line is to blame.
QStringList LayerProblems(const QStringList& folders, const QList<FolderInclude>& includes,
                          const LayerOrder& order);

// The groups of folders that depend on each other round a cycle, each sorted,
// largest group first: what stands between the folders and any order.
QList<QStringList> FolderCycles(const QStringList& folders, const QList<FolderInclude>& includes);

} // namespace layers
