/*
 * Checks what happens to a window's captions in two steps: mdlReg::SetLanCtrl records them in a
 * language database or replaces them with the titles stored there, and mdlReg::LoadCtrlFont sets
 * their size from the font option. The language tests work on a database built in a temporary
 * folder and choose between recording and applying through flags. The font tests read point sizes
 * before and after a load. Flags, option and connection are globals in core, so they have to be
 * set before the call under test and reset afterwards.
 */
#include "QStringPrinting.h"
#include "lists/ControlFonts.h"
#include "lists/LanguageLayer.h"
#include "lists/WindowServices.h"

#include "core/Connections.h"
#include "core/FormPlacement.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "lists/CaptionElements.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/ShortcutCaption.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "startup/dlgBackRestore.h"
#include "support/ErrorLogWatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace windowcaptionstests {

namespace {

// A window with a label, a check box, a button and a text box.
struct TestWindow {
    // The object names serve as the codes under which captions are stored, so the expected rows
    // and the SQL of the tests depend on them.
    TestWindow() {
        window.setObjectName("frmGoods");
        window.setWindowTitle(QStringLiteral("商品"));
        label->setObjectName("lblName");
        label->setText(QStringLiteral("名称"));
        check->setObjectName("chkStop");
        check->setText(QStringLiteral("停用"));
        button->setObjectName("cmdOK");
        button->setText(QStringLiteral("确定"));
        edit->setObjectName("txtName");
        tree->setObjectName("treeGroup");
    }
    // Declared ahead of the controls because members are built in this order and the controls need
    // a finished parent. As their parent the window also deletes them.
    QWidget window;
    QLabel* label = new QLabel(&window);
    QCheckBox* check = new QCheckBox(&window);
    QPushButton* button = new QPushButton(&window);
    QLineEdit* edit = new QLineEdit(&window);
    QTreeWidget* tree = new QTreeWidget(&window);
};

class LanguageLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file has to be created before it can be opened, and both tables start
        // empty. FrmList holds one row for a form, FrmDetail one for an element of it, tied to the
        // form by ObjID.
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("qmLan.sys");
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
        core::gDbLan = std::make_unique<platform::db::DbGate11>();
        core::gDbLan->DataSource = file;
        ASSERT_TRUE(core::gDbLan->OpenDB());
        ASSERT_TRUE(Db().ExecSql("Create Table FrmList (ID int, OrderNo int, Code varchar(255), Name varchar(255))"));
        ASSERT_TRUE(Db().ExecSql("Create Table FrmDetail (ID int, ObjID int, Code varchar(255), Name varchar(255), "
                                 "Caption varchar(255), Title varchar(255), OrderNo int)"));
    }
    void TearDown() override {
        // Runs while the temporary folder still exists: dir is removed only when the fixture is
        // destroyed, after TearDown, so the connection should be gone by then.
        core::ResetConnections();
        core::ResetSysIni();
    }

    static platform::db::DbGate11& Db() { return *core::gDbLan; }
    // The tests pass 0, 1, 1 to record, 1, 0, 1 to apply and 1, 1, 1 to do both in one call. With
    // kind 0 the other two flags have no effect.
    static void SetFlags(double mul, double debug, double kind) {
        core::gLanMul = mul;
        core::gLanDebug = debug;
        core::gLanKind = kind;
    }
    // Gives -1 when the query fails, so that a missing table is not taken for an empty one.
    static long Count(const QString& table) {
        auto rs = Db().OpenRs("Select Count(*) As N From " + table);
        return rs ? rs->Value(0).toInt() : -1;
    }

    QTemporaryDir dir;
};

