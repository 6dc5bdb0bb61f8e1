/*
 * Builds the controls of a field panel on a window, wraps each in an item and serves look-ups and
 * bulk changes over those items. AddCtrl drives creation: the control is made on the window, sized
 * in twips, moved into the frame if there is one, and only then listed. SetForm has to come first,
 * because without a window no new control is made, and multi-line fields also need
 * SetRemarkTextBox to have filled the pool. Inputs and captions sit in separate lists, and most
 * look-ups and bulk changes touch the inputs alone. Deletion is deferred to the event loop, while
 * the lists change at once.
 */
#include "ControlItems.h"

#include "controls/ControlGeometry.h"
#include "controls/DateBox.h"
#include "core/Twips.h"
#include "platform/base/AppError.h"

#include <QDateTime>

namespace {

namespace kind = controls::ctlkind;

constexpr long kInvalidCall = 5;
constexpr long kCannotRemoveWindowControl = 362;
constexpr long kSubscriptOutOfRange = 9;
// Upper limit given to each up-down that CreateControl makes.
constexpr int kUpDownMaximum = 10000;

} // namespace

ControlItems::ControlItems(QObject* parent) : QObject(parent) {}

// The items are children of this object, so the QObject base deletes them, after the two lists are
// already gone. The controls are children of the window or the frame and outlive the collection.
ControlItems::~ControlItems() = default;

// Affects only what is created later; controls that already exist are not moved. Both pointers
// turn null by themselves when the widget is destroyed.
void ControlItems::SetForm(QWidget* frm, QWidget* frameP) {
    mForm = frm;
    mFrame = frameP;
}

// Puts the box whose Index is i into slot i and hides it until a field asks for it. Counts above
// kRemarkSlots are cut off, and a slot without a matching box keeps what it held.
void ControlItems::SetRemarkTextBox(QWidget* frmP, int lCount) {
    if (!frmP)
        return;
    const auto boxes = frmP->findChildren<QPlainTextEdit*>(QStringLiteral("txtRemark"));
    for (int i = 0; i < lCount && i < kRemarkSlots; ++i) {
        for (QPlainTextEdit* box : boxes) {
            // A missing property also converts to 0, so without the isValid test a box with no
            // Index would be taken for slot 0.
            if (box->property("Index").toInt() == i && box->property("Index").isValid()) {
                mRemarkPool[static_cast<size_t>(i)] = box;
                box->hide();
                break;
            }
        }
    }
}

// The result can still be null for a valid index, when no box was found for that slot or the box
// has been destroyed.
QPlainTextEdit* ControlItems::txtRemark(int lIndex) const {
    if (lIndex < 0 || lIndex >= kRemarkSlots)
        throw platform::AppError(kSubscriptOutOfRange, QStringLiteral("下标越界"));
    return mRemarkPool[static_cast<size_t>(lIndex)];
}

// The name search goes through all descendants of the window, so a control already moved into a
// frame on that window still blocks its name. This is why Clear and RemoveCtrl blank the name of a
// control before its deferred deletion.
template <typename Widget>
Widget* ControlItems::NewControl(const QString& name) {
    // The window refuses a second control of the same name.
    if (!mForm || name.isEmpty() || mForm->findChild<QWidget*>(name))
        return nullptr;
    auto* widget = new Widget(mForm); // owned by the window
    widget->setObjectName(name);
    return widget;
}

// mRemarkCount is both the number of boxes handed out and the index of the next one, so it moves
// on only after a box has really been placed.
QWidget* ControlItems::AddRemarkBox(const QString& sCode, int lLeft, int lTop, int lWidth, int lHeight) {
    if (mRemarkCount >= kRemarkSlots)
        return nullptr;
    QPlainTextEdit* box = mRemarkPool[static_cast<size_t>(mRemarkCount)];
    if (!box)
        return nullptr;
    controls::SetTwipsGeometry(box, lLeft, lTop, lWidth, lHeight);
    box->show();
    // The tag has to be set before AddCtrl wraps the box, since the item of a remark box is keyed
    // by its tag.
    box->setProperty("Tag", sCode);
    ++mRemarkCount;
    return box;
}

