/*
 * Wraps one run-time widget so that its owner can read, write and listen to it without knowing its
 * kind. Init casts the widget to at most one of the typed pointers, and these steer the rest:
 * text, value and tag access, focus, and the signals and events connected. What the user does is
 * passed on to the ControlItems collection in mParent, whose handlers answer through reference
 * arguments, changing a key or cancelling a focus move. IsMul has to be set before Init, which
 * reads it.
 */
#include "ControlItem.h"

#include "controls/ControlGeometry.h"
#include "controls/ControlItems.h"
#include "controls/DateText.h"
#include "controls/KeyCodes.h"
#include "controls/TextWidthLimit.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

namespace {

namespace kind = controls::ctlkind;

// The errors a control call raises, by the runtime's numbers.
constexpr long kInvalidPropertyValue = 380;
constexpr long kNotSupported = 438;
constexpr long kCannotFocus = 5;

[[noreturn]] void Fail(long number, const QString& description) { throw platform::AppError(number, description); }

// Takes 0, 1 and 2; any other number raises 380. SetText relies on this and passes -1 for a number
// outside that range.
Qt::CheckState CheckStateOf(int state) {
    switch (state) {
    case 0:
        return Qt::Unchecked;
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        Fail(kInvalidPropertyValue, QStringLiteral("无效的属性值"));
    }
}

// The inverse of CheckStateOf, so a state that was read can be written back unchanged.
int StateNumber(Qt::CheckState state) {
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

// A focus change inside the window, as opposed to the window losing the
// focus or a pop-up opening.
bool IsMoveWithinWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

ControlItem::ControlItem(QObject* parent) : QObject(parent) {}

ControlItem::~ControlItem() = default;

void ControlItem::Init(QWidget* ctl, ControlItems* parnt) {
    Key = ctl->objectName();
    mCtrl = ctl;
    if (auto* picture = qobject_cast<controls::PictureBox*>(ctl)) {
        picBox = picture;
        ControlType = kind::PictureBox;
    } else if (qobject_cast<QLabel*>(ctl)) {
        // A label gets a type but no typed pointer, so its text and value read as empty and
        // writing them does nothing.
        ControlType = kind::Label;
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(ctl); multi && IsMul != 0) {
        // A multi-line box is keyed by its Tag property, not its object name. With IsMul 0 a
        // QPlainTextEdit matches no branch and keeps its object name as Key.
        Key = ctl->property("Tag").toString();
        txtBoxMul = multi;
        ControlType = kind::TextBox;
    } else if (auto* text = qobject_cast<QLineEdit*>(ctl)) {
        txtBox = text;
        ControlType = kind::TextBox;
    } else if (auto* combo = qobject_cast<QComboBox*>(ctl)) {
        cmbBox = combo;
        ControlType = kind::ComboBox;
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(ctl)) {
        dtp = picker;
        ControlType = kind::DatePicker;
    } else if (auto* check = qobject_cast<QCheckBox*>(ctl)) {
        chkBox = check;
        ControlType = kind::CheckBox;
    } else if (auto* button = qobject_cast<QPushButton*>(ctl)) {
        cmdButton = button;
        ControlType = kind::CommandButton;
    } else if (auto* upDown = qobject_cast<controls::UpDown*>(ctl)) {
        updDown = upDown;
        ControlType = kind::UpDown;
    }
    mParent = parnt;
    ConnectEvents();
}

void ControlItem::SetContainer(QWidget* frameP) {
    if (!mCtrl || !frameP)
        return;
    // Place and hidden state are read before the move because setParent hides the widget; both are
    // put back afterwards, the place now counting from the new container's corner.
    const QRect place = controls::TwipsGeometry(mCtrl);
    const bool hidden = mCtrl->isHidden();
    mCtrl->setParent(frameP);
    controls::SetTwipsGeometry(mCtrl, place.x(), place.y(), place.width(), place.height());
    mCtrl->setVisible(!hidden);
    mCtrl->raise();
}

QString ControlItem::Text() const {
    if (txtBoxMul)
        return txtBoxMul->toPlainText();
    if (txtBox)
        return txtBox->text();
    if (cmbBox)
        return cmbBox->currentText();
    if (dtp)
        return controls::DateToText(dtp->dateTime());
    // A check box reads as "0", "1" or "2", the last for partially checked.
    if (chkBox)
        return QString::number(StateNumber(chkBox->checkState()));
    return QString();
}

void ControlItem::SetText(const QString& sVal) {
    controls::AllowShownText(*this, sVal);
    if (txtBoxMul) {
        txtBoxMul->setPlainText(sVal);
    } else if (txtBox) {
        txtBox->setText(sVal);
    } else if (cmbBox) {
        // A list that cannot be typed into shows only its own entries: for unknown text findText
        // gives -1, which clears the choice.
        if (cmbBox->isEditable())
            cmbBox->setEditText(sVal);
        else
            cmbBox->setCurrentIndex(cmbBox->findText(sVal));
    } else if (dtp) {
        // Text that is no date leaves the picker as it was, while SetValue raises an error for it.
        const QDateTime date = controls::ReadDate(sVal);
        if (date.isValid())
            dtp->setDateTime(date);
    } else if (chkBox) {
        // Rounding comes first, halves going to the even number: "1.5" becomes 2, partially
        // checked, and "0.5" becomes 0, unchecked. "3" is out of range and raises 380. The range
        // is tested on the double because casting one too large for an int is undefined.
        const double number = core::RoundHalfEven(core::LeadingNumber(sVal));
        chkBox->setCheckState(CheckStateOf(number >= 0 && number <= 2 ? static_cast<int>(number) : -1));
    }
}

QVariant ControlItem::Value() const {
    // Asking a multi-line box for a value is an error, whereas a combo box, which has none here
    // either, just gives an invalid QVariant.
    if (txtBoxMul)
        Fail(kNotSupported, QStringLiteral("对象不支持该属性或方法"));
    if (txtBox)
        return txtBox->text();
    if (dtp)
        return dtp->dateTime();
    if (chkBox)
        return static_cast<short>(StateNumber(chkBox->checkState()));
    return QVariant();
}

void ControlItem::SetValue(const QVariant& value) {
    if (txtBoxMul)
        Fail(kNotSupported, QStringLiteral("对象不支持该属性或方法"));
    if (txtBox) {
        controls::AllowShownText(*this, value.toString());
        txtBox->setText(value.toString());
    } else if (dtp) {
        // Strings go through ReadDate and other types through Qt's conversion. A null or
        // unconvertible value ends as an invalid date and raises 380 before the picker is touched.
        const QDateTime date = value.metaType().id() == QMetaType::QString ? controls::ReadDate(value.toString())
                                                                           : value.toDateTime();
        if (!date.isValid())
            Fail(kInvalidPropertyValue, QStringLiteral("无效的属性值"));
        dtp->setDateTime(date);
    } else if (chkBox) {
        chkBox->setCheckState(CheckStateOf(core::IntegerOf(value)));
    }
}

bool ControlItem::Enabled() const {
    // Picture boxes and up-downs read as disabled whatever their widget's state, and SetEnabled
    // leaves them alone.
    if (ControlType == kind::PictureBox || ControlType == kind::UpDown || !mCtrl)
        return false;
    return mCtrl->isEnabled();
}

void ControlItem::SetEnabled(bool sVal) {
    if (ControlType == kind::PictureBox || ControlType == kind::UpDown || !mCtrl)
        return;
    mCtrl->setEnabled(sVal);
    if (txtBoxMul || txtBox || cmbBox)
        PaintBackColour(mCtrl, sVal);
}

bool ControlItem::Visible() const {
    if (txtBoxMul)
        Fail(kNotSupported, QStringLiteral("对象不支持该属性或方法"));
    if (ControlType == kind::PictureBox || ControlType == kind::UpDown || ControlType == kind::CommandButton ||
        !mCtrl)
        return false;
    // isHidden tells only whether the widget itself was hidden; isVisible would also be false
    // while its window is not yet on screen.
    return !mCtrl->isHidden();
}

void ControlItem::SetVisible(bool sVal) {
    if (ControlType == kind::PictureBox || ControlType == kind::UpDown || ControlType == kind::CommandButton ||
        !mCtrl)
        return;
    mCtrl->setVisible(sVal);
    if (txtBox)
        PaintBackColour(txtBox, sVal);
}

QVariant ControlItem::Tag() const {
    if (txtBoxMul)
        Fail(kNotSupported, QStringLiteral("对象不支持该属性或方法"));
    // The tag lives on the widget as text, so 5 reads back as "5". Labels, buttons, picture boxes
    // and up-downs give an invalid value, and SetTag ignores them.
    if (txtBox || cmbBox || dtp || chkBox)
        return mCtrl->property("Tag").toString();
    return QVariant();
}

void ControlItem::SetTag(const QVariant& value) {
    if (txtBoxMul)
        Fail(kNotSupported, QStringLiteral("对象不支持该属性或方法"));
    if (txtBox || cmbBox || dtp || chkBox)
        mCtrl->setProperty("Tag", value.toString());
}

void ControlItem::SetFocus() {
    // Only text and combo boxes take the focus here; for other kinds the target ends up null and
    // the call does nothing.
    QWidget* target = txtBoxMul ? static_cast<QWidget*>(txtBoxMul)
                      : txtBox  ? static_cast<QWidget*>(txtBox)
                                : static_cast<QWidget*>(cmbBox);
    if (!target)
        return;
    // isVisibleTo looks for hidden parents up to the window but not at the window itself, so the
    // focus can be set before the window is shown.
    if (!target->isEnabled() || !target->isVisibleTo(target->window()))
        Fail(kCannotFocus, QStringLiteral("无法将焦点移到一个不可见或不可用的控件"));
    target->setFocus(Qt::OtherFocusReason);
}

void ControlItem::MoveStep(int lHeight) {
    if (mCtrl)
        controls::MoveTwipsDown(mCtrl, lHeight);
}

void ControlItem::PaintBackColour(QWidget* widget, bool enabled) {
    // Window background for an input that takes typing, button face for one
    // that does not; taken from the application's palette so that they
    // follow the user's colour scheme.
    const QColor colour = QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button);
    QPalette palette = widget->palette();
    // All colour groups are set because a disabled widget paints from the Disabled group. The
    // other roles keep the widget's own colours.
    palette.setColor(QPalette::All, QPalette::Base, colour);
    widget->setPalette(palette);
}

void ControlItem::ConnectEvents() {
    // A slot that raises one of the collection's events for this item.
    const auto relay = [this](void (ControlItems::*raise)(ControlItem*)) {
        // The lambda takes no arguments, so it fits signals of differing signatures. The
        // collection is looked up at each signal, and nothing is raised when it is gone.
        return [this, raise] {
            if (mParent)
                (mParent.data()->*raise)(this);
        };
    };
    if (txtBox) {
        // textChanged also fires for changes made in code, so SetText and SetValue raise Change
        // just as typing does.
        connect(txtBox, &QLineEdit::textChanged, this, relay(&ControlItems::RaiseChange));
        txtBox->installEventFilter(this);
    } else if (cmbBox) {
        connect(cmbBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Index -1 means the choice was cleared, as SetText does for unknown text, and does
            // not count as a click.
            if (index >= 0 && mParent)
                mParent->RaiseClick(this);
        });
        cmbBox->installEventFilter(this);
    } else if (dtp) {
        connect(dtp, &QDateTimeEdit::dateTimeChanged, this, relay(&ControlItems::RaiseChange));
        dtp->installEventFilter(this);
        // Mouse events go to the picker's inner widgets, such as its text part, so those are
        // watched as well as the box.
        for (QWidget* part : dtp->findChildren<QWidget*>())
            part->installEventFilter(this);
    } else if (chkBox) {
        connect(chkBox, &QCheckBox::stateChanged, this, relay(&ControlItems::RaiseClick));
    } else if (cmdButton) {
        connect(cmdButton, &QPushButton::clicked, this, relay(&ControlItems::RaiseClick));
    } else if (updDown) {
        connect(updDown, &QSpinBox::valueChanged, this, relay(&ControlItems::RaiseChange));
        connect(updDown, &controls::UpDown::UpClick, this, relay(&ControlItems::RaiseUpClick));
        connect(updDown, &controls::UpDown::DownClick, this, relay(&ControlItems::RaiseDownClick));
    }
}

