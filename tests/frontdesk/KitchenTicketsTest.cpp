// Kitchen tickets: one per printer of the goods groups, each on its printer
// (PDF files stand in for the printers).
#include "FrontDeskDbTest.h"

#include "frontdesk/KitchenTickets.h"
#include "platform/base/AppError.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/SourceFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace frontdesktest {
namespace {

// Gives each test a temporary folder, a saved one-cell template and the bill KD1, whose five lines
// lead to two printers. The tests hand PrintKitchenTickets a callback in place of a printer and
// look at what that callback was given.
class KitchenTicketsTest : public FrontDeskDbTest {
protected:
    void SetUp() override
    {
        FrontDeskDbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to
        // leave by itself before it touches the database.
        if (IsSkipped())
            return;
        // Both tables are emptied so that the printers found can come only from the groups
        // inserted here.
        Exec("Delete From Pub_CJGroup");
        Exec("Delete From Pub_CJB");
        Exec("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (801, 'G1', '热菜', '热菜厨房')");
        Exec("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (802, 'G2', '酒水', '吧台')");
        // This group names no printer, so its goods X001 must end up on no ticket.
        Exec("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (803, 'G3', '其他', '')");
        Exec("Insert Into Pub_CJB (Code, Name, GroupID) Values ('C001', '宫保鸡丁', 801)");
        Exec("Insert Into Pub_CJB (Code, Name, GroupID) Values ('C002', '鱼香肉丝', 801)");
        Exec("Insert Into Pub_CJB (Code, Name, GroupID) Values ('D001', '啤酒', 802)");
        Exec("Insert Into Pub_CJB (Code, Name, GroupID) Values ('X001', '毛巾', 803)");
        // Goods codes that are not group codes: they still reach their group's printer.
        for (const char* code : {"C001", "D001", "C002", "X001", "G1"})
            Exec(QStringLiteral("Insert Into Hotel_XFMX (BillCode, CLCode, CLName, Amount) Values ('KD1', '%1', '%1', 1)")
                     .arg(QLatin1String(code)));
        ASSERT_TRUE(dir.isValid());
        templatePath = dir.filePath(QStringLiteral("ticket.tab"));
        // One cell is enough for a template: the tests that use it look at which printers are
        // reached, not at the layout.
        platform::report::ReportControl report;
        report.SetCellText(1, 1, QStringLiteral("厨房单"));
        ASSERT_TRUE(report.SaveFile(templatePath));
    }

    // Walks the ticket's lines from first to last and leaves them at the end; a caller that wants
    // a value afterwards has to move back to the first line.
    QStringList Codes(const frontdesk::KitchenTicket& ticket)
    {
        QStringList codes;
        for (ticket.lines->MoveFirst(); !ticket.lines->Eof(); ticket.lines->MoveNext())
            codes << ticket.lines->Value(QStringLiteral("CLCode")).toString();
        return codes;
    }

    // Removed with everything in it when the fixture is destroyed, so PDFs and templates do not
    // carry over between tests.
    QTemporaryDir dir;
    QString templatePath;
};

TEST_P(KitchenTicketsTest, EachPrinterGetsTheLinesOfItsGroupsGoods)
{
    // Five lines give two tickets: D001 goes through group 802 to 吧台, C001 and C002 through 801 to
    // 热菜厨房. X001's group has no printer and G1 is the code of a group, not of a goods item, so
    // neither appears.
    const auto tickets = frontdesk::KitchenTicketsOf(QStringLiteral("KD1"));
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_EQ(tickets.at(0).printer, QStringLiteral("吧台"));
    EXPECT_EQ(Codes(tickets.at(0)), QStringList{"D001"});
    EXPECT_EQ(tickets.at(1).printer, QStringLiteral("热菜厨房"));
    EXPECT_EQ(Codes(tickets.at(1)), (QStringList{"C001", "C002"}));
    // Codes() above has left the lines at the end, where there is no current row to read.
    tickets.at(1).lines->MoveFirst();
    EXPECT_EQ(tickets.at(1).lines->Value(QStringLiteral("GroupName")).toString(), QStringLiteral("热菜"));
    // A bill without lines gives an empty list, not a ticket without lines.
    EXPECT_TRUE(frontdesk::KitchenTicketsOf(QStringLiteral("NONE")).isEmpty());
}

TEST_P(KitchenTicketsTest, EachTicketGoesToItsOwnPrinter)
{
    // Names the file after the printer, so a ticket made for the group without a printer would
    // show up as a file called just ".pdf"; the last check on files below rules that out.
    const auto toPdf = [this](platform::report::ReportControl& report, const QString& printer) {
        return report.PrintToPdf(dir.filePath(printer + QStringLiteral(".pdf")));
    };
    const QStringList printed =
        frontdesk::PrintKitchenTickets(QStringLiteral("KD1"), templatePath, nullptr, toPdf);
    EXPECT_EQ(printed, (QStringList{"吧台", "热菜厨房"}));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("吧台.pdf"))).size(), 0);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("热菜厨房.pdf"))).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral(".pdf"))));

    // A missing template is told before anything prints.
    EXPECT_TRUE(frontdesk::PrintKitchenTickets(QStringLiteral("KD1"), dir.filePath(QStringLiteral("none.tab")), nullptr,
                                               toPdf)
                    .isEmpty());
    // value(0) gives an empty string when nothing was told, so a missing message fails the
    // comparison instead of reading past the list. Being the first message, it also shows that the
    // successful printing above told nothing.
    EXPECT_EQ(ui.Messages().value(0),
              QStringLiteral("报表文件[") + dir.filePath(QStringLiteral("none.tab")) +
                  QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
}

