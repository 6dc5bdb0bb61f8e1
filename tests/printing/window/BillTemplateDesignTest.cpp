// A user designs the template of a bill kind from the bill editor's print
// preview, opened in the real main window on both engines: merges the title,
// sets the fixed header rows, a page subtotal, the minimum records and rows
// per page, saves, and previews the bill with the new layout.
#include "billeditor/dlgOrder.h"
#include "printing/frmPreview.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/SourceFolder.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace printingwindowtests {

constexpr long kNewPurchaseReceipt = 1381;

class BillTemplateDesignTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // The templates as shipped, in a folder of the test's own: the
        // design is saved there.
        const QString shipped = testsupport::SourcePath(QStringLiteral("data/Report"));
        for (QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString from = it.next();
            const QString to = reports.filePath(QDir(shipped).relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
        savedReportFolder = core::gDftPathRpt;
        core::gDftPathRpt = reports.path();
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', '盒=12=144', 2, 1.2)"));
        }
    }
    void TearDown() override {
        if (Started())
            core::gDftPathRpt = savedReportFolder;
    }

    static double Number(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }

    // A purchase receipt of 20 pens at 2.26, saved.
    dlgOrder* SavedReceipt() {
        EXPECT_TRUE(session->Pick(kNewPurchaseReceipt));
        auto* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>(QStringLiteral("dlgOrder"));
        if (!bill)
            return nullptr;
        bill->CtrlItems()->GetItem(QStringLiteral("Vender"))->SetText(QStringLiteral("宏达钢铁贸易公司"));
        bill->CtrlItems()->GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("总仓"));
        platform::grid::GridControl& grid = bill->grdPage();
        const int row = grid.FixedRows();
        for (const auto& [key, text] : {std::pair{"CLCode", "010002"}, {"Amount", "20"}, {"CJPrice", "2.26"}}) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            grid.SetTextMatrix(row, col, QString::fromLatin1(text));
            bill->grdPage_AfterEdit(row, col);
        }
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        bill->ToolButton(QStringLiteral("Save"))->trigger();
        EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("已经成功保存到数据库中!"));
        return bill;
    }

    QTemporaryDir reports;
    QString savedReportFolder;
};

TEST_P(BillTemplateDesignTest, AUserDesignsTheBillTemplateSavesItAndPreviewsTheBillWithIt) {
    if (!Started())
        return;
    dlgOrder* bill = SavedReceipt();
    ASSERT_NE(bill, nullptr);
    const QString file = reports.filePath(QStringLiteral("进销存/采购入库单.tab"));
    bool designed = false;
    auto& ui = session->Ui();
    session->OnNextModal([&](QDialog& dialog) {
        auto* window = qobject_cast<frmPreview*>(&dialog);
        ASSERT_NE(window, nullptr) << dialog.objectName().toStdString();
        platform::report::ReportControl& c = window->ExcelRpt();
        ASSERT_TRUE(c.IsFilled()) << "the bill's preview first";
        auto press = [&](const char* key) { window->RptExButton(QString::fromLatin1(key))->trigger(); };
        auto menu = [&](const char* key) { window->ToolBarExEntry(QString::fromLatin1(key))->trigger(); };

        window->tabRpt_Click(1);
        ASSERT_TRUE(c.DesignMode());
        // The title over the first six columns only.
        c.SetSelection(1, 1, 1, 8);
        press("cell uncombination");
        c.SetSelection(1, 1, 1, 6);
        press("cell combination");
        // The header is the first three rows: cleared, then set again from row 3.
        press("SetRowLabel");
        EXPECT_EQ(c.FixedHeaderRows(), 0);
        c.SetSelection(3, 2, 3, 2);
        ui.AnswerMsgBox(platform::ui::vbOK);
        press("SetRowLabel");
        EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经成功设置将前【3】行固定行表头！"));
        // The page subtotal of the money column, written anew.
        c.SetSelection(5, 8, 5, 8);
        press("ClearCell");
        ui.AnswerMsgBox(platform::ui::vbOK);
        menu("FieldPageCount");
        // Five records a page, padded to five.
        ui.AnswerInput(QStringLiteral("5"));
        menu("SetMinRows");
        ui.AnswerInput(QStringLiteral("5"));
        menu("SetOnePrintPageDetailZoneRows");
        ui.AnswerMsgBox(platform::ui::vbOK);
        window->tbToolBar_ButtonClick(QStringLiteral("Save"));
        EXPECT_EQ(ui.Messages().last(), QStringLiteral("保存文件【") + file + QStringLiteral("】成功！"));

        // Back to the preview: saved, so nothing to ask; the bill fills the new layout.
        const int asked = int(ui.Messages().size());
        window->tabRpt_Click(0);
        EXPECT_EQ(int(ui.Messages().size()), asked);
        ASSERT_TRUE(c.IsFilled());
        ASSERT_EQ(c.PageCount(), 1);
        const auto page = c.Pages()[0];
        EXPECT_EQ(page.lastRow - page.firstRow + 1, 3 + 5 + 1 + 2) << "header, five padded lines, subtotal, footer";
        EXPECT_EQ(c.CellText(4, 3), QStringLiteral("中性笔"));
        EXPECT_EQ(c.CellText(5, 3), QString()) << "a padding line";
        EXPECT_DOUBLE_EQ(c.ActiveSheet().At(9, 8).value.toDouble(), 45.2) << "the page subtotal";
        const platform::report::Merge* title = c.ActiveSheet().MergeAt(1, 1);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->col2, 6);
        designed = true;
        window->close();
    });
    bill->CmdBars_Execute(3);
    ASSERT_TRUE(designed);

    platform::report::ReportControl saved;
    ASSERT_TRUE(saved.OpenTabFile(file));
    EXPECT_EQ(saved.FixedHeaderRows(), 3);
    EXPECT_EQ(saved.DetailRowsPerPage(), 5);
    EXPECT_EQ(saved.CellUserValue(1, 2), 5);
    EXPECT_EQ(saved.CellFormula(5, 8), QStringLiteral("FieldPageCount(\"@SumP\",0)"));
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

QV_ON_BOTH_ENGINES(Engines, BillTemplateDesignTest);

} // namespace printingwindowtests
