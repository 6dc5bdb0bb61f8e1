// The print of a goods item with its bill of materials, as the user starts it
// from the bill-of-materials tab of the goods catalogue: the print button's
// menu opens the template in the designer, and a template missing from the
// report folder is named with its whole path.
#include "goods/GoodsState.h"
#include "goods/frmGoods.h"

#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/CodePage.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/SourceFolder.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace goodsprinttests {

namespace {

using platform::grid::GridControl;

class GoodsPrintTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        savedReportFolder = core::gDftPathRpt;
        if (Count(QStringLiteral("Select Count(*) From Pub_CJGroup Where ID = 1")) == 0)
            Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, '01', '办公用品', 1)"));
        Exec(QStringLiteral("Delete From Pub_CJB Where Code = 'PR-1'"));
        Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (9101, 'PR-1', '打印套装', 1)"));
    }
    void TearDown() override {
        if (!Started())
            return;
        core::gDftPathRpt = savedReportFolder;
        for (const char* name : {"frmPreview", "frmGoods"})
            if (QWidget* window = testsupport::MainWindowSession::OpenWindow(QString::fromLatin1(name)))
                window->close();
        testsupport::MainWindowSession::Settle();
    }
    static void Exec(const QString& sql) {
        ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    static int Count(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
    }
    // The catalogue on group 1 with PR-1 current and its bill of materials shown.
    frmGoods* OpenOnTheBillOfMaterials() {
        if (!session->Pick(shell::Command::Goods))
            return nullptr;
        auto* window = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
        if (!window)
            return nullptr;
        window->treeGroup_NodeClick(window->treeGroup().Nodes().Item(QStringLiteral("1K")));
        GridControl& goods = window->grdPage();
        const int row = goods.FindRow(QStringLiteral("PR-1"), -1, goods.ColIndex(QStringLiteral("Code")), true);
        if (row < goods.FixedRows())
            return nullptr;
        goods.Select(row, 1);
        window->TabProp()->setCurrentIndex(goods::kBomTab);
        return window;
    }
    // The print button's menu entry, as the user clicks it.
    static void ChoosePrintEntry(frmGoods& window, const char* key) {
        QAction* button = window.ToolAction(QStringLiteral("PrintPreview"));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr) << "the print button has a menu";
        QToolButton* shown = nullptr;
        for (auto* tool : window.findChildren<QToolButton*>())
            if (tool->defaultAction() == button)
                shown = tool;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->popupMode(), QToolButton::MenuButtonPopup) << "the button shows the arrow of its menu";
        for (QAction* entry : button->menu()->actions())
            if (entry->objectName() == QLatin1String(key)) {
                entry->trigger();
                testsupport::MainWindowSession::Settle();
                return;
            }
        FAIL() << "no menu entry " << key;
    }

    QString savedReportFolder;
};

INSTANTIATE_TEST_SUITE_P(Engines, GoodsPrintTest, ::testing::Values(::testsupport::Engine::StandAlone),
                         ::testsupport::EngineTestName);

TEST_P(GoodsPrintTest, TheMenuOpensTheTemplateInTheDesignerAndAMissingOneIsNamedWhole) {
    if (!Started())
        return;
    frmGoods* window = OpenOnTheBillOfMaterials();
    ASSERT_NE(window, nullptr);

    // The shipped template of the bill of materials, in the designer.
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    ASSERT_TRUE(QDir(reports.path()).mkpath(QString::fromUtf8("仓库管理")));
    ASSERT_TRUE(QFile::copy(testsupport::SourcePath(QString::fromUtf8("data/Report/仓库管理/物料结构清单.tab")),
                            reports.filePath(QString::fromUtf8("仓库管理/物料结构清单.tab"))));
    core::gDftPathRpt = reports.path();
    QString opened;
    session->OnNextModal([&](QDialog& dialog) {
        opened = dialog.objectName() + QLatin1Char('|') + dialog.windowTitle();
        dialog.close();
    });
    ASSERT_NO_FATAL_FAILURE(ChoosePrintEntry(*window, "printset"));
    EXPECT_EQ(session->Ui().Messages(), QStringList());
    EXPECT_EQ(opened, QString::fromUtf8("frmPreview|报表设计"));

    // Without the template neither the designer nor the preview opens (an
    // unscripted window fails the test), and
    // the message names the file in the report folder's 仓库管理 folder.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    core::gDftPathRpt = empty.path();
    const QString missing = QString::fromUtf8("报表文件[") +
                            QDir(empty.path()).filePath(QString::fromUtf8("仓库管理/物料结构清单.tab")) +
                            QString::fromUtf8("]不存在，请在样式设计中选择相应的报表文件！");
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    ASSERT_NO_FATAL_FAILURE(ChoosePrintEntry(*window, "printset"));
    EXPECT_EQ(session->Ui().Messages(), QStringList{missing});
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    window->tbrProp_ButtonClick(QStringLiteral("PrintPreview"));
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(session->Ui().Messages(), QStringList{missing});
    EXPECT_EQ(session->Ui().ScriptProblems(), QString()) << "no window was shown";
}

// Two company codes equal apart from letter case would fill one template
// cell from either row: the print stops before any window opens and the
// error log names the print.
TEST_P(GoodsPrintTest, ACompanyCodeWrittenTwiceStopsThePrint) {
    if (!Started())
        return;
    frmGoods* window = OpenOnTheBillOfMaterials();
    ASSERT_NE(window, nullptr);
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    ASSERT_TRUE(QDir(reports.path()).mkpath(QString::fromUtf8("仓库管理")));
    ASSERT_TRUE(QFile::copy(testsupport::SourcePath(QString::fromUtf8("data/Report/仓库管理/物料结构清单.tab")),
                            reports.filePath(QString::fromUtf8("仓库管理/物料结构清单.tab"))));
    core::gDftPathRpt = reports.path();
    // Account sets made before codes were kept unique can hold such a pair.
    Exec(QStringLiteral("Drop Index UX_Sys_Info_Code"));
    Exec(QStringLiteral("Insert Into Sys_Info (Code, Name, Cont) Values ('CORPNAME', '公司名称', '另一家公司')"));
    const QString logPath = session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log");
    const auto logged = [&logPath] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(log.readAll()).count(QStringLiteral("ProcPrintPreview"))
                                             : 0;
    };
    const qsizetype before = logged();

    session->Ui().Reset();
    window->tbrProp_ButtonClick(QStringLiteral("PrintPreview"));
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(session->Ui().ScriptProblems(), QString()) << "no preview was shown";
    EXPECT_EQ(session->Ui().Messages(), QStringList());
    EXPECT_EQ(logged(), before + 1);
}

} // namespace

} // namespace goodsprinttests
