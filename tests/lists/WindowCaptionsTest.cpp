#include "lists/ControlFonts.h"
#include "lists/LanguageLayer.h"
#include "lists/WindowServices.h"

#include "core/Connections.h"
#include "core/FormPlacement.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a label, a check box, a button and a text box.
struct TestWindow {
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
    }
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
        core::ResetConnections();
        core::ResetSysIni();
    }

    static platform::db::DbGate11& Db() { return *core::gDbLan; }
    static void SetFlags(double mul, double debug, double kind) {
        core::gLanMul = mul;
        core::gLanDebug = debug;
        core::gLanKind = kind;
    }
    static long Count(const QString& table) {
        auto rs = Db().OpenRs("Select Count(*) As N From " + table);
        return rs ? rs->Value(0).toInt() : -1;
    }

    QTemporaryDir dir;
};

TEST_F(LanguageLayerTest, RecordingStoresEachCaptionOnceWithAReadableTitle) {
    SetFlags(0, 1, 1);
    TestWindow w;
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
    EXPECT_EQ(rows, QStringList({QStringLiteral("frmGoods|商品|Goods|1"), QStringLiteral("lblName|名称|Name|1"),
                                 QStringLiteral("chkStop|停用|Stop|1"), QStringLiteral("cmdOK|确定|OK|1")}))
        << "the text box and the tree are no caption controls";
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("商品")) << "recording alone changes nothing";
}

TEST_F(LanguageLayerTest, ApplyingReplacesStoredCaptionsOnly) {
    SetFlags(1, 0, 1);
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

    TestWindow other;
    mdlReg::SetLanCtrl(other.window, "frmNever", "y");
    EXPECT_EQ(other.window.windowTitle(), QStringLiteral("商品"));
    EXPECT_EQ(Count("FrmList"), 1) << "applying makes no stored form";
}

TEST_F(LanguageLayerTest, OtherLanguageKindsAndAClosedDatabaseDoNothing) {
    TestWindow w;
    SetFlags(1, 1, 0);
    mdlReg::SetLanCtrl(w.window, "frmGoods", "x");
    EXPECT_EQ(Count("FrmList"), 0);
    SetFlags(1, 1, 1);
    core::gDbLan->DataSource = dir.filePath("missing.sys");
    core::gDbLan->CloseDB();
    mdlReg::SetLanCtrl(w.window, "frmGoods", "x");
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("商品"));
}

TEST(ControlFontsTest, TheOptionSizesCaptionsAndListsButNotTheWindowOrTextBoxes) {
    const struct {
        const char* option;
        int points;
    } cases[] = {{"MiddleSize", 11}, {"LargeSize", 13}, {"middlesize", 0}, {"NormalSize", 0}};
    for (const auto& c : cases) {
        core::gSysFontSize = QString::fromLatin1(c.option);
        TestWindow w;
        const int designed = w.edit->font().pointSize();
        const int windowPoints = w.window.font().pointSize();
        mdlReg::LoadCtrlFont(w.window);
        const int expected = c.points ? c.points : designed;
        EXPECT_EQ(w.label->font().pointSize(), expected) << c.option;
        EXPECT_EQ(w.button->font().pointSize(), expected) << c.option;
        EXPECT_EQ(w.tree->font().pointSize(), expected) << c.option;
        EXPECT_EQ(w.edit->font().pointSize(), designed) << c.option;
        EXPECT_EQ(w.window.font().pointSize(), windowPoints) << c.option;
    }
    core::ResetUserOptions();
}

TEST(WindowServicesTest, APlacementRestoreEndsInTheLanguageLayerAndTheFontOption) {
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
