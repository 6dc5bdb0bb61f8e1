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

ComboField::ComboField(QWidget* parent) : QComboBox(parent) { setEditable(true); }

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
