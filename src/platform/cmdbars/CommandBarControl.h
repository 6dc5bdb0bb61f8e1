#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QAction;

// One control of a command bar: a button, a pop-up that opens a sub-menu,
// the list of toolbars or the list of open child windows. A control is
// addressed by its numeric command id; pop-ups may carry none (0 or -1).
namespace platform::cmdbars {

class CommandBar;
class CommandBars;

enum class ControlType {
    Button = 1,
    Popup = 2,
    ToolbarList = 3,  // the toolbars of the window, each with a check mark
    WindowList = 4,   // the open child windows
};

// Hide flags: why a control is not shown besides its own visible state.
enum HideFlag : int {
    kHideNone = 0,
    kHideCustomize = 16,  // the user took it off through the toolbar's customisation
};

// How a button shows itself on a toolbar.
enum class ButtonStyle {
    Automatic = 0,     // the bar decides (icon on toolbars, icon and caption in menus)
    IconOnly = 1,
    Caption = 2,
    IconAndCaption = 3,
};

class CommandBarControl : public QObject {
    Q_OBJECT
public:
    ~CommandBarControl() override;

    long Id() const { return mId; }
    ControlType Type() const { return mType; }
    bool IsPopup() const { return mType == ControlType::Popup; }

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);
    QString TooltipText() const { return mTooltip; }
    void SetTooltipText(const QString& text);
    QString DescriptionText() const { return mDescription; }
    void SetDescriptionText(const QString& text);
    QString Category() const { return mCategory; }
    void SetCategory(const QString& category) { mCategory = category; }
    ButtonStyle Style() const { return mStyle; }
    void SetStyle(ButtonStyle style);
    // Shortcut text shown beside a menu entry ("Ctrl+C"); the key itself is
    // bound through CommandBars::AddKeyBinding.
    QString ShortcutText() const { return mShortcutText; }
    void SetShortcutText(const QString& text);

    // A separator stands above (or, on a toolbar, before) the control.
    bool BeginGroup() const { return mBeginGroup; }
    void SetBeginGroup(bool beginGroup);

    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool Checked() const { return mChecked; }
    void SetChecked(bool checked);
    int HideFlags() const { return mHideFlags; }
    void SetHideFlags(int flags);
    // Visible, and not hidden by any hide flag: what the user sees.
    bool IsShown() const { return mVisible && mHideFlags == kHideNone; }

    // The icon drawn for the control: its own when set, else the icon the
    // command bars keep for its id.
    QIcon Icon() const;
    void SetIcon(const QIcon& icon);

    // A temporary control is not written to saved layouts.
    bool Temporary() const { return mTemporary; }

    // The bar the control stands on, and for a pop-up the bar it opens.
    CommandBar* Parent() const { return mParent; }
    CommandBar* SubBar() const { return mSubBar.get(); }

    // Removes the control from its bar and destroys it.
    void Delete();

    // The Qt actions that draw the control and the separator before it.
    QAction* Action() const { return mAction; }
    QAction* SeparatorAction() const { return mSeparator; }

private:
    friend class CommandBar;
    friend class CommandBars;
    CommandBarControl(CommandBar* parent, ControlType type, long id, const QString& caption, bool temporary);
    // Shows the model's state on the actions.
    void SyncAction();

    CommandBar* mParent;
    ControlType mType;
    long mId;
    QString mCaption;
    QString mTooltip;
    QString mDescription;
    QString mCategory;
    QString mShortcutText;
    ButtonStyle mStyle = ButtonStyle::Automatic;
    bool mBeginGroup = false;
    bool mVisible = true;
    bool mEnabled = true;
    bool mChecked = false;
    int mHideFlags = kHideNone;
    bool mTemporary;
    QIcon mIcon;
    std::unique_ptr<CommandBar> mSubBar;
    QAction* mAction;     // owned by this object (QObject child)
    QAction* mSeparator;  // the separator drawn before the control
};

} // namespace platform::cmdbars
