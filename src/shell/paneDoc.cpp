/*
 * Builds the navigation pane: a shortcut bar over the whole client area, with one group per row of
 * kGroups and one tree per group. The constructor creates the trees, lets Form_Load fill the bar
 * and connects the signals last. From then on a selection or a click on the selected button runs
 * the same slot, which shows the group's tree and asks the host to open the module. The expand
 * button has its own menu, whose choice either changes the number of visible button lines or
 * selects a hidden group.
 */
#include "paneDoc.h"

#include "MainCommandBars.h"

#include "controls/GroupTreeIcons.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Twips.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/ShortcutBar.h"
#include "platform/tree/TreeView.h"
#include "windows/CommandIds.h"

#include <QPalette>
#include <QScopeGuard>

#include <algorithm>

namespace {

using shell::Command;
using shell::Id;

using platform::cmdbars::CommandBar;
using platform::cmdbars::CommandBars;
using platform::cmdbars::ControlType;
using platform::cmdbars::ShortcutBar;
using platform::cmdbars::ShortcutBarGroup;
using platform::tree::TreeView;

// One business module of the bar: its soft id, its caption and the command
// whose picture it borrows from the main window's command design.
struct NavigationGroup {
    // Used as the group id, the index into mTrees and the id passed to openFile. It must therefore
    // stay below kTreeCount and be neither 0, which the menu uses for no choice, nor one of the
    // two menu ids 300 and 301.
    long id;
    const char* caption;
    Command pictureCommand;
};

const NavigationGroup kGroups[] = {
    {2, "客户管理", Command::Customers}, {3, "会员管理", Command::Members},     {4, "合同管理", Command::Contracts},
    {5, "资产管理", Command::Goods},     {6, "设备管理", Command::Repairs},     {7, "人事管理", Command::Technicians},
    {8, "工资管理", Command::Finance},
};

// The pane starts on the member module, whatever the edition.
constexpr long kFirstSelectedGroup = 3;
constexpr int kPaneBackgroundColour = 55;
constexpr int kDesignWidthTwips = 3045;
constexpr int kDesignHeightTwips = 6825;

// The group pictures by group id; each draws sharp small (menus) and large
// (buttons).
QHash<long, QIcon> GroupIcons() {
    // A group whose command has no picture gets no entry, so the result may hold fewer icons than
    // there are groups.
    const QHash<long, QIcon>& commandIcons = shell::CommandIcons();
    QHash<long, QIcon> icons;
    for (const NavigationGroup& group : kGroups)
        if (commandIcons.contains(Id(group.pictureCommand)))
            icons.insert(group.id, commandIcons.value(Id(group.pictureCommand)));
    return icons;
}

} // namespace

paneDoc::paneDoc(shell::NavigationHost host, QWidget* parent)
    : QWidget(parent), mHost(std::move(host)), mShortcutBar(new ShortcutBar(this)) {
    setObjectName(QStringLiteral("paneDoc"));
    mShortcutBar->setObjectName(QStringLiteral("wndShortcutBar"));
    // The trees must exist before Form_Load, which hands them to the groups by index and gives
    // them their icons.
    for (int i = 0; i < kTreeCount; ++i) {
        mTrees[size_t(i)] = new TreeView(this);
        mTrees[size_t(i)]->setObjectName(QStringLiteral("treeNavigate(%1)").arg(i));
    }
    resize(core::TwipsToPixels(kDesignWidthTwips), core::TwipsToPixels(kDesignHeightTwips));
    Form_Load();
    // The pane's own first selection shows its tree but opens nothing: the
    // pane appears once the edition's start module is open, and opening a
    // second module on top of it unasked would only get in the way.
    ShowOnlyTree(kFirstSelectedGroup);
    // Connected only after Form_Load: its SetSelected call would otherwise run this slot and open
    // module 3 during construction.
    connect(mShortcutBar, &ShortcutBar::SelectedChanged, this, &paneDoc::wndShortcutBar_SelectedChanged);
    // The pane starts on a module that is not open yet: its own button,
    // pressed, opens it like any other.
    connect(mShortcutBar, &ShortcutBar::SelectedClicked, this, &paneDoc::wndShortcutBar_SelectedChanged);
    // The connection must be direct, because the slot writes its answer into the emitter's bool
    // and the emitter reads it once the signal returns.
    connect(mShortcutBar, &ShortcutBar::ExpandButton, this, &paneDoc::wndShortcutBar_ExpandButton,
            Qt::DirectConnection);
}

paneDoc::~paneDoc() = default;

void paneDoc::WinCmdMsg(long msgID) {
    Q_UNUSED(msgID);
}

void paneDoc::WinCmdMsg(long iMsgID, const QVariant& wParam, const QVariant& lParam) {
    Q_UNUSED(iMsgID);
    Q_UNUSED(wParam);
    Q_UNUSED(lParam);
}

void paneDoc::Form_Load() {
    CreateShortcutBar();
    const QList<QIcon> treeIcons = controls::TreeIcons();
    for (TreeView* tree : mTrees)
        tree->SetImageList(treeIcons);
}