// A failing ticket ends the printing, the tickets before it stay printed; a
// division by zero is also told in an error box, its number first.
TEST_P(KitchenTicketsTest, AFailingTicketEndsThePrintingAndADivisionByZeroIsTold)
{
    // One error thrown by the printing callback; an empty told means that no box may appear.
    struct Case {
        long number;
        QString description;
        QString told;
    };
    const Case cases[] = {
        {11, QStringLiteral("除数为零"), QStringLiteral("11 除数为零")},
        {platform::errnum::DatabaseError, QStringLiteral("打印机脱机"), QString()},
    };
    for (const Case& c : cases) {
        // Forgets the boxes of the previous case; otherwise the division by zero would still be
        // listed when the second case expects no message.
        ui.Reset();
        // Throws for the second printer only. 吧台 comes first and succeeds, so it alone is in the
        // returned list, and the exception must not reach the test.
        const auto failSecond = [&c](platform::report::ReportControl&, const QString& printer) -> bool {
            if (printer == QStringLiteral("热菜厨房"))
                throw platform::AppError(c.number, c.description);
            return true;
        };
        const QStringList printed = frontdesk::PrintKitchenTickets(QStringLiteral("KD1"), templatePath, nullptr, failSecond);
        EXPECT_EQ(printed, QStringList{"吧台"}) << c.number;
        if (c.told.isEmpty()) {
            EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
        } else {
            const auto boxes = ui.ShownOf(platform::ui::DialogKind::MessageBox);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes.front().text, c.told);
            // 0x70 keeps the icon bits of a message box style and drops the button bits, so the
            // check holds whatever buttons the box has.
            EXPECT_EQ(boxes.front().style & 0x70, platform::ui::vbCritical) << "the error icon";
        }
        // Both errors have to reach the log, also the one that shows no box.
        EXPECT_TRUE(ErrorLogText().contains(c.description)) << ErrorLogText().toStdString();
    }
}

TEST_P(KitchenTicketsTest, TheShippedTemplateListsEachTicketsLines)
{
    QStringList pages;
    const auto toPdf = [&](platform::report::ReportControl& report, const QString& printer) {
        // Notes the page count at the moment of printing; one line for 吧台 and two for 热菜厨房 must
        // each fit on a single page.
        pages << printer + QStringLiteral(":") + QString::number(report.PageCount());
        return report.PrintToPdf(dir.filePath(printer + QStringLiteral(".pdf")));
    };
    const QStringList printed = frontdesk::PrintKitchenTickets(
        QStringLiteral("KD1"), testsupport::SourcePath(QStringLiteral("data/Report/前台/厨房单.tab")), nullptr, toPdf);
    EXPECT_EQ(printed, (QStringList{"吧台", "热菜厨房"})) << ErrorLogText().toStdString();
    EXPECT_EQ(pages, (QStringList{"吧台:1", "热菜厨房:1"}));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("热菜厨房.pdf"))).size(), 0);
}

// The bill's header goes above the lines only on a template laid out as
// master and details (its first cell's value 1); any other template gets
// the lines alone, whatever header the caller has.
TEST_P(KitchenTicketsTest, OnlyAMasterDetailTemplateShowsTheBillsHeader)
{
    // The header row that the master and details template reads its guest from.
    Exec("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer) Values (9801, 'KD1', 'A01', '张三')");
    struct Case {
        const char* name;
        bool masterDetail;
        const char* guest; // what the header cell shows on the ticket (its field, unfilled, without a header)
    };
    const Case cases[] = {{"master-detail", true, "张三"}, {"lines alone", false, "@Customer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".tab"));
        platform::report::ReportControl layout;
        // The layout is the same in both cases: row 1 holds the title and the guest field, row 2
        // the column heading, row 3 the field of the goods lines. Only the user value of the first
        // cell differs.
        layout.SetRows(3);
        layout.SetCols(2);
        layout.SetCellText(1, 1, QStringLiteral("厨房单"));
        if (c.masterDetail)
            layout.SetCellUserValue(1, 1, 1, 1, 1);
        layout.SetCellText(1, 2, QStringLiteral("@Customer"));
        layout.SetCellText(2, 1, QStringLiteral("品名"));
        layout.SetCellText(3, 1, QStringLiteral("@CLName"));
        // Rows 1 and 2 stay above the lines, which therefore start at row 3, the row read back
        // below.
        ASSERT_TRUE(layout.SetFixedHeaderRows(2));
        ASSERT_TRUE(layout.SaveFile(path));
        // Opened anew for each case, so the position a former printing left it at has no effect.
        // The case without a master gets it too, to show that the template decides and not the
        // caller.
        const auto header = core::gDbAdo->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where BillCode='KD1'"));
        ASSERT_TRUE(header);
        QStringList shown;
        const auto read = [&shown](platform::report::ReportControl& report, const QString& printer) {
            // Reads the guest cell and the first line only: 热菜厨房 shows C001 here although its
            // ticket also holds C002.
            shown << printer + QStringLiteral(":") + report.CellText(1, 2) + QStringLiteral(":") + report.CellText(3, 1);
            return true;
        };
        EXPECT_EQ(frontdesk::PrintKitchenTickets(QStringLiteral("KD1"), path, header, read).size(), 2)
            << ErrorLogText().toStdString();
        const QString guest = QString::fromUtf8(c.guest);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("吧台:") + guest + QStringLiteral(":D001"),
                                      QStringLiteral("热菜厨房:") + guest + QStringLiteral(":C001")}));
    }
}

// The TEST_P bodies above run only when their suite is instantiated, which is done here.
FRONTDESK_ENGINES(KitchenTicketsTest);

} // namespace
} // namespace frontdesktest
