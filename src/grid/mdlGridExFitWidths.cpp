#include "mdlGridExFitWidths.h"

#include "core/mdlReg.h"
#include "platform/grid/GridControl.h"

#include <QEvent>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace mdlGridEx {

namespace {

const char kFitProperty[] = "qvFitWidthsOf";
const char kWatchProperty[] = "qvFitWidthsOnPaint";
const QString kAllColumns = QStringLiteral("*");
// A column narrower than this was collapsed on purpose (approval columns
// kept for their data, for example) and stays so.
constexpr int kCollapsedTwips = 30;

QString SettingName(long gridType) { return QStringLiteral("GridColWidthSet") + QString::number(gridType); }

void StoreKeys(long gridType, QStringList keys) {
    keys.removeDuplicates();
    mdlReg::SaveRegSetting(SettingName(gridType), keys.join(QLatin1Char('|')));
}

// A window that fills an armed grid with its own loader (a designer's
// list, a bill's lines) gets the same first widths: the grid fits itself
// when it paints, before the rows show, until data rows have come.
class FitOnPaint : public QObject {
public:
    explicit FitOnPaint(platform::grid::GridControl& grid) : QObject(&grid), mGrid(&grid) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || !mGrid || !mGrid->property(kFitProperty).isValid())
            return false;
        // Until data rows come, the headers that show are fitted, once for
        // each set of rows and captions: a paint reads no settings again.
        QStringList shape{QString::number(mGrid->Rows()), QString::number(mGrid->Cols())};
        for (int row = 0; row < std::min(mGrid->FixedRows(), mGrid->Rows()); ++row)
            for (int col = 0; col < mGrid->Cols(); ++col)
                shape << mGrid->TextMatrix(row, col);
        if (shape != mFitted) {
            mFitted = shape;
            FitFirstColWidths(*mGrid);
        }
        return false;
    }

private:
    QPointer<platform::grid::GridControl> mGrid;
    QStringList mFitted;
};

} // namespace

void ArmFirstWidthFit(platform::grid::GridControl& grid, long gridType) {
    grid.setProperty(kFitProperty, static_cast<qlonglong>(gridType));
    if (grid.property(kWatchProperty).toBool())
        return;
    if (QTableView* view = grid.View()) {
        view->viewport()->installEventFilter(new FitOnPaint(grid));
        grid.setProperty(kWatchProperty, true);
    }
}

void WidenColsToRows(platform::grid::GridControl& grid, const QStringList& keptKeys) {
    const int first = grid.FixedRows();
    const QVector<int> needed = grid.ColFitWidths(first, first + kFitWidthRows - 1);
    for (int col = grid.FixedCols(); col < grid.Cols() && col < needed.size(); ++col) {
        const int width = grid.ColWidth(col);
        if (grid.ColHidden(col) || width < kCollapsedTwips || grid.ColWidthByUser(col) ||
            keptKeys.contains(grid.ColKey(col).toLower()))
            continue;
        if (needed[col] > width)
            grid.SetColWidth(col, needed[col]);
    }
}

void FitFirstColWidths(platform::grid::GridControl& grid) {
    const QVariant armed = grid.property(kFitProperty);
    if (!armed.isValid())
        return;
    const QStringList userKeys = UserColWidthKeys(static_cast<long>(armed.toLongLong()));
    if (userKeys.contains(kAllColumns)) {
        grid.setProperty(kFitProperty, QVariant());
        return;
    }
    WidenColsToRows(grid, userKeys);
    if (grid.Rows() > grid.FixedRows())
        grid.setProperty(kFitProperty, QVariant());
}

QStringList UserColWidthKeys(long gridType) {
    const QString text = mdlReg::GetRegSetting(SettingName(gridType), QString()).toString();
    QStringList keys = text.toLower().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return keys;
}

void RememberUserColWidths(const platform::grid::GridControl& grid, long gridType) {
    QStringList keys = UserColWidthKeys(gridType);
    const qsizetype before = keys.size();
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        if (grid.ColWidthByUser(col) && !grid.ColKey(col).isEmpty() && !keys.contains(grid.ColKey(col).toLower()))
            keys << grid.ColKey(col).toLower();
    if (keys.size() != before)
        StoreKeys(gridType, keys);
}

void MarkAllColWidthsSet(long gridType) { StoreKeys(gridType, {kAllColumns}); }

} // namespace mdlGridEx