void paneDoc::CreateShortcutBar() {
    for (const NavigationGroup& group : kGroups)
        mShortcutBar->AddGroup(group.id, QString::fromUtf8(group.caption), mTrees[size_t(group.id)]);
    // The groups have to be added first, as FindGroup looks the starting one up by its id.
    mShortcutBar->SetSelected(mShortcutBar->FindGroup(kFirstSelectedGroup));
    mShortcutBar->SetExpandedLinesCount(kMaxExpandedLines);
    const QHash<long, QIcon> icons = GroupIcons();
    mShortcutBar->SetSmallIcons(icons);
    mShortcutBar->SetLargeIcons(icons);
    QPalette background = palette();
    background.setColor(QPalette::Window, mHost.cmdBars.ThemeColor(kPaneBackgroundColour));
    setPalette(background);
    setAutoFillBackground(true);
}

QSize paneDoc::sizeHint() const {
    // The design width is a lower limit: a bar that asks for more gets it, while the height stays
    // at the design value.
    return QSize(std::max(core::TwipsToPixels(kDesignWidthTwips), mShortcutBar->sizeHint().width()),
                 core::TwipsToPixels(kDesignHeightTwips));
}

// The height of 0 lets the docking area shrink the pane vertically; only the bar's width is kept.
QSize paneDoc::minimumSizeHint() const { return QSize(mShortcutBar->sizeHint().width(), 0); }

void paneDoc::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mShortcutBar->setGeometry(0, 0, contentsRect().width(), contentsRect().height());
    mShortcutBar->raise();
}

void paneDoc::wndShortcutBar_SelectedChanged(ShortcutBarGroup* group) {
    if (!group)
        return;
    // An exception from the host's openFile ends here in the error log, with the group's caption
    // as context, and does not reach Qt's signal handling.
    try {
        ShowOnlyTree(group->Id());
        mHost.openFile(group->Id());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("wndShortcutBar_SelectedChanged"), group->Caption(),
                               core::CurrentError().Description);
    }
}

// Exactly one tree is left visible when index is 0 to 8: with 3, tree 3 is shown and raised and
// the other eight are hidden. An index outside that range hides them all.
void paneDoc::ShowOnlyTree(long index) {
    const QList<QIcon> treeIcons = controls::TreeIcons();
    for (int i = 0; i < kTreeCount; ++i) {
        TreeView* tree = mTrees[size_t(i)];
        tree->SetImageList(treeIcons);
        if (i == index) {
            tree->setVisible(true);
            tree->raise();
        } else {
            tree->setVisible(false);
        }
    }
}

void paneDoc::wndShortcutBar_ExpandButton(bool& cancel) {
    cancel = true;
    const long chosen = ChooseFromExpandMenu();
    const int lines = mShortcutBar->ExpandedLinesCount();
    switch (chosen) {
    case 0:
        break;
    case kShowMoreButtons:
        // The clamp holds at both ends: 9 lines plus one gives 10 and is cut to 9, and in the case
        // below 1 minus one gives 0 and becomes 1.
        mShortcutBar->SetExpandedLinesCount(qBound(kMinExpandedLines, lines + 1, kMaxExpandedLines));
        break;
    case kShowFewerButtons:
        mShortcutBar->SetExpandedLinesCount(qBound(kMinExpandedLines, lines - 1, kMaxExpandedLines));
        break;
    // What remains are the group ids the menu lists. An id that matches no group is ignored.
    default:
        if (ShortcutBarGroup* group = mShortcutBar->FindGroup(chosen))
            mShortcutBar->SetSelected(group);
        break;
    }
}

long paneDoc::ChooseFromExpandMenu() {
    CommandBars& bars = mHost.cmdBars;
    CommandBar* popup = bars.AddPopupBar(QStringLiteral("Popup"));
    // The guard deletes the popup on every way out, after ShowPopup has returned its answer or
    // when an exception leaves the method.
    const auto dropPopup = qScopeGuard([&bars, popup] { bars.DeletePopupBar(popup); });
    const int lines = mShortcutBar->ExpandedLinesCount();
    popup->Add(ControlType::Button, kShowMoreButtons, QStringLiteral("显示更多按钮"))
        ->SetEnabled(lines < kMaxExpandedLines);
    popup->Add(ControlType::Button, kShowFewerButtons, QStringLiteral("显示更少按钮"))
        ->SetEnabled(lines > kMinExpandedLines);
    // Only the first hidden group starts a new section: with groups 7 and 8 hidden, the separator
    // stands before 7 and none before 8.
    bool firstHidden = true;
    for (const auto& group : mShortcutBar->Groups()) {
        if (!group->Hidden())
            continue;
        popup->Add(ControlType::Button, group->Id(), group->Caption())->SetBeginGroup(firstHidden);
        firstHidden = false;
    }
    return bars.ShowPopup(popup, platform::cmdbars::kPopupReturnCommand);
}
