#pragma once

#include "controls/ControlWidgets.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>

class ControlItems;

// The kind codes of run-time controls; the same numbers are the field style
// codes of the field definitions.
namespace controls::ctlkind {
inline constexpr long Label = -1;
inline constexpr long TextBox = 0; // also the multi-line remark box
inline constexpr long ComboBox = 1;
inline constexpr long DatePicker = 2;
inline constexpr long CheckBox = 3;
inline constexpr long CommandButton = 4;
inline constexpr long PictureBox = 5;
inline constexpr long UpDown = 6;
} // namespace controls::ctlkind

// One control that a ControlItems collection made for a field of a
// data-driven panel. Every kind is read and written through the same
// members, and the control's events reach the collection's owner as the
// collection's events, each carrying this item.
//
// Nothing here traps errors: a control call that cannot be done (focus on a
// hidden control, a check-box state outside 0..2, Value or Tag of a remark
// box) raises platform::AppError to the caller.
class ControlItem : public QObject {
    Q_OBJECT
public:
    explicit ControlItem(QObject* parent = nullptr);
    ~ControlItem() override;

    QPointer<QWidget> mCtrl; // the wrapped control, whatever its kind
    QString Key;             // its key in the collection: the control's name; a remark box's tag
    QString FieldName;       // the record field the control edits
    long ControlType = 0;    // controls::ctlkind
    bool IsLoadList = false; // the owner's flag: the combo's list has been filled
    long DateType = 0;       // the data-type code given at creation
    long NotNull = 0;        // 1 marks a required field
    long IsMul = 0;          // non-zero: a remark box of the pool; set before Init
    long CmbStyle = 0;       // 1: the combo box takes no typed characters

    QPointer<QPlainTextEdit> txtBoxMul;
    QPointer<QLineEdit> txtBox;
    QPointer<QDateTimeEdit> dtp;
    QPointer<QComboBox> cmbBox;
    QPointer<controls::PictureBox> picBox;
    QPointer<QLabel> Label; // never set: a label item is reached through mCtrl
    QPointer<QPushButton> cmdButton;
    QPointer<QCheckBox> chkBox;
    QPointer<controls::UpDown> updDown;

    // Binds the item to its control, tells the kind from the control's class
    // and connects the events it relays.
    void Init(QWidget* ctl, ControlItems* parnt);
    // Moves the control into the frame and to the front.
    void SetContainer(QWidget* frameP);

    QString Text() const;
    void SetText(const QString& sVal);
    QVariant Value() const;
    void SetValue(const QVariant& value);
    bool Enabled() const;
    void SetEnabled(bool sVal);
    bool Visible() const;
    void SetVisible(bool sVal);
    QVariant Tag() const;
    void SetTag(const QVariant& value);

    // Focus to a text box, remark box or combo box; the other kinds ignore it.
    void SetFocus();
    // Moves the control down by lHeight twips (up when negative).
    void MoveStep(int lHeight);

    bool IsRemark() const { return ControlType == controls::ctlkind::TextBox && IsMul != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectEvents();
    bool RelayTextBoxEvent(QEvent* event);
    bool RelayComboEvent(QEvent* event);
    bool RelayKeyPress(QKeyEvent* event, bool blockTyping);
    void PaintBackColour(QWidget* widget, bool enabled);

    QPointer<ControlItems> mParent;
};
