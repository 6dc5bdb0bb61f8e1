/*
 * Checks the workbook model in memory, with no file involved: converting cell references and
 * serial dates, turning cell values into text, and turning a sheet into a table. The table tests
 * build on the rest: SetValue fills a Sheet, then TableOf or TablesOf takes the first row as field
 * names and the later non-empty rows as records of trimmed texts.
 */
#include "platform/excel/TableView.h"
#include "platform/excel/Workbook.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace workbookmodeltests {

using namespace platform::excel;

TEST(WorkbookModelTest, ColumnLettersGoPastZAndBack) {
    // Column letters are base 26 without a zero digit, so the cases sit where a letter rolls over
    // or is added: ZZ is 26 * 26 + 26 - 1 = 701 and AAA follows at 702. XFD is the last column of
    // an .xlsx sheet.
    const std::vector<std::pair<int, QString>> cases = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [col, letters] : cases) {
        EXPECT_EQ(ColumnLetters(col), letters);
        EXPECT_EQ(ColumnFromLetters(letters), col) << letters.toStdString();
        EXPECT_EQ(ColumnFromLetters(letters.toLower()), col);
    }
    EXPECT_EQ(ColumnFromLetters(""), -1);
    EXPECT_EQ(ColumnFromLetters("A1"), -1);
    int row = 0, col = 0;
    // Dollar signs are skipped and both results count from 0: row 12 gives 11, and AB gives 1 * 26
    // + 2 - 1 = 27.
    ASSERT_TRUE(ParseCellRef("$AB$12", row, col));
    EXPECT_EQ(row, 11);
    EXPECT_EQ(col, 27);
    EXPECT_FALSE(ParseCellRef("12", row, col));
    EXPECT_FALSE(ParseCellRef("A0", row, col));
}

