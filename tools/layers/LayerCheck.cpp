/*
 * Judges a list of folder includes in two independent ways. LayerProblems measures it against a
 * given order and words each breach as one line of text, while FolderCycles needs no order and
 * finds the folders that reach each other. Neither keeps state between calls, so one scan can feed
 * both.
 */
#include "LayerCheck.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace layers {

QStringList LayerProblems(const QStringList& folders, const QList<FolderInclude>& includes,
                          const LayerOrder& order) {
    QStringList problems;
    for (const QString& folder : folders) {
        if (!order.Contains(folder))
            problems << QStringLiteral("%1/: the folder has no place in the layer order").arg(folder);
    }
    for (const FolderInclude& include : includes) {
        if (!order.Contains(include.fromFolder) || !order.Contains(include.toFolder))
            continue; // reported above, once for the folder
        if (!order.MayInclude(include.fromFolder, include.toFolder))
            problems << QStringLiteral("%1:%2: %3/ includes \"%4\", which is not in a lower layer")
                            .arg(include.file)
                            .arg(include.line)
                            .arg(include.fromFolder, include.header);
    }
    return problems;
}

QList<QStringList> FolderCycles(const QStringList& folders, const QList<FolderInclude>& includes) {
    QHash<QString, QSet<QString>> edges;
    for (const FolderInclude& include : includes)
        edges[include.fromFolder].insert(include.toFolder);

    // Tarjan's strongly connected components.
    QHash<QString, int> index;
    QHash<QString, int> lowLink;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> cycles;
    int next = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QString&)> visit = [&](const QString& folder) {
        index[folder] = lowLink[folder] = next++;
        stack << folder;
        onStack.insert(folder);
        QStringList targets = edges.value(folder).values();
        // QSet has no fixed order, so sorting keeps the visits, and the order of equally large
        // groups, the same from run to run.
        targets.sort();
        for (const QString& target : targets) {
            if (!index.contains(target)) {
                visit(target);
                lowLink[folder] = std::min(lowLink[folder], lowLink[target]);
            } else if (onStack.contains(target)) {
                // A visited target that has left the stack belongs to a finished group and must
                // not lower this number.
                lowLink[folder] = std::min(lowLink[folder], index[target]);
            }
        }
        // Only the first visited folder of a group keeps its own index. With a -> b -> a, a gets 0
        // and b gets 1; b drops to 0 and returns, then a, still 0, pops both.
        if (lowLink[folder] != index[folder])
            return;
        QStringList group;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            group << member;
        } while (member != folder);
        // A folder alone in its group is on no cycle with another.
        if (group.size() > 1) {
            group.sort();
            cycles << group;
        }
    };
    for (const QString& folder : folders) {
        if (!index.contains(folder))
            visit(folder);
    }
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const QStringList& a, const QStringList& b) { return a.size() > b.size(); });
    return cycles;
}

} // namespace layers
