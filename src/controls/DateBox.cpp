#include "DateBox.h"

#include "controls/DateText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace controls {

namespace {

bool IsStepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Keys the box itself or its window handle: stepping, the calendar, moving
// on and closing. Everything else edits the text as in a plain text box.
bool IsDropDownKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier);
}

bool IsBoxKey(const QKeyEvent* event) {
    const int key = event->key();
    return IsStepKey(key) || IsDropDownKey(event) || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

QString NotADateComplaint() { return QStringLiteral("必须是有效的日期（年-月-日）！"); }

DateBox::DateBox(QWidget* parent) : QDateTimeEdit(parent) {}

std::optional<QDateTime> DateBox::Read(const QString& text) const {
    const QDateTime read = ReadDate(text);
    if (!read.isValid())
        return std::nullopt;
    if (!(displayedSections() & QDateTimeEdit::TimeSections_Mask))
        return QDateTime(read.date(), QTime(0, 0));
    return read;
}

std::optional<QDateTime> DateBox::TypedDateTime() const { return Read(lineEdit()->text()); }

void DateBox::DropDown() {
    if (!calendarPopup() || !isEnabled() || isReadOnly())
        return;
    // The editor opens its calendar only on a press on its arrow; it has no
    // call and no key of its own for it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(this, &press);
}

QValidator::State DateBox::validate(QString& text, int&) const {
    // Whatever is typed stays; only a date becomes the value.
    return Read(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

void DateBox::fixup(QString&) const {}

QDateTime DateBox::dateTimeFromText(const QString& text) const { return Read(text).value_or(dateTime()); }

void DateBox::keyPressEvent(QKeyEvent* event) {
    if (!TypedDateTime()) {
        const int key = event->key();
        if (IsStepKey(key) && !(event->modifiers() & Qt::AltModifier)) {
            // Stepping from a text that is no date would put a date in its place.
            event->accept();
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter goes on to the window, as it does from a date, without
            // the last date put back in place of the typing.
            event->ignore();
            return;
        }
    }
    if (IsDropDownKey(event) && calendarPopup()) {
        DropDown();
        event->accept();
        return;
    }
    if (IsBoxKey(event)) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    // The box's own typing works part by part and turns an impossible day
    // into a possible one; here the text is edited as typed.
    lineEdit()->event(event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    if (TypedDateTime()) {
        QDateTimeEdit::focusOutEvent(event);
        return;
    }
    // Leaving would put the last date back in place of the typing.
    lineEdit()->event(event);
    QWidget::focusOutEvent(event);
}

void DateBox::hideEvent(QHideEvent* event) {
    if (TypedDateTime()) {
        QDateTimeEdit::hideEvent(event);
        return;
    }
    // Hiding, too, would put the last date back in place of the typing.
    QWidget::hideEvent(event);
}

} // namespace controls
