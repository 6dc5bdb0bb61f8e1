/*
 * Checks how a Windows-style filter string, descriptions and patterns in turn separated by "|",
 * becomes a list of entries and then Qt name filters.
 */
#include "platform/ui/FileFilter.h"

#include <gtest/gtest.h>

namespace filefiltertests {

using namespace platform::ui;

TEST(FileFilter, ParsesDescriptionPatternPairs) {
    EXPECT_EQ(ParseFileFilter(QStringLiteral("设计样式文件(*.grd)|*.grd|所有文件(*.*)|*.*")),
              (QList<FileFilterEntry>{{QStringLiteral("设计样式文件(*.grd)"), {QStringLiteral("*.grd")}},
                                      {QStringLiteral("所有文件(*.*)"), {QStringLiteral("*.*")}}}));
    // Several patterns, a trailing ";" and a description without its pattern.
    EXPECT_EQ(ParseFileFilter(QStringLiteral("所有图片文件|*.jpg;*.bmp; *.png;|孤立")),
              (QList<FileFilterEntry>{{QStringLiteral("所有图片文件"),
                                       {QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.png")}}}));
    // An empty string gives an empty list, not one blank entry.
    EXPECT_TRUE(ParseFileFilter(QString()).isEmpty());
}

TEST(FileFilter, QtFiltersShowTheDescriptionAndMatchLikeWindows) {
    // On Windows *.* also matches names without a dot, while Qt takes the dot literally, so it
    // becomes *. The repeated entry is kept: three pairs in, three filters out.
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*|所有文件(*.*)|*.*")),
              (QStringList{QStringLiteral("文本文件(*.txt) (*.txt)"), QStringLiteral("所有文件(*.*) (*)"),
                           QStringLiteral("所有文件(*.*) (*)")}));
    // The ";" at the end adds no empty pattern, and the rest are joined with spaces as Qt expects.
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("所有图片文件|*.jpg;*.gif;")),
              QStringList{QStringLiteral("所有图片文件 (*.jpg *.gif)")});
    EXPECT_TRUE(ToQtNameFilters(QString()).isEmpty());
}

} // namespace filefiltertests
