#include "platform/excel/ExcelFiles.h"
#include "platform/excel/TableView.h"
#include "support/SourceFolder.h"
#include "support/XlsFixtureWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

// Workbooks saved by other programs import as the program's own do: the
// same table of texts whatever the way the cells were stored. The .xlsx
// files are made by foreign/make_workbooks.py; the .xls ones are built
// here record by record, as a desktop suite saves them.
namespace foreignworkbooktests {

using namespace platform::excel;

std::vector<QStringList> Rows(const DataTable& table) { return table.rows; }

DataTable FirstTable(const QString& path) {
    const OpenResult read = OpenExcelFile(path);
    EXPECT_TRUE(read.Ok()) << path.toStdString() << ": " << read.failure.text.toStdString();
    if (!read.Ok() || read.book->sheets.empty())
        return {};
    return TableOf(read.book->sheets[0]);
}

TEST(ForeignWorkbookTest, XlsxFilesOfOtherProgramsReadAsTheirCellsShow) {
    struct Case {
        const char* file;
        QString name;
        QStringList fields;
        std::vector<QStringList> rows;
    } const cases[] = {
        // Shared strings with rich-text runs, phonetic guides and escaped
        // characters (_xHHHH_, an underscore escaped itself), texts in a
        // text-formatted column, built-in and custom date formats.
        {"suite.xlsx",
         "客户资料$",
         {"编码", "客户名称", "电话", "签约日期", "余额", "备注"},
         {{"C001", "北京商贸", "010-62345678", "2024-03-05", "1234.5", "第一行\r\n第二行"},
          {"0001", "上海贸易", "13800138000", "2024-03-06", "-0.1", "批号_x0041_"}}},
        // Inline strings, untyped numbers in text columns, no references, no
        // dimension, no shared strings: a 16-digit card number keeps its digits.
        {"script.xlsx",
         "Sheet$",
         {"编码", "客户名称", "电话", "银行卡号", "最近往来", "余额(元)"},
         {{"C001", "北京商贸", "13800138000", "6222020200112233", "2024-03-05 12:00:00", "0.3"},
          {"2", "上海贸易", "1.5", "1000", "2024-03-06", "-12"}}},
        // Dates counted from 1904, element names with a prefix.
        {"mac1904.xlsx", "合同$", {"编码", "签约日期"}, {{"C001", "2024-03-05"}}},
    };
    for (const Case& c : cases) {
        const DataTable table =
            FirstTable(testsupport::SourcePath(QStringLiteral("tests/platform/excel/foreign/") + c.file));
        EXPECT_EQ(table.name, c.name) << c.file;
        EXPECT_EQ(table.fields, c.fields) << c.file;
        EXPECT_EQ(Rows(table), c.rows) << c.file;
    }
}

// ---- an .xls as a desktop suite writes it -------------------------------------------------------

void Put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}
void Put32(QByteArray& out, quint32 v) {
    Put16(out, quint16(v & 0xffff));
    Put16(out, quint16(v >> 16));
}
void PutDouble(QByteArray& out, double v) {
    char bytes[8];
    std::memcpy(bytes, &v, 8);
    out.append(bytes, 8);
}
void Record(QByteArray& out, quint16 type, const QByteArray& body) {
    Put16(out, type);
    Put16(out, quint16(body.size()));
    out.append(body);
}
// A BIFF8 string: 8-bit when every character fits, else UTF-16.
void PutString(QByteArray& out, const QString& text, bool withLength16, int richRuns = 0) {
    bool wide = false;
    for (QChar ch : text)
        wide = wide || ch.unicode() > 0xff;
    withLength16 ? Put16(out, quint16(text.size())) : void(out.append(char(text.size())));
    out.append(char((wide ? 0x01 : 0x00) | (richRuns ? 0x08 : 0x00)));
    if (richRuns)
        Put16(out, quint16(richRuns));
    for (QChar ch : text)
        wide ? Put16(out, ch.unicode()) : void(out.append(char(ch.unicode())));
    for (int i = 0; i < richRuns; ++i) {
        Put16(out, quint16(i)); // first character of the run
        Put16(out, quint16(i)); // its font
    }
}
QByteArray Cell(int row, int col, int xf) {
    QByteArray b;
    Put16(b, quint16(row));
    Put16(b, quint16(col));
    Put16(b, quint16(xf));
    return b;
}
quint32 RkInteger(qint32 v) { return (quint32(v) << 2) | 0x2; }
quint32 RkHundredths(qint32 hundredths) { return (quint32(hundredths) << 2) | 0x3; }

