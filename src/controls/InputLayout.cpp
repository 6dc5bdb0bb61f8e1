/*
 * Turns field-definition rows into captions, inputs and buttons at twip positions. InitControls
 * takes the grid sizes from the first row, then walks the recordset once: a row is read into one
 * reused FieldRow, its FieldPlace is worked out, and the label, AddInput and AddButtons follow
 * with that same place. FieldCell points at the reused FieldRow, so a field's controls must be
 * tagged before the next row is read. Rows of one line must stand together, because a new line is
 * recognised only by a Row value that differs from the one before.
 */
#include "InputLayout.h"

#include "controls/ControlItems.h"
#include "controls/DefinitionValues.h"
#include "controls/InputFit.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "core/FieldCmb.h"

#include <QApplication>

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;
using controls::defrow::Checked;

// Twips: the left of a field in column 2, and the height from which the line tops are counted.
constexpr int kOrigin = 120;
// A caption starts this much lower than its input: with the input's top at 120 the label stands at
// 170.
constexpr int kLabelDrop = 50;
constexpr int kButtonWidth = 350;
constexpr int kViewButtonWidth = 700;

// The sizes of the layout grid, in twips.
struct LayoutSizes {
    int lblWidth = 0;
    int colWidth = 0;
    int rowHeight = 0;
    int spaceColWidth = 0;
    int spaceRowHeight = 0;

    // Distance between two full columns. The sum is made in double so that large stored sizes
    // can't overflow an int: 2000 + 900 + 100 gives 3000.
    double Pitch() const { return static_cast<double>(colWidth) + lblWidth + spaceColWidth; }
};

// One field-definition row. Values persist from row to row, so a column the
// recordset lacks keeps its start value.
struct FieldRow {
    QString code;
    QString title;
    // 7 is treated as a text box and 8 as a wide blue caption; other values are compared with the
    // control kinds.
    int style = 0;
    int row = 0;
    // Counted in half columns, with 2 at the left origin, 3 half a pitch further and 4 a whole
    // pitch further.
    int col = 0;
    int rowCount = 0;
    int colCount = 0;
    // 1 gives a "..." button, 2 an up-down control, any other value no button.
    int hasButton = 0;
    int dataType = 0;
    int dataFormat = 0;
    int isLocked = 0;
    int notNull = 0;
    int cmbStyle = 0;

    void Read(platform::db::Recordset& rs) {
        using namespace controls::defrow;
        ReadText(rs, QStringLiteral("Code"), code);
        ReadText(rs, QStringLiteral("Title"), title);
        ReadLong(rs, QStringLiteral("Style"), style);
        ReadLong(rs, QStringLiteral("Row"), row);
        ReadLong(rs, QStringLiteral("Col"), col);
        ReadLong(rs, QStringLiteral("RowCount"), rowCount);
        ReadLong(rs, QStringLiteral("ColCount"), colCount);
        ReadVal(rs, QStringLiteral("HasButton"), hasButton);
        ReadVal(rs, QStringLiteral("DataType"), dataType);
        ReadVal(rs, QStringLiteral("DataFormat"), dataFormat);
        ReadVal(rs, QStringLiteral("IsLocked"), isLocked);
        ReadVal(rs, QStringLiteral("NotNull"), notNull);
        ReadVal(rs, QStringLiteral("CmbStyle"), cmbStyle);
    }
};

// Ends the layout at the current field, since the error is caught only outside the row loop in
// InitControls.
[[noreturn]] void NoControl() {
    throw platform::AppError(91, QStringLiteral("对象变量或 With 块变量没有设置"));
}

// The input must not be null. Its background takes the application's button colour, and the
// locking is a separate step from the colouring.
void ShowAsReadOnly(QWidget* input) {
    QPalette palette = input->palette();
    palette.setColor(QPalette::All, QPalette::Base, QApplication::palette().color(QPalette::Button));
    input->setPalette(palette);
    controls::SetLocked(input, true);
}

// The place of one field's input: its label's left and the input's box.
struct FieldPlace {
    int left = 0;
    int top = 0;
    int inputLeft = 0;
    int width = 0;
    int height = 0;
};

// The cell a field's controls are tagged with for the fit to the fonts.
struct FieldCell {
    int line = 0;
    const FieldRow* field = nullptr;

