// qvlayers: keeps the folders of src/ in one-way layers.
//   qvlayers check <source-root> <layer-order-file>
//       lists every include that reaches a folder on the same line of the
//       order or above it, and every folder the order leaves out; exits 1
//       when there is any (the test suite runs it on src/);
//   qvlayers cycles <source-root>
//       lists the groups of folders that include each other round a cycle,
//       with the includes between them: where to start when a folder graph
//       has no order yet.
#include "FolderIncludes.h"
#include "LayerCheck.h"
#include "LayerOrder.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QTextStream>

namespace {

const char* const kUsage =
    "usage:\n"
    "  qvlayers check <source-root> <layer-order-file>\n"
    "  qvlayers cycles <source-root>\n";

int Check(const QString& sourceRoot, const QString& orderFile, QTextStream& out) {
    layers::LayerOrder order;
    QString error;
    if (!order.Read(orderFile, error)) {
        out << error << '\n';
        return 2;
    }
    const QStringList folders = layers::SourceFolders(sourceRoot);
    if (folders.isEmpty()) {
        out << "no folders under " << sourceRoot << '\n';
        return 2;
    }
    const QStringList problems = layers::LayerProblems(folders, layers::ScanFolderIncludes(sourceRoot), order);
    for (const QString& problem : problems)
        out << problem << '\n';
    if (!problems.isEmpty()) {
        out << problems.size() << " include(s) or folder(s) out of the layer order in " << orderFile << '\n';
        return 1;
    }
    return 0;
}

int Cycles(const QString& sourceRoot, QTextStream& out) {
    const QList<layers::FolderInclude> includes = layers::ScanFolderIncludes(sourceRoot);
    const QList<QStringList> cycles = layers::FolderCycles(layers::SourceFolders(sourceRoot), includes);
    for (const QStringList& group : cycles) {
        out << "cycle of " << group.size() << " folders: " << group.join(QLatin1Char(' ')) << '\n';
        const QSet<QString> members(group.cbegin(), group.cend());
        QMap<QString, int> edgeIncludes;
        for (const layers::FolderInclude& include : includes) {
            if (members.contains(include.fromFolder) && members.contains(include.toFolder))
                ++edgeIncludes[include.fromFolder + QStringLiteral(" -> ") + include.toFolder];
        }
        for (auto edge = edgeIncludes.cbegin(); edge != edgeIncludes.cend(); ++edge)
            out << "  " << edge.key() << ": " << edge.value() << " include(s)\n";
    }
    if (cycles.isEmpty())
        out << "no cycle between folders\n";
    return cycles.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("check"))
        return Check(args[1], args[2], out);
    if (args.size() == 2 && args[0] == QLatin1String("cycles"))
        return Cycles(args[1], out);
    QTextStream(stderr) << kUsage;
    return 2;
}
