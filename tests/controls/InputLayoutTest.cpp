/*
 * Checks how mdlControl::InitControls turns field-definition rows into labels, inputs and buttons
 * on a window, and how FitControlsToFonts then spaces them anew. AddField writes rows to a scratch
 * table, Layout reads them back and runs the layout, and Place gives a finished control's
 * rectangle in twips. Rows have to be added before Layout, and the two width members set before
 * AddField, which copies them into the row. The recordset stays open in the fixture, so a test can
 * also see on which row the layout ended.
 */
#include "ControlsTestSupport.h"

#include "controls/ControlGeometry.h"
#include "controls/InputFit.h"
#include "controls/InputLayout.h"
#include "core/Twips.h"
#include "platform/db/Recordset.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace inputlayouttests {

namespace {

namespace kind = controls::ctlkind;
using controlstest::PanelWindow;

// A table of field-definition rows with the layout columns on every row, as
// the join of DBTblField with DBTblList gives them.
class InputLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Exec({"CREATE TABLE FieldDef (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, lblWidth int, "
                                  "ColWidth int, RowHeight int, SpaceColWidth varchar(20), SpaceRowHeight int, "
                                  "Code varchar(50), Title varchar(50), Style varchar(20), [Row] int, Col int, "
                                  "[RowCount] int, ColCount int, HasButton int, DataType int, DataFormat int, "
                                  "IsLocked int, [NotNull] int, CmbStyle int)"}))
            << scratch.db.ErrorText().toStdString();
    }

    // One definition row: code, title, style, row, col, row count, column
    // count, button, and the flags (locked, required, data format).
    void AddField(const QString& code, const QString& title, const QString& style, int row, int col, int rowCount,
                  int colCount, int hasButton = 0, int isLocked = 0, int notNull = 0, int dataFormat = 0) {
        // The value list fixes ColWidth 2000, RowHeight 300, SpaceRowHeight 100, DataType 0 and
        // CmbStyle 0. The parameters follow the column list, not the argument order: dataFormat is
        // bound before isLocked and notNull though it is the last argument. An ASSERT leaves only
        // this helper, so the calling test runs on after a failed insert.
        ASSERT_TRUE(scratch.db.ExecSqlParams(
            "INSERT INTO FieldDef (lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight, Code, Title, Style, "
            "[Row], Col, [RowCount], ColCount, HasButton, DataType, DataFormat, IsLocked, [NotNull], CmbStyle) "
            "VALUES (?, 2000, 300, ?, 100, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0)",
            {labelWidth, spaceColWidth, code, title, style, row, col, rowCount, colCount, hasButton, dataFormat,
             isLocked, notNull}))
            << scratch.db.ErrorText().toStdString();
    }

    // The order by Row and then Col matters, because the layout starts a new line when Row changes
    // and takes its step down from the fields of the line before.
    void Layout(const QString& select = "Select * From FieldDef Order By [Row], Col") {
        rs = scratch.db.OpenRs(select);
        ASSERT_TRUE(rs) << scratch.db.ErrorText().toStdString();
        mdlControl::InitControls(&panel.items, *rs);
    }

    QRect Place(const char* name) {
        QWidget* widget = panel.window.findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget ? controls::TwipsGeometry(widget) : QRect();
    }

    controlstest::ScratchFileDb scratch;
    PanelWindow panel{QString()};
    platform::db::RecordsetPtr rs;
    int labelWidth = 1000;
    QString spaceColWidth = "100";
};

