/*
 * Tries CutTexts and SizeFaults on small windows whose right answer is known beforehand. The table
 * kCases pairs a function that builds a control with the start of the finding expected for it, and
 * Read puts that control in a fresh dialog at a chosen width and returns what CutTexts finds.
 * Wrapped labels and window sizes have tests of their own, since there the height or the outer
 * rectangle decides.
 */
#include "support/WindowFit.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// The fit reading the command walk applies to every window: each kind of
// control it reads, once too narrow for its text and once wide enough, and
// a window too small for what it holds or too large for the screen.
namespace windowfit_test {

using testsupport::fit::CutTexts;
using testsupport::fit::SizeFaults;

// Has to stay above kCases, which copies it during start-up: globals in one source file are
// initialised in the order they are defined.
const QString kText = QStringLiteral("合同编号HT2026121001");

// A window holding one control, placed by hand at the given width.
struct Case {
    const char* name;
    std::function<QWidget*(QWidget& parent)> make;
    QString finding; // how the narrow control's finding begins
};

// The heading stands in row 0 and the value beneath it, both in column 1, the column Read sizes.
// The model belongs to `parent` and is deleted with it.
QStandardItemModel* GridModel(QObject* parent) {
    auto* model = new QStandardItemModel(2, 2, parent);
    model->setItem(0, 1, new QStandardItem(QStringLiteral("合同金额")));
    model->setItem(1, 1, new QStandardItem(QStringLiteral("1260000.00")));
    return model;
}

// The check box caption carries a mnemonic mark, and the finding is expected without it: (&M) is
// reported as (M).
const Case kCases[] = {
    {"label", [](QWidget& p) { return new QLabel(kText, &p); }, QStringLiteral("label: ") + kText},
    {"button", [](QWidget& p) { return new QPushButton(kText, &p); }, QStringLiteral("button: ") + kText},
    {"check box", [](QWidget& p) { return new QCheckBox(QStringLiteral("编码相同时弹出提示(&M)"), &p); },
     QStringLiteral("check box: 编码相同时弹出提示(M)")},
    {"tab",
     [](QWidget& p) {
         auto* tabs = new QTabBar(&p);
         // Tabs keep their natural width and the bar may be narrower than their sum, so a narrow
         // bar leaves the second tab cut.
         tabs->setExpanding(false);
         tabs->setUsesScrollButtons(true);
         tabs->addTab(QStringLiteral("收付款计划"));
         tabs->addTab(kText);
         return tabs;
     },
     QStringLiteral("tab: ") + kText},
    {"grid cell",
     [](QWidget& p) {
         auto* table = new QTableView(&p);
         table->horizontalHeader()->hide();
         table->setModel(GridModel(table));
         return table;
     },
     QStringLiteral("cell 合同金额: 1260000.00")},
    {"column header",
     [](QWidget& p) {
         auto* table = new QTableView(&p);
         // With no rows, only the header can give a finding.
         auto* model = new QStandardItemModel(0, 2, table);
         model->setHorizontalHeaderLabels({QString(), kText});
         table->setModel(model);
         return table;
     },
     QStringLiteral("column header: ") + kText},
};

// The control is made before show(), because a child added to a window already shown stays hidden.
// The window is 10 pixels wider than the control, so only the control's own width cuts the text;
// columnWidth matters to tables alone.
QStringList Read(const Case& one, int width, int columnWidth) {
    QDialog window;
    QWidget* control = one.make(window);
    control->setGeometry(0, 0, width, 200);
    if (auto* table = qobject_cast<QTableView*>(control))
        table->setColumnWidth(1, columnWidth);
    window.resize(width + 10, 210);
    window.show();
    return CutTexts(window);
}

TEST(WindowFit, ATextItsControlCutsIsFoundAndOneThatFitsIsNot) {
    for (const Case& one : kCases) {
        const QStringList narrow = Read(one, 60, 40);
        // The narrow control may bring further findings besides the expected one, whereas the wide
        // one must bring none.
        EXPECT_TRUE(std::any_of(narrow.begin(), narrow.end(),
                                [&](const QString& finding) { return finding.startsWith(one.finding); }))
            << one.name << ": " << narrow.join(QLatin1Char('|')).toStdString();
        const QStringList wide = Read(one, 900, 400);
        EXPECT_TRUE(wide.isEmpty()) << one.name << ": " << wide.join(QLatin1Char('|')).toStdString();
    }
}

TEST(WindowFit, AWrappedLabelIsCutWhenItsLinesAreTallerThanIt) {
    QDialog window;
    // The explicit line breaks give at least three lines at any width, far more than the 20 pixels
    // of height set below.
    auto* label = new QLabel(kText + QStringLiteral("\n") + kText + QStringLiteral("\n") + kText, &window);
    label->setWordWrap(true);
    label->setGeometry(0, 0, 400, 20);
    window.resize(410, 100);
    window.show();
    EXPECT_EQ(CutTexts(window).size(), 1);
    label->resize(400, label->heightForWidth(400));
    EXPECT_TRUE(CutTexts(window).isEmpty());
}

TEST(WindowFit, AWindowSmallerThanItsControlsOrLargerThanTheScreenIsFound) {
    // Passed in as a fixed rectangle, so the result does not depend on the machine's display.
    const QRect screen(0, 0, 1440, 900);
    QDialog placed;
    auto* button = new QPushButton(QStringLiteral("确定"), &placed);
    button->setObjectName(QStringLiteral("cmdOK"));
    // Reaches to 380 across and 224 down: outside the 200×150 window, inside the 400×240 one.
    button->setGeometry(300, 200, 80, 24);
    placed.setGeometry(10, 10, 200, 150);
    const QStringList small = SizeFaults(placed, screen);
    ASSERT_EQ(small.size(), 1);
    EXPECT_TRUE(small.first().contains(QStringLiteral("cmdOK"))) << small.first().toStdString();
    placed.setGeometry(10, 10, 400, 240);
    EXPECT_TRUE(SizeFaults(placed, screen).isEmpty());
    placed.setGeometry(10, 10, 1500, 240);
    EXPECT_EQ(SizeFaults(placed, screen).size(), 1) << "wider than the screen";

    QDialog laidOut;
    auto* layout = new QVBoxLayout(&laidOut);
    // By default the layout would impose its minimum on the dialog and widen it past 300, leaving
    // nothing to find.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* wide = new QLabel(kText, &laidOut);
    wide->setMinimumWidth(500);
    layout->addWidget(wide);
    laidOut.setGeometry(10, 10, 300, 100);
    EXPECT_EQ(SizeFaults(laidOut, screen).size(), 1) << "narrower than its layout's minimum";
}

} // namespace windowfit_test
