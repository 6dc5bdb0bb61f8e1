/*
 * Checks how window placements and combo box histories are stored and restored, in a database
 * table or in the registry. Windows measure in pixels and the stores in twips, 15 to a pixel, so
 * the expected numbers are one scaled to the other. A test works in the registry mode until it
 * calls UseTable or SetRegDB, which turn on the table mode. Most checks save or load through
 * mdlReg and then read the store directly, so both sides of a round trip are seen.
 */
#include "core/FormPlacement.h"

#include "SettingsTestSupport.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/settings/RegistryStore.h"
#include "support/TestProgramFolder.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::settings::RegistryStore;

const QString kPostion = QStringLiteral("SOFTWARE\\QVSoft\\Vexo\\Postion");

// A window of 600 x 450 pixels at (30, 45): 9000 x 6750 twips at (450, 675).
std::unique_ptr<QWidget> MakeWindow(const char* name) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(QStringLiteral("备份与恢复"));
    window->setGeometry(30, 45, 600, 450);
    return window;
}

struct Row {
    int state, left, top, width, height;
    // The defaulted comparison goes member by member and lets a whole list of rows be compared in
    // one EXPECT_EQ.
    friend bool operator==(const Row&, const Row&) = default;
};

// GoogleTest finds this by the namespace of Row, so it has to stay beside the type; without it a
// failed comparison would print raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.state << ", " << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

class FormPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The base key and "Postion" together must spell the same path as kPostion, because the
        // tests read the registry under that constant.
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\Vexo", "Postion", "Setting", "WzdFile", "RecentFile");
        // Both callbacks write into this fixture and are usable only while it lives; each SetUp
        // installs its own. The caption key and text are joined by "|" so that one string shows
        // both.
        core::SetWindowCaptionServices(
            {[this](QWidget&, const QString& key, const QString& caption) { captionCalls << key + "|" + caption; },
             [this](QWidget&) { ++fontCalls; }});
    }

    // The table mode on the configuration database of a fresh program folder.
    void UseTable() {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        db.DBType = 0;
        db.DataSource = folder.DataFile("qvcfg.sys");
        ASSERT_TRUE(db.OpenDB()) << db.ErrorText().toStdString();
        // mdlReg is given the address of the fixture's own database, so this comes after the
        // database is open.
        mdlReg::SetRegDB(&db);
    }

    std::vector<Row> Rows(const QString& name) {
        std::vector<Row> rows;
        // A failed query leaves rs null and gives an empty list, the same as a name that has no
        // row.
        auto rs = db.OpenRsParams("Select * From RegPostion Where Name = ?", {name});
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows.push_back({rs->Value("State").toInt(), rs->Value("Left").toInt(), rs->Value("Top").toInt(),
                            rs->Value("Width").toInt(), rs->Value("Height").toInt()});
        return rows;
    }

    void InsertRow(const QString& name, const Row& r) {
        // Left and Top are bracketed because they are also words of the SQL language.
        ASSERT_TRUE(db.ExecSqlParams("Insert Into RegPostion (Name, State, [Left], [Top], Width, Height) "
                                     "Values (?, ?, ?, ?, ?, ?)",
                                     {name, r.state, r.left, r.top, r.width, r.height}))
            << db.ErrorText().toStdString();
    }

    settingstest::SettingsSandbox sandbox;
    testsupport::TestProgramFolder folder;
    // Members are destroyed in reverse order, so the database is gone before the folder that holds
    // its file.
    platform::db::DbGate11 db;
    QStringList captionCalls;
    int fontCalls = 0;
};

TEST_F(FormPlacementTest, FirstLoadInTheTableModeKeepsTheDesignedPlacement) {
    UseTable();
    auto frmMain = MakeWindow("frmMain");
    // The main window's own defaults play no part in the table mode.
    mdlReg::LoadFormPos(*frmMain, false, 1000, 1000, 10000, 7000, 2);
    // The first load writes the row itself, from the window and not from the arguments: 30, 45,
    // 600 and 450 pixels times 15 give 450, 675, 9000 and 6750. The state argument 2, which
    // maximises in the registry mode, has no effect here.
    EXPECT_EQ(Rows("frmMain"), std::vector<Row>({{0, 450, 675, 9000, 6750}}));
    EXPECT_EQ(frmMain->geometry(), QRect(30, 45, 600, 450));
    EXPECT_FALSE(frmMain->isMaximized());
    EXPECT_EQ(captionCalls, QStringList({QStringLiteral("frmMain|备份与恢复")}));
    EXPECT_EQ(fontCalls, 1);
}