enum Xf { kGeneral = 15, kDate = 16, kChineseDate = 17, kText = 18, kDateTime = 19 };

QByteArray SuiteXls(bool date1904) {
    const QStringList strings = {"编码", "客户名称", "电话", "签约日期", "余额", "C001", "北京商贸", "0001", "上海贸易"};
    auto globals = [&](quint32 sheetOffset) {
        QByteArray g;
        QByteArray bof;
        Put16(bof, 0x0600);
        Put16(bof, 0x0005);
        Put16(bof, 0x0DBB);
        Put16(bof, 0x07CC);
        Put32(bof, 0x000100C1);
        Put32(bof, 0x00000406);
        Record(g, 0x0809, bof);
        QByteArray cp;
        Put16(cp, 0x04B0);
        Record(g, 0x0042, cp);
        QByteArray dm;
        Put16(dm, date1904 ? 1 : 0);
        Record(g, 0x0022, dm);
        QByteArray font;
        Put16(font, 220);
        Put16(font, 0);
        Put16(font, 0x7FFF);
        Put16(font, 400);
        Put16(font, 0);
        font.append(QByteArray("\0\0\x86\0", 4));
        PutString(font, QStringLiteral("宋体"), false);
        for (int i = 0; i < 5; ++i)
            Record(g, 0x0031, font);
        QByteArray format;
        Put16(format, 176);
        PutString(format, QStringLiteral("yyyy\"年\"m\"月\"d\"日\";@"), true);
        Record(g, 0x041E, format);
        const quint16 cellFormats[] = {0, 14, 176, 49, 22};
        for (int i = 0; i < 20; ++i) {
            QByteArray xf(20, '\0');
            const bool style = i < 15;
            const quint16 fmt = style ? 0 : cellFormats[i - 15];
            xf[2] = char(fmt & 0xff);
            xf[3] = char(fmt >> 8);
            xf[4] = char(style ? 0xF5 : 0x01);
            xf[5] = char(style ? 0xFF : 0x00);
            Record(g, 0x00E0, xf);
        }
        QByteArray sheet;
        Put32(sheet, sheetOffset);
        sheet.append(char(0));
        sheet.append(char(0));
        PutString(sheet, QStringLiteral("客户资料"), false);
        Record(g, 0x0085, sheet);
        QByteArray sst;
        Put32(sst, quint32(strings.size()));
        Put32(sst, quint32(strings.size()));
        for (int i = 0; i < strings.size(); ++i)
            PutString(sst, strings[i], true, strings[i] == QLatin1String("客户名称") ? 2 : 0);
        Record(g, 0x00FC, sst);
        Record(g, 0x000A, {});
        return g;
    };

    QByteArray s;
    QByteArray bof;
    Put16(bof, 0x0600);
    Put16(bof, 0x0010);
    Put16(bof, 0x0DBB);
    Put16(bof, 0x07CC);
    Put32(bof, 0x000100C1);
    Put32(bof, 0x00000406);
    Record(s, 0x0809, bof);
    QByteArray dim;
    Put32(dim, 0);
    Put32(dim, 4);
    Put16(dim, 0);
    Put16(dim, 5);
    Put16(dim, 0);
    Record(s, 0x0200, dim);
    for (int r = 0; r < 4; ++r) {
        QByteArray row;
        Put16(row, quint16(r));
        Put16(row, 0);
        Put16(row, 5);
        Put16(row, 0x00FF);
        Put16(row, 0);
        Put16(row, 0);
        Put32(row, 0x000F0100);
        Record(s, 0x0208, row);
    }
    const auto label = [&](int row, int col, int xf, const QString& text) {
        QByteArray b = Cell(row, col, xf);
        Put32(b, quint32(strings.indexOf(text)));
        Record(s, 0x00FD, b);
    };
    for (int c = 0; c < 5; ++c)
        label(0, c, kGeneral, strings[c]);
    // Row 1: shared texts, a phone number as a number in a text column, a
    // date as an RK integer, an amount as an RK in hundredths.
    label(1, 0, kText, QStringLiteral("C001"));
    label(1, 1, kGeneral, QStringLiteral("北京商贸"));
    QByteArray phone = Cell(1, 2, kText);
    PutDouble(phone, 13800138000.0);
    Record(s, 0x0203, phone);
    const qint32 day = date1904 ? 43894 : 45356; // 2024-03-05
    QByteArray date = Cell(1, 3, kChineseDate);
    Put32(date, RkInteger(day));
    Record(s, 0x027E, date);
    QByteArray amount = Cell(1, 4, kGeneral);
    Put32(amount, RkHundredths(123450));
    Record(s, 0x027E, amount);
    // Row 2: a text the suite keeps unshared (LABEL), a card number as a
    // NUMBER, then a MULRK with a built-in date and a negative integer.
    QByteArray code = Cell(2, 0, kText);
    PutString(code, QStringLiteral("0001"), true);
    Record(s, 0x0204, code);
    label(2, 1, kGeneral, QStringLiteral("上海贸易"));
    QByteArray card = Cell(2, 2, kText);
    PutDouble(card, 6222020200112233.0);
    Record(s, 0x0203, card);
    QByteArray mulrk;
    Put16(mulrk, 2);
    Put16(mulrk, 3);
    Put16(mulrk, kDate);
    Put32(mulrk, RkInteger(day + 1));
    Put16(mulrk, kGeneral);
    Put32(mulrk, RkInteger(-12));
    Put16(mulrk, 4);
    Record(s, 0x00BD, mulrk);
    // Row 3: formatted but empty cells.
    QByteArray blanks;
    Put16(blanks, 3);
    Put16(blanks, 0);
    Put16(blanks, kText);
    Put16(blanks, kText);
    Put16(blanks, 1);
    Record(s, 0x00BE, blanks);
    Record(s, 0x000A, {});

    const quint32 offset = quint32(globals(0).size());
    return testsupport::CompoundFile(QStringLiteral("Workbook"), globals(offset) + s);
}

