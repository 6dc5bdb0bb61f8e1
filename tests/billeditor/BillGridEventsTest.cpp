// The line grid's date picker and tip in a bill editor on the account set:
// where the picker starts, what it writes, Esc and Enter, no scrolling or
// resizing under it, and the tip beside goods names and remarks.
#include "billeditor/dlgOrder.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace gridevents {

class BillGridEventsTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        if (core::gDbAdo->OpenRs("Select Code From Pub_CJB Where Code = '010002'")->Eof()) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
        bill = std::make_unique<dlgOrder>();
        bill->Init(nullptr, 31, 0, 0, QString());
        bill->Form_Load();
        bill->show();
        grid = &bill->grdPage();
        first = grid->FixedRows();
        grid->SetTextMatrix(first, grid->ColIndex("CLCode"), "010002");
        bill->grdPage_AfterEdit(first, grid->ColIndex("CLCode"));
        dateCol = grid->ColIndex("XQDate");
    }
    // The user starts editing the cell.
    void EditCell(int row, int col)
    {
        grid->Select(row, col);
        grid->EditCell();
    }

    std::unique_ptr<dlgOrder> bill;
    platform::grid::GridControl* grid = nullptr;
    int first = 0;
    int dateCol = -1;
};

QV_ON_BOTH_ENGINES(Engines, BillGridEventsTest);