TEST_F(LanguageLayerTest, RecordingStoresEachCaptionOnceWithAReadableTitle) {
    SetFlags(0, 1, 1);
    TestWindow w;
    // The second call is the point of the test: it finds the form and its four elements already
    // stored and must add neither a second form nor a second set of rows.
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    EXPECT_EQ(Count("FrmList"), 1);
    auto rs = Db().OpenRs("Select Code, Name, Title, ObjID From FrmDetail Order By ID");
    ASSERT_TRUE(rs);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << QStringList{rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString(),
                            rs->Value(3).toString()}
                    .join('|');
    // The title is made from the code by dropping its three-letter prefix: lblName gives Name and
    // chkStop gives Stop. The last field is the ID of the stored form.
    EXPECT_EQ(rows, QStringList({QStringLiteral("frmGoods|商品|Goods|1"), QStringLiteral("lblName|名称|Name|1"),
                                 QStringLiteral("chkStop|停用|Stop|1"), QStringLiteral("cmdOK|确定|OK|1")}))
        << "the text box and the tree are no caption controls";
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("商品")) << "recording alone changes nothing";
}

TEST_F(LanguageLayerTest, AFailedRecordingIsLoggedWithTheElementItWasFor) {
    testsupport::ErrorLogWatch log;
    SetFlags(0, 1, 1);
    // Without this table the detail statements fail while the form itself can still be stored,
    // which is why the logged statement below carries ObjID=1.
    ASSERT_TRUE(Db().ExecSql("Drop Table FrmDetail"));
    TestWindow w;
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    const QStringList lines = log.Lines().filter(QStringLiteral("SetLanCtrlCaption"));
    // One line for the window and one each for label, check box and button, in that order;
    // lines[1] is therefore the label's.
    ASSERT_EQ(lines.size(), 4) << log.Lines().join('\n').toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Select * From FrmDetail Where Code='lblName' And ObjID=1")))
        << lines[1].toStdString();
}

TEST_F(LanguageLayerTest, ApplyingReplacesStoredCaptionsOnly) {
    SetFlags(1, 0, 1);
    // The stored form has ID 7, and its details refer to it through ObjID. The check box gets no
    // row on purpose: it must keep its own text, whereas the label has a row with an empty title
    // and loses its text.
    ASSERT_TRUE(Db().ExecSql("Insert Into FrmList (ID, OrderNo, Code, Name) Values (7, 7, 'frmGoods', 'x')"));
    ASSERT_TRUE(Db().ExecSql("Insert Into FrmDetail (ID, ObjID, Code, Title) Values (1, 7, 'frmGoods', 'Goods')"));
    ASSERT_TRUE(Db().ExecSql("Insert Into FrmDetail (ID, ObjID, Code, Title) Values (2, 7, 'cmdOK', 'OK')"));
    ASSERT_TRUE(Db().ExecSql("Insert Into FrmDetail (ID, ObjID, Code, Title) Values (3, 7, 'lblName', '')"));
    TestWindow w;
    mdlReg::SetLanCtrl(w.window, "frmGoods", "x");
    EXPECT_EQ(w.window.windowTitle(), "Goods");
    EXPECT_EQ(w.button->text(), "OK");
    EXPECT_EQ(w.label->text(), "") << "an empty title blanks the caption";
    EXPECT_EQ(w.check->text(), QStringLiteral("停用"));

    // This window has the same controls as the first, but its form code is not in FrmList, so no
    // title is found for it and nothing is stored either.
    TestWindow other;
    mdlReg::SetLanCtrl(other.window, "frmNever", "y");
    EXPECT_EQ(other.window.windowTitle(), QStringLiteral("商品"));
    EXPECT_EQ(Count("FrmList"), 1) << "applying makes no stored form";
}

TEST_F(LanguageLayerTest, OtherLanguageKindsAndAClosedDatabaseDoNothing) {
    TestWindow w;
    // Both recording and applying are switched on here, so the empty FrmList can only come from
    // the kind being 0.
    SetFlags(1, 1, 0);
    mdlReg::SetLanCtrl(w.window, "frmGoods", "x");
    EXPECT_EQ(Count("FrmList"), 0);
    SetFlags(1, 1, 1);
    // The path is changed to a file that does not exist before closing, so that opening the
    // database again from this path would not bring the stored titles back.
    core::gDbLan->DataSource = dir.filePath("missing.sys");
    core::gDbLan->CloseDB();
    mdlReg::SetLanCtrl(w.window, "frmGoods", "x");
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("商品"));
}


