#include "EditableCombo.h"

#include <QComboBox>
#include <QLineEdit>

namespace admin {

namespace {

// The chosen entry follows the text; the text itself is left as it is, and
// so is the cursor of a user who is typing in the middle of it.
void FollowText(QComboBox& cmb, const QString& text) {
    const int index = cmb.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index == cmb.currentIndex() && cmb.currentText() == text)
        return;
    QLineEdit* edit = cmb.lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    cmb.setCurrentIndex(index); // -1 empties the text of an editable box
    if (cmb.currentText() != text)
        cmb.setEditText(text);
    if (edit)
        edit->setCursorPosition(cursor);
}

} // namespace

void MakeEditableCombo(QComboBox& cmb) {
    cmb.setEditable(true);
    cmb.setInsertPolicy(QComboBox::NoInsert);
    cmb.setCompleter(nullptr);
    QObject::connect(cmb.lineEdit(), &QLineEdit::textEdited, &cmb,
                     [&cmb](const QString& text) { FollowText(cmb, text); });
}

void SetComboText(QComboBox& cmb, const QString& text) {
    if (cmb.isEditable()) {
        FollowText(cmb, text);
        return;
    }
    cmb.setCurrentIndex(cmb.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace admin