TEST_P(BillGridEventsTest, ADateCellIsEditedInThePickerOverIt)
{
    if (!Started())
        return;
    ASSERT_GT(dateCol, 0) << "the lines have a date column";
    const QDate today = QDate::currentDate();
    struct Case {
        const char* text;
        QDate start;
    };
    const Case cases[] = {
        {"2026-03-05", QDate(2026, 3, 5)},
        {"1901-01-01", today}, // the stored empty date
        {"", today.addDays(-1)},
        {"下周", today.addDays(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->SetTextMatrix(first, dateCol, QString::fromUtf8(c.text));
        EditCell(first, dateCol);
        EXPECT_EQ(grid->EditWindow(), nullptr) << "the grid's own editor gives way";
        ASSERT_FALSE(bill->dtPick().isHidden());
        EXPECT_EQ(bill->dtPick().date(), c.start);
        EXPECT_EQ(grid->TextMatrix(first, dateCol), QString::fromUtf8(c.text)) << "opening writes nothing";
        bill->dtPick_KeyDown(27);
    }

    // A picked date goes into the cell and the line; Esc puts the text back, Enter keeps the date.
    grid->SetTextMatrix(first, dateCol, "2026-03-05");
    EditCell(first, dateCol);
    bill->dtPick().setDate(QDate(2026, 4, 1));
    EXPECT_EQ(grid->TextMatrix(first, dateCol), "2026-04-01");
    EXPECT_EQ(grid->RowData(first).value<clsMtlPtr>()->XQDate, "2026-04-01");
    // Neither scrolling nor resizing under the open picker.
    bool cancel = false;
    emit grid->BeforeScroll(1, 1, 5, 1, cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    emit grid->BeforeUserResize(-1, 2, cancel);
    EXPECT_TRUE(cancel);
    bill->dtPick_KeyDown(27);
    EXPECT_EQ(grid->TextMatrix(first, dateCol), "2026-03-05");
    EXPECT_TRUE(bill->dtPick().isHidden());
    cancel = false;
    emit grid->BeforeScroll(1, 1, 5, 1, cancel);
    EXPECT_FALSE(cancel);

    EditCell(first, dateCol);
    bill->dtPick().setDate(QDate(2026, 5, 2));
    bill->dtPick_KeyDown(13);
    EXPECT_EQ(grid->TextMatrix(first, dateCol), "2026-05-02");
    EXPECT_TRUE(bill->dtPick().isHidden());

    // Other columns are edited by the grid itself.
    EditCell(first, grid->ColIndex("Amount"));
    EXPECT_NE(grid->EditWindow(), nullptr);
}

// A date typed into the picker: a date that does not exist is refused naming
// the column, and the cell and the line keep their date; a real one is taken.
TEST_P(BillGridEventsTest, ATypedDateIsTakenOrRefusedNamingTheColumn)
{
    if (!Started())
        return;
    ASSERT_GT(dateCol, 0);
    const QString caption = grid->TextMatrix(0, dateCol);
    const auto typeIntoPicker = [&](const QString& typed) {
        grid->SetTextMatrix(first, dateCol, "2026-03-05");
        bill->grdPage_AfterEdit(first, dateCol);
        EditCell(first, dateCol);
        QDateTimeEdit& picker = bill->dtPick();
        picker.setFocus();
        QTest::keyClick(&picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&picker, Qt::Key_Delete);
        QTest::keyClicks(&picker, typed);
    };
    struct Case {
        const char* typed;
        const char* cell; // nullptr: refused, the cell keeps 2026-03-05
    };
    const Case cases[] = {
        {"2026-02-30", nullptr},
        {"2026-13-01", nullptr},
        {"2026-3-1x", nullptr},
        {"2024-02-29", "2024-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeIntoPicker(QString::fromLatin1(c.typed));
        const qsizetype told = session->Ui().Messages().size();
        if (!c.cell)
            session->Ui().AnswerMsgBox(platform::ui::vbOK);
        bill->dtPick_KeyDown(13);
        EXPECT_TRUE(bill->dtPick().isHidden());
        const QString expected = c.cell ? QString::fromLatin1(c.cell) : QStringLiteral("2026-03-05");
        EXPECT_EQ(grid->TextMatrix(first, dateCol), expected);
        EXPECT_EQ(grid->RowData(first).value<clsMtlPtr>()->XQDate, expected);
        EXPECT_EQ(session->Ui().Messages().mid(told),
                  c.cell ? QStringList() : QStringList{caption + QStringLiteral("必须是有效的日期（年-月-日）！")});
    }
}

TEST_P(BillGridEventsTest, TheTipShowsTheStockOfAGoodsAndALongRemark)
{
    if (!Started())
        return;
    const int name = grid->ColIndex("CLName");
    const int remark = grid->ColIndex("Remark");
    QLabel& tip = bill->lblTip();
    bill->grdPage_AfterSelChange(first, name);
    ASSERT_FALSE(tip.isHidden());
    EXPECT_TRUE(tip.text().startsWith("010002|中性笔")) << tip.text().toStdString();
    // Resizing is held while the tip shows.
    bool cancel = false;
    emit grid->BeforeUserResize(-1, 2, cancel);
    EXPECT_TRUE(cancel);

    // An empty remark leaves the tip as it is; a remark shows itself.
    bill->grdPage_AfterSelChange(first, remark);
    EXPECT_TRUE(tip.text().startsWith("010002|中性笔"));
    grid->SetTextMatrix(first, remark, "请在月底前送到二号仓库");
    bill->grdPage_AfterSelChange(first, remark);
    EXPECT_EQ(tip.text(), "请在月底前送到二号仓库");
    EXPECT_FALSE(tip.isHidden());
    // A goods name on a row without a line, and then any other column.
    bill->grdPage_AfterSelChange(first + 1, name);
    EXPECT_EQ(tip.text(), "请在月底前送到二号仓库");
    bill->grdPage_AfterSelChange(first, grid->ColIndex("Amount"));
    EXPECT_TRUE(tip.isHidden());
}

// A detail column the user widens widens its total under it; the row-number
// column's total keeps its width.
TEST_P(BillGridEventsTest, TheDetailTotalsFollowAColumnTheUserWidens)
{
    if (!Started())
        return;
    platform::grid::GridControl& detail = bill->grdDetail();
    auto* sums = bill->findChild<platform::grid::GridControl*>("grdDetailSum");
    ASSERT_NE(sums, nullptr);
    ASSERT_GE(std::min(detail.Cols(), sums->Cols()), 2);
    for (const auto& [col, copied] : {std::pair{1, true}, std::pair{0, false}}) {
        SCOPED_TRACE(col);
        const int before = sums->ColWidth(col);
        detail.SetColWidth(col, before + 600);
        emit detail.AfterUserResize(-1, col);
        EXPECT_EQ(sums->ColWidth(col), copied ? before + 600 : before);
    }
}

} // namespace gridevents
