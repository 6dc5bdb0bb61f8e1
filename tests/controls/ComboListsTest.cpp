/*
 * Checks how combo boxes are filled from a query and how a saved choice is restored. Each test
 * runs against a scratch database and a registry directory of its own, and compares the box as
 * text=id strings. The last argument of a load asks for restoring; the key argument is read for
 * the saved index and, when empty, filled in by the load. Rows are appended, so a test that needs
 * a fresh list clears the box first.
 */
#include "ControlsTestSupport.h"

#include "controls/ComboLists.h"
#include "core/mdlReg.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace comboliststests {

namespace {

// A table of listed rows and a combo box on a named window; user options in
// a registry of the test's own.
class ComboListsTest : public ::testing::Test {
protected:
    // The ids are out of step with OrderNo, so sorting by the wrong column would show: by OrderNo
    // the ids run 3, 7, 9. The row without a name covers NULL.
    void SetUp() override {
        ASSERT_TRUE(scratch.Exec({
            "CREATE TABLE Unit (ID int NOT NULL PRIMARY KEY, Name varchar(20), OrderNo int)",
            "INSERT INTO Unit (ID, Name, OrderNo) VALUES (7, '箱', 2)",
            "INSERT INTO Unit (ID, Name, OrderNo) VALUES (3, NULL, 1)",
            "INSERT INTO Unit (ID, Name, OrderNo) VALUES (9, '个', 3)",
            "CREATE TABLE Nothing (ID int, Name varchar(20), OrderNo int)",
        }));
        // The names of window and box matter: joined together they form the key used when the
        // caller passes an empty one.
        window.setObjectName("frmUnits");
        combo = new QComboBox(&window);
        combo->setObjectName("cmbUnit");
        // By now the registry directory is already redirected, because fixture members are built
        // before SetUp runs.
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\qvtest", "Postion", "Setting", "WzdFile", "RecentFile");
    }
    void TearDown() override { mdlReg::ResetRegState(); }

    // Text and id are joined so that one comparison covers rows, order and ids; a NULL name gives
    // "=3".
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i) + "=" + combo->itemData(i).toString();
        return items;
    }

    // The path is read by registryDir's initialiser, so the directory has to be declared first.
    QTemporaryDir registry;
    testsupport::ScopedEnv registryDir{"QV_REGISTRY_DIR", registry.path()};
    controlstest::ScratchFileDb scratch;
    QWidget window;
    QComboBox* combo = nullptr;
    QString key;
};

TEST_F(ComboListsTest, RowsAreAppendedInOrderWithTheirIds) {
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, false);
    EXPECT_EQ(Items(), (QStringList{"=3", "箱=7", "个=9"}));
    EXPECT_EQ(combo->currentIndex(), -1); // nothing chosen here
    // The second load adds to the three rows already there: ids above 5 in descending order, 9 and
    // then 7.
    mdlControl::LoadComboListBySql(combo, &scratch.db, "Select * From Unit Where ID>5 Order By ID Desc", "Name", key,
                                   false);
    EXPECT_EQ(Items(), (QStringList{"=3", "箱=7", "个=9", "个=9", "箱=7"}));
    EXPECT_TRUE(key.isEmpty());
}

TEST_F(ComboListsTest, FillingWithoutRestoringKeepsTheChoiceAndSignalsNothing) {
    QSignalSpy changes(combo, &QComboBox::currentIndexChanged);
    // A QComboBox by itself selects the first item added to an empty list and signals it; the load
    // has to keep that from happening.
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, false);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(changes.count(), 0);

    // A choice made before more rows are appended stays.
    combo->setCurrentIndex(1);
    // Drops the signal raised by the choice just made, so that only the load is counted.
    changes.clear();
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, false);
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(changes.count(), 0);

    // An editable box keeps the text typed into it.
    combo->clear();
    combo->setEditable(true);
    combo->setEditText("自填");
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, false);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "自填");

    // Restoring is a choice: it is signalled once.
    combo->clear();
    combo->setEditable(false);
    changes.clear();
    mdlReg::SaveRegSetting("UnitChoice", 2);
    key = "UnitChoice";
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, true);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ComboListsTest, RestoringSelectsTheSavedIndexWithinTheList) {
    // Three rows allow the indexes 0 to 2, so 7 falls back to 2 and -3 to 0. The case with nothing
    // saved must come first, as later cases leave their value in the registry.
    struct Case {
        QVariant saved;
        int expected;
    } cases[] = {{QVariant(), 0}, {7, 2}, {-3, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toString().toStdString());
        // Without this the rows would pile up and 7 would be held to a longer list, for example 5
        // with six rows.
        combo->clear();
        if (c.saved.isValid())
            mdlReg::SaveRegSetting("UnitChoice", c.saved);
        key = "UnitChoice";
        mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, true);
        EXPECT_EQ(combo->currentIndex(), c.expected);
    }
}

