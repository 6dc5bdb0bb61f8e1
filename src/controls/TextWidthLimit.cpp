/*
 * Keeps a text input within the width of its database column. LimitTextWidth stores the width as a
 * property of the item, and Allow turns it into the length the widget takes now. A line edit
 * enforces that length itself; a remark box gets it as a property that CutOverflow reads after
 * each text change. AllowShownText works from the stored width, so it has to run after
 * LimitTextWidth and before the longer text is set.
 */
#include "TextWidthLimit.h"

#include "controls/ControlItem.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace controls {

namespace {

// The column's width, kept on the item; the characters its input takes now,
// kept on a remark box (which has no length of its own).
const char* const kWidth = "TextColumnWidth";
const char* const kAllowed = "TextAllowed";
const char* const kCutting = "TextCutting";

// Null for an item without a one-line input, such as a combo box that is not editable; Allow then
// tries the remark box.
QLineEdit* LineOf(const ControlItem& item) {
    if (item.txtBox)
        return item.txtBox.data();
    return item.cmbBox && item.cmbBox->isEditable() ? item.cmbBox->lineEdit() : nullptr;
}

// What was typed or pasted beyond the allowed length goes again: the
// characters just before the cursor, else the end.
void CutOverflow(QPlainTextEdit& box) {
    // A property that was never set reads as 0, which means no limit.
    const qsizetype allowed = box.property(kAllowed).toLongLong();
    const qsizetype over = allowed > 0 ? box.toPlainText().size() - allowed : 0;
    if (over <= 0)
        return;
    QTextCursor cursor = box.textCursor();
    const int end = cursor.position();
    // With 10 allowed, 12 present and the cursor at 7, positions 5 to 7 go. With the cursor at 1
    // there are too few characters before it, so the last 2 go.
    if (end >= over) {
        cursor.setPosition(end - int(over));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(over));
    }
    // The removal fires textChanged again; the nested call finds nothing over the limit and
    // returns, which ends the recursion.
    cursor.removeSelectedText();
}

void Allow(ControlItem& item, qsizetype shown) {
    const qlonglong width = item.property(kWidth).toLongLong();
    // Width 20 with a shown text of 35 allows 35; a later text of 5 brings it back to 20. The
    // upper bound keeps the cast to int in range.
    const int allowed = width <= 0 ? 0
                                   : int(std::min<qlonglong>(std::max<qlonglong>(width, shown),
                                                             std::numeric_limits<int>::max()));
    if (QLineEdit* line = LineOf(item)) {
        if (allowed > 0)
            line->setMaxLength(allowed);
    } else if (item.txtBoxMul) {
        item.txtBoxMul->setProperty(kAllowed, allowed);
    }
}

} // namespace

long TextColumnWidth(const platform::db::Field& column) {
    namespace ado = platform::db::adtype;
    const int type = column.Type();
    const bool sized = type == ado::Char || type == ado::WChar || type == ado::VarChar || type == ado::VarWChar;
    return sized && column.DefinedSize() > 0 ? column.DefinedSize() : 0;
}

void LimitTextWidth(ControlItem& item, long width, qsizetype shown) {
    item.setProperty(kWidth, qlonglong(width));
    // The flag on the box keeps a repeated call from connecting the handler twice.
    if (QPlainTextEdit* box = item.txtBoxMul.data(); box && !box->property(kCutting).toBool()) {
        box->setProperty(kCutting, true);
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] { CutOverflow(*box); });
    }
    Allow(item, shown);
}

void AllowShownText(ControlItem& item, const QString& text) { Allow(item, text.size()); }

} // namespace controls
