/*
 * Measures and sets splitter panes in twips, and keeps their size and state in a database row per
 * name. Loading applies the stored row or, without one, the larger of the pane's present size and
 * the width its trees need; saving writes the present size back. Both procedures log their errors
 * instead of passing them on.
 */
#include "PaneSizes.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/Twips.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace controls {

// The orientation argument is ignored, as the splitter has only its own direction.
int SplitterPanes::PaneSize(int index, long) const {
    const QList<int> sizes = mSplitter.sizes();
    if (index < 0 || index >= sizes.size())
        throw platform::AppError(9, QStringLiteral("下标越界"));
    return core::PixelsToTwips(sizes.at(index));
}

void SplitterPanes::SetPaneSize(int index, long, int twips) {
    QList<int> sizes = mSplitter.sizes();
    if (index < 0 || index >= sizes.size())
        throw platform::AppError(9, QStringLiteral("下标越界"));
    sizes[index] = core::TwipsToPixels(twips);
    mSplitter.setSizes(sizes);
}

// Answers 0 where no width can be suggested, so that the caller's maximum falls back on the
// present pane size.
int SplitterPanes::ContentSize(int index, long) const {
    if (mSplitter.orientation() != Qt::Horizontal || index < 0 || index >= mSplitter.count())
        return 0;
    const QWidget* pane = mSplitter.widget(index);
    if (!pane)
        return 0;
    // Until the splitter is shown its width is not yet its own; the window's
    // width, already restored by then, bounds it instead.
    const int room = mSplitter.isVisible() ? mSplitter.width() : mSplitter.window()->width();
    int width = TreeContentWidth(*pane);
    // No more than half the room is claimed: a tree needing 700 pixels in a width of 1000 gets
    // 500.
    if (room > 0)
        width = std::min(width, room / 2);
    return core::PixelsToTwips(width);
}

int TreeContentWidth(const QWidget& pane) {
    constexpr int kMargin = 8;
    // The search covers descendants only, so a pane that is itself a tree is added separately.
    QList<const QTreeView*> trees = pane.findChildren<const QTreeView*>();
    if (const auto* self = qobject_cast<const QTreeView*>(&pane))
        trees.append(self);
    int width = 0;
    for (const QTreeView* tree : trees) {
        // isHidden() stays false for a child whose parent is merely not shown yet, so trees can be
        // measured before the window appears.
        if (tree->isHidden() || !tree->model())
            continue;
        // Public through the base class; the tree view's own answer counts the indentation.
        const int entries = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0);
        if (entries <= 0)
            continue;
        // Entries of 180, a frame of 1, a scroll bar of 17 and the margin of 8 give 207 pixels.
        width = std::max(width, entries + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width() +
                                    kMargin);
    }
    return width;
}

} // namespace controls

namespace mdlControl {

namespace {

constexpr long kRowOrientation = 4;
constexpr int kSmallestStoredSize = 21;

// Orientation 4 selects the height; any other value selects the width.
QString SizeColumn(long lOrient) {
    return lOrient == kRowOrientation ? QStringLiteral("Height") : QStringLiteral("Width");
}

// The pane's row; the key is bound, never spliced into the statement.
platform::db::RecordsetPtr OpenPaneRow(const QString& sRegName) {
    if (!core::gDbSys)
        throw platform::AppError(91, QStringLiteral("对象变量或 With 块变量没有设置"));
    platform::db::RecordsetPtr rs =
        core::gDbSys->OpenRsParams(QStringLiteral("Select * From RegPostion Where Name =?"), {sRegName});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, core::gDbSys->ErrorText());
    return rs;
}

} // namespace

// State is assigned only after the pane was set or deliberately left alone, so on an error the
// caller keeps its old value.
void RegLoadSaveElasticPos(const QString& sRegName, controls::ElasticContainer& elc, long lOrient, long lIndex,
                           long& State) {
    try {
        const platform::db::RecordsetPtr rs = OpenPaneRow(sRegName);
        int size = 0;
        long state = 1;
        if (!rs->Eof()) {
            state = core::IntegerOf(rs->Value(QStringLiteral("State")));
            size = core::IntegerOf(rs->Value(SizeColumn(lOrient)));
        } else {
            size = std::max(elc.PaneSize(static_cast<int>(lIndex), lOrient),
                            elc.ContentSize(static_cast<int>(lIndex), lOrient));
            // A splitter not laid out yet gives its panes no size; a size
            // of 0 would collapse the pane, so it keeps the share the
            // splitter gives it when it shows.
            if (size == 0) {
                State = state;
                return;
            }
        }
        // Any state but 1 collapses the pane, whatever size is stored: state 0 with a width of
        // 3000 sets 0.
        elc.SetPaneSize(static_cast<int>(lIndex), lOrient, state == 1 ? size : 0);
        State = state;
    } catch (...) {
        mdlFile::WriteErrorLog("sRegName", "RegLoadSaveElasticPos", QString(), core::CurrentError().Description);
    }
}

void RegSaveElasticPos(const QString& sRegName, controls::ElasticContainer& elc, long lOrient, long lIndex, long State) {
    try {
        // Read before the row is opened, so a bad index fails without touching the table.
        const int size = elc.PaneSize(static_cast<int>(lIndex), lOrient);
        const platform::db::RecordsetPtr rs = OpenPaneRow(sRegName);
        if (rs->Eof())
            rs->AddNew();
        else
            rs->MoveFirst();
        rs->SetValue(QStringLiteral("Name"), sRegName);
        rs->SetValue(QStringLiteral("State"), static_cast<int>(State));
        // A collapsed pane measures 0 and is not written, so an existing row keeps its last useful
        // size for reopening; 20 twips is skipped, 21 is stored.
        if (size >= kSmallestStoredSize)
            rs->SetValue(SizeColumn(lOrient), size);
        rs->Update();
    } catch (...) {
        mdlFile::WriteErrorLog("sRegName", "RegSaveElasticPos", QString(), core::CurrentError().Description);
    }
}

} // namespace mdlControl
