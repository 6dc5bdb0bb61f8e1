// The sizes of the input form's panes, remembered per record type in the
// configuration database: the left pane's width beside the inputs and the
// lower pane's height under them (one row, dlgInputExelcTop followed by the
// record type). They are restored when the form first shows, when its
// splitters hold sizes of their own, and stored when it closes.
#include "InputFormState.h"

#include "controls/PaneSizes.h"
#include "core/PassOver.h"
#include "core/Twips.h"

#include <QShowEvent>
#include <QSplitter>

#include <algorithm>

namespace {

constexpr long kRows = 4;
constexpr long kColumns = 5;
constexpr int kLeftPane = 0;
constexpr int kLowerPane = 1;
// Sizes of 20 twips or less are never stored.
constexpr int kUnstored = 20;

// The form's two splitters as one elastic container: column 0 is the left
// pane of elcTop, row 1 the lower pane of elcMain. A size given to one pane
// comes off its neighbour, so the window keeps its size.
class InputFormPanes final : public controls::ElasticContainer {
public:
    InputFormPanes(QSplitter& top, QSplitter& main) : mTop(top), mMain(main) {}

    int PaneSize(int index, long orient) const override {
        return index == kLowerPane && orient == kRows ? controls::SplitterPanes(mMain).PaneSize(1, orient)
                                                      : controls::SplitterPanes(mTop).PaneSize(0, orient);
    }
    void SetPaneSize(int index, long orient, int twips) override {
        QSplitter& splitter = index == kLowerPane && orient == kRows ? mMain : mTop;
        const int pane = &splitter == &mMain ? 1 : 0;
        QList<int> sizes = splitter.sizes();
        if (sizes.size() != 2)
            return;
        const int total = sizes.at(0) + sizes.at(1);
        const int wanted = std::clamp(core::TwipsToPixels(twips), 0, std::max(total, 0));
        sizes[pane] = wanted;
        sizes[1 - pane] = total - wanted;
        splitter.setSizes(sizes);
    }

private:
    QSplitter& mTop;
    QSplitter& mMain;
};

} // namespace

namespace inputform {

QString PaneEntry(long gridType) { return QStringLiteral("dlgInputExelcTop") + QString::number(gridType); }

} // namespace inputform

void dlgInputEx::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!d->mbPanesLaid && !event->spontaneous())
        RestorePaneSizes();
}

void dlgInputEx::RestorePaneSizes() {
    auto* top = findChild<QSplitter*>(QStringLiteral("elcTop"));
    auto* main = findChild<QSplitter*>(QStringLiteral("elcMain"));
    if (!top || !main)
        return;
    d->mbPanesLaid = true;
    InputFormPanes panes(*top, *main);
    const QString entry = inputform::PaneEntry(mlngGridType);
    // The row holds both sizes; one never stored there reads as 0, and the
    // pane then keeps the size the window gives it rather than vanishing
    // (a type that gains approval still shows its approval tab).
    const auto restore = [&](long orient, int pane) {
        const int before = panes.PaneSize(pane, orient);
        long state = 1;
        mdlControl::RegLoadSaveElasticPos(entry, panes, orient, pane, state);
        if (panes.PaneSize(pane, orient) <= kUnstored)
            panes.SetPaneSize(pane, orient, before);
    };
    // A stored size that cannot be read leaves the pane at the size the window gives it.
    core::PassOver([&] {
        if (d->mlngShowNav == -1)
            restore(kColumns, kLeftPane);
        else
            panes.SetPaneSize(kLeftPane, kColumns, 0);
    });
    // Likewise for the lower pane.
    core::PassOver([&] {
        // The lower pane shows for detail lines or a record under approval.
        if (mlngGridTypeC > 0 || d->mlngAuthMode > 0 || d->mlngNeedAuth == 1)
            restore(kRows, kLowerPane);
    });
}

// Only sizes the user could have seen are stored: a form that never showed
// leaves the stored row as it was.
void dlgInputEx::StorePaneSizes() {
    auto* top = findChild<QSplitter*>(QStringLiteral("elcTop"));
    auto* main = findChild<QSplitter*>(QStringLiteral("elcMain"));
    if (!top || !main || !d->mbPanesLaid)
        return;
    InputFormPanes panes(*top, *main);
    const QString entry = inputform::PaneEntry(mlngGridType);
    // A size that cannot be stored leaves the one stored before; the panes open as then.
    core::PassOver([&] {
        if (d->mlngShowNav == -1)
            mdlControl::RegSaveElasticPos(entry, panes, kColumns, kLeftPane, 1);
    });
    // Likewise for the lower pane's height.
    core::PassOver([&] {
        if (mlngGridTypeC > 0 || d->mlngAuthMode > 0 || d->mlngNeedAuth > 0)
            mdlControl::RegSaveElasticPos(entry, panes, kRows, kLowerPane, 1);
    });
}