// "Code|Name|Title" of the recorded elements of the stored form, in recording order.
QStringList Recorded(platform::db::DbGate11& db) {
    QStringList rows;
    auto rs = db.OpenRs("Select Code, Name, Title From FrmDetail Order By ID");
    // A query that fails gives an empty list, just as an empty table does.
    for (; rs && !rs->Eof(); rs->MoveNext())
        rows << rs->Value(0).toString() + "|" + rs->Value(1).toString() + "|" + rs->Value(2).toString();
    return rows;
}

TEST_F(LanguageLayerTest, ControlsAreKeyedByKindAndShowMarkersWhileTesting) {
    // Two header rows and one fixed column. Captions are set in row 0 only, so that row 1 can show
    // later whether a title is written to all header rows; column 0 has no key and yields no
    // recorded element.
    platform::grid::GridControl grid;
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(2);
    grid.SetColKey(1, "Code");
    grid.SetColKey(2, "Name");
    grid.SetTextMatrix(0, 1, QStringLiteral("编码"));
    grid.SetTextMatrix(0, 2, QStringLiteral("名称"));

    platform::tree::TreeView tree;
    tree.Nodes().Add("1K", QStringLiteral("甲"));
    tree.Nodes().Add("2K", QStringLiteral("乙"));

    QToolBar toolbar;
    QAction* add = toolbar.addAction(QStringLiteral("新增"));
    add->setObjectName("tbAdd");
    toolbar.addSeparator();
    toolbar.addAction(QStringLiteral("无名")); // no key: left alone
    QMenu printMenu;
    printMenu.addAction(QStringLiteral("预览"))->setObjectName("Preview");
    QAction* print = toolbar.addAction(QStringLiteral("打印"));
    print->setObjectName("tbPrint");
    print->setMenu(&printMenu);

    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("基本"));
    tabs.addTab(new QWidget, QStringLiteral("属性"));
    // The tab's data becomes its code: 7 gives 7K. The first tab has no data and is stored as 0K.
    tabs.tabBar()->setTabData(1, 7);

    QListWidget list;
    auto* item = new QListWidgetItem(QStringLiteral("甲"), &list);
    item->setData(lists::kListItemKeyRole, "a");

    platform::cmdbars::CommandBars bars;
    platform::cmdbars::CommandBar* bar = bars.AddToolBar("Std");
    bar->Add(platform::cmdbars::ControlType::Button, 1001, QStringLiteral("保存"));
    platform::cmdbars::CommandBarControl* more =
        bar->Add(platform::cmdbars::ControlType::Popup, 1002, QStringLiteral("更多"));
    ASSERT_TRUE(more->SubBar());
    more->SubBar()->Add(platform::cmdbars::ControlType::Button, 2001, QStringLiteral("导出"));

    SetFlags(1, 1, 1); // record, then apply with the markers
    struct Case {
        QObject* object;
        const char* code;
        QStringList recorded;
    };
    // Each expected entry reads Code, Name, Title. The list's title holds a bar of its own, so
    // "a|甲|a|甲" is code a, name 甲 and title "a|甲". The menu entry Preview is stored under the
    // joined code tbPrintPreview and comes before its button. Controls placed directly on a
    // command bar have one more digit behind their ID, 10011 for 1001, while the pop-up's entry
    // keeps plain 2001.
    const Case cases[] = {
        {&grid, "grid4001", {"Code|编码|Code", "Name|名称|Name"}},
        {&tree, "AnlyList", {"1K|甲|1K", "2K|乙|2K"}},
        {&toolbar, "ToolBar", {"tbAdd|新增|tbAdd", "tbPrintPreview|预览|tbPrintPreview", "tbPrint|打印|tbPrint"}},
        {&tabs, "Nav", {"0K|基本|0K_基本", "7K|属性|7K_属性"}},
        {&list, "List", {"a|甲|a|甲"}},
        {&bars, "Bars", {"10011|保存|10011保存", "10022|更多|10022更多", "2001|导出|2001导出"}},
    };
    for (const Case& c : cases) {
        // Only the details are emptied, so Recorded sees the current object alone while the stored
        // forms add up to the six counted after the loop.
        ASSERT_TRUE(Db().ExecSql("Delete From FrmDetail"));
        mdlReg::SetLanCtrl(*c.object, c.code, "x");
        EXPECT_EQ(Recorded(Db()), c.recorded) << c.code;
    }
    // Each stored form got its own ID; the texts shown are now the titles,
    // marked where the kind has a marker.
    EXPECT_EQ(Count("FrmList"), 6);
    EXPECT_EQ(grid.TextMatrix(1, 1), "Code") << "every header row of the column";
    EXPECT_EQ(tree.Nodes().Item("2K").Text(), "2K[2]");
    EXPECT_EQ(print->text(), "tbPrint");
    EXPECT_EQ(printMenu.actions().at(0)->text(), "tbPrintPreview");
    // Index 2 because the separator counts as an action too: tbAdd is 0, the separator 1, the
    // action without key 2.
    EXPECT_EQ(toolbar.actions().at(2)->text(), QStringLiteral("无名"));
    EXPECT_EQ(tabs.tabText(1), "7K_属性[4]");
    EXPECT_EQ(list.item(0)->text(), "a|甲[5]");
    // Items of a command bar count from 1, so this is the button added first.
    EXPECT_EQ(bar->Item(1)->Caption(), "10011保存[10011]");
    EXPECT_EQ(more->SubBar()->Item(1)->Caption(), "2001导出") << "pop-up entries carry no marker";
}