    // Reads column and spans through the pointer at the moment of the call, so the tag describes
    // whichever row was read last.
    void Tag(QWidget* control, controls::CellPart part) const {
        controls::TagCell(control, line, field->col, field->colCount, field->rowCount, part);
    }
};

// Makes the input for the field's style; a style without a case here adds nothing. A control that
// could not be made passes through Tag harmlessly, because TagCell ignores null.
void AddInput(ControlItems& items, const FieldRow& field, const QString& code, const QString& caption,
              const FieldPlace& at, const FieldCell& cell) {
    const int style = field.style == 7 ? static_cast<int>(kind::TextBox) : field.style;
    switch (style) {
    case kind::TextBox: {
        const long isMul = field.rowCount > 1 ? 1 : 0;
        QWidget* box = items.AddCtrl(kind::TextBox, code, caption, at.inputLeft, at.top, at.width, at.height, isMul,
                                     field.dataType, field.notNull, 0);
        cell.Tag(box, controls::CellPart::Input);
        const bool isPassword = code.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0 ||
                                code.compare(QLatin1String("pwdex"), Qt::CaseInsensitive) == 0;
        // Both branches below rely on the box, so a missing one raises here; an ordinary unlocked
        // text box may be missing without an error.
        if ((field.isLocked == 1 || isPassword) && !box)
            NoControl();
        if (field.isLocked == 1) {
            box->setEnabled(false);
            ShowAsReadOnly(box);
        }
        if (isPassword)
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                // Each typed character shows as "*", not as the platform's dot.
                line->setEchoMode(QLineEdit::Password);
                line->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
            }
        break;
    }
    case kind::ComboBox: {
        auto* combo = qobject_cast<QComboBox*>(items.AddCtrl(kind::ComboBox, code, caption, at.inputLeft, at.top,
                                                             at.width, at.height, 0, 0, field.notNull,
                                                             field.cmbStyle));
        cell.Tag(combo, controls::CellPart::Input);
        if (!combo)
            break;
        // Runs only on a real combo box; a locked one is then coloured and locked but, unlike a
        // locked text box, stays enabled.
        mdlJxc::InitFieldCmb(combo, code);
        if (field.isLocked == 1)
            ShowAsReadOnly(combo);
        break;
    }
    case kind::DatePicker:
        cell.Tag(items.AddCtrl(kind::DatePicker, code, caption, at.inputLeft, at.top, at.width, at.height, 0,
                               field.dataFormat, 0, 0),
                 controls::CellPart::Input);
        break;
    case kind::CheckBox:
    case kind::PictureBox:
        cell.Tag(items.AddCtrl(style, code, caption, at.inputLeft, at.top, at.width, at.height, 0, 0, 0, 0),
                 controls::CellPart::Input);
        break;
    default:
        break;
    }
}

void AddButtons(ControlItems& items, const FieldRow& field, const QString& code, const FieldPlace& at,
                const FieldCell& cell) {
    // Buttons begin exactly at the input's right edge: an input at 920 with width 2100 puts the
    // first at 3020, and the view button of a file path follows at 3370.
    const int buttonLeft = Checked(static_cast<double>(at.inputLeft) + at.width);
    const auto button = controls::CellPart::Button;
    if (field.hasButton == 1) {
        cell.Tag(items.AddCtrl(kind::CommandButton, code, QStringLiteral("..."), buttonLeft, at.top, kButtonWidth,
                               at.height),
                 button);
        if (code.compare(QLatin1String("filepath"), Qt::CaseInsensitive) == 0)
            cell.Tag(items.AddCtrl(kind::CommandButton, code + QStringLiteral("open"), QStringLiteral("查看"),
                                   Checked(static_cast<double>(buttonLeft) + kButtonWidth), at.top, kViewButtonWidth,
                                   at.height),
                     button);
    } else if (field.hasButton == 2) {
        cell.Tag(items.AddCtrl(kind::UpDown, code, QStringLiteral("..."), buttonLeft, at.top, kButtonWidth, at.height),
                 button);
    }
}

} // namespace

