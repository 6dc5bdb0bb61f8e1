#pragma once

#include <QString>

class QSplitter;
class QWidget;

namespace controls {

// An elastic layout container: the size in twips of one of its layout rows
// (orientation 4) or columns (any other orientation, callers pass 5), read
// and set by index.
class ElasticContainer {
public:
    virtual ~ElasticContainer() = default;
    virtual int PaneSize(int index, long orient) const = 0;
    virtual void SetPaneSize(int index, long orient, int twips) = 0;
    // The size in twips the pane's content needs to show whole at the fonts
    // in use; 0 when it asks for none.
    virtual int ContentSize(int /*index*/, long /*orient*/) const { return 0; }
};

// A splitter as an elastic container: its panes are the rows of a vertical
// splitter and the columns of a horizontal one, whatever orientation is asked.
class SplitterPanes final : public ElasticContainer {
public:
    explicit SplitterPanes(QSplitter& splitter) : mSplitter(splitter) {}
    int PaneSize(int index, long orient) const override;
    void SetPaneSize(int index, long orient, int twips) override;
    // A column of a horizontal splitter asks for the width of its trees'
    // entries, up to half the splitter (half its window before it shows).
    int ContentSize(int index, long orient) const override;

private:
    QSplitter& mSplitter;
};

// The width in pixels a pane needs to show its trees' entries whole: the
// widest entry of the widest tree with its indentation, frame and scroll bar.
int TreeContentWidth(const QWidget& pane);

} // namespace controls

// Pane sizes remembered in table RegPostion of the configuration database
// (core::gDbSys): one row per pane key (Name) with State (1 shown at its size,
// otherwise collapsed) and the size in Height (orientation 4) or Width.
namespace mdlControl {

// Restores one pane: a stored row gives State and the size (an empty size is
// 0); without a row the pane keeps its size, grown to what its content needs,
// and State is 1. A pane whose
// State is not 1 is collapsed to 0. Failures are logged; the pane stays.
void RegLoadSaveElasticPos(const QString& sRegName, controls::ElasticContainer& elc, long lOrient, long lIndex,
                           long& State);
// Stores one pane's state and size; a size of 20 twips or less is not stored
// (the row keeps its former size).
void RegSaveElasticPos(const QString& sRegName, controls::ElasticContainer& elc, long lOrient, long lIndex, long State);

} // namespace mdlControl