TEST_F(LanguageLayerTest, OnlyNewElementsAreRecordedAndArraysShareOneKey) {
    SetFlags(0, 1, 1);
    TestWindow w;
    auto* second = new QLabel(QStringLiteral("名称二"), &w.window);
    second->setObjectName("lblName"); // a control array: one key
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    // Changes the title between two recordings. The second one may add the new frame but must
    // leave this row alone, or titles edited in the database would be lost whenever a window is
    // opened while recording.
    ASSERT_TRUE(Db().ExecSql("Update FrmDetail Set Title = 'Edited' Where Code = 'lblName'"));
    auto* frame = new QGroupBox(QStringLiteral("分组"), &w.window);
    frame->setObjectName("frameParent");
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    // The second label's own caption, 名称二, appears nowhere: the first control with the name has
    // supplied the row. The frame comes last because it was recorded in the second call, and its
    // title is the full code, with no prefix dropped.
    EXPECT_EQ(Recorded(Db()), QStringList({QStringLiteral("frmGoods|商品|Goods"), QStringLiteral("lblName|名称|Edited"),
                                           QStringLiteral("chkStop|停用|Stop"), QStringLiteral("cmdOK|确定|OK"),
                                           QStringLiteral("frameParent|分组|frameParent")}));
    SetFlags(1, 0, 1);
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    // Applying goes by the code, so both labels called lblName receive the one stored title.
    EXPECT_EQ(w.label->text(), "Edited");
    EXPECT_EQ(second->text(), "Edited");
}

// A dialog the window owns, open over it, has controls of its own: they are
// neither recorded nor rewritten with the window's, even under a shared name.
TEST_F(LanguageLayerTest, AnOwnedDialogIsNoPartOfItsWindow) {
    SetFlags(0, 1, 1);
    TestWindow w;
    // Qt counts the controls of a child dialog among the window's descendants, so a plain search
    // below the window would record lblHint and rewrite both controls named lblName. The dialog
    // stands on the stack after the window and is thus destroyed first, which takes it off its
    // parent before the parent deletes its children.
    QDialog dialog(&w.window);
    dialog.setObjectName("dlgAsk");
    auto* hint = new QLabel(QStringLiteral("提示"), &dialog);
    hint->setObjectName("lblHint");
    auto* sameName = new QLabel(QStringLiteral("对话框名称"), &dialog);
    sameName->setObjectName("lblName");
    dialog.show();
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    EXPECT_EQ(Recorded(Db()), QStringList({QStringLiteral("frmGoods|商品|Goods"), QStringLiteral("lblName|名称|Name"),
                                           QStringLiteral("chkStop|停用|Stop"), QStringLiteral("cmdOK|确定|OK")}));
    ASSERT_TRUE(Db().ExecSql("Update FrmDetail Set Title = 'Edited' Where Code = 'lblName'"));
    SetFlags(1, 0, 1);
    mdlReg::SetLanCtrl(w.window, "frmGoods", QStringLiteral("商品"));
    EXPECT_EQ(w.label->text(), "Edited");
    EXPECT_EQ(sameName->text(), QStringLiteral("对话框名称"));
}

