// The window's main panes: the header over the lines area, the front desk's
// settlement pane beside the header and its left pane beside the lines. Each
// bill kind remembers the header's height and the front desk's left pane;
// they are restored whenever the panes are laid out and stored when the
// window closes.
#include "OrderState.h"

#include "controls/PaneSizes.h"
#include "core/Twips.h"

#include <QBoxLayout>
#include <QSplitter>

#include <algorithm>

namespace {

constexpr long kRows = 4;
constexpr long kColumns = 5;
// Panes of the main splitter and of the header row.
constexpr int kHeaderPane = 0;
constexpr int kLinesPane = 1;
constexpr int kSettlementPane = 1;
// The front desk's lines area: its left pane beside the lines.
constexpr int kLeftPane = 0;

QSplitter* NewSplitter(Qt::Orientation orientation, const char* name, QWidget* parent)
{
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(QString::fromLatin1(name));
    // A pane never shrinks below what its controls need: the header's
    // fields and the lines stay whole whatever size is remembered.
    splitter->setChildrenCollapsible(false);
    return splitter;
}

QVBoxLayout* NewColumn(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

// One item of the window's layout moved into `target` with its stretch.
void MoveItem(QLayoutItem* item, int stretch, QBoxLayout& target)
{
    if (QWidget* widget = item->widget()) {
        delete item;
        target.addWidget(widget, stretch);
    } else if (QLayout* inner = item->layout()) {
        inner->setParent(nullptr);
        target.addLayout(inner, stretch);
    } else {
        target.addItem(item);
    }
}

} // namespace

QString billeditor::PaneEntry(const char* word, long orderListID)
{
    return QStringLiteral("dlgOrder") + QString::fromLatin1(word) + QString::number(orderListID);
}

int billeditor::RestPanes::PaneSize(int index, long orient) const
{
    return controls::SplitterPanes(mSplitter).PaneSize(index, orient);
}

void billeditor::RestPanes::SetPaneSize(int index, long orient, int twips)
{
    QList<int> sizes = mSplitter.sizes();
    if (index == mRest || mRest < 0 || mRest >= sizes.size() || index < 0 || index >= sizes.size()) {
        controls::SplitterPanes(mSplitter).SetPaneSize(index, orient, twips);
        return;
    }
    int total = 0;
    for (const int size : sizes)
        total += size;
    sizes[index] = core::TwipsToPixels(twips);
    int others = 0;
    for (qsizetype pane = 0; pane < sizes.size(); ++pane)
        if (pane != mRest)
            others += sizes.at(pane);
    sizes[mRest] = std::max(total - others, 0);
    mSplitter.setSizes(sizes);
}

void dlgOrder::InitMainPanes()
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    const int headerEnd = box && d->frameLine ? box->indexOf(d->frameLine) : -1;
    if (d->elcMain || headerEnd < 1)
        return;
    d->elcMain = NewSplitter(Qt::Vertical, "elcMain", this);
    d->elcTop = NewSplitter(Qt::Horizontal, "elcTop", d->elcMain);
    auto* header = new QWidget(d->elcTop);
    header->setObjectName(QStringLiteral("elcHeader"));
    QVBoxLayout* headerColumn = NewColumn(header);
    d->elcLines = new QWidget(d->elcMain);
    d->elcLines->setObjectName(QStringLiteral("elcLines"));
    QVBoxLayout* linesColumn = NewColumn(d->elcLines);
    // The toolbars stay on top; the header's rows (up to the field panel)
    // go into the header pane, the rest into the lines area, except the
    // front desk's settlement pane, which stands beside the header, and its
    // option strip, whose tips speak of the header's inputs.
    QWidget* settlement = d->hotelUi.frameFkType;
    for (int index = 1; box->count() > 1; ++index) {
        const int stretch = box->stretch(1);
        QLayoutItem* item = box->takeAt(1);
        if (settlement && item->widget() == settlement) {
            delete item;
            continue;
        }
        const bool strip = item->widget() && item->widget()->objectName() == QLatin1String("frameHotelOptions");
        MoveItem(item, stretch, index <= headerEnd || strip ? *headerColumn : *linesColumn);
    }
    headerColumn->addStretch(1);
    d->elcTop->addWidget(header);
    if (settlement)
        d->elcTop->addWidget(settlement);
    d->elcTop->setStretchFactor(kHeaderPane, 1);
    d->elcMain->addWidget(d->elcTop);
    d->elcMain->addWidget(d->elcLines);
    d->elcMain->setStretchFactor(kHeaderPane, 0);
    d->elcMain->setStretchFactor(kLinesPane, 1);
    box->addWidget(d->elcMain, 1);
}

void dlgOrder::ApplyMainPaneRules()
{
    if (!d->elcMain)
        return;
    long state = 1;
    billeditor::RestPanes main(*d->elcMain, kLinesPane);
    mdlControl::RegLoadSaveElasticPos(billeditor::PaneEntry("elcRight", d->mlngID), main, kRows, kHeaderPane, state);
    // The left pane and the settlement pane belong to the front desk; a
    // window outside it has neither.
    if (IsHotelMode() && d->elcBottom) {
        billeditor::RestPanes bottom(*d->elcBottom, 1);
        mdlControl::RegLoadSaveElasticPos(billeditor::PaneEntry("elcBottom", d->mlngID), bottom, kColumns, kLeftPane,
                                          state);
    }
    QWidget* settlement = d->hotelUi.frameFkType;
    if (settlement && d->elcTop->indexOf(settlement) == kSettlementPane) {
        billeditor::RestPanes top(*d->elcTop, kHeaderPane);
        top.SetPaneSize(kSettlementPane, kColumns,
                        IsHotelMode() && !settlement->isHidden() ? billeditor::kSettlementPaneTwips : 0);
    }
    // A kind without lines shows its header alone, over the whole window.
    const bool lines = d->mlngGridTypeC != 0;
    d->elcLines->setVisible(lines);
    d->elcMain->setStretchFactor(kHeaderPane, lines ? 0 : 1);
    if (!lines)
        d->elcMain->setSizes({std::max(d->elcMain->height(), 1), 0});
}

void dlgOrder::StoreMainPanes()
{
    // A window never laid out has no sizes of its own to keep.
    if (!d->elcMain || d->elcMain->sizes().value(kHeaderPane) <= 0)
        return;
    billeditor::RestPanes main(*d->elcMain, kLinesPane);
    mdlControl::RegSaveElasticPos(billeditor::PaneEntry("elcRight", d->mlngID), main, kRows, kHeaderPane, 1);
    if (IsHotelMode() && d->elcBottom) {
        billeditor::RestPanes bottom(*d->elcBottom, 1);
        mdlControl::RegSaveElasticPos(billeditor::PaneEntry("elcBottom", d->mlngID), bottom, kColumns, kLeftPane, 1);
    }
}
