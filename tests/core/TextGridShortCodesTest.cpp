/*
 * Checks the run that works out a short code from each row's name and stores it both in a table
 * and in the grid. An in-memory grid and a temporary file database take the place of the real
 * ones, the database through the global connection. Progress callbacks append to one list, so
 * their order can be compared as well as their values. The tests cover a full run, a run whose
 * updates fail and a grid with no data rows.
 */
#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/TextGridShortCodes.h"

#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A grid of text cells: row 0 is the fixed header row.
class FakeGrid : public core::ShortCodeGrid {
public:
    // The header row is copied from mKeys, since keys has already been moved from. A new grid
    // therefore has one row, equal to FixedRows, and no data.
    explicit FakeGrid(QStringList keys) : mKeys(std::move(keys)) { mCells.push_back(mKeys); }

    void AddRow(const QStringList& cells) { mCells.push_back(cells); }

    int Rows() const override { return static_cast<int>(mCells.size()); }
    int FixedRows() const override { return 1; }
    // An unknown key gives -1, the answer of indexOf.
    int ColIndex(const QString& key) const override { return static_cast<int>(mKeys.indexOf(key)); }
    // A column out of range reads as empty text, while a row out of range throws.
    QString TextMatrix(int row, int col) const override { return mCells.at(row).value(col); }
    // Writing is stricter than reading: the column must already exist in the row, so test rows are
    // added with an empty cell for SName.
    void SetTextMatrix(int row, int col, const QString& text) override { mCells.at(row)[col] = text; }

private:
    QStringList mKeys;
    std::vector<QStringList> mCells;
};

class UpdateGridSNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString file = dir.filePath(QStringLiteral("set.sys"));
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
        core::gDbAdo = std::make_unique<platform::db::DbGate11>();
        core::gDbAdo->DataSource = file;
        ASSERT_TRUE(core::gDbAdo->OpenDB());
        ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
            "Create Table Pub_Customer (ID int NOT NULL PRIMARY KEY, Name varchar(50), SName varchar(50))")));
        // The code 'old' is one the run would not produce here, so a record that was passed over
        // can be told from one that was updated.
        ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
            "Insert Into Pub_Customer (ID, Name, SName) Values (1, '北京', 'old'), (2, '鑫源', 'old'), (3, '合计', 'old')")));
        // The callbacks hold a pointer to this fixture, so TearDown has to take them out again
        // before the fixture is destroyed.
        core::SetProgressDisplay({
            [this](const QString& text) { progress.push_back(text); },
            [this](int percent) { progress.push_back(QString::number(percent)); },
            [this]() { progress.push_back(QStringLiteral("off")); },
        });
    }
    void TearDown() override {
        core::ResetProgressDisplay();
        core::ResetConnections();
        EXPECT_EQ(ui.ScriptProblems(), QString());
    }

    std::map<long, QString> StoredCodes() {
        std::map<long, QString> codes;
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select ID, SName From Pub_Customer"));
        // A failed query gives a null recordset and so an empty map, which the comparison with the
        // expected codes then rejects.
        for (; rs && !rs->Eof(); rs->MoveNext())
            codes[rs->Value(QStringLiteral("ID")).toLongLong()] = rs->Value(QStringLiteral("SName")).toString();
        return codes;
    }

    QTemporaryDir dir;
    platform::ui::ScriptedUi ui;
    QStringList progress;
};

TEST_F(UpdateGridSNameTest, EveryDataRowGetsItsCodeInTableAndGrid) {
    // The unnamed first column moves ID to 1 and SName to 3, so the run passes only if it finds
    // its columns by key.
    FakeGrid grid({QStringLiteral(""), QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("SName")});
    grid.AddRow({"", "1", QStringLiteral("北京"), ""});
    grid.AddRow({"", "2", QStringLiteral("鑫源"), ""});
    grid.AddRow({"", QStringLiteral("合计"), QStringLiteral("合计"), ""}); // a totals row: no record of its own
    ui.AnswerMsgBox(platform::ui::vbOK);

    mdlSystem::UpdateGridSName(grid, QStringLiteral("Pub_Customer"));

    // Record 3 has the same name as the totals row. It would lose its 'old' if rows were matched
    // by name instead of by ID.
    const std::map<long, QString> expected{{1, "BJ"}, {2, "ZY"}, {3, "old"}};
    EXPECT_EQ(StoredCodes(), expected);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("BJ"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("ZY"));
    EXPECT_EQ(grid.TextMatrix(3, 3), QString());
    // Percentages are the rows done out of three, rounded: 1/3 gives 33 and 2/3 gives 67. The
    // totals row counts as a step although it stores nothing.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("开始转换，请耐心等待！"), "33", "67", "100", "off"}));
    ASSERT_EQ(ui.Messages(), QStringList{QStringLiteral("拼音码生成成功！")});
    EXPECT_EQ(ui.Shown().front().style, platform::ui::vbInformation);
}

TEST_F(UpdateGridSNameTest, FailingUpdatesDoNotStopTheRunAndTheGridStillShowsCodes) {
    FakeGrid grid({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("SName")});
    grid.AddRow({"1", QStringLiteral("北京"), ""});
    ui.AnswerMsgBox(platform::ui::vbOK);
    // The table does not exist, so the update fails, yet the cell is filled and the closing
    // message is the same as after a good run.
    mdlSystem::UpdateGridSName(grid, QStringLiteral("NoSuchTable"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("BJ"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("拼音码生成成功！")});
}

TEST_F(UpdateGridSNameTest, AGridWithoutDataRowsIsLeftAlone) {
    // With the header row alone no dialog is expected, so no answer is queued.
    FakeGrid grid({QStringLiteral("ID"), QStringLiteral("Name")});
    mdlSystem::UpdateGridSName(grid, QStringLiteral("Pub_Customer"));
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_TRUE(progress.isEmpty());
}

} // namespace