TEST(ControlFontsTest, TheOptionSizesCaptionsAndListsButNotTheWindowOrTextBoxes) {
    // Points of 0 mean that the size must not change. The option is compared with its letter case:
    // "middlesize" has no more effect than "NormalSize".
    const struct {
        const char* option;
        int points;
    } cases[] = {{"MiddleSize", 11}, {"LargeSize", 13}, {"middlesize", 0}, {"NormalSize", 0}};
    for (const auto& c : cases) {
        core::gSysFontSize = QString::fromLatin1(c.option);
        TestWindow w;
        // Read before the load, from the text box, and used as the size the other controls start
        // from.
        const int designed = w.edit->font().pointSize();
        const int windowPoints = w.window.font().pointSize();
        mdlReg::LoadCtrlFont(w.window);
        const int expected = c.points ? c.points : designed;
        EXPECT_EQ(w.label->font().pointSize(), expected) << c.option;
        EXPECT_EQ(w.button->font().pointSize(), expected) << c.option;
        EXPECT_EQ(w.tree->font().pointSize(), expected) << c.option;
        EXPECT_EQ(w.edit->font().pointSize(), designed) << c.option;
        // The window's own font has to stay: in Qt a control without a font of its own follows its
        // parent, so enlarging the window would enlarge the text boxes with it.
        EXPECT_EQ(w.window.font().pointSize(), windowPoints) << c.option;

        // A second window, for controls that sit inside a frame or on a tab page.
        QWidget window;
        auto* frame = new QGroupBox(QStringLiteral("分组"), &window);
        frame->setObjectName("fraMain");
        auto* inFrame = new QLineEdit(frame);
        inFrame->setObjectName("txtInFrame");
        auto* option = new QRadioButton(QStringLiteral("选项"), frame);
        option->setObjectName("optA");
        auto* tabs = new QTabWidget(&window);
        tabs->setObjectName("TabProp");
        auto* onTab = new QLineEdit;
        onTab->setObjectName("txtOnTab");
        tabs->addTab(onTab, QStringLiteral("页"));
        auto* toolbar = new QToolBar(&window);
        toolbar->setObjectName("tbrTop");
        mdlReg::LoadCtrlFont(window);
        EXPECT_EQ(frame->font().pointSize(), expected) << c.option;
        EXPECT_EQ(option->font().pointSize(), expected) << c.option;
        EXPECT_EQ(tabs->tabBar()->font().pointSize(), expected) << c.option;
        // The frame now has the larger font, which its text box would inherit. Keeping the
        // designed size here means the box needs that size set on itself.
        EXPECT_EQ(inFrame->font().pointSize(), designed) << "inside a frame: " << c.option;
        EXPECT_EQ(onTab->font().pointSize(), designed) << "on a tab page: " << c.option;
        EXPECT_EQ(toolbar->font().pointSize(), designed) << c.option;
    }
    // The option is global; left as it is, it would change the sizes seen by tests that run later
    // in the same process.
    core::ResetUserOptions();
}