TEST(ForeignWorkbookTest, AnXlsOfASuiteReadsAsItsCellsShow) {
    for (const bool date1904 : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("客户.xls"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SuiteXls(date1904));
        file.close();
        const DataTable table = FirstTable(path);
        EXPECT_EQ(table.name, QStringLiteral("客户资料$"));
        EXPECT_EQ(table.fields, (QStringList{"编码", "客户名称", "电话", "签约日期", "余额"})) << date1904;
        EXPECT_EQ(Rows(table), (std::vector<QStringList>{{"C001", "北京商贸", "13800138000", "2024-03-05", "1234.5"},
                                                          {"0001", "上海贸易", "6222020200112233", "2024-03-06", "-12"}}))
            << "1904 calendar: " << date1904;
    }
}

} // namespace foreignworkbooktests

namespace foreignworkbooktests {

// The program's own files carry control characters the same escaped way;
// they read back as they were written.
TEST(ForeignWorkbookTest, ControlCharactersInTextsReadBackFromTheProgramsOwnFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.xlsx"));
    Workbook book;
    Sheet& sheet = book.AddSheet(QStringLiteral("备注"));
    sheet.SetValue(0, 0, QStringLiteral("第一行\r第二行\x01"));
    ASSERT_FALSE(SaveWorkbook(book, path));
    const OpenResult read = OpenExcelFile(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    EXPECT_EQ(read.book->sheets[0].Text(0, 0), QStringLiteral("第一行\r第二行\x01"));
}

} // namespace foreignworkbooktests
