#include "ListLayout.h"

#include "dlgCustomer.h"
#include "ListState.h"
#include "windows/CommandIds.h"

#include "controls/PaneSizes.h"
#include "core/PassOver.h"

#include <QCheckBox>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

// How the window sizes and hides its panes from its members and the sizes
// the user left last time, and which pop-up commands its mode offers.
namespace objlist {

using shell::Command;
using shell::Id;

namespace {

constexpr long kPaneRows = 4;
constexpr long kColumns = 5;
constexpr int kCollapsed = 1;
constexpr int kSumRowTwips = 550;
constexpr int kPageBarTwips = 350;

void SetPane(QSplitter& splitter, int index, long orient, int twips) {
    // A pane that cannot take its size keeps the one it has; the layout goes on.
    core::PassOver([&] { controls::SplitterPanes(splitter).SetPaneSize(index, orient, twips); });
}

void RestorePane(const QString& name, QSplitter& splitter, long orient, int index, long& state) {
    // A stored size that cannot be read leaves the designed one (the reader
    // logs its own failures).
    core::PassOver([&] {
        controls::SplitterPanes panes(splitter);
        mdlControl::RegLoadSaveElasticPos(name, panes, orient, index, state);
    });
}

} // namespace

QString GroupTreePaneName(const QString& window, long gridType, long needAuth, long authState) {
    return window + QString::number(gridType) + QStringLiteral("elcLeft") + QString::number(needAuth) +
           QLatin1Char('N') + QString::number(authState) + QLatin1Char('S');
}

QString PropertyPaneName(const QString& window, long gridType) {
    return window + QString::number(gridType) + QStringLiteral("elcRight");
}

QString LeftPaneName(const QString& window, long gridType) {
    return window + QString::number(gridType) + QStringLiteral("elcMain");
}

bool KeptInReadOnlyLists(long id) {
    static const QSet<long> kept{Id(Command::GroupRights),   Id(Command::AddGroup),      Id(Command::AddSubGroup),
                                 Id(Command::DeleteGroup),   Id(Command::RenameGroup),   Id(Command::Collapse),
                                 Id(Command::MoveGroupDown), Id(Command::PropColumns),   Id(Command::RecordColumns),
                                 Id(Command::SortSettings),  Id(Command::RecordProperties)};
    return kept.contains(id);
}

void dlgCustomer::elcLeft_Layout() {
    const auto hideGroupParts = [this] {
        SetPane(*d->nav.elcLeft, 0, kPaneRows, kCollapsed);
        SetPane(*d->nav.elcLeft, 1, kPaneRows, kCollapsed);
        d->nav.treeGroup->hide();
        d->nav.chkSqlUnion->hide();
        d->nav.tbrGroup->hide();
    };
    if (d->needAuth == 1) {
        hideGroupParts();
    } else {
        // The group commands are offered by the group tree's own menu; the
        // bar's row stays collapsed.
        d->nav.tbrGroup->hide();
        SetPane(*d->nav.elcLeft, 0, kPaneRows, kCollapsed);
        long state = 1;
        RestorePane(GroupTreePaneName(objectName(), d->gridType, d->needAuth, d->authState), *d->nav.elcLeft, kPaneRows, 1,
                    state);
    }
    if (d->hideTreeGroup == 1)
        hideGroupParts();
}

void dlgCustomer::elcMain_Layout() {
    if (d->showProp) {
        d->elcPropEx->show();
        RestorePane(PropertyPaneName(objectName(), d->gridType), *d->elcRight, kPaneRows, 2, d->elcState);
    } else {
        SetPane(*d->elcRight, 2, kPaneRows, kCollapsed);
        d->elcPropEx->hide();
    }
    if (d->showNav) {
        d->nav.tabNav->show();
        long state = 1;
        RestorePane(LeftPaneName(objectName(), d->gridType), *d->elcMain, kColumns, 0, state);
    } else {
        SetPane(*d->elcMain, 0, kColumns, kCollapsed);
        d->nav.tabNav->hide();
    }
    // Shown before it is sized: a splitter keeps a hidden pane at no height.
    d->grdSum->setVisible(d->showSum != 0);
    SetPane(*d->elcGridEx, 1, kPaneRows, d->showSum == 1 ? kSumRowTwips : kCollapsed);
    if (d->prop.grdPropSum)
        d->prop.grdPropSum->setVisible(d->showPropSum != 0);
    SetPane(*d->elcGridEx, 2, kPaneRows, d->showTree == 1 ? kCollapsed : kPageBarTwips);
    d->tbrPage->setVisible(d->showTree != 1);
}

bool dlgCustomer::CommandEnabled(long id) const {
    if (d->browState == 1 || d->authState == 1) {
        if (!KeptInReadOnlyLists(id))
            return false;
    }
    if (id == Id(Command::RecordProperties))
        return d->showProp;
    return true;
}

} // namespace objlist