// Returns the control sized and shown, or nullptr for an unknown kind or a refused name. A remark
// box leaves early, because AddRemarkBox has already placed it and its own name must stay.
QWidget* ControlItems::CreateControl(long iCtrlType, const QString& stem, const QString& sCode,
                                     const QString& sCaption, int lLeft, int lTop, int lWidth, int lHeight, long IsMul,
                                     long lDataType) {
    const QString frameName = mFrame ? mFrame->objectName() : QString();
    QWidget* control = nullptr;
    bool keepPlatformHeight = false;
    switch (iCtrlType) {
    case kind::Label:
        if (auto* label = NewControl<QLabel>(QStringLiteral("lbl") + frameName + sCode)) {
            label->setText(sCaption);
            control = label;
        }
        break;
    case kind::TextBox:
        if (IsMul != 0)
            return AddRemarkBox(sCode, lLeft, lTop, lWidth, lHeight);
        control = NewControl<QLineEdit>(stem);
        break;
    case kind::ComboBox:
        control = NewControl<controls::ComboField>(stem);
        keepPlatformHeight = true;
        break;
    case kind::DatePicker:
        if (auto* picker = NewControl<controls::DateBox>(stem)) {
            // Data type 1 edits date and time and starts at the current moment; any other type
            // edits the date alone and starts today at midnight.
            if (lDataType == 1) {
                picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                picker->setDateTime(QDateTime::currentDateTime());
            } else {
                picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                picker->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
            }
            control = picker;
        }
        break;
    case kind::CheckBox:
        if (auto* check = NewControl<controls::CheckField>(stem)) {
            check->setText(sCaption);
            control = check;
            keepPlatformHeight = true;
        }
        break;
    case kind::CommandButton:
        if (auto* button = NewControl<QPushButton>(QStringLiteral("cmd") + stem)) {
            button->setText(sCaption);
            control = button;
        }
        break;
    case kind::PictureBox:
        control = NewControl<controls::PictureBox>(QStringLiteral("pic") + frameName + sCode);
        break;
    case kind::UpDown:
        if (auto* upDown = NewControl<controls::UpDown>(QStringLiteral("upd") + stem)) {
            upDown->setMaximum(kUpDownMaximum);
            control = upDown;
        }
        break;
    default:
        break;
    }
    if (!control)
        return nullptr;
    // Combo boxes and check boxes ignore lHeight and take the height they ask for themselves. The
    // hint is in pixels and the geometry in twips, hence the conversion.
    const int height = keepPlatformHeight ? core::PixelsToTwips(control->sizeHint().height()) : lHeight;
    controls::SetTwipsGeometry(control, lLeft, lTop, lWidth, height);
    control->show();
    return control;
}

QWidget* ControlItems::AddCtrl(long iCtrlType, const QString& sCode, const QString& sCaption, int lLeft, int lTop,
                               int lWidth, int lHeight, long IsMul, long lDataType, long lNotNull, long lCmbStyle) {
    try {
        const QString stem = mFrame ? mFrame->objectName() + sCode : sCode;
        QWidget* control =
            CreateControl(iCtrlType, stem, sCode, sCaption, lLeft, lTop, lWidth, lHeight, IsMul, lDataType);
        if (!control)
            return nullptr;
        if (mFrame) {
            // Changing the parent hides a widget and resets its position, so the geometry is read
            // first, then set again and the control shown once more. The numbers stay the same but
            // now count from the frame's corner: a left of 120 in the window becomes 120 in the
            // frame.
            const QRect place = controls::TwipsGeometry(control);
            control->setParent(mFrame);
            controls::SetTwipsGeometry(control, place.x(), place.y(), place.width(), place.height());
            control->show();
            control->raise();
        }
        if (iCtrlType == kind::Label)
            AddEx(control, stem, sCode);
        else
            Add(control, stem, sCode, lNotNull, IsMul, lDataType, lCmbStyle);
        return control;
    } catch (...) {
        return nullptr;
    }
}

bool ControlItems::IsPoolBox(const QWidget* widget) const {
    // Empty slots are skipped, otherwise a null widget would match one of them and count as a pool
    // box.
    for (const auto& box : mRemarkPool)
        if (box && box == widget)
            return true;
    return false;
}

