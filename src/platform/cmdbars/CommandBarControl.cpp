/*
 * Holds the state of one control and shows it through two Qt actions, the control's own and the
 * separator before it. The members are the truth: setters change them and call SyncAction, which
 * rewrites the actions from scratch. A pick travels the other way, from the action's triggered
 * signal to CommandBars::OnTriggered. A pop-up also owns the bar it opens, whose menu hangs on its
 * action.
 */
#include "platform/cmdbars/CommandBarControl.h"

#include "platform/cmdbars/CommandBar.h"
#include "platform/cmdbars/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace platform::cmdbars {

namespace {

bool IsListType(ControlType type) {
    return type == ControlType::ToolbarList || type == ControlType::WindowList;
}

Qt::ToolButtonStyle ToolButtonStyleOf(ButtonStyle style, Qt::ToolButtonStyle barStyle) {
    switch (style) {
    case ButtonStyle::IconOnly: return Qt::ToolButtonIconOnly;
    case ButtonStyle::Caption: return Qt::ToolButtonTextOnly;
    case ButtonStyle::IconAndCaption: return Qt::ToolButtonTextBesideIcon;
    case ButtonStyle::Automatic: break;
    }
    return barStyle;
}

// "&Save" shows as "Save" on a toolbar button.
QString WithoutAccelerator(QString caption) {
    // A control character stands in for the doubled ampersand while single ones are removed: "Cut
    // && &Paste" becomes "Cut & Paste".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// Sets the member and answers whether it changed, so an update handler that
// sets the same states again and again redraws nothing.
template <typename T>
bool Assign(T& member, const T& value) {
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

CommandBarControl::CommandBarControl(CommandBar* parent, ControlType type, long id, const QString& caption,
                                     bool temporary)
    : mParent(parent), mType(type), mId(id), mCaption(caption), mTemporary(temporary),
      mAction(new QAction(this)), mSeparator(new QAction(this)) {
    mSeparator->setSeparator(true);
    mAction->setObjectName(QStringLiteral("cmd%1").arg(id));
    if (type == ControlType::Popup) {
        // The new bar builds its menu in its constructor, so the menu is there for setMenu on the
        // next line.
        mSubBar.reset(new CommandBar(parent->Owner(), BarKind::Popup, caption, kBarPopup, this));
        mAction->setMenu(mSubBar->Menu());
    }
    CommandBars* owner = parent->Owner();
    QObject::connect(mAction, &QAction::triggered, owner, [owner, this] { owner->OnTriggered(this); });
    SyncAction();
}

// Left to QObject, the action would be deleted as a child only after the members, and so after the
// menu it refers to.
CommandBarControl::~CommandBarControl() {
    // The action goes before the sub-menu it opens.
    delete mAction;
}

void CommandBarControl::SetCaption(const QString& caption) {
    if (!Assign(mCaption, caption))
        return;
    // The sub-menu carries the caption as its title, so both have to change together.
    if (mSubBar)
        mSubBar->SetTitle(caption);
    SyncAction();
}

void CommandBarControl::SetTooltipText(const QString& text) {
    if (Assign(mTooltip, text))
        SyncAction();
}

void CommandBarControl::SetDescriptionText(const QString& text) {
    if (Assign(mDescription, text))
        SyncAction();
}

void CommandBarControl::SetStyle(ButtonStyle style) {
    if (Assign(mStyle, style))
        SyncAction();
}

void CommandBarControl::SetShortcutText(const QString& text) {
    if (Assign(mShortcutText, text))
        SyncAction();
}

void CommandBarControl::SetBeginGroup(bool beginGroup) {
    if (Assign(mBeginGroup, beginGroup))
        SyncAction();
}

void CommandBarControl::SetVisible(bool visible) {
    if (Assign(mVisible, visible))
        SyncAction();
}

void CommandBarControl::SetEnabled(bool enabled) {
    if (Assign(mEnabled, enabled))
        SyncAction();
}

void CommandBarControl::SetChecked(bool checked) {
    if (Assign(mChecked, checked))
        SyncAction();
}

void CommandBarControl::SetHideFlags(int flags) {
    // mVisible stays untouched, so clearing the flags brings back whatever visibility was set
    // before.
    if (Assign(mHideFlags, flags))
        SyncAction();
}

// The fallback is asked anew on each call, so a changed icon provider shows at the next sync.
// Setting a null icon returns the control to that fallback.
QIcon CommandBarControl::Icon() const {
    if (!mIcon.isNull())
        return mIcon;
    return mParent->Owner()->IconFor(mId);
}

void CommandBarControl::SetIcon(const QIcon& icon) {
    // QIcon has no equality operator, so unlike the other setters this one syncs on every call.
    mIcon = icon;
    SyncAction();
}

void CommandBarControl::Delete() {
    // This object is destroyed when Remove returns; nothing may touch it afterwards.
    mParent->Remove(this);
}

void CommandBarControl::SyncAction() {
    // Menu bars count as menus here.
    const bool inMenu = mParent->Kind() != BarKind::ToolBar;
    QString text = mCaption;
    // Qt menus draw the part after a tab in the shortcut column, as in "&Copy", tab, "Ctrl+C". It
    // is text only and binds no key.
    if (inMenu && !mShortcutText.isEmpty())
        text += QLatin1Char('\t') + mShortcutText;
    mAction->setText(text);
    mAction->setIconText(WithoutAccelerator(mCaption));
    mAction->setToolTip(mTooltip.isEmpty() ? WithoutAccelerator(mCaption) : mTooltip);
    mAction->setStatusTip(mDescription);
    mAction->setEnabled(mEnabled);
    // Must precede setChecked, which has no effect on an action that is not checkable. Once
    // checked, an action stays checkable. Setting the state emits toggled but not triggered, so no
    // command runs from here.
    mAction->setCheckable(mChecked || mAction->isCheckable());
    mAction->setChecked(mChecked);
    mAction->setIcon(Icon());
    // A list control's own action stays hidden; it only marks a place on the bar. Its separator,
    // below, does not depend on the type.
    mAction->setVisible(IsShown() && !IsListType(mType));
    mSeparator->setVisible(mBeginGroup && IsShown());
    if (auto* toolbar = qobject_cast<QToolBar*>(mParent->Widget())) {
        // Null until the action has been inserted into the toolbar.
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(mAction))) {
            button->setToolButtonStyle(ToolButtonStyleOf(mStyle, toolbar->toolButtonStyle()));
            if (mType == ControlType::Popup)
                button->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

} // namespace platform::cmdbars