// One column pair takes P = 1000 + 2000 + 100 = 3100 twips, and Col counts in half pairs, with 2
// as the first input. Labels start at 120 + (Col - 2) / 2 * P and inputs 900 further right, the
// label width less the column gap. So Name in column 4 has its label at 120 + 3100 = 3220 and its
// input at 4120.
TEST_F(InputLayoutTest, TheWorkedExamplePlacesLabelsInputsAndButtons) {
    AddField("Code", "编号", "0", 1, 2, 1, 1);
    AddField("Name", "名称", "0", 1, 4, 1, 1, 1);
    AddField("Remark", "备注", "0", 2, 2, 2, 2);
    AddField("IsStop", "停用", "3", 4, 3, 1, 1);
    Layout();

    // Inputs are 2100 wide, column width plus gap, and labels sit 50 below the top of their input.
    // Remark spans two columns and two rows: 2100 + 3100 = 5200 wide and 2 * 300 = 600 high, with
    // no row gap added. Its box is found as txtRemark, not under the bare code.
    struct Expected {
        const char* name;
        QRect place;
    } expected[] = {
        {"lblCode", {120, 270, 1000, 300}},   {"Code", {1020, 220, 2100, 300}},
        {"lblName", {3220, 270, 1000, 300}},  {"Name", {4120, 220, 2100, 300}},
        {"cmdName", {6220, 220, 350, 300}},   {"lblRemark", {120, 670, 1000, 600}},
        {"txtRemark", {1020, 620, 5200, 600}},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Place(e.name), e.place) << e.name;
    // The check box shows its own caption; it has no label.
    auto* check = panel.window.findChild<QCheckBox*>("IsStop");
    ASSERT_NE(check, nullptr);
    // Column 3 is half a pair past column 2: 1020 + 1550 = 2570. The line lies below the two-row
    // remark, at 620 + 600 + 100 = 1320.
    EXPECT_EQ(controls::TwipsGeometry(check).topLeft(), QPoint(2570, 1320));
    EXPECT_EQ(check->text(), "停用");
    EXPECT_EQ(panel.items.GetLableItem("IsStop"), nullptr);
    // A multi-line field takes the first of the window's own remark boxes.
    EXPECT_EQ(panel.items.GetItem("Remark")->txtBoxMul.data(), panel.remarks[0]);

    // Rows adds up the row counts of the lines, 1 + 2 + 1, and is not the number of lines, which
    // is three.
    EXPECT_EQ(panel.items.Rows, 4);
    EXPECT_EQ(panel.items.RowHeight, 300);
    EXPECT_TRUE(rs->Eof());
}

// An odd P makes half a pair end in .5. Column 1 lies half a pair left of column 2, 120 - 1500.5 =
// -1380.5, and column 3 half a pair right, 120 + 1500.5 = 1620.5. Rounding halves away from zero
// would give -1381 and 1621.
TEST_F(InputLayoutTest, HalfColumnsRoundHalvesToTheEvenNeighbour) {
    spaceColWidth = "1"; // P = 3001
    AddField("A", "甲", "0", 1, 1, 1, 1);
    AddField("B", "乙", "0", 1, 3, 1, 1);
    Layout();
    EXPECT_EQ(Place("lblA").x(), -1380); // from -1380.5
    EXPECT_EQ(Place("lblB").x(), 1620);  // from 1620.5
}

// The jump from Row 1 to Row 7 only starts a new line and leaves no empty space. The step down
// comes from B, the last field of the first line: 600 high plus the gap of 100, which puts C at
// 920.
TEST_F(InputLayoutTest, LinesAdvanceByTheLastFieldOfTheLineBeforeWhateverTheGapInNumbers) {
    AddField("A", "甲", "0", 1, 2, 1, 1);
    AddField("B", "乙", "0", 1, 4, 2, 1); // two lines high: a remark box
    AddField("C", "丙", "0", 7, 2, 1, 1);
    Layout();
    EXPECT_EQ(Place("A").y(), 220);
    EXPECT_EQ(controls::TwipsGeometry(panel.items.GetItem("B")->mCtrl), QRect(4120, 220, 2100, 600));
    EXPECT_EQ(Place("C").y(), 220 + 600 + 100);
    EXPECT_EQ(panel.items.Rows, 2); // the first field of a line decides its count
}