TEST_F(FormPlacementTest, TheTableModeAppliesStoredRowsAsTheyAreExceptTinySizes) {
    UseTable();
    // In pixels the row says -30000 / 15 = -2000 and 150 / 15 = 10 for the position, and 4500 / 15
    // = 300 for the height. Only the width of 300 twips is replaced, by 3000, which is 200 pixels.
    InsertRow("dlgA", {0, -30000, 150, 300, 4500});
    auto window = MakeWindow("dlgA");
    mdlReg::LoadFormPos(*window);
    EXPECT_EQ(window->pos(), QPoint(-2000, 10)) << "far off the screen, applied as it is";
    EXPECT_EQ(window->size(), QSize(200, 300)) << "a width below 500 twips opens at 3000";
    EXPECT_EQ(Rows("dlgA"), std::vector<Row>({{0, -30000, 150, 300, 4500}})) << "the row keeps what it holds";
}

TEST_F(FormPlacementTest, SuffixesKeepOnePlacementPerType) {
    UseTable();
    auto window = MakeWindow("dlgOrder");
    mdlReg::LoadFormPosEx(*window, "11");
    // The window is moved away from its designed placement before type 12 is first loaded, so the
    // row for 12 shows which of the two it was taken from: 10, 20, 300 and 200 pixels are 150,
    // 300, 4500 and 3000 twips.
    window->setGeometry(10, 20, 300, 200);
    mdlReg::SaveFormPosEx(*window, "11");
    mdlReg::LoadFormPosEx(*window, "12");
    EXPECT_EQ(Rows("dlgOrder11"), std::vector<Row>({{0, 150, 300, 4500, 3000}}));
    EXPECT_EQ(Rows("dlgOrder12"), std::vector<Row>({{0, 150, 300, 4500, 3000}}))
        << "a new type starts from the window as it stands";
    EXPECT_TRUE(Rows("dlgOrder").empty());
    EXPECT_EQ(captionCalls.last(), "dlgOrder12|备份与恢复");
}

TEST_F(FormPlacementTest, MaximisedAndMinimisedWindowsKeepTheirNormalPlacement) {
    // The registry pass has to come first, since UseTable leaves the table mode on. The values
    // read from the registry after the loop are therefore those of the first pass.
    for (const bool useTable : {false, true}) {
        SCOPED_TRACE(useTable ? "table" : "registry");
        if (useTable)
            UseTable();
        auto window = MakeWindow("frmDocument");
        // This save, made while the window is normal, supplies the placement that the maximised
        // save must leave alone.
        mdlReg::SaveFormPos(*window);
        window->setWindowState(Qt::WindowMaximized);
        mdlReg::SaveFormPos(*window);

        auto reopened = MakeWindow("frmDocument");
        // The window is shrunk first, so the expected 600 x 450 can only have come from the store.
        reopened->setGeometry(0, 0, 100, 100);
        mdlReg::LoadFormPos(*reopened);
        EXPECT_TRUE(reopened->isMaximized());
        reopened->setWindowState(Qt::WindowNoState);
        EXPECT_EQ(reopened->geometry(), QRect(30, 45, 600, 450)) << "the last normal placement";

        reopened->setWindowState(Qt::WindowMinimized);
        mdlReg::SaveFormPos(*reopened);
        auto third = MakeWindow("frmDocument");
        mdlReg::LoadFormPos(*third);
        EXPECT_FALSE(third->isMinimized()) << "a window never opens minimised";
        EXPECT_FALSE(third->isMaximized());
    }
    // The last save of the registry pass was made by a minimised window and stored state 1, yet
    // the width is still the normal one, 600 * 15 = 9000. The load that followed ignored that
    // state.
    EXPECT_EQ(RegistryStore().ReadDWord(kPostion + "\\frmDocument", "State"), 1);
    EXPECT_EQ(RegistryStore().ReadDWord(kPostion + "\\frmDocument", "Width"), 9000);
}

