/*
 * Checks the printer service against made-up printers: two callbacks stand in for the installed
 * names and the desktop's default. The first test covers the combo box and the list string, the
 * second the switch of the program's own default.
 */
#include "admin/clsPrint.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace printerservicetests {

namespace {

// The callbacks hold copies, so they outlive the arguments.
clsPrint::Printers Installed(QStringList names, QString systemDefault) {
    return {[names] { return names; }, [systemDefault] { return systemDefault; }};
}

QStringList Entries(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

TEST(PrinterService, ListsPrintersAndSelectsTheDefault) {
    clsPrint print(Installed({"  Office Laser  ", " ", "厨房打印机"}, "厨房打印机"));
    QComboBox box;
    print.LoadCmbPrint(&box);
    EXPECT_EQ(Entries(box), (QStringList{"  Office Laser  ", "厨房打印机"}))
        << "names kept as they are, blanks dropped";
    EXPECT_EQ(box.currentText(), QStringLiteral("厨房打印机"));
    // Unlike the combo box, the list string keeps the blank name: three names joined by "|", then
    // "||".
    EXPECT_EQ(print.GetCmbListString(), QStringLiteral("  Office Laser  | |厨房打印机||"));

    // The same box is filled again, so a count of 0 shows that the old entries were cleared.
    clsPrint none(Installed({}, QString()));
    none.LoadCmbPrint(&box);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(none.GetCmbListString(), QString());
}

TEST(PrinterService, TheDefaultIsSwitchedInsideTheProgramAndComesBack) {
    QString systemDefault = QStringLiteral("A");
    // The default is read through a reference, so the callback reports the variable's current
    // value.
    const clsPrint::Printers printers{[] { return QStringList{"A", "B"}; }, [&] { return systemDefault; }};
    clsPrint print(printers);
    EXPECT_EQ(print.GetDftPrintName(), QStringLiteral("A"));
    EXPECT_TRUE(print.SetPrinterAsDefault(QStringLiteral("A"))) << "the current one";
    EXPECT_FALSE(print.SetPrinterAsDefault(QStringLiteral("C"))) << "not installed";
    EXPECT_TRUE(print.SetPrinterAsDefault(QStringLiteral("B")));
    EXPECT_EQ(print.CurrentPrinter(), QStringLiteral("B"));
    EXPECT_EQ(systemDefault, QStringLiteral("A")) << "the desktop's default is never changed";
    EXPECT_EQ(print.GetDftPrintName(), QStringLiteral("B")) << "the program's default now";
    EXPECT_TRUE(print.SetPrinterAsDefault(QStringLiteral("A")));
    EXPECT_EQ(print.CurrentPrinter(), QStringLiteral("A"));
}

} // namespace

} // namespace printerservicetests
