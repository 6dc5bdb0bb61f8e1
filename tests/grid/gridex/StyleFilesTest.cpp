/*
 * Copies grid and bill definitions between the system database and a style file.
 * GridDispImpExpSingle moves one definition, from the file with 1 and into it with -1, and takes
 * the names of the list table, the detail table and the detail's linking column. GridDispImpExp
 * puts the file dialog and the messages around it. SetUp gives both databases their tables and
 * leaves the file without definitions, so a test inserts what it wants to import.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExStyleFiles.h"

#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "platform/ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gridextests {

class StyleFilesTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        // The bill tables are the same on both sides; the grid tables of the file are made
        // separately below because their columns differ.
        const QStringList schema{
            "CREATE TABLE OrderList (ID int PRIMARY KEY, Name varchar(20))",
            "CREATE TABLE OrderField (ID int PRIMARY KEY, ObjID int, FieldName varchar(20), Width int)"};
        ExecSys(schema);
        // This is what an import has to replace: list row ID 5 with one fixed row, the column Old,
        // and field 40 of bill 9.
        ExecSys({"INSERT INTO GridList (ID, GridType, SoftID, FixRows) VALUES (5, 101, 4, 1)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption) VALUES (101, 1, 'Old', '旧')",
                 "INSERT INTO OrderField VALUES (40, 9, 'Existing', 0)"});
        stylePath = mDir.filePath("style-a.grd");
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(stylePath));
        style.DBType = 0;
        style.DataSource = stylePath;
        ASSERT_TRUE(style.OpenDB());
        Exec(style, schema);
        // Extra has no counterpart in the system database. GridType is the primary key, so
        // exporting a type again works only if its earlier row is removed first.
        Exec(style, {"CREATE TABLE GridList (ID int, GridType int PRIMARY KEY, SoftID int, FixRows int, Extra int)",
                     "CREATE TABLE GridDisp (ID INTEGER PRIMARY KEY AUTOINCREMENT, GridType int, OrderNo int, "
                     "[Key] varchar(100), Caption varchar(250))"});
    }
    // The style file lies in mDir, so it is closed before the base class tears down.
    void TearDown() override {
        style.CloseDB();
        GridExTest::TearDown();
    }
    // Joins the first column of the result with blanks. A query that cannot be opened gives an
    // empty string, the same as one without rows.
    QString Keys(platform::db::DbGate11& db, const QString& sql) {
        auto rs = db.OpenRs(sql);
        QStringList keys;
        for (; rs && !rs->Eof(); rs->MoveNext())
            keys << rs->Value(0).toString();
        return keys.join(' ');
    }
    QString stylePath;
    platform::db::DbGate11 style;
};

TEST_F(StyleFilesTest, ImportReplacesTheDefinitionWithTheFilesListRow) {
    Exec(style, {"INSERT INTO GridList VALUES (77, 101, 4, 2, 1)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption) VALUES (101, 1, 'Code', '编码')",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption) VALUES (101, 2, 'Name', '名称')"});
    EXPECT_TRUE(mdlGridEx::GridDispImpExpSingle(1, 101, "GridList", "GridDisp", "GridType", style));
    EXPECT_EQ(Keys(*core::gDbSys, "Select [Key] From GridDisp Where GridType=101 Order By OrderNo"),
              QStringLiteral("Code Name"));
    EXPECT_EQ(Keys(*core::gDbSys, "Select ID || ':' || FixRows From GridList Where GridType=101"),
              QStringLiteral("77:2")) << "the file's row, ID included; the column the target lacks is skipped";
}

TEST_F(StyleFilesTest, MissingDefinitionChangesNothingAndIsNotReportedAsSuccess) {
    // The file has the tables but no row for type 101. Old must survive, so the old definition may
    // not be given up before the file is known to hold a new one.
    EXPECT_FALSE(mdlGridEx::GridDispImpExpSingle(1, 101, "GridList", "GridDisp", "GridType", style));
    EXPECT_EQ(Keys(*core::gDbSys, "Select [Key] From GridDisp Where GridType=101"), QStringLiteral("Old"));
    EXPECT_TRUE(ErrorLogText().contains("GridDispImpExpSingle"));

    platform::ui::ScriptedUi ui;
    // The answers are queued before the call that asks for them: the file to open, then the button
    // of the message box.
    ui.AnswerOpenFile(stylePath).AnswerMsgBox(1);
    mdlGridEx::GridDispImpExp(1, nullptr, 101, 0, 0);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_FALSE(ui.Messages().first().startsWith("成功导入"));
    EXPECT_EQ(Keys(*core::gDbSys, "Select [Key] From GridDisp Where GridType=101"), QStringLiteral("Old"));
}

// Imported bill fields get new IDs (counted from the largest left once the
// bill's old fields are deleted) and their values converted by their
// kind (an empty number becomes Null, a number is read from its text), with
// the copy's progress shown while the rows go in.
TEST_F(StyleFilesTest, ImportedBillFieldsGetNewIDsAboveTheLargestAndConvertedValues) {
    // Width receives text in both rows, an empty string and 12abc, to show the conversion on
    // import.
    Exec(style, {"INSERT INTO OrderList VALUES (9, '销售单')", "INSERT INTO OrderField VALUES (1, 9, 'A', '')",
                 "INSERT INTO OrderField VALUES (2, 9, 'B', '12abc')"});
    // Field 30 belongs to bill 8 and stays. Field 40 of bill 9 is deleted before the largest ID is
    // looked up, so the new fields get 31 and 32; counting before the deletion would give 41 and
    // 42.
    ExecSys({"INSERT INTO OrderField VALUES (30, 8, 'Other', 0)"});
    QStringList progress;
    core::SetProgressDisplay({[&](const QString& text) { progress << "on:" + text; }, [](int) {},
                              [&] { progress << "off"; }});
    EXPECT_TRUE(mdlGridEx::GridDispImpExpSingle(1, 9, "OrderList", "OrderField", "ObjID", style));
    // The callbacks refer to the local list progress, so they are taken out before it goes out of
    // scope.
    core::ResetProgressDisplay();
    // Coalesce makes a Null visible as text; otherwise the whole joined value would be Null.
    EXPECT_EQ(Keys(*core::gDbSys, "Select ID || FieldName || ':' || Coalesce(Width, 'null') From OrderField "
                                  "Order By ID"),
              QStringLiteral("30Other:0 31A:null 32B:12"))
        << "the old fields of the bill go first, and their IDs with them";
    EXPECT_EQ(progress, (QStringList{"on:开始复制数据", "off"}));
}

// A cancelled Save dialog exports nothing, says nothing and leaves a line in
// the error log.
TEST_F(StyleFilesTest, ACancelledExportIsLoggedAndWritesNothing) {
    const QString templatePath = mdlGridEx::StyleTemplatePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(templatePath).path()));
    // A template is put in place so that a missing one cannot be what ends the export.
    ASSERT_TRUE(QFile::copy(stylePath, templatePath));
    platform::ui::ScriptedUi ui;
    // A null path is how the scripted dialog plays a cancel.
    ui.AnswerSaveFile(QString());
    mdlGridEx::GridDispImpExp(-1, nullptr, 101, 0, 0);
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
    EXPECT_TRUE(ErrorLogText().contains("GridDispImpExp"));
}

TEST_F(StyleFilesTest, ExportingTwiceLeavesOneCopy) {
    // Type 202 is already in the file and must outlive the export of 101, which may replace its
    // own rows only.
    Exec(style, {"INSERT INTO GridList VALUES (1, 202, 4, 1, 0)"});
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(mdlGridEx::GridDispImpExpSingle(-1, 101, "GridList", "GridDisp", "GridType", style));
    EXPECT_EQ(Keys(style, "Select GridType From GridList Order By GridType"), QStringLiteral("101 202"));
    // No filter on the type: a second copy from the repeated export would show up as "Old Old".
    EXPECT_EQ(Keys(style, "Select [Key] From GridDisp"), QStringLiteral("Old"));
}

} // namespace gridextests