// Takes over the item: it is either listed or deleted here, so a caller must not use its own
// pointer after a nullptr result. Keys are unique within one list, ignoring letter case; the same
// key may appear in both lists. The wrapped control is left alone when the item is refused.
ControlItem* ControlItems::Append(std::vector<ControlItem*>& list, ControlItem* item) {
    if (IndexOfKey(list, item->Key) >= 0) {
        delete item;
        return nullptr;
    }
    list.push_back(item);
    return item;
}

ControlItem* ControlItems::Add(QWidget* ctrl, const QString& /*sKey*/, const QString& sFieldName, long lNotNull,
                               long IsMul, long lDateType, long lCmbStyle) {
    auto* item = new ControlItem(this);
    // IsMul has to be in place before Init binds the control. The fields below are filled
    // afterwards, so Init cannot rely on them.
    item->IsMul = IsMul;
    item->Init(ctrl, this);
    item->FieldName = sFieldName;
    item->NotNull = lNotNull;
    item->DateType = lDateType;
    item->CmbStyle = lCmbStyle;
    return Append(mInputs, item);
}

ControlItem* ControlItems::AddEx(QWidget* ctrl, const QString& /*sKey*/, const QString& sFieldName) {
    auto* item = new ControlItem(this);
    item->Init(ctrl, this);
    item->FieldName = sFieldName;
    return Append(mLabels, item);
}

