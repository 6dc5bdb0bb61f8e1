#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/cmdbars/CommandBarControl.h"

class QMenu;

// One bar of a window's command bars: the menu bar, a toolbar, or a pop-up
// (a sub-menu of another control, or a run-time pop-up shown at the mouse).
// Its controls are kept in order; positions count from 1.
namespace platform::cmdbars {

enum class BarKind {
    MenuBar,
    ToolBar,
    Popup,
};

// Where a bar docks, as the bars' collection numbers it.
enum BarPosition : int {
    kBarTop = 0,
    kBarBottom = 1,
    kBarLeft = 2,
    kBarRight = 3,
    kBarFloating = 4,
    kBarPopup = 5,
};

class CommandBar : public QObject {
    Q_OBJECT
public:
    ~CommandBar() override;

    BarKind Kind() const { return mKind; }
    QString Title() const { return mTitle; }
    void SetTitle(const QString& title);
    int Position() const { return mPosition; }
    CommandBars* Owner() const { return mOwner; }
    // The control whose sub-menu this bar is; null for top-level bars.
    CommandBarControl* ParentControl() const { return mParentControl; }

    // Controls of the bar's own level.
    int Count() const { return int(mControls.size()); }
    // The control at position 1..Count(); null outside.
    CommandBarControl* Item(int position) const;
    // The first control with the id on this bar's own level; null when none.
    CommandBarControl* FindControl(long id) const;
    // The first control with the id on this bar or any sub-menu below it.
    CommandBarControl* FindControlDeep(long id) const;
    // Appends (or inserts before the 1-based position when it is within the
    // bar) a control and returns it.
    CommandBarControl* Add(ControlType type, long id, const QString& caption,
                           int position = -1, bool temporary = false);
    // Removes the control (and its sub-menu); false when it is not on this bar.
    bool Remove(CommandBarControl* control);
    // Removes the first control with the id on this level; false when none.
    bool DeleteById(long id);
    void Clear();
    int IndexOf(const CommandBarControl* control) const;  // 1-based; 0 when absent
    const std::vector<std::unique_ptr<CommandBarControl>>& Controls() const { return mControls; }

    // Toolbars: the size of the icons in pixels.
    QSize IconSize() const { return mIconSize; }
    void SetIconSize(const QSize& size);

    // Toolbars: whether the bar is shown (the toolbar list's check mark).
    bool Visible() const;
    void SetVisible(bool visible);

    // The widget drawing the bar: QMenuBar, QToolBar or QMenu; null for a
    // menu bar or toolbar that is not attached to a window.
    QWidget* Widget() const { return mWidget; }
    QMenu* Menu() const;

private:
    friend class CommandBars;
    friend class CommandBarControl;
    CommandBar(CommandBars* owner, BarKind kind, const QString& title, int position,
               CommandBarControl* parentControl = nullptr);
    void SetWidget(QWidget* widget);
    void InsertActionsOf(CommandBarControl* control, CommandBarControl* before);

    CommandBars* mOwner;
    BarKind mKind;
    QString mTitle;
    int mPosition;
    CommandBarControl* mParentControl;
    std::vector<std::unique_ptr<CommandBarControl>> mControls;
    QSize mIconSize{24, 24};
    bool mVisible = true;
    std::unique_ptr<QMenu> mOwnMenu;  // pop-up bars draw themselves in their own menu
    QPointer<QWidget> mWidget;
};

} // namespace platform::cmdbars
