// What the template designer writes into a sheet: border lines by the kind
// its menus number, column letters past Z, and the formula forms of its
// commands as the fill works them out.
#include "ReportTestSheets.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportView.h"
#include "platform/ui/ScriptedUi.h"

#include <QColorDialog>
#include <QInputDialog>
#include <gtest/gtest.h>

#include <string>

namespace reportdesignformstests {

using reporttest::BillTemplate;
using reporttest::Header;
using reporttest::Lines;
using namespace platform::report;

namespace {

// Edges of a cell as "LTRB" letters of those that carry a line.
std::string Edges(const Sheet& s, int r, int c) {
    const auto& b = s.At(r, c).format.borders;
    std::string edges;
    if (b[EdgeLeft].style)
        edges += 'L';
    if (b[EdgeTop].style)
        edges += 'T';
    if (b[EdgeRight].style)
        edges += 'R';
    if (b[EdgeBottom].style)
        edges += 'B';
    return edges;
}

struct BorderCase {
    int kind;
    const char* topLeft; // cell (2, 2) of the range (2, 2)-(4, 4)
    const char* centre;  // cell (3, 3)
    const char* bottomRight;
};

// Every kind of the border menus on a 3 x 3 range.
TEST(ReportDesignFormsTest, BorderKindsDrawTheLinesTheirMenuEntryNames) {
    const BorderCase cases[] = {
        {0, "LTRB", "LTRB", "LTRB"}, // 画所有线
        {1, "LT", "", "RB"},         // 外框线
        {2, "T", "", ""},            // 上表格线
        {3, "", "", "B"},            // 下表格线
        {4, "L", "", ""},            // 左表格线
        {5, "", "", "R"},            // 右表格线
        {6, "T", "", "B"},           // 上下框线
        {7, "L", "", "R"},           // 左右框线
        {8, "RB", "LTRB", "LT"},     // 内框线
        {9, "B", "TB", "T"},         // 横框线
        {10, "R", "LR", "L"},        // 竖框线
    };
    for (const BorderCase& k : cases) {
        ReportControl c;
        c.DrawBorders(2, 2, 4, 4, 4, Qt::red, k.kind);
        EXPECT_EQ(Edges(c.Template(), 2, 2), k.topLeft) << "kind " << k.kind;
        EXPECT_EQ(Edges(c.Template(), 3, 3), k.centre) << "kind " << k.kind;
        EXPECT_EQ(Edges(c.Template(), 4, 4), k.bottomRight) << "kind " << k.kind;
        EXPECT_EQ(Edges(c.Template(), 1, 2), "") << "outside the range, kind " << k.kind;
        // Clearing the same kind takes those lines away again.
        c.ClearBorders(2, 2, 4, 4, k.kind);
        for (int r = 2; r <= 4; ++r)
            for (int col = 2; col <= 4; ++col)
                EXPECT_EQ(Edges(c.Template(), r, col), "") << "kind " << k.kind;
    }
    ReportControl c;
    c.DrawBorders(1, 1, 1, 1, 7, Qt::black, 1);
    EXPECT_EQ(c.Template().At(1, 1).format.borders[EdgeTop].style, 7) << "dash-dot-dot is a style of its own";
}

TEST(ReportDesignFormsTest, ColumnLettersGoOnPastZ) {
    const std::pair<int, const char*> names[] = {{1, "A"},   {3, "C"},   {26, "Z"},  {27, "AA"},
                                                 {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [col, letters] : names) {
        EXPECT_EQ(ColumnLetters(col), QString::fromLatin1(letters));
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(letters)), col);
    }
}

// The column sum "Sum(B3:B0)" adds the band's cells of the page in column B;
// the page subtotal "FieldPageCount("@Qty",0)" adds the page's records.
TEST(ReportDesignFormsTest, TheDesignersSumFormsAddUpEachPage) {
    Sheet t = BillTemplate(3);
    t.Edit(4, 2)->formula = QStringLiteral("FieldPageCount(\"@Qty\",0)");
    t.Edit(4, 3)->formula = QStringLiteral("Sum(B3:B0)");
    const RecordTable main = Header();
    const RecordTable lines = Lines(5);
    const FillResult r = Fill(t, &main, &lines);
    ASSERT_EQ(r.pages.size(), 2u);
    const double sums[] = {1 + 2 + 3, 4 + 5};
    for (size_t p = 0; p < 2; ++p) {
        const int sub = r.pages[p].lastRow - 1;
        EXPECT_DOUBLE_EQ(r.sheet.At(sub, 2).value.toDouble(), sums[p]) << "page " << p + 1;
        EXPECT_DOUBLE_EQ(r.sheet.At(sub, 3).value.toDouble(), sums[p]) << "page " << p + 1;
    }
}

// The control's dialogs on the selection, played through the dialog runner
// and the scripted prompts.
TEST(ReportDesignFormsTest, TheControlsDialogsWorkOnTheSelection) {
    platform::ui::ScriptedUi ui;
    ReportView view;
    ReportControl& c = view.Control();
    c.SetSelection(2, 1, 3, 2);
    QStringList titles;
    SetDialogRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* colors = qobject_cast<QColorDialog*>(&dialog))
            colors->setCurrentColor(Qt::blue);
        else if (auto* choice = qobject_cast<QInputDialog*>(&dialog))
            choice->setTextValue(choice->comboBoxItems().value(dialog.windowTitle() == QStringLiteral("线型设置") ? 4 : 1));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(view.BackColorDialog());
    EXPECT_TRUE(view.LineStyleDialog());
    EXPECT_TRUE(view.SlashLineDialog());
    EXPECT_TRUE(view.FunctionListDialog());
    EXPECT_EQ(c.CellFormula(2, 1), QStringLiteral("PageSum(@SumP)"));
    ui.AnswerInput(QStringLiteral("Amount"));
    EXPECT_TRUE(view.DataWizard());
    SetDialogRunner({});
    EXPECT_EQ(titles, (QStringList{QStringLiteral("单元背景色"), QStringLiteral("线型设置"), QStringLiteral("斜线设置"),
                                   QStringLiteral("函数列表")}));
    for (int r = 2; r <= 3; ++r)
        for (int col = 1; col <= 2; ++col) {
            EXPECT_EQ(c.CellColor(r, col, 1), QColor(Qt::blue));
            EXPECT_EQ(c.Template().At(r, col).format.borders[EdgeLeft].style, 4) << "点线";
            EXPECT_EQ(c.Template().At(r, col).format.slash, 1);
        }
    EXPECT_EQ(c.CellFormula(2, 1), QString()) << "the data field takes the formula's place";
    EXPECT_EQ(c.CellText(2, 1), QStringLiteral("@Amount"));
    EXPECT_EQ(c.CellColor(1, 1, 1), QColor()) << "outside the selection";
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

} // namespace

} // namespace reportdesignformstests
