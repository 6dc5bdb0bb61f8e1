/*
 * Checks the include rules between the top-level folders of a source tree. Each test writes a
 * small tree to disk, scans it with SourceFolders and ScanFolderIncludes, and hands the result
 * either to LayerProblems together with a parsed order or to FolderCycles, which needs no order.
 * The expected lists are exact, so their sequence and wording are fixed as well.
 */
#include "layers/FolderIncludes.h"
#include "layers/LayerCheck.h"
#include "layers/LayerOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace layerchecktests {

namespace {

// A small source root written file by file.
class SourceTree {
public:
    // Creates missing parent folders and replaces a file that already exists, which the cycle test
    // uses to change its tree. It returns void because ASSERT_TRUE cannot be used in a function
    // with a result.
    void Write(const QString& path, const QByteArray& text) {
        const QString full = dir_.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Root() const { return dir_.path(); }

    // Scans the disk on each call, so it sees the files as they are at that moment.
    QStringList Problems(const QString& orderText) const {
        layers::LayerOrder order;
        QString error;
        EXPECT_TRUE(order.Parse(orderText, error)) << error.toStdString();
        return layers::LayerProblems(layers::SourceFolders(Root()), layers::ScanFolderIncludes(Root()), order);
    }

private:
    QTemporaryDir dir_;
};

// Each line is one layer, from the lowest up. Folders on the same line are siblings and may not
// include each other; blank lines and text after # do not count.
const QString kOrder = QStringLiteral("# lowest first\n"
                                      "core\n"
                                      "\n"
                                      "grid lists   # siblings\n"
                                      "shell\n");

TEST(LayerCheckTest, DownwardIncludesPassAndEveryUpwardOrSiblingOneIsNamedWithItsLine) {
    SourceTree tree;
    tree.Write("core/Text.h", "#pragma once\n#include <QString>\n#include \"Numbers.h\"\n");
    tree.Write("core/Numbers.h", "#pragma once\n");
    tree.Write("grid/Grid.cpp", "#include \"Grid.h\"\n#include \"core/Text.h\"\n#include \"grid/Cells.h\"\n");
    tree.Write("grid/sub/Cells.cpp", "#include \"core/Numbers.h\"\n\n#  include \"shell/Main.h\"\n");
    tree.Write("lists/Lists.cpp", "// #include \"shell/Main.h\" in a comment is not an include\n"
                                  "#include \"grid/Grid.h\"\n");
    tree.Write("shell/Main.cpp", "#include \"core/Text.h\"\n#include \"grid/Grid.h\"\n#include \"lists/Lists.h\"\n");
    // Only the third include is a problem: platform is no folder of this tree, and the scan passes
    // over includes in angle brackets.
    tree.Write("core/Log.cpp", "#include \"platform/Qt.h\"\n#include <grid/Grid.h>\n#include \"shell/Main.h\"\n");
    // Not a source file, so its upward include must not show up.
    tree.Write("core/notes.txt", "#include \"shell/Main.h\"\n");

    EXPECT_EQ(tree.Problems(kOrder),
              QStringList({
                  "core/Log.cpp:3: core/ includes \"shell/Main.h\", which is not in a lower layer",
                  "grid/sub/Cells.cpp:3: grid/ includes \"shell/Main.h\", which is not in a lower layer",
                  "lists/Lists.cpp:2: lists/ includes \"grid/Grid.h\", which is not in a lower layer",
              }));
}

TEST(LayerCheckTest, AFolderLeftOutOfTheOrderIsReportedOnceAndNotItsIncludes) {
    SourceTree tree;
    tree.Write("core/Text.h", "#pragma once\n");
    // extra includes shell and shell includes extra, yet neither include is reported, since a
    // folder without a layer is neither above nor below another.
    tree.Write("extra/Extra.cpp", "#include \"core/Text.h\"\n#include \"shell/Main.h\"\n");
    tree.Write("shell/Main.cpp", "#include \"extra/Extra.h\"\n");

    // grid and lists are in the order but not in the tree, which is accepted.
    EXPECT_EQ(tree.Problems(kOrder), QStringList({"extra/: the folder has no place in the layer order"}));
}

TEST(LayerCheckTest, AnOrderListingAFolderTwiceOrNoneIsRefused) {
    layers::LayerOrder order;
    QString error;
    EXPECT_FALSE(order.Parse(QStringLiteral("core\ngrid\ncore grid2\n"), error));
    EXPECT_EQ(error, QStringLiteral("line 3: core is listed twice"));
    EXPECT_FALSE(order.Parse(QStringLiteral("# nothing\n\n"), error));
    EXPECT_FALSE(order.Read(QStringLiteral("/nonexistent/layers.txt"), error));
}

TEST(LayerCheckTest, CyclesGroupTheFoldersThatReachEachOther) {
    SourceTree tree;
    tree.Write("core/A.h", "#pragma once\n");
    // grid reaches lists, lists reaches shell and shell reaches grid again, which makes one group;
    // x and y make another. core and app stay out, as no chain of includes leads from them back to
    // themselves.
    tree.Write("grid/G.cpp", "#include \"core/A.h\"\n#include \"lists/L.h\"\n");
    tree.Write("lists/L.cpp", "#include \"shell/S.h\"\n");
    tree.Write("shell/S.cpp", "#include \"grid/G.h\"\n");
    tree.Write("app/Main.cpp", "#include \"core/A.h\"\n");
    tree.Write("x/X.cpp", "#include \"y/Y.h\"\n");
    tree.Write("y/Y.cpp", "#include \"x/X.h\"\n");

    const QStringList folders = layers::SourceFolders(tree.Root());
    EXPECT_EQ(layers::FolderCycles(folders, layers::ScanFolderIncludes(tree.Root())),
              QList<QStringList>({{"grid", "lists", "shell"}, {"x", "y"}}));

    // Changing one file in each group is enough to break both cycles. The folder list from before
    // can be reused because no folder is added or removed.
    tree.Write("shell/S.cpp", "#include \"core/A.h\"\n");
    tree.Write("y/Y.cpp", "\n");
    EXPECT_TRUE(layers::FolderCycles(folders, layers::ScanFolderIncludes(tree.Root())).isEmpty());
}

} // namespace

} // namespace layerchecktests
