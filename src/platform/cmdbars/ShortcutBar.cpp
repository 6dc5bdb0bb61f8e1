/*
 * Shows a stack of client windows above a column of group buttons, with an expand button for the
 * groups that have no button on show. Button clicks and the expand menu both lead to SetSelected,
 * which records the group and brings its client to the front. Relayout derives each button's
 * visibility, icon and pressed state from the expanded line count, the large icons and mSelected,
 * so a method that changes one of these calls it afterwards.
 */
#include "platform/cmdbars/ShortcutBar.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::cmdbars {

ShortcutBar::ShortcutBar(QWidget* parent)
    : QWidget(parent), mClients(new QStackedWidget(this)), mButtons(new QVBoxLayout), mExpand(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(mClients, 1);
    mButtons->setSpacing(1);
    layout->addLayout(mButtons);
    mExpand->setObjectName(QStringLiteral("ShortcutBarExpand"));
    mExpand->setText(QStringLiteral("»"));
    mExpand->setToolTip(QStringLiteral("更多"));
    layout->addWidget(mExpand, 0, Qt::AlignRight);
    connect(mExpand, &QToolButton::clicked, this, &ShortcutBar::PressExpandButton);
}

ShortcutBar::~ShortcutBar() = default;

ShortcutBarGroup* ShortcutBar::AddGroup(long id, const QString& caption, QWidget* client) {
    auto group = std::make_unique<ShortcutBarGroup>();
    group->mId = id;
    group->mCaption = caption;
    group->mClient = client;
    // The stack becomes the client's parent and so deletes it with the bar; the group holds just a
    // guarded pointer.
    if (client)
        mClients->addWidget(client);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ShortcutBarGroup%1").arg(id));
    button->setText(caption);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mButtons->addWidget(button);
    group->mButton = button;
    ShortcutBarGroup* added = group.get();
    connect(button, &QToolButton::clicked, this, [this, added] {
        // Clicking a checkable button has already flipped its state, so a click on the selected
        // group leaves it unpressed until Relayout checks it again.
        if (added != mSelected) {
            SetSelected(added);
            return;
        }
        Relayout(); // the button stays pressed
        emit SelectedClicked(added);
    });
    mGroups.push_back(std::move(group));
    Relayout();
    return added;
}

ShortcutBarGroup* ShortcutBar::FindGroup(long id) const {
    for (const auto& group : mGroups)
        if (group->Id() == id)
            return group.get();
    return nullptr;
}

void ShortcutBar::SetSelected(ShortcutBarGroup* group) {
    if (group == mSelected)
        return;
    // Set before Relayout, which compares against it, and before the signal, so handlers see the
    // new selection.
    mSelected = group;
    if (group && group->Client())
        mClients->setCurrentWidget(group->Client());
    Relayout();
    emit SelectedChanged(group);
}

void ShortcutBar::SetExpandedLinesCount(int count) {
    mExpandedLines = qMax(0, count);
    Relayout();
}

void ShortcutBar::SetSmallIcons(QHash<long, QIcon> icons) {
    // No Relayout is needed, as small icons are looked up when the expand menu is built.
    mSmallIcons = std::move(icons);
}

void ShortcutBar::SetLargeIcons(QHash<long, QIcon> icons) {
    mLargeIcons = std::move(icons);
    Relayout();
}

// The cancel flag is passed by reference and read as soon as the signal returns. The menu carries
// each group's id as action data, and dismissing it gives a null action, which leaves the
// selection alone.
void ShortcutBar::PressExpandButton() {
    bool cancel = false;
    emit ExpandButton(cancel);
    if (cancel)
        return;
    QMenu menu;
    for (const auto& group : mGroups)
        if (group->Hidden())
            menu.addAction(mSmallIcons.value(group->Id()), group->Caption())->setData(QVariant::fromValue(group->Id()));
    if (menu.isEmpty())
        return;
    if (QAction* chosen = menu.exec(QCursor::pos()))
        SetSelected(FindGroup(chosen->data().toLongLong()));
}

// Neither setChecked nor setVisible raises clicked, so this can run from within a click handler
// without selecting anything.
void ShortcutBar::Relayout() {
    for (size_t i = 0; i < mGroups.size(); ++i) {
        ShortcutBarGroup& group = *mGroups[i];
        // With four groups and a count of 2, indexes 0 and 1 keep their buttons while 2 and 3 are
        // hidden and move to the expand menu.
        group.mHidden = int(i) >= mExpandedLines;
        group.mButton->setVisible(!group.mHidden);
        group.mButton->setIcon(mLargeIcons.value(group.Id()));
        group.mButton->setChecked(&group == mSelected);
    }
}

} // namespace platform::cmdbars