TEST_F(ComboListsTest, AnEmptyKeyBecomesTheWindowAndComboNames) {
    // Saved under the joined name before the load, while key is still empty: the load must build
    // the same name to find index 2.
    mdlReg::SaveRegSetting("frmUnitscmbUnit", 2);
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Unit", "Name", key, true);
    EXPECT_EQ(key, "frmUnitscmbUnit");
    EXPECT_EQ(combo->currentIndex(), 2);
}

// A document shown in the main window's MDI area keys its choice by its own
// name, not the main window's; a choice kept under the main window's name
// before is still found when the document's own key holds none.
TEST_F(ComboListsTest, ADocumentInTheMainWindowKeysByItsOwnName) {
    struct Case {
        const char* name;
        QVariant underDocument;
        QVariant underMainWindow;
        int expected;
    } cases[] = {
        {"own key", 2, QVariant(), 2},
        {"earlier key only", QVariant(), 1, 1},
        {"own key wins", 2, 1, 2},
        {"none", QVariant(), QVariant(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share their keys, so a choice left by the one before would spoil "none".
        mdlReg::DelSettingKey();
        QMainWindow main;
        main.setObjectName("frmMain");
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        auto* document = new QWidget;
        document->setObjectName("frmStock");
        auto* panel = new QWidget(document);
        auto* box = new QComboBox(panel);
        box->setObjectName("cmbUnit");
        // Once inside the MDI area the document is no longer a window of its own, and window() on
        // the box leads to frmMain. The load must therefore come after this step to test the case.
        area->addSubWindow(document);
        if (c.underDocument.isValid())
            mdlReg::SaveRegSetting("frmStockcmbUnit", c.underDocument);
        if (c.underMainWindow.isValid())
            mdlReg::SaveRegSetting("frmMaincmbUnit", c.underMainWindow);
        QString documentKey;
        mdlControl::LoadComboListByTable(box, &scratch.db, "Unit", "Name", documentKey, true);
        // The key handed back is the document's even when the choice was found under the main
        // window's name.
        EXPECT_EQ(documentKey, "frmStockcmbUnit");
        EXPECT_EQ(box->currentIndex(), c.expected);
    }
}

TEST_F(ComboListsTest, AQueryWithoutRowsLeavesTheComboAsItWas) {
    combo->addItem("旧", 1);
    combo->addItem("选中", 2);
    combo->setCurrentIndex(1);
    // Restoring is asked for, yet with no rows neither the index nor the key is touched.
    mdlControl::LoadComboListByTable(combo, &scratch.db, "Nothing", "Name", key, true);
    EXPECT_EQ(Items(), (QStringList{"旧=1", "选中=2"}));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(key.isEmpty());
}

TEST_F(ComboListsTest, AFailingQueryIsLoggedUnderOneProcedureName) {
    controlstest::ErrorLogWatch log;
    mdlControl::LoadComboListByTable(combo, &scratch.db, "NoSuchTable", "Name", key, true);
    EXPECT_EQ(combo->count(), 0);
    // An assertion, not an expectation: the next line reads the first entry. The entry names the
    // SQL procedure although the table one was called, as that one builds the Select and passes it
    // on.
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains("mdlControlLoadComboListBySql(Name|Select * From NoSuchTable Order By OrderNo)"))
        << log.Lines()[0].toStdString();

    // No connection at all is the same failure, logged, not a crash.
    mdlControl::LoadComboListBySql(combo, nullptr, "Select * From Unit", "Name", key, true);
    EXPECT_EQ(combo->count(), 0);
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines()[1].contains("mdlControlLoadComboListBySql(Name|Select * From Unit)"))
        << log.Lines()[1].toStdString();
}

} // namespace

} // namespace comboliststests