int ControlItems::IndexOfKey(const std::vector<ControlItem*>& list, const QString& key) const {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

ControlItem* ControlItems::Item(int position) const {
    if (position < 1 || position > Count())
        return nullptr;
    return mInputs[static_cast<size_t>(position - 1)];
}

ControlItem* ControlItems::Item(const QString& key) const {
    const int index = IndexOfKey(mInputs, key);
    return index < 0 ? nullptr : mInputs[static_cast<size_t>(index)];
}

// Stricter than Item(key): for a control keyed "fraName", asking for "FRANAME" finds the item
// there but gives false here.
bool ControlItems::IsExist(const QString& sKey) const {
    for (const ControlItem* item : mInputs)
        if (item->Key == sKey)
            return true;
    return false;
}

namespace {

// Field names need not be unique; the item added first wins. Letter case is ignored.
ControlItem* FirstByField(const std::vector<ControlItem*>& list, const QString& sFieldName) {
    for (ControlItem* item : list)
        if (item->FieldName.compare(sFieldName, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

} // namespace

ControlItem* ControlItems::GetItem(const QString& sFieldName) const { return FirstByField(mInputs, sFieldName); }

ControlItem* ControlItems::GetLableItem(const QString& sFieldName) const { return FirstByField(mLabels, sFieldName); }

// Only text boxes, combo boxes, date pickers and check boxes are answered; buttons, picture boxes
// and up-downs give nullptr, just like an unknown field.
QWidget* ControlItems::GetItemCtrl(const QString& sFieldName) const {
    const ControlItem* item = GetItem(sFieldName);
    if (!item)
        return nullptr;
    switch (item->ControlType) {
    case kind::TextBox:
        return item->txtBox;
    case kind::ComboBox:
        return item->cmbBox;
    case kind::DatePicker:
        return item->dtp;
    case kind::CheckBox:
        return item->chkBox;
    default:
        return nullptr;
    }
}

void ControlItems::Clear() {
    for (auto* list : {&mInputs, &mLabels}) {
        for (ControlItem* item : *list) {
            // The remark boxes belong to the window and stay on it.
            if (item->mCtrl && !IsPoolBox(item->mCtrl)) {
                item->mCtrl->hide();
                // The control lives on until the event loop runs, so its name is freed now; a
                // panel rebuilt in the same handler can then use the same names again.
                item->mCtrl->setObjectName(QString());
                item->mCtrl->deleteLater();
            }
            // Deferred, so that a handler called by this very item may clear the panel. Item
            // pointers held elsewhere go stale once the event loop runs.
            item->deleteLater();
        }
        list->clear();
    }
}

int ControlItems::IndexOrThrow(const QString& key) const {
    const int index = IndexOfKey(mInputs, key);
    if (index < 0)
        throw platform::AppError(kInvalidCall, QStringLiteral("无效的过程调用或参数"));
    return index;
}

// Both checks come before any change, so a call that throws leaves the panel as it was. Only the
// input goes; the field's caption label stays.
void ControlItems::RemoveCtrl(const QString& key) {
    const int index = IndexOrThrow(key);
    ControlItem* item = mInputs[static_cast<size_t>(index)];
    // A remark box belongs to the window, not to the panel: it cannot be
    // removed, and its item stays with it.
    if (item->mCtrl && IsPoolBox(item->mCtrl))
        throw platform::AppError(kCannotRemoveWindowControl, QStringLiteral("不能卸载在设计时创建的控件"));
    if (item->mCtrl) {
        item->mCtrl->hide();
        item->mCtrl->setObjectName(QString());
        item->mCtrl->deleteLater();
    }
    mInputs.erase(mInputs.begin() + index);
    item->deleteLater();
}

// Drops the item only. The control stays on the window under its name, so AddCtrl cannot create
// another control of that name there.
void ControlItems::Remove(const QString& key) {
    const int index = IndexOrThrow(key);
    ControlItem* item = mInputs[static_cast<size_t>(index)];
    mInputs.erase(mInputs.begin() + index);
    item->deleteLater();
}

void ControlItems::EnalbleAll(bool bEnable) {
    for (ControlItem* item : mInputs)
        item->SetEnabled(bEnable);
    // Remembers the last whole-panel call only; EnalbleByField does not change it.
    mEnabled = bEnable;
}

void ControlItems::EnalbleByField(const QString& strFieldList, bool bEnable) {
    if (strFieldList.isEmpty())
        return;
    // Lists carry a "|" after every name, so the piece after the last one is
    // not a name.
    QStringList names = strFieldList.split(QLatin1Char('|'));
    // "A|B|" splits into "A", "B" and an empty piece, which is dropped here. A list without the
    // closing bar, such as "A|B", would lose B. Names that match no input are passed over.
    names.removeLast();
    for (const QString& name : names)
        if (ControlItem* item = GetItem(name))
            item->SetEnabled(bEnable);
}

// Text boxes become read-only, so their text can still be selected and copied. Date pickers, check
// boxes and buttons are disabled instead, which means that unlocking enables them whatever state
// they had before. Picture boxes and up-downs are not touched.
void ControlItems::LockAll(bool Block) {
    for (ControlItem* item : mInputs) {
        switch (item->ControlType) {
        case kind::TextBox:
            if (item->txtBox)
                item->txtBox->setReadOnly(Block);
            break;
        case kind::ComboBox:
            controls::SetLocked(item->cmbBox, Block);
            break;
        case kind::DatePicker:
        case kind::CheckBox:
        case kind::CommandButton:
            if (item->mCtrl)
                item->mCtrl->setEnabled(!Block);
            break;
        default:
            break;
        }
    }
}

void ControlItems::ClearText() {
    for (ControlItem* item : mInputs) {
        if (item->ControlType != kind::TextBox && item->ControlType != kind::ComboBox)
            continue;
        // Setting the text may raise an error; it is swallowed per item so that one refusing
        // control does not keep the rest from being cleared.
        try {
            item->SetText(QString());
        } catch (...) {
        }
    }
}

void ControlItems::ClearCombox() {
    for (ControlItem* item : mInputs) {
        if (item->ControlType != kind::ComboBox)
            continue;
        try {
            item->SetText(QString());
        } catch (...) {
        }
    }
}

// Moves the inputs only and leaves mFrame as it is, so controls added later still go to the frame
// given to SetForm.
void ControlItems::SetContainer(QWidget* frameP) {
    for (ControlItem* item : mInputs)
        item->SetContainer(frameP);
}

void ControlItems::MoveStep(int lStep) {
    // The distance is in twips: with RowHeight 300, a step of -2 gives -600 and moves everything
    // up two rows. Both lists get the same distance, which keeps captions level with their inputs.
    const int dy = RowHeight * lStep;
    for (ControlItem* item : mInputs)
        item->MoveStep(dy);
    for (ControlItem* item : mLabels)
        item->MoveStep(dy);
}
