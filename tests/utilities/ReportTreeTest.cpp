/*
 * Builds trees of clsRpt nodes in three ways, from database rows, from a folder on disk and by
 * hand, and checks their order, keys and file names. InitEx takes an open recordset of the top
 * rows and fetches the children of each row through the database object, so both must stay open
 * during the call. The tests on hand-made trees cover placing, page totals and removal by file
 * name, which also reaches into sub-folders. Positions passed to Item, and those for placing a
 * node, count from 1.
 */
#include "utilities/clsRpt.h"

#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reporttreetests {

namespace {

// Makes a node that belongs to no tree yet; the tree it is added to sets its Parent.
clsRptPtr Node(const char* key, const char* fileName, qint32 pages = 0, bool folder = false) {
    auto node = std::make_shared<clsRpt>();
    node->Key = QString::fromLatin1(key);
    node->FileName = QString::fromLatin1(fileName);
    node->PageNumber = pages;
    node->IsFolder = folder;
    return node;
}

// Lists the keys of the direct children in order, so one comparison checks content, order and
// count together.
QStringList Keys(const clsRpt& node) {
    QStringList keys;
    for (const clsRptPtr& child : node.Children())
        keys << child->Key;
    return keys;
}

TEST(ReportTree, TableRowsBecomeTemplatesAndFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpt.sys"));
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(path));
    platform::db::DbGate11 db;
    db.DataSource = path;
    ASSERT_TRUE(db.OpenDB());
    // Rows 2 and 3 hang under row 1 with their OrderNo reversed, so the expected order 3, 2 cannot
    // come from the order of insertion or of the IDs.
    for (const char* sql :
         {"CREATE TABLE RptList (ID int PRIMARY KEY, ParentID int, FileName varchar(50), "
          "RptType int, OrderNo int)",
          "INSERT INTO RptList VALUES (1, 0, '100', 2, 1)", "INSERT INTO RptList VALUES (2, 1, '7', 0, 2)",
          "INSERT INTO RptList VALUES (3, 1, '8', 0, 1)", "INSERT INTO RptList VALUES (4, 0, 'abc', 1.6, 2)",
          "INSERT INTO RptList VALUES (5, 0, '1234567.50', 0, 3)"})
        ASSERT_TRUE(db.ExecSql(QString::fromLatin1(sql))) << sql;
    const auto top = db.OpenRs(QStringLiteral("Select * From RptList Where ParentID=0 Order By OrderNo"));
    ASSERT_TRUE(top);
    clsRpt root;
    root.InitEx(db, *top);
    // A node's key is its ID followed by K, so row 4 becomes "4K".
    ASSERT_EQ(Keys(root), (QStringList{"1K", "4K", "5K"}));
    const clsRptPtr folder = root.Item(QStringLiteral("1K"));
    EXPECT_TRUE(folder->IsFolder);
    EXPECT_EQ(folder->RptType, 2);
    EXPECT_EQ(Keys(*folder), (QStringList{"3K", "2K"})) << "children in OrderNo order";
    EXPECT_EQ(root.Item(2)->FileName, QStringLiteral("0")) << "a file name that is no number";
    EXPECT_FALSE(root.Item(2)->IsFolder);
    // File names from the table pass through a number: the trailing zero of 1234567.50 is lost,
    // and abc above turns into 0.
    EXPECT_EQ(root.Item(3)->FileName, QStringLiteral("1234567.5")) << "written as the system writes numbers";
    EXPECT_EQ(root.FindItem(QStringLiteral("2K"))->FileName, QStringLiteral("7"));
    // The path is put together from the file names on the way down, not from the IDs: row 1 is
    // named 100 and row 2 is named 7.
    EXPECT_EQ(root.FindItem(QStringLiteral("2K"))->GetFileName(), QStringLiteral("\\100\\7"));
}

TEST(ReportTree, AFolderOnDiskGivesItsTemplatesThenItsSubFolders) {
    QTemporaryDir dir;
    for (const char* name : {"b.tab", "a.tab", "notes.txt", "sub/c.tab"}) {
        // Opening a file for writing does not create its folder, so "sub" has to be made first.
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(QString::fromLatin1(name))).path());
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    clsRpt root;
    root.Init(dir.path());
    QStringList names;
    for (const clsRptPtr& child : root.Children())
        names << child->FileName;
    // Templates are sorted by name although b.tab was created first, sub-folders follow them, and
    // notes.txt is left out because it is no .tab file.
    EXPECT_EQ(names, (QStringList{"a.tab", "b.tab", "sub"}));
    ASSERT_TRUE(root.Item(3)->IsFolder);
    EXPECT_EQ(root.Item(3)->Item(1)->FileName, QStringLiteral("c.tab"));
}

