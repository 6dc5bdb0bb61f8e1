#include "exchange/excel/clsExcel.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/ScriptedUi.h"
#include "support/XlsFixtureWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace clsexceltests {

namespace {

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

TEST(clsExcelTest, ACellPastZIsWrittenAndTheBookSavedAsXlsx) {
    QTemporaryDir dir;
    clsExcel excel;
    excel.NewExcelBook(dir.filePath("列导出.xls"));
    EXPECT_TRUE(excel.SetCell(1, 1, "A", "甲"));
    EXPECT_TRUE(excel.SetCell(1, 2, "AB", 12.5));
    EXPECT_TRUE(excel.SetCell(1, 3, 30, "第30列"));
    EXPECT_EQ(excel.GetCell(1, 2, "ab"), "12.5");
    EXPECT_TRUE(excel.SetCellColorEx(1, 1, 1, 3, "AD", -4142));
    EXPECT_TRUE(excel.SetRowHeight(1, 1, 3, 18));
    EXPECT_TRUE(excel.MergeCells(1, 5, "A", 6, "C"));
    EXPECT_FALSE(excel.MergeCells(1, 6, "B", 7, "D")) << "overlapping merge";
    EXPECT_TRUE(excel.SetCellName(1, 1, "A", 1, "B", "标题"));
    EXPECT_FALSE(excel.SetCell(2, 1, "A", "no such sheet"));
    EXPECT_FALSE(excel.SetCell(1, 0, "A", "row 0"));
    ASSERT_TRUE(excel.CloseExcel(true));
    EXPECT_EQ(Files(dir.path()), QStringList{"列导出.xlsx"});

    clsExcel again;
    ASSERT_TRUE(again.OpenExcelBook(dir.filePath("列导出.xlsx")));
    EXPECT_EQ(again.GetCell(1, 2, "AB"), "12.5");
    EXPECT_EQ(again.GetCell(1, 3, "AD"), "第30列");
    EXPECT_DOUBLE_EQ(again.Book()->sheets[0].rowHeights.at(1), 18);
    EXPECT_EQ(again.Book()->names.at(0).name, "标题");
}

TEST(clsExcelTest, OnlyAChangedWorkbookOfOurOwnIsWritten) {
    QTemporaryDir dir;
    const QString xls = dir.filePath("源.xls");
    ASSERT_TRUE(testsupport::WriteXls(xls, {{"s", {{"a", 1.0}}}}));
    const QByteArray before = [&] {
        QFile f(xls);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        clsExcel unchanged;
        ASSERT_TRUE(unchanged.OpenExcelBook(xls));
        EXPECT_TRUE(unchanged.CloseExcel(true));
    }
    {
        clsExcel source;
        ASSERT_TRUE(source.OpenExcelBook(xls, false, true));
        source.SetCell(1, 1, 1, "changed");
        EXPECT_TRUE(source.CloseExcel(true));
    }
    EXPECT_EQ(Files(dir.path()), QStringList{"源.xls"}) << "an import source and an unchanged book stay as they are";
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(clsExcelTest, WhatOnlyARunningApplicationCouldDoFails) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    clsExcel excel;
    EXPECT_FALSE(excel.AttachExcel());
    EXPECT_FALSE(excel.RunMarco("Macro1"));
    EXPECT_FALSE(excel.SetVisible(true));
    excel.NewExcelBook("/tmp/x.xlsx");
    EXPECT_FALSE(excel.AddShape(1, 1, 0, 0, 10, 10));
    EXPECT_FALSE(excel.AddTextBox(1, "t", 0, 0, 10, 10));
    EXPECT_FALSE(excel.OpenExcelBook("/nonexistent/坏.xlsx"));
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().at(0).contains("坏.xlsx"));
}

} // namespace

} // namespace clsexceltests
