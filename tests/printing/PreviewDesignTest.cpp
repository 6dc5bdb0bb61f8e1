// The preview window's designer on a template of its own: the formula and
// settings commands, the cell toolbar, the border menus, the font boxes, the
// format shown for the selection and the save question of the tab switch.
#include "printing/frmPreview.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/ErrorLogWatch.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace previewdesigntests {

namespace {

using platform::report::ReportControl;

// Tests share no state but the process: a fresh folder, file and script per test. The window is
// declared last, so it is destroyed first, while the folder, the scripted dialogs and the log
// watch it ran with still exist.
class PreviewDesignTest : public ::testing::Test {
protected:
    // Writes a sheet of 10 rows by 30 columns with one text, at row 1 column 1. Opening for
    // writing truncates, so a second call restores the template after a test has saved over it.
    // The local file object closes on return, which puts the bytes on disk before Open reads them.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("设计.tab"));
        platform::report::Sheet sheet(10, 30);
        sheet.Edit(1, 1)->text = QStringLiteral("标题");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(platform::report::WriteTemplate(sheet));
    }

    // The window opened on the template in the given mode.
    void Open(long mode) {
        // Replaces an earlier window, so a reference got from C() before this call no longer
        // holds. Mode 1 starts in design and mode 0 in the preview.
        window.emplace();
        window->Init(mode, file, nullptr, nullptr, nullptr);
        window->Form_Load();
    }
    ReportControl& C() { return window->ExcelRpt(); }
    // Reads the file through a control of its own, so the result is what is on disk and not what
    // the window holds in memory.
    platform::report::Sheet Saved() const {
        ReportControl saved;
        EXPECT_TRUE(saved.OpenTabFile(file));
        return saved.Template();
    }

    testsupport::ErrorLogWatch log;
    platform::ui::ScriptedUi ui;
    QTemporaryDir dir;
    QString file;
    std::optional<frmPreview> window;
};

// The selection and the written cell are kept apart because SumVert writes one row below its
// selection: selected at row 5, the formula lands in row 6. The other keys write into the first
// cell selected.
struct FormulaCase {
    const char* key;
    int row, col;         // the selection's first cell
    int cellRow, cellCol; // the cell written
    const char* formula;  // as the cell keeps it (without "=")
};

