#pragma once

// The report window opened from the real main window, on each engine: runs
// an analysis of its tree over a period and reads the rows it shows.
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QDateTimeEdit>
#include <gtest/gtest.h>

#include <initializer_list>

namespace analysestest {

class ReportWindowTest : public testsupport::MainWindowOnEngines {
protected:
    void TearDown() override {
        controls::ResetModalRunner();
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }
    frmReport* OpenReports() {
        session->Pick(shell::Command::Statistics);
        return testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
    }
    // Opens each folder in turn down to the analysis and clicks it, as the user does.
    static void Select(frmReport& report, std::initializer_list<long> folders, long analysis) {
        for (const long id : folders) {
            const QString key = QString::number(id) + QLatin1Char('K');
            if (report.treeGroup().Nodes().Exists(key))
                report.treeGroup_Expand(report.treeGroup().Nodes().Item(key));
        }
        report.SelectAnalysis(analysis);
        ASSERT_EQ(report.State().mlngAnlyID, analysis) << "the tree holds the analysis";
    }
    static void Find(frmReport& report) { report.tbrTop_ButtonClick(QStringLiteral("Find")); }
    static void Run(frmReport& report, long analysis, const QDate& start, const QDate& end) {
        report.SelectAnalysis(analysis);
        ASSERT_EQ(report.State().mlngAnlyID, analysis) << "the tree holds the analysis";
        const int panel = int(report.State().mlngSqlConType);
        if (panel >= 0) {
            report.dtpStart(panel)->setDateTime(QDateTime(start, QTime(0, 0)));
            report.dtpEnd(panel)->setDateTime(QDateTime(end, QTime(23, 59, 59)));
        }
        report.tbrTop_ButtonClick(QStringLiteral("Find"));
    }
    // Each data row's cells of the given keys, joined by blanks (total rows left out).
    static QStringList Lines(const frmReport& report, const QStringList& keys) {
        const platform::grid::GridControl& grid = report.grdPage();
        QStringList lines;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            QStringList cells;
            for (const QString& key : keys) {
                const int col = grid.ColIndex(key);
                const QString text = grid.TextMatrix(row, col);
                const bool numeric = grid.ColDataType(col) == 3 || grid.ColDataType(col) == 5;
                cells << (numeric && !text.isEmpty() ? QString::number(text.toDouble()) : text);
            }
            if (!cells.join(QString()).contains(QStringLiteral("计：")))
                lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }
    static double Value(const QString& sql, const QVariantList& params) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1;
    }
};

} // namespace analysestest