TEST_F(InputLayoutTest, StylesDecideTheControlsOfAField) {
    AddField("Price", "单价", "0", 1, 2, 1, 1, 0, 0, 1);
    AddField("BillDate", "日期", "2", 1, 4, 1, 1, 0, 0, 1, 1);
    AddField("Agree", "同意", "3", 2, 2, 1, 1, 0, 0, 1);
    AddField("Note", "说明", "8", 2, 3, 1, 1, 1);
    AddField("Only", "仅标题", "-1", 3, 2, 1, 1);
    AddField("Btn", "按钮", "4", 3, 4, 1, 1, 2);
    AddField("pwd", "密码", "0", 4, 2, 1, 1);
    AddField("PWDEX", "确认", "7", 4, 4, 1, 1);
    AddField("FilePath", "文件", "0", 5, 2, 1, 1, 1);
    AddField("Locked", "只读", "0", 6, 2, 1, 1, 0, 1);
    AddField("Kind", "类别", "1", 6, 4, 1, 1, 0, 1);
    Layout();
    ControlItems& items = panel.items;

    // BillDate and Agree are stored as required too, but a date picker and a check box end with
    // NotNull 0; the text box keeps its 1 and gets the star.
    EXPECT_EQ(panel.window.findChild<QLabel*>("lblPrice")->text(), "单价*");
    EXPECT_EQ(items.GetItem("Price")->NotNull, 1);
    EXPECT_EQ(items.GetItem("BillDate")->NotNull, 0);
    EXPECT_EQ(items.GetItem("BillDate")->dtp->displayFormat(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(items.GetItem("Agree")->NotNull, 0);

    // A remark line: one blue label over label and input width, and its button.
    auto* note = panel.window.findChild<QLabel*>("lblrem_ark23");
    // The name does not contain the field's code; its digits match Row 2 and Col 3 of the
    // definition.
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(controls::TwipsGeometry(note).width(), 1000 + 2100);
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_NE(panel.window.findChild<QPushButton*>("cmdrem_ark23"), nullptr);
    EXPECT_EQ(items.GetItem("Note"), nullptr);

    EXPECT_NE(items.GetLableItem("Only"), nullptr);
    EXPECT_EQ(items.GetItem("Only"), nullptr);
    EXPECT_EQ(items.GetItem("Btn")->ControlType, kind::UpDown); // only its up-down

    for (const char* code : {"pwd", "PWDEX"}) {
        QLineEdit* secret = items.GetItem(code)->txtBox;
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password) << code;
        secret->setText(QStringLiteral("密码1"));
        EXPECT_EQ(secret->displayText(), QStringLiteral("***")) << code;
    }

    EXPECT_NE(panel.window.findChild<QPushButton*>("cmdFilePath"), nullptr);
    auto* view = panel.window.findChild<QPushButton*>("cmdFilePathopen");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), "查看");
    // The view button follows the first button, at 1020 + 2100 + 350 = 3470. FilePath is on the
    // fifth line, four steps of 300 + 100 below the first.
    EXPECT_EQ(controls::TwipsGeometry(view), QRect(1020 + 2100 + 350, 220 + 4 * 400, 700, 300));

    QLineEdit* locked = items.GetItem("Locked")->txtBox;
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_TRUE(locked->isReadOnly());
    auto* kindBox = qobject_cast<controls::ComboField*>(items.GetItem("Kind")->cmbBox.data());
    // A locked combo box stays enabled and carries the lock in its own state, unlike the text box,
    // which is both disabled and read-only.
    EXPECT_TRUE(kindBox->isEnabled());
    EXPECT_TRUE(kindBox->Locked());
}