// Controls built in code often carry no name, and list boxes and caption
// bars look like the controls that grow: what takes the size is the kind.
TEST(ControlFontsTest, UnnamedControlsGrowWhileListBoxesCaptionBarsAndOwnedWindowsKeepTheirSize) {
    core::gSysFontSize = QStringLiteral("LargeSize");
    QWidget window;
    window.setObjectName("dlgBackRestore");
    auto* panel = new QWidget(&window); // a layout panel, no name
    auto* label = new QLabel(QStringLiteral("数据库："), panel);
    auto* frame = new QGroupBox(QStringLiteral("连接设置"), panel);
    auto* inFrame = new QLineEdit(frame);
    // A spin box holds a line edit of its own, which the table below checks separately.
    auto* spin = new QSpinBox(frame);
    auto* combo = new QComboBox(frame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, panel);
    // This list and the next are of the same class and differ in name and view mode. The one in
    // icon mode is expected to grow, the other to keep its size.
    auto* listBox = new QListWidget(panel);
    listBox->setObjectName("lstTable");
    auto* listView = new QListWidget(panel);
    listView->setObjectName("lstProp");
    listView->setViewMode(QListView::IconMode);
    // Its name starts like a label's, so a rule that went by the name prefix would enlarge it
    // wrongly.
    auto* captionBar = new platform::cmdbars::ShortcutCaption(panel);
    captionBar->setObjectName("lblCaption");
    captionBar->setText(QStringLiteral("常规"));
    auto* scroll = new QScrollArea(panel);
    // Made without a parent; setWidget hands it to the scroll area, which puts it below its
    // viewport. The check box on it therefore lies several levels under the window.
    auto* scrolled = new QWidget;
    auto* inScroll = new QCheckBox(QStringLiteral("启用"), scrolled);
    scroll->setWidget(scrolled);
    QDialog owned(&window); // a window of its own, loaded by itself
    auto* ownedLabel = new QLabel(QStringLiteral("其他"), &owned);
    const int designed = inFrame->font().pointSize();

    mdlReg::LoadCtrlFont(window);

    const struct {
        const char* what;
        QWidget* control;
        int points;
    } cases[] = {
        {"unnamed label in a panel", label, 13},
        {"unnamed frame", frame, 13},
        {"button of a button box", buttons->button(QDialogButtonBox::Ok), 13},
        {"check box in a scrolled area", inScroll, 13},
        {"list view", listView, 13},
        {"text box in an unnamed frame", inFrame, designed},
        {"spin box", spin, designed},
        {"edit box inside the spin box", spin->findChild<QLineEdit*>(), designed},
        {"combo box", combo, designed},
        {"list box", listBox, designed},
        {"caption bar", captionBar, designed},
        {"label of an owned dialog", ownedLabel, designed},
    };
    for (const auto& c : cases) {
        // The inner line edit of the spin box and the button of the button box are looked up, and
        // such a look-up can give null.
        ASSERT_NE(c.control, nullptr) << c.what;
        EXPECT_EQ(c.control->font().pointSize(), c.points) << c.what;
    }
    core::ResetUserOptions();
}

