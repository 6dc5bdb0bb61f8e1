#pragma once

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The shortcut bar: one button per group, the client window of the selected
// group above them. The first "expanded lines" groups show as large buttons;
// the others have no button (hidden) and are reached through the expand
// button's menu.
namespace platform::cmdbars {

class ShortcutBarGroup {
public:
    long Id() const { return mId; }
    QString Caption() const { return mCaption; }
    QWidget* Client() const { return mClient; }
    // Set while the bar shows no button for the group.
    bool Hidden() const { return mHidden; }

private:
    friend class ShortcutBar;
    long mId = 0;
    QString mCaption;
    QPointer<QWidget> mClient;
    bool mHidden = false;
    QToolButton* mButton = nullptr;  // owned by the bar's widget tree
};

class ShortcutBar : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutBar(QWidget* parent = nullptr);
    ~ShortcutBar() override;

    // Appends a group; the bar shows the client window while the group is
    // selected (a null client leaves the area empty).
    ShortcutBarGroup* AddGroup(long id, const QString& caption, QWidget* client);
    ShortcutBarGroup* FindGroup(long id) const;
    const std::vector<std::unique_ptr<ShortcutBarGroup>>& Groups() const { return mGroups; }

    ShortcutBarGroup* Selected() const { return mSelected; }
    // Selects the group and raises SelectedChanged when it changes.
    void SetSelected(ShortcutBarGroup* group);

    // How many groups show as large buttons (at least 0).
    int ExpandedLinesCount() const { return mExpandedLines; }
    void SetExpandedLinesCount(int count);

    // Group icons by group id, small (menus) and large (buttons).
    void SetSmallIcons(QHash<long, QIcon> icons);
    void SetLargeIcons(QHash<long, QIcon> icons);

    // What the expand button does: raises ExpandButton; unless a handler
    // cancels, shows the bar's own menu of the hidden groups.
    void PressExpandButton();

signals:
    void SelectedChanged(platform::cmdbars::ShortcutBarGroup* group);
    // The user pressed the button of the group already selected.
    void SelectedClicked(platform::cmdbars::ShortcutBarGroup* group);
    // Connect directly; setting cancel stops the bar's own menu.
    void ExpandButton(bool& cancel);

private:
    void Relayout();

    std::vector<std::unique_ptr<ShortcutBarGroup>> mGroups;
    ShortcutBarGroup* mSelected = nullptr;
    int mExpandedLines = 9;
    QHash<long, QIcon> mSmallIcons;
    QHash<long, QIcon> mLargeIcons;
    QStackedWidget* mClients;
    QVBoxLayout* mButtons;
    QToolButton* mExpand;
};

} // namespace platform::cmdbars