TEST_F(PreviewDesignTest, FormulaCommandsWriteTheirFormulaIntoTheRightCell) {
    // The SumVert rows cover the turn from one column letter to two: column 26 is Z, and column 28
    // is 26 + 2, so AB.
    const FormulaCase cases[] = {
        {"SumVert", 5, 3, 6, 3, "Sum(C5:C0)"},
        {"SumVert", 2, 28, 3, 28, "Sum(AB2:AB0)"},
        {"SumVert", 1, 26, 2, 26, "Sum(Z1:Z0)"},
        {"FieldPageCount", 4, 2, 4, 2, "FieldPageCount(\"@SumP\",0)"},
        {"PAGE", 7, 1, 7, 1, "\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""},
        {"Now", 8, 5, 8, 5, "Now()"},
    };
    for (const FormulaCase& k : cases) {
        // A new window per case starts from a template without formulas, which the count of
        // written cells below relies on.
        Open(1);
        // Two rows by three columns are selected, so a command that filled the whole selection
        // would be noticed. The furthest case reaches column 28 + 2 = 30, the last one of the
        // sheet.
        C().SetSelection(k.row, k.col, k.row + 1, k.col + 2);
        if (QString::fromLatin1(k.key) == QLatin1String("FieldPageCount"))
            ui.AnswerMsgBox(platform::ui::vbOK);
        // Runs the command at once, so the answer to its message box has to be queued before this
        // line.
        window->ToolBarExEntry(QString::fromLatin1(k.key))->trigger();
        EXPECT_EQ(C().CellFormula(k.cellRow, k.cellCol), QString::fromUtf8(k.formula)) << k.key;
        int written = 0;
        for (int r = 1; r <= C().Rows(); ++r)
            for (int c = 1; c <= C().Cols(); ++c)
                written += C().CellFormula(r, c).isEmpty() ? 0 : 1;
        EXPECT_EQ(written, 1) << k.key << ": one cell only";
    }
    // The scripted dialogs outlive the windows, so this counts the messages of all six cases
    // together: FieldPageCount alone reports something.
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages()[0], QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP"));
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

// Finance types cleared cell by cell over the selection, row by row.
TEST_F(PreviewDesignTest, ClearingFinanceTypesCallsOnceForEachSelectedCell) {
    Open(1);
    // A block larger than the selection gets type 2 first, so that a ring of cells around the
    // selection shows whether the command stays inside it.
    C().SetCellFinanceType(1, 1, 6, 6, 2);
    C().SetSelection(2, 2, 4, 5);
    // Attached after the set-up calls, so their own changes are not counted.
    QSignalSpy changes(&C(), &ReportControl::Changed);
    window->ToolBarExEntry(QStringLiteral("SetCellNormalType"))->trigger();
    EXPECT_EQ(changes.count(), 12) << "3 rows by 4 columns";
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            const bool inside = r >= 2 && r <= 4 && c >= 2 && c <= 5;
            EXPECT_EQ(C().Template().At(r, c).format.financeType, inside ? 0 : 2) << r << "," << c;
        }
    // The checks that follow read column 2, the second cell selected, which shows that the
    // commands reach beyond the first cell.
    C().SetSelection(1, 1, 1, 2);
    window->ToolBarExEntry(QStringLiteral("SetCellFinanceHeadType"))->trigger();
    EXPECT_EQ(C().Template().At(1, 2).format.financeType, 1);
    window->ToolBarExEntry(QStringLiteral("SetAutoImg"))->trigger();
    EXPECT_EQ(C().CellUserValue(1, 2), 1005) << "picture cells";
}

// The cell buttons move cells within the selected columns only: 插入单元格
// pushes them down, 删除单元 pulls the ones below up; neither acts on whole
// rows (前插行) nor only empties the cells (清除单元).
TEST_F(PreviewDesignTest, InsertingAndDeletingCellsMoveTheSelectedColumnsOnly) {
    // Rows 2 and 3 of columns B and C are selected in each case. Inserting cells moves B2 from row
    // 2 to row 4, the height of the selection, while column D stays put. Inserting a row adds a
    // single one, although two are selected, and moves D2 down as well.
    const struct {
        const char* key;
        int rows;                  // the sheet's rows afterwards
        const char* columnB[6];    // rows 1..6 of column B (in the selection)
        const char* columnD[6];    // rows 1..6 of column D (outside it)
    } cases[] = {
        {"insert cell", 10, {"B1", "", "", "B2", "B3", "B4"}, {"D1", "D2", "D3", "D4", "D5", "D6"}},
        {"DeleteCell", 10, {"B1", "B4", "B5", "B6", "", ""}, {"D1", "D2", "D3", "D4", "D5", "D6"}},
        {"insert row", 11, {"B1", "", "B2", "B3", "B4", "B5"}, {"D1", "", "D2", "D3", "D4", "D5"}},
        {"ClearCell", 10, {"B1", "", "", "B4", "B5", "B6"}, {"D1", "D2", "D3", "D4", "D5", "D6"}},
    };
    for (const auto& k : cases) {
        Open(1);
        // Each text names the cell it starts in, such as B3 for row 3 of column 2, so a moved cell
        // can be traced to its origin.
        for (int r = 1; r <= 6; ++r)
            for (const int c : {2, 3, 4})
                C().SetCellText(r, c, QString(QChar(u'A' + c - 1)) + QString::number(r));
        C().SetSelection(2, 2, 3, 3);
        window->RptExButton(QString::fromLatin1(k.key))->trigger();
        EXPECT_EQ(C().Rows(), k.rows) << k.key;
        for (int r = 1; r <= 6; ++r) {
            EXPECT_EQ(C().CellText(r, 2), QString::fromLatin1(k.columnB[r - 1])) << k.key << " B" << r;
            EXPECT_EQ(C().CellText(r, 4), QString::fromLatin1(k.columnD[r - 1])) << k.key << " D" << r;
            // Column C is in the selection as B is.
            const QString b = C().CellText(r, 2);
            // Derives the expected text from column B, already checked above: B4 calls for C4, and
            // an empty cell for an empty one.
            EXPECT_EQ(C().CellText(r, 3), b.isEmpty() ? QString() : QStringLiteral("C") + b.mid(1)) << k.key;
        }
    }
}

TEST_F(PreviewDesignTest, FixedHeaderRowsAreRefusedAcrossAMergeAndClearedSilently) {
    Open(1);
    QAction* button = window->RptExButton(QStringLiteral("SetRowLabel"));
    // Merges rows 2 and 3 over columns 1 and 2. A header ending at row 2 would cut through this
    // merge, while one ending at row 3 holds it whole.
    C().SetSelection(2, 1, 3, 2);
    window->RptExButton(QStringLiteral("cell combination"))->trigger();
    ASSERT_NE(C().Template().MergeAt(3, 2), nullptr);

    C().SetSelection(2, 1, 2, 1);
    ui.AnswerMsgBox(platform::ui::vbOK);
    button->trigger();
    EXPECT_EQ(C().FixedHeaderRows(), 0);
    // Triggering a checkable action turns its check mark over by itself, so a refusal has to put
    // the mark back.
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(ui.Messages().last(),
              QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"));

    C().SetSelection(3, 1, 3, 1);
    ui.AnswerMsgBox(platform::ui::vbOK);
    button->trigger();
    EXPECT_EQ(C().FixedHeaderRows(), 3);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经成功设置将前【3】行固定行表头！"));

    // Pressed again, whatever the current row: cleared without a word.
    C().SetSelection(7, 1, 7, 1);
    // No answer is queued here; a message box would raise the count of two checked below.
    button->trigger();
    EXPECT_EQ(C().FixedHeaderRows(), 0);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

// One input and the state it must leave. A cancelled, blank or unusable answer keeps the former
// value, and of these the unusable one alone is logged.
struct InputCase {
    const char* key;
    std::optional<const char*> answer; // nullopt: Cancel
    double expected;
    bool logged;
};

TEST_F(PreviewDesignTest, InputBoxesSetTheTemplatesSettings) {
    Open(1);
    // Known starting values, so that an input which changes nothing can be told from one that
    // resets the setting.
    C().SetDetailRowsPerPage(5);
    C().SetFooterRows(1);
    C().SetPreFooterRows(1);
    C().SetCellUserValue(1, 2, 1, 2, 10);
    // Maps a command to the setting it changes. All are read as double so that one comparison
    // serves the whole table, and they are read when called, after the command has run.
    const std::map<QString, std::function<double()>> read{
        {QStringLiteral("SetOnePrintPageDetailZoneRows"), [&] { return double(C().DetailRowsPerPage()); }},
        {QStringLiteral("SetMinRows"), [&] { return C().CellUserValue(1, 2); }},
        {QStringLiteral("SetPageFooterRows"), [&] { return double(C().FooterRows()); }},
        {QStringLiteral("SetPagePreFooterRows"), [&] { return double(C().PreFooterRows()); }},
    };
    // The order matters, since all cases run on one window and build on each other: the text in
    // characters expects 20 because the case before it set 20. The value 40000 is refused as it
    // exceeds 32767.
    const InputCase cases[] = {
        {"SetOnePrintPageDetailZoneRows", std::nullopt, 5, false},
        {"SetOnePrintPageDetailZoneRows", "  ", 5, false},
        {"SetOnePrintPageDetailZoneRows", "abc", 5, true},
        {"SetOnePrintPageDetailZoneRows", "40000", 5, true}, // beyond a 16-bit number
        {"SetOnePrintPageDetailZoneRows", "12", 12, false},
        {"SetOnePrintPageDetailZoneRows", "0", 0, false}, // no rows per page set
        {"SetMinRows", std::nullopt, 10, false},
        {"SetMinRows", "20", 20, false},
        {"SetMinRows", "二十", 20, true},
        {"SetPageFooterRows", "2", 2, false},
        {"SetPageFooterRows", std::nullopt, 2, false},
        {"SetPagePreFooterRows", "0", 0, false},
    };
    for (const InputCase& k : cases) {
        // The log grows over the cases, so a new entry is recognised by comparing the number of
        // lines before and after the command.
        const int logged = int(log.Lines().size());
        if (k.answer)
            ui.AnswerInput(QString::fromUtf8(*k.answer));
        else
            ui.CancelInput();
        const QString key = QString::fromLatin1(k.key);
        window->ToolBarExEntry(key)->trigger();
        EXPECT_EQ(read.at(key)(), k.expected) << k.key << " " << (k.answer ? *k.answer : "(Cancel)");
        EXPECT_EQ(int(log.Lines().size()) > logged, k.logged) << k.key << " " << (k.answer ? *k.answer : "(Cancel)");
    }
    // The last input refused was one for SetMinRows; the cases after it log nothing, so its line
    // is still the last.
    EXPECT_TRUE(log.Lines().last().contains(QStringLiteral("tbToolBarEx_ButtonMenuClick")));
    const auto prompts = ui.ShownOf(platform::ui::DialogKind::InputBox);
    // The first box shown belongs to the cancelled first case, when the setting still had its
    // starting value of 5.
    EXPECT_EQ(prompts[0].caption, QStringLiteral("设置每页打印的行数"));
    EXPECT_EQ(prompts[0].defaultText, QStringLiteral("5")) << "the current value";

    ui.AnswerInput(QStringLiteral("2,7010|15,7012"));
    window->ToolBarExEntry(QStringLiteral("SetSubRptList"))->trigger();
    // The text is kept unparsed, as the user string of the cell at row 2 column 2.
    EXPECT_EQ(C().CellUserString(2, 2), QStringLiteral("2,7010|15,7012"));
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::InputBox).back().caption, QStringLiteral("设置多个子表打印属性"));
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

struct SwitchCase {
    const char* name;
    bool editCell;
    bool selectionChange;
    int answer; // the answer to the save question, when it is asked
    bool asked;
    bool saved; // the file holds the edit afterwards
};

// Leaving design with changes asks whether to save them, whether or not a
// selection change marked the window as edited.
TEST_F(PreviewDesignTest, LeavingDesignWithChangesAsksToSaveThem) {
    const SwitchCase cases[] = {
        {"edited, selection moved, Yes", true, true, platform::ui::vbYes, true, true},
        {"edited, selection unmoved, Yes", true, false, platform::ui::vbYes, true, true},
        {"edited, selection unmoved, No", true, false, platform::ui::vbNo, true, false},
        {"edited, selection moved, No", true, true, platform::ui::vbNo, true, false},
        {"unedited, selection moved", false, true, 0, false, false},
    };
    for (const SwitchCase& k : cases) {
        // An earlier case may have saved its edit, so the template is written anew. The dialogs
        // are reset too, as the message count below is per case.
        SetUp();
        ui.Reset();
        Open(1);
        if (k.selectionChange)
            C().SetSelection(4, 4, 4, 4);
        // Checked before the text is edited: the mark follows the selection here. The cases with
        // an unmoved selection therefore ask to save although this mark was false.
        EXPECT_EQ(window->Edited(), k.selectionChange) << k.name;
        if (k.editCell)
            C().SetCellText(1, 1, QStringLiteral("改过的标题"));
        if (k.asked)
            ui.AnswerMsgBox(k.answer);
        window->tabRpt_Click(0);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("报表预览")) << k.name;
        EXPECT_EQ(ui.Messages().size(), k.asked ? 1 : 0) << k.name;
        if (k.asked) {
            EXPECT_EQ(ui.Messages()[0], QStringLiteral("报表已经修改,是否保存更改?"));
        }
        // Answering No drops the edit from memory as well, so the file, the preview and the design
        // view must all agree on this one title.
        const QString title = k.saved ? QStringLiteral("改过的标题") : QStringLiteral("标题");
        EXPECT_EQ(Saved().At(1, 1).text, title) << k.name;
        EXPECT_EQ(C().CellText(1, 1), title) << k.name << ": the preview shows what was kept";
        window->tabRpt_Click(1);
        EXPECT_EQ(C().CellText(1, 1), title) << k.name << ": design shows the template as last opened or saved";
        EXPECT_EQ(ui.ScriptProblems(), QString()) << k.name;
    }
}

// A template that cannot be written is logged and the window still moves to
// the preview, the tab bar and the view alike.
TEST_F(PreviewDesignTest, LeavingDesignWhenTheTemplateCannotBeSavedStillSwitches) {
    Open(1);
    C().SetCellText(1, 1, QStringLiteral("改过的标题"));
    // A folder under the template's name makes opening it for writing fail.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file)) << "a folder where the template was: writing it fails";
    ui.AnswerMsgBox(platform::ui::vbYes);
    window->tabRpt_Click(0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("报表预览"));
    EXPECT_FALSE(C().DesignMode());
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_TRUE(log.Lines().last().contains(QStringLiteral("tabRpt_Switch")));
    window->tabRpt_Click(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计")) << "the next switch starts from the preview";
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

// After a direct print the hidden window unloads on the first tick that finds
// it done, however many ticks before did not.
TEST_F(PreviewDesignTest, AfterADirectPrintTheWindowUnloadsOnTheFirstTickThatFindsItDone) {
    Open(0);
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // The spy needs a plain pointer, which is taken from the optional's content.
    QSignalSpy unloaded(&*window, &QDialog::finished);
    window->SetDirectToPrint(2);
    timer->start();
    // Waiting runs the event loop, so the timer can tick meanwhile; false means that the time ran
    // out without the window finishing.
    EXPECT_FALSE(unloaded.wait(1500)) << "not a direct print to close after";
    EXPECT_TRUE(timer->isActive());
    // The timer is not started again: the one already running must notice the new value on a later
    // tick.
    window->SetDirectToPrint(1);
    EXPECT_TRUE(unloaded.wait(1500));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(PreviewDesignTest, WithoutATemplateTheTabsSwitchNothing) {
    window.emplace();
    window->Init(0, QString(), nullptr, nullptr, nullptr);
    window->Form_Load();
    // Asks for design with an empty template path: title and mode stay those of the preview, and
    // no dialog appears.
    window->tabRpt_Click(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("报表预览"));
    EXPECT_FALSE(C().DesignMode());
    EXPECT_TRUE(ui.Shown().empty());
}

// In design the toolbars follow the selected cell; in preview nothing does.
TEST_F(PreviewDesignTest, TheSelectionsFormatShowsOnTheToolbarsInDesignOnly) {
    Open(0);
    C().SetSelection(2, 2, 2, 2);
    EXPECT_FALSE(window->Edited()) << "a selection in the preview";

    Open(1);
    // The format is written straight into the template before the cell is selected, because the
    // selection change is what brings the toolbars up to date.
    platform::report::Cell* cell = C().Template().Edit(3, 2);
    cell->format.bold = true;
    cell->format.hAlign = 2;
    cell->format.vAlign = 3;
    cell->format.wrap = true;
    cell->format.fontSize = 12.4;
    C().SetSelection(3, 2, 3, 2);
    EXPECT_TRUE(window->Edited());
    // Unpressed buttons are listed too, so that one button of each alignment group is on: hAlign 2
    // presses Horz Center and vAlign 3 presses Vert Bottom.
    const std::pair<const char*, bool> pressed[] = {
        {"Bold", true},       {"Italic", false},      {"Underline", false},  {"AutoWrap", true},
        {"Horz Left", false}, {"Horz Center", true},  {"Horz Right", false}, {"Vert Top", false},
        {"Vert Center", false}, {"Vert Bottom", true},
    };
    for (const auto& [key, on] : pressed)
        EXPECT_EQ(window->ToolButton(QString::fromLatin1(key))->isChecked(), on) << key;

    // The word-wrap button turns the cell's setting over and stays as it
    // was; 剪切 leaves the cell's text where it is.
    cell->text = QStringLiteral("留在原处");
    window->ToolButton(QStringLiteral("AutoWrap"))->trigger();
    EXPECT_FALSE(C().AutoWrap());
    EXPECT_TRUE(window->ToolButton(QStringLiteral("AutoWrap"))->isChecked());
    window->ToolButton(QStringLiteral("Cut"))->trigger();
    EXPECT_EQ(C().CellText(3, 2), QStringLiteral("留在原处"));
    // A second press turns the setting on again, which the ticked menu entry below depends on.
    window->ToolButton(QStringLiteral("AutoWrap"))->trigger();
    EXPECT_TRUE(C().AutoWrap());
    // The size of 12.4 is shown without its fraction.
    EXPECT_EQ(window->FontSizeBox()->currentText(), QStringLiteral("12"));
    const auto& menu = C().UserMenuItems();
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.back().caption, QStringLiteral("设置文字自动换行"));
    EXPECT_TRUE(menu.back().ticked) << "the word-wrap entry ticks the cell's setting";
    // Counts the entry, since repeated updates of the menu must not add it twice.
    EXPECT_EQ(std::count_if(menu.begin(), menu.end(),
                            [](const auto& item) { return item.caption == QStringLiteral("设置文字自动换行"); }),
              1);
}

TEST_F(PreviewDesignTest, BorderMenusAndFontBoxesFormatTheSelection) {
    Open(1);
    C().SetSelection(2, 2, 3, 3);
    // Gives the text a colour of its own, which the border drawn below is expected to take over.
    C().SetCellColor(2, 2, 3, 3, Qt::darkGreen, 0);
    // Index 3 of the box comes out as border style 4 in the cell.
    window->LineStyleBox()->setCurrentIndex(3); // 点线
    QMenu* draw = window->BorderMenu(QStringLiteral("DrawLine"));
    ASSERT_EQ(draw->actions().size(), 11);
    EXPECT_EQ(draw->actions()[1]->text(), QStringLiteral("外框线"));
    draw->actions()[1]->trigger();
    // The cell at 2,2 is a corner of the selection: its top edge lies on the outline, while its
    // right edge lies between columns 2 and 3 and must stay empty.
    const auto& topLeft = C().Template().At(2, 2).format.borders;
    EXPECT_EQ(topLeft[platform::report::EdgeTop].style, 4);
    EXPECT_EQ(topLeft[platform::report::EdgeTop].color, QColor(Qt::darkGreen)) << "the cell's text colour";
    EXPECT_EQ(topLeft[platform::report::EdgeRight].style, 0) << "inside line";
    window->BorderMenu(QStringLiteral("ClearCellBorder"))->actions()[0]->trigger();
    EXPECT_EQ(C().Template().At(2, 2).format.borders[platform::report::EdgeTop].style, 0);

    QComboBox* size = window->FontSizeBox();
    // The named size 五号 stands for 10.5 points, so the box has to translate the name and keep the
    // half point.
    size->setCurrentIndex(size->findText(QStringLiteral("五号")));
    window->cmbFontSize_Click();
    EXPECT_DOUBLE_EQ(C().Template().At(3, 3).format.fontSize, 10.5) << "quarter points";
    size->setEditText(QStringLiteral("11.5"));
    window->cmbFontSize_Click();
    EXPECT_DOUBLE_EQ(C().Template().At(3, 3).format.fontSize, 11.5) << "a typed size";
    // Added by hand because the font may not be installed, and a box that is not editable ignores
    // a text missing from its list.
    window->FontNameBox()->addItem(QStringLiteral("Noto Serif CJK SC"));
    window->FontNameBox()->setCurrentText(QStringLiteral("Noto Serif CJK SC"));
    window->cmbFontName_Click();
    EXPECT_EQ(C().Template().At(2, 3).format.fontName, QStringLiteral("Noto Serif CJK SC"));
}

TEST_F(PreviewDesignTest, ThePrintPreviewCarriesTheWindowsTitle) {
    Open(0);
    QString shown;
    // Stands in for running the dialog, so nothing waits for a user. The title is noted for a
    // print preview dialog alone; if none is run, the text stays empty and the check fails.
    platform::report::SetDialogRunner([&](QDialog& dialog) {
        if (qobject_cast<QPrintPreviewDialog*>(&dialog))
            shown = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    window->tbToolBar_ButtonClick(QStringLiteral("PrintPreview"));
    // The runner is shared by the process and refers to a local variable, so it must be removed
    // before this test returns.
    platform::report::SetDialogRunner({});
    EXPECT_EQ(shown, QStringLiteral("沐岚打印预览"));
}

} // namespace

} // namespace previewdesigntests