TEST_F(FormPlacementTest, WithoutTheTableTheWindowKeepsItsDesignOpenedAtLeast3000Twips) {
    mdlReg::SetRegDB(nullptr); // the table mode on, but no database to ask
    auto window = MakeWindow("dlgSmall");
    // 20 pixels are 300 twips, below the limit of 500, so the width opens at 3000 twips or 200
    // pixels. The height of 4500 twips stays.
    window->resize(20, 300);
    mdlReg::LoadFormPos(*window);
    EXPECT_EQ(window->size(), QSize(200, 300));
    mdlReg::SaveFormPos(*window); // nothing to save to, and no failure
    // In the table mode a missing database does not make the save fall back on the registry.
    EXPECT_FALSE(RegistryStore().KeyExists(kPostion + "\\dlgSmall"));
}

TEST_F(FormPlacementTest, TheRegistryModeTakesTheCallersDefaultsAndKeepPositionFlag) {
    auto frmMain = MakeWindow("frmMain");
    // The left edge of 1500 twips becomes 100 pixels, the top of 0 leaves the designed 45, and
    // state 2 maximises the window.
    mdlReg::LoadFormPos(*frmMain, false, 1500, 0, 10500, 7500, 2);
    EXPECT_EQ(frmMain->pos(), QPoint(100, 45)) << "a default of 0 keeps the current value";
    EXPECT_TRUE(frmMain->isMaximized());
    EXPECT_EQ(captionCalls, QStringList({QStringLiteral("frmMain|备份与恢复")}));
    EXPECT_EQ(fontCalls, 0) << "fonts follow only in the table mode";

    RegistryStore store;
    for (const auto& [name, value] : {std::pair{"State", 0}, {"Left", 1500}, {"Top", 3000}, {"Width", 4500},
                                      {"Height", 6000}})
        store.WriteDWord(kPostion + "\\dlgFind7", name, value);
    auto dlgFind = MakeWindow("dlgFind");
    // The stored entry is found under name and suffix together, "dlgFind7". Its position would be
    // (100, 200), but the flag keeps (30, 45); the size follows the store, 4500 / 15 = 300 by 6000
    // / 15 = 400.
    mdlReg::LoadFormPosEx(*dlgFind, "7", true);
    EXPECT_EQ(dlgFind->geometry(), QRect(30, 45, 300, 400)) << "kept where it is, sized as stored";
    EXPECT_EQ(captionCalls.last(), "7|备份与恢复") << "the suffix alone keys the captions";
}

TEST_F(FormPlacementTest, ComboHistoriesRoundTripThroughTheRegistry) {
    // Even with an ini path set, the history is written to the registry, as the direct read
    // further down shows.
    mdlReg::SetRegIni(folder.Path() + "/qvcfg.ini");
    auto window = MakeWindow("dlgBackRestore");
    QComboBox combo(window.get());
    combo.setObjectName("cmbPath");
    combo.addItems({"C:\\a", "D:\\b", ""});
    mdlReg::SaveCmbHistory(*window, combo);
    // A carriage return ends every entry instead of standing between entries, so three items give
    // three of them and the empty last item survives as a lone one.
    EXPECT_EQ(RegistryStore().ReadString(kPostion + "\\dlgBackRestore", "cmbPath"), "C:\\a\rD:\\b\r\r");

    QComboBox restored;
    restored.setObjectName("cmbPath");
    // Loading adds to the items a box already has, so this one stays first and the count is 1 + 3
    // = 4.
    restored.addItem("kept");
    mdlReg::LoadCmbHistory(*window, restored);
    ASSERT_EQ(restored.count(), 4);
    EXPECT_EQ(restored.itemText(0), "kept");
    EXPECT_EQ(restored.itemText(1), "C:\\a");
    EXPECT_EQ(restored.itemText(2), "D:\\b");
    EXPECT_EQ(restored.itemText(3), "");

    RegistryStore().WriteString(kPostion + "\\dlgBackRestore", "cmbPath", "x\ry");
    QComboBox cut;
    cut.setObjectName("cmbPath");
    mdlReg::LoadCmbHistory(*window, cut);
    EXPECT_EQ(cut.count(), 1) << "text after the last carriage return is no entry";

    // A box whose name has no stored value gains no entry, not even an empty one.
    QComboBox none;
    none.setObjectName("cmbOther");
    mdlReg::LoadCmbHistory(*window, none);
    EXPECT_EQ(none.count(), 0);
}

} // namespace