TEST(WorkbookModelTest, SerialDatesFollowTheWorkbookCalendar) {
    // Serial 60 is left out because Excel's 1900 calendar gives it to 29 February 1900, a day that
    // never was; 59 and 61 are the days on either side. The fraction is the time of day, so .5 is
    // noon.
    const std::vector<std::pair<double, QDateTime>> cases = {
        {1, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {59, QDateTime(QDate(1900, 2, 28), QTime(0, 0))},
        {61, QDateTime(QDate(1900, 3, 1), QTime(0, 0))},
        {45000.5, QDateTime(QDate(2023, 3, 15), QTime(12, 0))},
    };
    for (const auto& [serial, date] : cases) {
        EXPECT_EQ(DateFromSerial(serial), date) << serial;
        EXPECT_DOUBLE_EQ(SerialFromDate(date), serial);
    }
}

TEST(WorkbookModelTest, CellTextsAreWhatAPersonReads) {
    Sheet sheet;
    sheet.SetValue(0, 0, 12.0);
    sheet.SetValue(0, 1, 0.1 + 0.2);
    sheet.SetValue(0, 2, true);
    sheet.SetValue(0, 3, QDate(2024, 2, 29));
    sheet.SetValue(0, 4, QDateTime(QDate(2024, 2, 29), QTime(8, 5, 3)));
    sheet.SetValue(0, 5, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    sheet.SetValue(0, 6, -1234.5);
    EXPECT_EQ(sheet.Text(0, 0), "12");
    EXPECT_EQ(sheet.Text(0, 1), "0.3");
    EXPECT_EQ(sheet.Text(0, 2), "TRUE");
    EXPECT_EQ(sheet.Text(0, 3), "2024-02-29");
    EXPECT_EQ(sheet.Text(0, 4), "2024-02-29 08:05:03");
    EXPECT_EQ(sheet.Text(0, 5), "2024-02-29");
    EXPECT_EQ(sheet.Text(0, 6), "-1234.5");
    EXPECT_EQ(sheet.Text(9, 9), "");
    EXPECT_EQ(sheet.ColumnCount(), 7);
    EXPECT_EQ(sheet.RowCount(), 1);
}

TEST(WorkbookModelTest, NumberTextsHoldFifteenSignificantDigits) {
    // Fractions, exponents at both ends of the fixed form, more digits than
    // fifteen, and exact halves at the sixteenth digit, which round up.
    const std::vector<std::pair<double, QString>> cases = {
        {1.25, "1.25"},
        {0.1 + 0.2, "0.3"},
        {-1234.5678, "-1234.5678"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-2.5e-7, "-2.5e-07"},
        {123456789012.345, "123456789012.345"},
        {1e20, "1e+20"},
        {1.5e300, "1.5e+300"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {33110032036284.25, "33110032036284.3"},
        {123456789012345.6, "123456789012346"},
        {9007199254740993.5, "9.00719925474099e+15"},
    };
    Sheet sheet;
    for (const auto& [number, text] : cases) {
        sheet.SetValue(0, 0, number);
        EXPECT_EQ(sheet.Text(0, 0), text) << number;
        // Ties the text to Qt's general form with 15 digits. 33110032036284.25 is held exactly by
        // a double, so its sixteenth digit is a true half: rounding up gives .3 where rounding to
        // even would give .2.
        EXPECT_EQ(sheet.Text(0, 0), QString::number(number, 'g', 15)) << number;
    }
}

TEST(WorkbookModelTest, TableViewNamesSheetsAndTrimsRows) {
    Workbook book;
    Sheet& sheet = book.AddSheet("客户");
    sheet.SetValue(0, 0, " 编码 ");
    sheet.SetValue(0, 2, "金额");
    sheet.SetValue(1, 0, "  C01 ");
    sheet.SetValue(1, 2, 3.50);
    sheet.SetValue(3, 0, "C02"); // the empty row between is left out
    const auto tables = TablesOf(book);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].name, "客户$");
    // The empty heading becomes F2, its column counted from 1.
    EXPECT_EQ(tables[0].fields, QStringList({"编码", "F2", "金额"}));
    ASSERT_EQ(tables[0].rows.size(), 2u);
    EXPECT_EQ(tables[0].rows[0], QStringList({"C01", "", "3.5"}));
    EXPECT_EQ(tables[0].rows[1], QStringList({"C02", "", ""}));
    EXPECT_EQ(TableOf(sheet, TableNaming::DatabaseTable).name, "客户");
}

TEST(WorkbookModelTest, ALargeSheetsRecordsKeepTheirOrderWithEmptyRowsLeftOut) {
    // Large enough that its records are made in bands; empty rows fall at
    // the ends of bands as well as inside them.
    for (const int rows : {40'000, 40'003}) {
        Sheet sheet;
        sheet.SetValue(0, 0, "编码");
        sheet.SetValue(0, 2, "数量");
        std::vector<int> kept;
        for (int r = 1; r < rows; ++r) {
            // Leaves out the multiples of 7 and the four rows before the last one, which is filled
            // after the loop and only in the middle column.
            if (r % 7 == 0 || (r > rows - 5))
                continue;
            sheet.SetValue(r, 0, QString(" C%1 ").arg(r));
            sheet.SetValue(r, 2, r * 0.5);
            kept.push_back(r);
        }
        sheet.SetValue(rows, 1, "末"); // the last row, after four empty ones
        kept.push_back(rows);
        const DataTable table = TableOf(sheet);
        ASSERT_EQ(table.rows.size(), kept.size()) << rows;
        for (size_t i = 0; i + 1 < kept.size(); ++i) {
            // The numbers stay below 20000 and step by a half, so the six digits QString::number
            // writes by default lose nothing.
            const QStringList expected = {QString("C%1").arg(kept[i]), "", QString::number(kept[i] * 0.5)};
            if (table.rows[i] != expected) {
                ADD_FAILURE() << rows << ": record " << i << " is " << table.rows[i].join('|').toStdString();
                break;
            }
        }
        EXPECT_EQ(table.rows.back(), QStringList({"", "末", ""})) << rows;
    }
}

} // namespace workbookmodeltests
