/*
 * Checks how tab-separated design tables become command bars, a command catalogue and icons. Each
 * test writes its input into a temporary directory and reads it back through the real readers.
 * ReadDesignTable yields rows that FillBar nests into menus by their level or CatalogueOf reduces
 * to a flat list, while ReadIconTable pairs command ids with picture files directly.
 */
#include "platform/cmdbars/BarDesign.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace bardesigntests {

namespace {

using namespace platform::cmdbars;

// GoogleTest builds a new fixture for each test, so files and bars never carry over from one to
// the next.
class BarDesignTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Opened without the Text flag, so CR LF and bare LF reach the reader exactly as written. The
    // file is closed when the function returns, which flushes the text before the caller reads the
    // path.
    QString Write(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    QTemporaryDir dir;
    CommandBars bars;
};

// A row belongs to the nearest open pop-up one level above it. 1069 at level 2 goes into 1065,
// then 35000 at level 1 returns to 编辑. The row with id 1 at level 3 would need a pop-up at level
// 2, but only a button stood there.
TEST_F(BarDesignTest, FillsNestedMenusFromTheTable) {
    // CR LF lines, columns in any order, a missing column, an orphan row.
    const QString table = Write(QStringLiteral("menus.tsv"),
                                "type\tlevel\tid\tcaption\tgroup\tshortcut\tdescription\r\n"
                                "popup\t0\t0\t编辑(&E)\t0\t\t\r\n"
                                "button\t1\t57634\t复制(&C)\t0\tCtrl+C\t复制所选内容\r\n"
                                "popup\t1\t1065\t书签\t1\t\t\r\n"
                                "button\t2\t1069\t设置书签\t0\t\t\r\n"
                                "windowlist\t1\t35000\t文件列表\t0\t\t\r\n"
                                "button\t3\t1\t孤儿\t0\t\t\r\n"
                                "\r\n"
                                "popup\t0\t1079\t操作\n");
    CommandBar* menuBar = bars.AddMenuBar(QStringLiteral("菜单栏"));
    FillBar(*menuBar, ReadDesignTable(table));

    // Item counts from 1. Neither the orphan nor the blank line may add an entry here, which
    // leaves 编辑 and 操作.
    ASSERT_EQ(menuBar->Count(), 2);
    CommandBar* edit = menuBar->Item(1)->SubBar();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->Count(), 3);
    EXPECT_EQ(edit->Item(1)->ShortcutText(), QStringLiteral("Ctrl+C"));
    EXPECT_EQ(edit->Item(1)->DescriptionText(), QStringLiteral("复制所选内容"));
    // The 1 in the group column of this row is what starts a new group.
    EXPECT_TRUE(edit->Item(2)->BeginGroup());
    EXPECT_EQ(edit->Item(2)->SubBar()->Item(1)->Id(), 1069);
    EXPECT_EQ(edit->Item(3)->Type(), ControlType::WindowList);
    // Searches the nested menus too, so the orphan must be dropped altogether, not attached
    // somewhere else.
    EXPECT_EQ(menuBar->FindControlDeep(1), nullptr) << "a row below a button has no pop-up to go to";
    EXPECT_EQ(menuBar->Item(2)->Id(), 1079);
    EXPECT_TRUE(menuBar->Item(2)->IsPopup());
}

// 1097 sits below the pop-up 1099, which is left out itself; the button must survive without its
// parent. Pop-ups and the toolbar list are no commands to offer, so five rows give two entries.
TEST_F(BarDesignTest, CatalogueKeepsButtonsWithTheirCategory) {
    const QString table = Write(QStringLiteral("catalogue.tsv"),
                                "category\tlevel\ttype\tid\tcaption\n"
                                "File\t0\tbutton\t57601\t打开(&O)\n"
                                "View\t0\tpopup\t1099\t工具条图标\n"
                                "View\t1\tbutton\t1097\t显示大图标\n"
                                "View\t0\ttoolbarlist\t59392\t&Toolbars\n"
                                "Built-in Menus\t0\tpopup\t0\t文件(&F)\n");
    const std::vector<CatalogueCommand> commands = CatalogueOf(ReadDesignTable(table));
    // Must be fatal, since the lines below index into the vector.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].id, 57601);
    EXPECT_EQ(commands[0].category, QStringLiteral("File"));
    EXPECT_EQ(commands[1].id, 1097);
    EXPECT_EQ(commands[1].caption, QStringLiteral("显示大图标"));
}

TEST_F(BarDesignTest, IconsTakeEverySizePresentAndSkipMissingPictures) {
    // The reader finds pictures by the table's icon name plus a size suffix, so edit-copy stands
    // for both files written here.
    for (int size : {24, 48}) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("edit-copy-%1.png").arg(size))));
    }
    const QString table = Write(QStringLiteral("icons.tsv"), "id\ticon\n57634\tedit-copy\n1029\tno-such-picture\n");
    const QHash<long, QIcon> icons = ReadIconTable(table, dir.path());
    ASSERT_TRUE(icons.contains(57634));
    // An id whose picture is missing gets no entry at all, so callers can rely on contains instead
    // of testing for an empty icon.
    EXPECT_FALSE(icons.contains(1029));
    EXPECT_EQ(icons.value(57634).availableSizes().size(), 2);
    // No 16 pixel picture exists. QIcon scales down but not up, so this size works only because a
    // larger one was loaded.
    EXPECT_EQ(icons.value(57634).pixmap(16, 16).size(), QSize(16, 16)) << "smaller sizes drawn from the larger";
}

// A missing file is reported through an empty result, not an exception, which would fail this
// test.
TEST_F(BarDesignTest, AnUnreadableTableGivesNothing) {
    EXPECT_TRUE(ReadDesignTable(dir.filePath(QStringLiteral("missing.tsv"))).empty());
    EXPECT_TRUE(ReadIconTable(dir.filePath(QStringLiteral("missing.tsv")), dir.path()).isEmpty());
}

} // namespace

} // namespace bardesigntests
