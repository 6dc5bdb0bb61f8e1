#pragma once

#include <QString>

class QSplitter;

namespace controls {

// An elastic layout container: the size in twips of one of its layout rows
// (orientation 4) or columns (any other orientation, callers pass 5), read
// and set by index.
class ElasticContainer {
public:
    virtual ~ElasticContainer() = default;
    virtual int PaneSize(int index, long orient) const = 0;
    virtual void SetPaneSize(int index, long orient, int twips) = 0;
};

// A splitter as an elastic container: its panes are the rows of a vertical
// splitter and the columns of a horizontal one, whatever orientation is asked.
class SplitterPanes final : public ElasticContainer {
public:
    explicit SplitterPanes(QSplitter& splitter) : mSplitter(splitter) {}
    int PaneSize(int index, long orient) const override;
    void SetPaneSize(int index, long orient, int twips) override;

private:
    QSplitter& mSplitter;
};

} // namespace controls

// Pane sizes remembered in table RegPostion of the configuration database
// (core::gDbSys): one row per pane key (Name) with State (1 shown at its size,
// otherwise collapsed) and the size in Height (orientation 4) or Width.
namespace mdlControl {

// Restores one pane: a stored row gives State and the size (an empty size is
// 0); without a row the pane keeps its size and State is 1. A pane whose
// State is not 1 is collapsed to 0. Failures are logged; the pane stays.
void RegLoadSaveElasticPos(const QString& sRegName, controls::ElasticContainer& elc, long lOrient, long lIndex,
                           long& State);
// Stores one pane's state and size; a size of 20 twips or less is not stored
// (the row keeps its former size).
void RegSaveElasticPos(const QString& sRegName, controls::ElasticContainer& elc, long lOrient, long lIndex, long State);

} // namespace mdlControl