bool ControlItem::eventFilter(QObject* watched, QEvent* event) {
    if (!mParent)
        return false;
    // A true result from the relays keeps the event from the widget; false lets the widget handle
    // it as usual.
    if (txtBox && watched == txtBox)
        return RelayTextBoxEvent(event);
    if (cmbBox && watched == cmbBox)
        return RelayComboEvent(event);
    if (dtp && event->type() == QEvent::MouseButtonRelease)
        mParent->RaiseClick(this);
    // A date is typed as any text is: its keys (Enter above all) reach the
    // owner too. The box hands them on to its own text part, so they are
    // raised once, as the box gets them.
    if (dtp && watched == dtp && event->type() == QEvent::KeyPress)
        return RelayKeyPress(static_cast<QKeyEvent*>(event), false);
    return false;
}

bool ControlItem::RelayTextBoxEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        short keyCode = controls::VirtualKeyCode(key->key());
        short shift = controls::ShiftMask(key->modifiers());
        // A key without a virtual code skips KeyDown, but its character still goes through
        // KeyPress.
        if (keyCode != 0) {
            mParent->RaiseKeyDown(this, keyCode, shift);
            // The handler can set the code to 0 to swallow the key; KeyPress is then not raised
            // either.
            if (keyCode == 0)
                return true;
        }
        return RelayKeyPress(key, false);
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        short keyCode = controls::VirtualKeyCode(key->key());
        short shift = controls::ShiftMask(key->modifiers());
        // Changing the code in a KeyUp handler has no effect, since the release is passed on
        // regardless.
        if (keyCode != 0)
            mParent->RaiseKeyUp(this, keyCode, shift);
        return false;
    }
    case QEvent::FocusOut: {
        // The focus taken back after a veto never really left the text box,
        // so the control it passes through is not validated.
        if (!IsMoveWithinWindow(static_cast<QFocusEvent*>(event)) || mParent->mRestoringFocus)
            return false;
        // Starts as false, so a handler that leaves it alone lets the focus go. Validate comes
        // before LostFocus, and after a veto LostFocus is not raised.
        bool cancel = false;
        mParent->RaiseValidate(this, cancel);
        if (cancel) {
            // The focus has already left; send it back once the move is done.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // This runs later from the event loop, when the box or the collection may be
                    // gone, so both are tested again. With this item as context, the call is
                    // dropped if the item is destroyed first.
                    if (!txtBox || !mParent)
                        return;
                    // setFocus delivers the other control's FocusOut before it returns, while the
                    // flag is up. The flag sits in the collection because another item handles
                    // that event.
                    mParent->mRestoringFocus = true;
                    txtBox->setFocus(Qt::OtherFocusReason);
                    mParent->mRestoringFocus = false;
                },
                Qt::QueuedConnection);
            return false;
        }
        mParent->RaiseLostFocus(this);
        return false;
    }
    default:
        return false;
    }
}

