/*
 * Opens the statistics window through the main window, unlocks a hidden analysis, sets its period
 * and reads the result from the grid the user would see. The payments are inserted first, since
 * the analysis reads them when the search button is pressed. The test therefore covers the way
 * from the date fields to the displayed cells, including that no message box appears.
 */
#include "support/mainwindow/MainWindowOnEngines.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"

#include <QDateTimeEdit>

// The hotel folder of the report window, hidden in this edition, shown with
// the hidden reports and run as the user runs it: revenue by payment mode
// over the payments of a few days.
namespace hotelanalysestests {

class HotelReports : public testsupport::MainWindowOnEngines {
protected:
    void TearDown() override {
        // There may be no report window yet if the test stopped before opening one.
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }
    static void Exec(const QString& sql, const QVariantList& params) {
        // The assertion leaves only this helper. A failed insert marks the test as failed, but the
        // caller carries on with the next statement.
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
};

TEST_P(HotelReports, RevenueByPaymentModeFromTheHiddenHotelFolder) {
    ASSERT_TRUE(Started());
    const struct {
        const char* mode;
        double gross;
        double net;
        const char* state;
        QDateTime when;
    } payments[] = {{"现金", 300, 280, "已结", QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
                    {"现金", 120, 120, "已结", QDateTime(QDate(2026, 3, 3), QTime(21, 0))},
                    {"刷卡", 960, 900, "已结", QDateTime(QDate(2026, 3, 2), QTime(12, 0))},
                    {"刷卡", 500, 500, "退单", QDateTime(QDate(2026, 3, 2), QTime(13, 0))},
                    {"现金", 80, 80, "已结", QDateTime(QDate(2026, 3, 4), QTime(8, 0))}};
    for (const auto& p : payments)
        Exec(QStringLiteral("Insert Into Hotel_SFB (SKMode, TotalSumHK, TotalPrice, JSState, BillDate) Values "
                            "(?, ?, ?, ?, ?)"),
             {QString::fromUtf8(p.mode), p.gross, p.net, QString::fromUtf8(p.state), p.when});

    session->Pick(shell::Command::Statistics);
    frmReport* report = testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
    ASSERT_NE(report, nullptr);
    // The first attempt must have no effect. It proves that the command below is what makes the
    // analysis selectable, not that it was reachable all along.
    report->SelectAnalysis(2147);
    ASSERT_NE(report->State().mlngAnlyID, 2147) << "the hotel folder is hidden in this edition";
    report->CmdBars_Execute(8); // 显示隐藏报表
    report->SelectAnalysis(2147);
    ASSERT_EQ(report->State().mlngAnlyID, 2147);
    // The date fields exist once per condition panel, and the selected analysis decides which
    // panel applies. The index is therefore read after the selection and checked before it is
    // used.
    const int panel = int(report->State().mlngSqlConType);
    ASSERT_GE(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // The end carries its time of day, so the cash payment at 21:00 on the 3rd is inside and the
    // one on the morning of the 4th is outside.
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59)));
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();

    const platform::grid::GridControl& grid = report->grdPage();
    QStringList lines;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        QStringList cells;
        for (const char* key : {"Name", "SumCount", "SumJZ", "SumYHMoney", "SumPrice"}) {
            // Columns are found by key, so their order in the layout does not matter. Text that
            // reads as a number is printed anew, which makes 900.00 and 900 compare equal.
            const QString text = grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
            bool number = false;
            const double value = text.toDouble(&number);
            cells << (number ? QString::number(value) : text);
        }
        lines << cells.join(QLatin1Char(' '));
    }
    lines.sort();
    // Cash is 300 + 120 = 420 gross and 280 + 120 = 400 net, a reduction of 20. With the card
    // payment of 960 and 900 the total comes to 1380, 80 and 1300 over three payments.
    EXPECT_EQ(lines.join('|').toStdString(),
              QStringLiteral("刷卡 1 960 60 900|合计 3 1380 80 1300|现金 2 420 20 400").toStdString())
        << "the cancelled payment and the day after the period are left out";
}

QV_ON_BOTH_ENGINES(Engines, HotelReports);

} // namespace hotelanalysestests
