// The pie of an analysis: one slice a row with the row's label, shares in
// the label format, and the same chart drawn onto a printer page.
#include "platform/chart/PieChart.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PieChartTest, SharesAreLabelledInTheFormatAndTheChartPrints) {
    platform::chart::PieChart chart;
    chart.SetLabelFormat(QStringLiteral("0.00%"), 10);
    chart.SetColumnLabel(QStringLiteral("合同类型统计"));
    chart.SetRows({{QStringLiteral("1. A[3]"), 3}, {QStringLiteral("2. B[1]"), 1}});
    EXPECT_EQ(chart.DataLabels(), (QStringList{QStringLiteral("75.00%"), QStringLiteral("25.00%")}));
    chart.SetLabelFormat(QStringLiteral("0%"), 10);
    EXPECT_EQ(chart.DataLabels(), (QStringList{QStringLiteral("75%"), QStringLiteral("25%")}));

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("chart.pdf")));
    EXPECT_TRUE(chart.Print(printer));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("chart.pdf"))).size(), 1000);

    chart.SetRows({});
    EXPECT_TRUE(chart.DataLabels().isEmpty());
}

TEST(PieChartTest, AllZeroRowsShowNoShare) {
    platform::chart::PieChart chart;
    chart.SetRows({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
    EXPECT_EQ(chart.DataLabels(), (QStringList{QStringLiteral("0.00%"), QStringLiteral("0.00%")}));
}

} // namespace