bool ControlItem::RelayComboEvent(QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The combo's own list closing, or the window being activated again, also brings a
        // FocusIn; only arrival from another control raises GotFocus.
        if (IsMoveWithinWindow(static_cast<QFocusEvent*>(event)))
            mParent->RaiseGotFocus(this);
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return RelayKeyPress(static_cast<QKeyEvent*>(event), CmbStyle == 1);
    return false;
}

bool ControlItem::RelayKeyPress(QKeyEvent* event, bool blockTyping) {
    const QString typed = event->text();
    // Keys that produce no text, such as the arrows, raise no KeyPress and go straight to the
    // widget.
    if (typed.isEmpty())
        return false;
    // Only the first UTF-16 unit is looked at. Units above 0x7FFF turn negative in a short, 0x8F7D
    // becoming -28803, and the cast to char16_t below restores them.
    const short original = static_cast<short>(typed.at(0).unicode());
    // With typing blocked the handler starts from 0, so the key is swallowed unless the handler
    // puts in a character itself.
    short keyAscii = blockTyping ? 0 : original;
    mParent->RaiseKeyPress(this, keyAscii);
    if (keyAscii == 0)
        return true;
    if (keyAscii == original)
        return false;
    // The owner typed another character in place of this one.
    const QString replacement(QChar(static_cast<char16_t>(keyAscii)));
    // If the handler turns 97 ("a") into 65, "A" is inserted at the cursor, replacing any
    // selection as typing would, and the true result below stops the "a" from following it.
    if (txtBox)
        txtBox->insert(replacement);
    else if (cmbBox && cmbBox->lineEdit())
        cmbBox->lineEdit()->insert(replacement);
    return true;
}
