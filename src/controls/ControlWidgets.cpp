#include "ControlWidgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QWheelEvent>

namespace controls {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void PictureBox::SetPicture(const QImage& picture) {
    mPicture = picture;
    setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

UpDown::UpDown(QWidget* parent) : QSpinBox(parent) {}

void UpDown::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    if (steps > 0)
        emit UpClick();
    else if (steps < 0)
        emit DownClick();
}

CheckField::CheckField(QWidget* parent) : QCheckBox(parent) {}

void CheckField::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

ComboField::ComboField(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboField::DropChoiceTypedOver);
}

void ComboField::DropChoiceTypedOver(const QString& typed) {
    // The box would otherwise keep the entry chosen before while it shows
    // something else, and a save would store that entry (an erased group, a
    // required field taken as filled). A typed text that names an entry
    // chooses it again when the box loses the focus.
    const int chosen = currentIndex();
    if (chosen < 0 || itemText(chosen) == typed)
        return;
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    setCurrentIndex(-1); // empties the text shown
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

void ComboField::SetLocked(bool locked) {
    mLocked = locked;
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
}

void ComboField::showPopup() {
    if (!mLocked)
        QComboBox::showPopup();
}

void ComboField::keyPressEvent(QKeyEvent* event) {
    if (mLocked) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboField::wheelEvent(QWheelEvent* event) {
    if (mLocked) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void SetLocked(QWidget* widget, bool locked) {
    if (auto* combo = qobject_cast<ComboField*>(widget))
        combo->SetLocked(locked);
    else if (auto* text = qobject_cast<QLineEdit*>(widget))
        text->setReadOnly(locked);
    else if (auto* combo2 = qobject_cast<QComboBox*>(widget); combo2 && combo2->lineEdit())
        combo2->lineEdit()->setReadOnly(locked);
}

} // namespace controls