// Every control of every command bar of the window takes the size, the
// entries of a pop-up too; the bars of a dialog the window owns wait for that
// dialog's own load.
TEST(ControlFontsTest, LargeSizeReachesTheGridAndEveryCommandBarControlButNotAnOwnedDialogsBars) {
    core::gSysFontSize = QStringLiteral("LargeSize");
    QWidget window;
    auto* grid = new platform::grid::GridControl(&window);
    auto* bars = new platform::cmdbars::CommandBars(&window);
    platform::cmdbars::CommandBar* bar = bars->AddToolBar("Std");
    platform::cmdbars::CommandBarControl* save =
        bar->Add(platform::cmdbars::ControlType::Button, 1001, QStringLiteral("保存"));
    platform::cmdbars::CommandBarControl* more =
        bar->Add(platform::cmdbars::ControlType::Popup, 1002, QStringLiteral("更多"));
    ASSERT_TRUE(more->SubBar());
    platform::cmdbars::CommandBarControl* exportEntry =
        more->SubBar()->Add(platform::cmdbars::ControlType::Button, 2001, QStringLiteral("导出"));
    QDialog owned(&window);
    auto* ownedBars = new platform::cmdbars::CommandBars(&owned);
    platform::cmdbars::CommandBarControl* ownedSave =
        ownedBars->AddToolBar("Std")->Add(platform::cmdbars::ControlType::Button, 1001, QStringLiteral("保存"));
    // The default font of the application, taken as the size the actions have before the load.
    const int designed = QFont().pointSize();

    mdlReg::LoadCtrlFont(window);

    // The table copies the fonts, so it has to be built after the load; built earlier it would
    // hold the old sizes.
    const struct {
        const char* what;
        QFont font;
        int points;
    } cases[] = {
        {"grid", grid->font(), 13},
        {"bar button", save->Action()->font(), 13},
        {"pop-up", more->Action()->font(), 13},
        {"pop-up entry", exportEntry->Action()->font(), 13},
        {"owned dialog's bar button", ownedSave->Action()->font(), designed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.font.pointSize(), c.points) << c.what;
    core::ResetUserOptions();
}

// Passed alone, a grid takes the size; a frame or a panel is no window and
// no control that takes it, so nothing on it changes.
TEST(ControlFontsTest, AGridPassedAloneGrowsWhileAFrameOrPanelPassedAloneStaysAsItIs) {
    core::gSysFontSize = QStringLiteral("LargeSize");
    QWidget window;
    auto* grid = new platform::grid::GridControl(&window);
    auto* frame = new QGroupBox(QStringLiteral("分组"), &window);
    auto* inFrame = new QLabel(QStringLiteral("编码"), frame);
    auto* panel = new QWidget(&window);
    auto* onPanel = new QCheckBox(QStringLiteral("启用"), panel);
    const int designed = inFrame->font().pointSize();
    // The rows share their objects, so a size changed by one row would still be there in the next.
    // The frame is passed twice and must be unchanged both times, itself and the label in it.
    const struct {
        const char* what;
        QWidget* passed;
        QWidget* looked;
        int points;
    } cases[] = {
        {"grid", grid, grid, 13},
        {"frame", frame, frame, designed},
        {"label in the frame", frame, inFrame, designed},
        {"check box on the panel", panel, onPanel, designed},
    };
    for (const auto& c : cases) {
        mdlReg::LoadCtrlFont(*c.passed);
        EXPECT_EQ(c.looked->font().pointSize(), c.points) << c.what;
    }
    core::ResetUserOptions();
}

// The backup window as it is built: its field labels and its kind frame
// carry no name.
TEST(ControlFontsTest, EveryCaptionOfTheBackupWindowGrowsAndItsBoxesKeepTheirSize) {
    core::gSysFontSize = QStringLiteral("MiddleSize");
    dlgBackRestore window;
    const int designed = window.font().pointSize();
    mdlReg::LoadCtrlFont(window);
    // Counted so that the test cannot pass on a window in which the loop found no captions.
    int captions = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // QAbstractButton takes in push buttons, check boxes and radio buttons alike. Children
        // that are neither a caption nor a text or combo box are not checked.
        const bool caption = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) ||
                             qobject_cast<QGroupBox*>(control);
        if (caption) {
            ++captions;
            // Labels and buttons have a text property and frames a title; the one a control lacks
            // reads as empty, so the message shows whichever it has.
            EXPECT_EQ(control->font().pointSize(), 11) << control->metaObject()->className() << " "
                                                       << control->property("text").toString().toStdString()
                                                       << control->property("title").toString().toStdString();
        } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
            EXPECT_EQ(control->font().pointSize(), designed) << control->objectName().toStdString();
        }
    }
    EXPECT_GE(captions, 12);
    core::ResetUserOptions();
}

TEST(WindowServicesTest, APlacementRestoreEndsInTheLanguageLayerAndTheFontOption) {
    // LoadFormPos is the only loading call made here, so the label's 13 points show that the
    // restore reaches the font code through the installed services.
    lists::InstallWindowCaptionServices();
    mdlReg::SetRegDB(nullptr); // the table mode, with no table to read
    core::gSysFontSize = QStringLiteral("LargeSize");
    TestWindow w;
    mdlReg::LoadFormPos(w.window);
    EXPECT_EQ(w.label->font().pointSize(), 13);
    mdlReg::ResetRegState();
    core::ResetWindowCaptionServices();
    core::ResetUserOptions();
}

} // namespace

} // namespace windowcaptionstests