TEST(ReportTree, AddingPlacingRemovingAndPageTotals) {
    clsRpt root;
    root.Add(Node("A", "a.tab", 3));
    clsRptPtr folder = Node("F", "f", 0, true);
    root.Add(folder);
    folder->Add(Node("B", "b.tab", 4));
    qint64 total = 10;
    // The 4 pages inside the folder count too: 10 + 3 + 4.
    root.GetTotalPageNumberEx(total);
    EXPECT_EQ(total, 17) << "added to what the accumulator held";

    const struct {
        // Zero means that no position is given. A position past the end, such as 5 or 9 in a list
        // of two, puts the node last.
        int before;
        int after;
        QStringList keys;
    } placements[] = {
        {0, 0, {"A", "F", "N"}}, {1, 0, {"N", "A", "F"}}, {0, 1, {"A", "N", "F"}}, {5, 9, {"A", "F", "N"}}};
    for (const auto& p : placements) {
        clsRpt list;
        list.Add(Node("A", "a.tab"));
        list.Add(Node("F", "f"));
        EXPECT_NE(list.AddNew(Node("N", "n.tab"), p.before, p.after), nullptr);
        EXPECT_EQ(Keys(list), p.keys) << p.before << " " << p.after;
        // The refused node must not replace the first one, which the next line checks by its file
        // name.
        EXPECT_EQ(list.AddNew(Node("N", "other.tab")), nullptr) << "a key already present";
        EXPECT_EQ(list.Item(QStringLiteral("NK"))->FileName, QStringLiteral("n.tab")) << "held under its key and K";
        EXPECT_THROW(list.Item(QStringLiteral("N")), platform::AppError);
        EXPECT_EQ(list.Item(QStringLiteral("F"))->FileName, QStringLiteral("f")) << "Add keeps the key as it is";
    }

    EXPECT_FALSE(root.RemoveByFileName(QStringLiteral("none.tab")));
    EXPECT_EQ(Keys(root), (QStringList{"A", "F"}));
    // Adding removes the earlier node of that file name and then appends, so the new node goes to
    // the end and does not take the old place.
    root.Add(Node("A2", "a.tab", 1)); // the same file name replaces the earlier node
    EXPECT_EQ(Keys(root), (QStringList{"F", "A2"}));
    EXPECT_TRUE(root.RemoveByFileName(QStringLiteral("b.tab")));
    EXPECT_EQ(folder->Count(), 0) << "found inside the folder passed first";
    EXPECT_EQ(folder->Parent, &root);
}

TEST(ReportTree, ASameNamedTemplateInAFolderPassedFirstDoesNotSaveTheDirectOne) {
    clsRpt root;
    const clsRptPtr folder = Node("F", "f", 0, true);
    root.Add(folder);
    folder->Add(Node("B1", "b.tab"));
    root.Add(Node("B2", "b.tab"));
    ASSERT_EQ(Keys(root), (QStringList{"F", "B2"}));

    root.Add(Node("B3", "b.tab"));
    EXPECT_EQ(Keys(root), (QStringList{"F", "B3"})) << "the direct child of that name is replaced";
    EXPECT_EQ(folder->Count(), 0) << "the folder passed on the way is searched as well";

    folder->Add(Node("B4", "b.tab"));
    // One call removes both nodes of that name, the one in the folder and the direct child, so the
    // search must not end at its first match.
    EXPECT_TRUE(root.RemoveByFileName(QStringLiteral("b.tab")));
    EXPECT_EQ(Keys(root), (QStringList{"F"}));
    EXPECT_EQ(folder->Count(), 0);
}

TEST(ReportTree, AChildQueryThatFailsEndsTheWalk) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpt.sys"));
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(path));
    platform::db::DbGate11 db;
    db.DataSource = path;
    ASSERT_TRUE(db.OpenDB());
    // The rows come from elsewhere; with no RptList to look for children in,
    // the first row's query fails.
    for (const char* sql : {"CREATE TABLE Picked (ID int PRIMARY KEY, ParentID int, FileName varchar(50), "
                            "RptType int, OrderNo int)",
                            "INSERT INTO Picked VALUES (1, 0, '100', 2, 1)",
                            "INSERT INTO Picked VALUES (2, 0, '200', 2, 2)"})
        ASSERT_TRUE(db.ExecSql(QString::fromLatin1(sql))) << sql;
    const auto rows = db.OpenRs(QStringLiteral("Select * From Picked Order By OrderNo"));
    ASSERT_TRUE(rows);
    clsRpt root;
    // The first row is added as a node before its children are queried. The failed query then ends
    // the loop, so the second row never becomes a node.
    root.InitEx(db, *rows);
    EXPECT_EQ(Keys(root), (QStringList{"1K"})) << "the node read before the failure stays";
    // This row has type 2, like the folder in the first test, yet it is no folder: the type alone
    // does not make one.
    EXPECT_FALSE(root.Item(1)->IsFolder);
}

} // namespace

} // namespace reporttreetests