// The stored sizes were made for other fonts: here the label column is far
// too narrow, a date shows its time and two fields carry buttons. Fitted, the
// panel keeps its lines and columns, no two controls overlap, every caption
// shows whole and a field's buttons stay inside its own cell.
TEST_F(InputLayoutTest, FittedToTheFontsNothingOverlapsAndEveryCaptionShowsWhole) {
    labelWidth = 300;
    AddField("Code", "合同编号", "0", 1, 2, 1, 1);
    AddField("Name", "合同名称和很长的说明", "0", 1, 4, 1, 1, 0, 0, 1);
    AddField("Vender", "供应商", "0", 2, 2, 1, 1, 1);
    AddField("InCK", "入库仓库", "1", 2, 4, 1, 1, 0, 0, 1);
    AddField("BillDate", "制单日期", "2", 3, 2, 1, 1, 0, 0, 0, 1);
    AddField("IsStop", "停用", "3", 3, 4, 1, 1);
    AddField("Remark", "备注", "0", 4, 2, 2, 2);
    AddField("FilePath", "合同文件", "0", 6, 2, 1, 2, 1);
    Layout();
    mdlControl::FitControlsToFonts(panel.items);

    std::vector<QWidget*> controls;
    for (const auto* list : {&panel.items.Labels(), &panel.items.Inputs()})
        for (ControlItem* item : *list)
            controls.push_back(item->mCtrl);
    // IsStop has no label, which leaves 7 labels for 8 fields. The buttons are cmdVender,
    // cmdFilePath and cmdFilePathopen; they come through Inputs(), since the loop over Labels()
    // below takes each entry for a QLabel.
    ASSERT_EQ(controls.size(), 18u) << "7 labels, 8 inputs, 3 buttons";
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " overlaps " << controls[j]->objectName().toStdString();
    for (ControlItem* item : panel.items.Labels()) {
        auto* label = qobject_cast<QLabel*>(item->mCtrl.data());
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString() << " is cut";
    }
    QWidget* date = panel.items.GetItem("BillDate")->mCtrl;
    EXPECT_GE(date->width(), date->sizeHint().width()) << "the date and its time show whole";

    const auto at = [&](const char* name) { return panel.window.findChild<QWidget*>(name)->geometry(); };
    // The columns and lines of the design.
    EXPECT_EQ(at("lblCode").x(), at("lblVender").x());
    EXPECT_EQ(at("lblName").x(), at("lblInCK").x());
    EXPECT_EQ(at("Code").y(), at("Name").y());
    EXPECT_LT(at("Code").bottom(), at("Vender").top());
    EXPECT_LT(at("BillDate").bottom(), at("txtRemark").top());
    EXPECT_LT(at("txtRemark").bottom(), at("FilePath").top());
    EXPECT_EQ(at("txtRemark").right(), at("cmdFilePathopen").right()) << "a two-column field spans both columns";
    EXPECT_LT(at("cmdVender").right(), at("lblInCK").left()) << "the button stays in its own cell";
    // After the fit RowHeight is the whole step from one line to the next, gap included; straight
    // after the layout it is the bare 300.
    EXPECT_EQ(panel.items.RowHeight, core::PixelsToTwips(at("Vender").y() - at("Code").y()))
        << "a scroll step is one fitted line";
}

// The select leaves out the five size columns, and a missing one counts as 0. Without widths,
// heights and gaps only the origin of 120 remains, and the labels keep their fixed offset of 50.
TEST_F(InputLayoutTest, WithoutLayoutColumnsEveryControlLiesAtTheOriginWithNoSize) {
    AddField("Code", "编号", "0", 1, 2, 1, 1);
    AddField("Name", "名称", "0", 1, 4, 1, 1);
    Layout("Select Code, Title, Style, [Row], Col, [RowCount], ColCount From FieldDef Order By [Row], Col");
    for (const char* name : {"lblCode", "Code", "lblName", "Name"})
        EXPECT_EQ(Place(name), QRect(120, 120, 0, 0).translated(name[0] == 'l' ? QPoint(0, 50) : QPoint()))
            << name;
    EXPECT_EQ(panel.items.Rows, 1);
}

TEST_F(InputLayoutTest, AnEmptyRecordsetCreatesNothing) {
    Layout();
    EXPECT_EQ(panel.items.Count(), 0);
    EXPECT_EQ(panel.items.Rows, 0);
}

// The empty Style makes the layout fail on the second of three rows. Code stays, Model is not
// reached, and the recordset still stands on Name because the loop ended before moving on. Count
// is 1 although Code has both a label and an input, so labels are not counted.
TEST_F(InputLayoutTest, ABadStyleEndsTheLayoutWithOneLogLineAndKeepsWhatWasMade) {
    controlstest::ErrorLogWatch log;
    AddField("Code", "编号", "0", 1, 2, 1, 1);
    AddField("Name", "名称", "", 1, 4, 1, 1);
    AddField("Model", "型号", "0", 2, 2, 1, 1);
    Layout();
    EXPECT_EQ(panel.items.Count(), 1);
    EXPECT_EQ(panel.items.GetItem("Model"), nullptr);
    EXPECT_EQ(rs->Value("Code").toString(), "Name");
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("mdlControlInitControls")) << lines[0].toStdString();
}

} // namespace

} // namespace inputlayouttests
