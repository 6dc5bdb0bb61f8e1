#pragma once

#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

#include "windows/DocumentCommands.h"

namespace platform::cmdbars {
class CommandBars;
class ShortcutBar;
class ShortcutBarGroup;
}
namespace platform::tree {
class TreeView;
}

namespace shell {

// What the navigation pane uses of the main window: its command bars (for
// the expand button's menu and the background colour) and the opening of a
// module's list window by soft id.
struct NavigationHost {
    platform::cmdbars::CommandBars& cmdBars;
    std::function<void(long softID)> openFile;
};

} // namespace shell

// The navigation pane: a borderless window that fills a docking pane of the
// main window with a shortcut bar, one group per business module (its soft
// id as the group id). Selecting a group opens that module through the host;
// the pane keeps no state beyond what the bar holds. Building it runs its
// load: the bar starts on "会员管理" with every group expanded, and that first
// selection reaches the host like any other, so it opens soft id 3.
class paneDoc : public QWidget, public shell::DocumentCommandTarget {
    Q_OBJECT
public:
    // Menu ids of the expand button's menu.
    static constexpr long kShowMoreButtons = 300;
    static constexpr long kShowFewerButtons = 301;
    // The expanded-lines count stays within these through the menu.
    static constexpr int kMinExpandedLines = 1;
    static constexpr int kMaxExpandedLines = 9;
    static constexpr int kTreeCount = 9;

    explicit paneDoc(shell::NavigationHost host, QWidget* parent = nullptr);
    ~paneDoc() override;

    // The pane has no commands: every id is accepted and ignored.
    void WinCmdMsg(long msgID) override;
    void WinCmdMsg(long iMsgID, const QVariant& wParam, const QVariant& lParam);

    platform::cmdbars::ShortcutBar& wndShortcutBar() const { return *mShortcutBar; }
    // Tree 2..8 is the client of the group with that id; 0 and 1 belong to none.
    platform::tree::TreeView& treeNavigate(int index) const { return *mTrees.at(size_t(index)); }

    // The design size, widened so that the module buttons show their
    // captions whole; the docking pane opens at it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void CreateShortcutBar();
    void wndShortcutBar_SelectedChanged(platform::cmdbars::ShortcutBarGroup* group);
    void wndShortcutBar_ExpandButton(bool& cancel);
    // Shows the expand button's menu and answers the chosen id (0 for none).
    long ChooseFromExpandMenu();
    void ShowOnlyTree(long index);

    shell::NavigationHost mHost;
    platform::cmdbars::ShortcutBar* mShortcutBar;  // owned by the widget tree
    std::array<platform::tree::TreeView*, kTreeCount> mTrees{};  // owned by the widget tree
};
