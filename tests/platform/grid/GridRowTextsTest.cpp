#include "GridTestSupport.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace platform::grid;
using gridtest::ErrorOf;

namespace {

// Every text of the grid, row by row, for comparing two grids.
QStringList AllTexts(const GridControl& grid) {
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

// The rows a loader writes: a number, a name, an amount.
QVector<QString> LoadedRow(int r) {
    return {QString::number(r), QStringLiteral("商品%1").arg(5 - r), QString::number(r * 2.5)};
}

} // namespace

TEST(GridRowTexts, AWholeRowGoesInAtOnce) {
    GridControl grid;
    grid.SetCols(4);
    grid.SetRows(3);
    grid.SetTextMatrix(1, 3, QStringLiteral("旧"));
    QSignalSpy changed(grid.View()->model(), &QAbstractItemModel::dataChanged);

    grid.SetRowTexts(1, {QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("2.50")});
    EXPECT_EQ(AllTexts(grid)[1], QStringLiteral("1|甲|2.50|")) << "columns past the list are emptied";
    EXPECT_EQ(grid.View()->model()->data(grid.View()->model()->index(1, 2)).toString(), QStringLiteral("2.50"));
    EXPECT_EQ(changed.count(), 1) << "a drawn grid repaints the row";

    grid.SetRowTexts(2, {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(grid.Cols(), 4) << "entries past the last column are dropped";
    EXPECT_EQ(AllTexts(grid)[2], QStringLiteral("a|b|c|d"));

    grid.SetRedraw(false);
    grid.SetRowTexts(2, {});
    EXPECT_EQ(changed.count(), 2) << "no signals while drawing is off";
    EXPECT_EQ(AllTexts(grid)[2], QStringLiteral("|||"));
    grid.SetRedraw(true);

    EXPECT_EQ(ErrorOf([&] { grid.SetRowTexts(3, {"x"}); }), ErrSubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { grid.SetRowTexts(-1, {"x"}); }), ErrSubscriptOutOfRange);
}

// A row written at once must answer every later change exactly as a row
// written cell by cell: both grids go through the same steps.
TEST(GridRowTexts, RowsWrittenAtOnceBehaveLikeRowsWrittenCellByCell) {
    GridControl atOnce;
    GridControl byCell;
    for (GridControl* grid : {&atOnce, &byCell}) {
        grid->SetCols(3);
        grid->SetRows(6);
    }
    for (int r = 1; r < 6; ++r) {
        const QVector<QString> texts = LoadedRow(r);
        atOnce.SetRowTexts(r, texts);
        for (int c = 0; c < 3; ++c)
            byCell.SetTextMatrix(r, c, texts[c]);
    }
    const std::vector<std::pair<const char*, std::function<void(GridControl&)>>> steps{
        {"cell write", [](GridControl& g) { g.SetTextMatrix(2, 1, QStringLiteral("改")); }},
        {"empty write", [](GridControl& g) { g.SetTextMatrix(3, 2, QString()); }},
        {"cell property", [](GridControl& g) { g.SetCell(CellText, 4, 0, 5, 1, QStringLiteral("同")); }},
        {"more columns", [](GridControl& g) { g.SetCols(5); g.SetTextMatrix(1, 4, QStringLiteral("尾")); }},
        {"column moved", [](GridControl& g) { g.SetColPosition(0, 3); }},
        {"fewer columns", [](GridControl& g) { g.SetCols(2); g.SetCols(3); }},
        {"sorted", [](GridControl& g) { g.Sort(1, true); }},
        {"row moved", [](GridControl& g) { g.SetRowPosition(5, 1); }},
        {"row removed", [](GridControl& g) { g.RemoveItem(2); }},
        {"row added", [](GridControl& g) { g.AddItem(QStringLiteral("x\ty"), 2); }},
        {"cleared", [](GridControl& g) { g.Clear(); }},
    };
    EXPECT_EQ(AllTexts(atOnce), AllTexts(byCell));
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(atOnce);
        step(byCell);
        ASSERT_EQ(AllTexts(atOnce), AllTexts(byCell));
    }
}

TEST(GridRowTexts, LongEmptyAndUnicodeRowsKeepTheirTexts) {
    GridControl grid;
    grid.SetCols(3);
    grid.SetRows(4);
    const QString memo(70000, QLatin1Char('m'));   // longer than one row's packed texts may be
    grid.SetRowTexts(1, {QStringLiteral("1"), memo, QStringLiteral("末")});
    grid.SetRowTexts(2, {QString(), QString(), QString()});
    grid.SetRowTexts(3, {QStringLiteral("😀"), QString(), QStringLiteral("a\tb")});

    EXPECT_EQ(grid.TextMatrix(1, 1), memo);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("末"));
    EXPECT_EQ(AllTexts(grid)[2], QStringLiteral("||"));
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("😀"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("a\tb"));
    EXPECT_EQ(grid.FindRow(QStringLiteral("末"), 1, 2), 1);
}