void InitControls(ControlItems* ctrlItems, platform::db::Recordset& rs) {
    if (!ctrlItems)
        return;
    try {
        LayoutSizes sizes;
        // An empty recordset has no row to read sizes from; they stay 0, the loop below is
        // skipped, and RowHeight and Rows end as 0.
        if (!rs.Eof() && !rs.Bof()) {
            using controls::defrow::ReadVal;
            ReadVal(rs, QStringLiteral("lblWidth"), sizes.lblWidth);
            ReadVal(rs, QStringLiteral("ColWidth"), sizes.colWidth);
            ReadVal(rs, QStringLiteral("RowHeight"), sizes.rowHeight);
            ReadVal(rs, QStringLiteral("SpaceColWidth"), sizes.spaceColWidth);
            ReadVal(rs, QStringLiteral("SpaceRowHeight"), sizes.spaceRowHeight);
        }
        ctrlItems->RowHeight = sizes.rowHeight;
        ctrlItems->Rows = 0;

        const double pitch = sizes.Pitch();
        int top = kOrigin;
        // Row numbers starting at 1 differ from this 0, so the first field already opens a line
        // and its top is the origin plus one row gap.
        int previousRow = 0;
        int previousHeight = 0;
        // Lives outside the loop because values carry over from row to row.
        FieldRow field;
        FieldCell cell{0, &field};
        while (!rs.Eof()) {
            field.Read(rs);
            FieldPlace at;
            // With a pitch of 3000, column 2 gives 120, column 3 gives 1620 and column 4 gives
            // 3120.
            at.left = Checked(core::RoundHalfEven((field.col / 2.0 - 1) * pitch + kOrigin));
            const bool newLine = field.row != previousRow;
            if (newLine)
                ++cell.line;
            if (newLine)
                top = Checked(static_cast<double>(top) + previousHeight + sizes.spaceRowHeight);
            at.top = top;
            // With a pitch of 3000, a label width of 900 and a column gap of 100, a one-column
            // input is 2100 wide. Starting at 920 it ends at 3020, one gap before the next column
            // at 3120.
            at.width = Checked(pitch * field.colCount - sizes.lblWidth);
            at.height = Checked(static_cast<double>(sizes.rowHeight) * field.rowCount);
            at.inputLeft = Checked(static_cast<double>(at.left) + sizes.lblWidth - sizes.spaceColWidth);

            // A style 8 row gets a code built from its position, so row 3, column 2 becomes
            // "rem_ark32"; its own Code is not used.
            const QString code = field.style == 8
                                     ? QStringLiteral("rem_ark") + QString::number(field.row) + QString::number(field.col)
                                     : field.code;
            const QString caption = field.notNull == 1 ? field.title + QStringLiteral("*") : field.title;
            const int labelTop = Checked(static_cast<double>(at.top) + kLabelDrop);
            if (field.style == 8) {
                QWidget* label = ctrlItems->AddCtrl(kind::Label, code, caption, at.left, labelTop,
                                                    Checked(static_cast<double>(sizes.lblWidth) + at.width), at.height);
                cell.Tag(label, controls::CellPart::WideLabel);
                if (label) {
                    QPalette palette = label->palette();
                    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
                    label->setPalette(palette);
                }
            } else if (field.style != kind::CheckBox) {
                // A check box gets no label of its own; its caption goes to AddCtrl together with
                // the box.
                cell.Tag(ctrlItems->AddCtrl(kind::Label, code, caption, at.left, labelTop, sizes.lblWidth, at.height),
                         controls::CellPart::Label);
            }
            AddInput(*ctrlItems, field, code, caption, at, cell);
            AddButtons(*ctrlItems, field, code, at, cell);

            if (newLine)
                ctrlItems->Rows = Checked(static_cast<double>(ctrlItems->Rows) + field.rowCount);
            // These two must be set after the field is placed: the next row compares its Row with
            // them and drops by the height of the field read just before it.
            previousRow = field.row;
            previousHeight = at.height;
            rs.MoveNext();
        }
    } catch (...) {
        // An error anywhere in the loop abandons the remaining rows, and the caller gets no sign
        // of it beyond the log entry.
        mdlFile::WriteErrorLog("mdlControl", "InitControls", QString(), core::CurrentError().Description);
    }
}

} // namespace mdlControl
