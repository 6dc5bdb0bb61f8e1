// The attachments of a bill and the pictures of its goods as the user reaches
// them in the real main window, on both engines: a bill not stored yet takes
// no attachment, a stored one keeps its files in its own attachment table
// and shows them again with the bill; the line menu shows the goods'
// pictures.
#include "billeditor/BillCommands.h"
#include "BillEditorDriving.h"

#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QToolBar>
#include <gtest/gtest.h>

namespace attachments {

// The 单据 menu's 销售收款单 and 销售出库单.
constexpr long kNewSalesReceipt = 28081;
constexpr long kNewSalesIssue = 28041;

// Fixture that drives the bill editor through its menu commands, toolbar actions and grid cells.
// Answers to message boxes, file choosers and input boxes are queued on the session before the
// action that raises them, and the texts shown are read back afterwards. The photo folder is a
// global that the tests share, so it points below the session's home folder while a test runs.
class BillAttachmentTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        // Without a started session there is no home path to build on, so the tests repeat this
        // check before they touch the window.
        if (!Started())
            return;
        // Kept before the overwrite, so that TearDown can put the old folder back.
        savedPhotos = core::gDftPathPhoto;
        core::gDftPathPhoto = session->HomePath() + QStringLiteral("/附件");
    }
    void TearDown() override {
        // Under the same condition as in SetUp; otherwise the global would be overwritten with a
        // path that was never saved.
        if (Started())
            core::gDftPathPhoto = savedPhotos;
    }
    dlgOrder* Open(long command) {
        // EXPECT and not ASSERT, since GoogleTest's fatal checks return without a value and cannot
        // stand in a function that returns one. Callers test the pointer instead.
        EXPECT_TRUE(session->Pick(command)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    // Finds an attachment button by its object name: "Add" becomes PropExAdd. The fatal check
    // leaves just this helper, so the calling test goes on and fails at its next expectation.
    static void Click(dlgOrder& bill, const char* key) {
        auto* button = bill.findChild<QAction*>(QStringLiteral("PropEx") + QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        button->trigger();
    }
    static void Edit(dlgOrder& bill, int row, const char* key, const QString& text) {
        billtest::TypeInEditor(bill, row, key, text);
    }
    // Creates a small file directly in the home folder, outside the photo folder. The QFile closes
    // on return, so its content is written out before anyone picks it.
    QString File(const char* name) {
        const QString path = session->HomePath() + QLatin1Char('/') + QString::fromUtf8(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scanned contract");
        return path;
    }
    // Gives an empty string when nothing was shown, so a comparison with an expected text fails
    // instead of reading past the list.
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }

    QString savedPhotos;
};

QV_ON_BOTH_ENGINES(Engines, BillAttachmentTest);

TEST_P(BillAttachmentTest, AStoredBillKeepsItsAttachmentsAndShowsThemAgain) {
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewSalesReceipt);
    ASSERT_NE(bill, nullptr);
    // This reference is used to the end of the test, through the change to a new bill and back,
    // because the same window shows both.
    QListWidget& list = bill->lstProp();
    EXPECT_EQ(list.count(), 0);

    // Not stored yet: the bill has no number to own a file.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Click(*bill, "Add");
    EXPECT_EQ(LastMessage(), "无主项目或者主属性，无法增加图片");
    EXPECT_EQ(list.count(), 0);

    bill->CtrlItems()->GetItem("Customer")->SetText("东方电子科技公司");
    billtest::Press(*bill, "PropAdd");
    // Rows before FixedRows are headings, so this is the first line that can hold data.
    const int first = bill->grdPage().FixedRows();
    billtest::Type(*bill, first, "BCSFMoney", "800");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // The attachment table refers to the bill by this ID, not by its code, so it is kept for the
    // counts below.
    const long id = bill->CurrentOrder()->ID;
    ASSERT_GT(id, 0);

    // The file and then the caption must be queued before the click that asks for them.
    session->Ui().AnswerOpenFiles({File("收款回单.pdf")});
    session->Ui().AnswerInput(QStringLiteral("银行回单"));
    Click(*bill, "Add");
    ASSERT_EQ(list.count(), 1) << session->Ui().Messages().join('|').toStdString();
    // The list shows the caption typed in, not the name of the file.
    EXPECT_EQ(list.item(0)->text(), "银行回单");
    EXPECT_EQ(billtest::Number("Select Count(*) From JXC_SFBFJ Where ObjID = ?", {qlonglong(id)}), 1);

    // Another bill shows its own; stepping back shows this one's again.
    bill->ProcOrder(shell::RecordOperation::Add, true);
    EXPECT_EQ(list.count(), 0);
    bill->FindOrder(3);
    // Makes sure that the stored bill is the one shown again, or the count below would speak of
    // another bill.
    ASSERT_EQ(bill->CurrentOrder()->Code, code);
    ASSERT_EQ(list.count(), 1);

    // Find and Delete act on the current entry of the list, so one is made current first.
    list.setCurrentRow(0);
    Click(*bill, "Find");
    const auto opened = session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_EQ(opened.size(), 1u);
    // The picked file lies directly in the home folder, so a path below the photo folder means
    // that the attachment's own file is opened, not the source.
    EXPECT_TRUE(opened.back().text.startsWith(core::gDftPathPhoto)) << opened.back().text.toStdString();

    // Deleting asks for confirmation; Yes lets it go through.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    Click(*bill, "Delete");
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(billtest::Number("Select Count(*) From JXC_SFBFJ Where ObjID = ?", {qlonglong(id)}), 0);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The line menu's picture view: the current line's goods, or every line's.
TEST_P(BillAttachmentTest, TheLineMenuShowsTheGoodsPictures) {
    if (!Started())
        return;
    // The goods are added only where they are missing, so data that already has these codes gets
    // no second row.
    for (const char* goods : {"010001", "010002"}) {
        if (billtest::Number("Select Count(*) From Pub_CJB Where Code = ?", {QString::fromLatin1(goods)}) == 0) {
            ASSERT_TRUE(
                core::gDbAdo->ExecSqlParams("Insert Into Pub_CJB (Code, Name, Unit, SalePrice) Values (?, ?, '支', 2)",
                                            {QString::fromLatin1(goods), QString::fromLatin1(goods)}));
        }
    }
    // Pictures hang on the goods' ID, which may differ between data sets, so it is looked up by
    // code.
    const auto idOf = [](const char* goods) {
        return qlonglong(billtest::Number("Select ID From Pub_CJB Where Code = ?", {QString::fromLatin1(goods)}));
    };
    // With the table emptied, the single picture added next is the only one there can be: 010002
    // has it and 010001 has none.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Delete From Pub_CJImg"));
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        "Insert Into Pub_CJImg (ObjID, FilePath, FileName) Values (?, 'pen.png', '中性笔正面')", {idOf("010002")}));
    dlgOrder* bill = Open(kNewSalesIssue);
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "CLCode", "010001");
    Edit(*bill, first + 1, "CLCode", "010002");

    // Once true the flag stays true, whatever entries follow the one looked for.
    bool listed = false;
    for (const dlgOrder::PopupEntry& entry : bill->PopupMenuItems(bill->LinePopupKind()))
        listed = listed || entry.id == billeditor::Id(billeditor::BillCommand::ShowAllGoodsPictures);
    EXPECT_TRUE(listed) << "the line menu carries the picture view";

    // The current line's goods has no picture.
    platform::grid::GridControl& grid = bill->grdPage();
    // The line is searched by its code rather than assumed to be the first. If it is not found, -1
    // stays and the check after the loop stops the test.
    int plain = -1;
    for (int row = first; row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, grid.ColIndex("CLCode")) == "010001")
            plain = row;
    ASSERT_GE(plain, first);
    grid.Select(plain, 1);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::ShowGoodsPicture));
    EXPECT_EQ(LastMessage(), "所选商品没有图片！");

    QStringList shown;
    // The handler has to be in place before the command, as the dialog is modal and its list is
    // read while it is open. If no dialog comes, shown stays empty and the comparison below fails.
    session->OnNextModal([&](QDialog& dialog) {
        const auto* pictures = dialog.findChild<QListWidget*>(QStringLiteral("lstImg"));
        ASSERT_NE(pictures, nullptr);
        for (int i = 0; i < pictures->count(); ++i)
            shown << pictures->item(i)->text();
    });
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::ShowAllGoodsPictures));
    // Two lines give one entry, since the goods without a picture adds nothing to the list.
    EXPECT_EQ(shown, QStringList{"中性笔正面"});
    // The lines typed here are not saved; clearing the mark drops them.
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillAttachmentTest, TheLineAndAttachmentBarsOfferTheirButtonsInOrder) {
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewSalesIssue);
    ASSERT_NE(bill, nullptr);
    // Writes each named action as name=caption/tip, in bar order, for example PropAdd=增加/增加.
    // Actions without an object name are left out, and a missing bar gives an empty string, so the
    // comparison fails without a null access.
    const auto captions = [](const QToolBar* bar) {
        QStringList names;
        for (const QAction* action : bar ? bar->actions() : QList<QAction*>())
            if (!action->objectName().isEmpty())
                names << action->objectName() + QLatin1Char('=') + action->text() + QLatin1Char('/') + action->toolTip();
        return names.join(QLatin1Char(' '));
    };
    // A button without a tool tip of its own shows its caption (Qt's default).
    const QString lines = captions(bill->findChild<QToolBar*>(QStringLiteral("tbrLines")));
    // Just the first four buttons are fixed here; more may follow them. The attachment bar below
    // is compared as a whole.
    EXPECT_TRUE(lines.startsWith(QStringLiteral("PropAdd=增加/增加 PropAddLike=消费退单/消费退单 PropEdit=修改/修改 "
                                                "PropDelete=删除/删除")))
        << lines.toStdString();
    EXPECT_EQ(captions(bill->findChild<QToolBar*>(QStringLiteral("tbrPropEx"))),
              QStringLiteral("PropExAdd=增加/增加记录 PropExEdit=修改/修改记录 PropExReName=更名/更名 "
                             "PropExDelete=删除/删除记录 PropExFind=查看/点击查看大图 PropExExport=导出/导出到Excel "
                             "PropExDesign=设计/设计输入框形式"));

    // Outside the front desk 消费退单 and 修改 leave the lines alone; 导出 and 设计 the attachments.
    const int rows = bill->grdPage().Rows();
    billtest::Press(*bill, "PropAddLike");
    billtest::Press(*bill, "PropEdit");
    Click(*bill, "Export");
    Click(*bill, "Design");
    EXPECT_EQ(bill->grdPage().Rows(), rows);
    EXPECT_EQ(bill->lstProp().count(), 0);
    // The four buttons must also be silent: none of them may raise a message.
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

} // namespace attachments
