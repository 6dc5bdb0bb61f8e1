// Printing an analysis: the print dictionary and the header row of the
// period, the user and the company, handed with the result to the preview
// window on the template of the analysis' group folder; or the chart straight
// onto the printer.
#include "ReportSql.h"
#include "ReportState.h"
#include "frmReport.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/UserOptions.h"
#include "core/RunGlobals.h"
#include "platform/base/AppError.h"
#include "platform/chart/PieChart.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "printing/CompanyInfoParms.h"
#include "windows/WindowRegistry.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QPrinter>
#include <QTabWidget>

namespace {

const QString kDateTimeText = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The numeric reading of a grid text ("1,234.50" reads 1234.5).
double NumberOfText(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return plain.toDouble();
}

} // namespace

namespace reports {

PrintPeriod PanelPrintPeriod(const PanelValues& panel) {
    PrintPeriod period;
    switch (panel.conType) {
    case 0:
    case 2:
    case 3:
    case 4:
        period.begin = panel.start;
        period.end = panel.end;
        period.beginText = panel.start.isValid() ? panel.start.toString(kDateTimeText) : QString();
        return period;
    case 1:
    case 5:
    case 6: {
        // No pickers: the bounds of the chosen month, quarter or year, the
        // end one second before the next period begins.
        if (panel.year < 1)
            return period;
        QDate first(panel.year, 1, 1);
        int months = 12;
        if (panel.conType == 1 && panel.period >= 1 && panel.period <= 12) {
            first = QDate(panel.year, panel.period, 1);
            months = 1;
        } else if (panel.conType == 6) {
            const int quarter = panel.period >= 1 && panel.period <= 4 ? panel.period : (panel.today.month() + 2) / 3;
            first = QDate(panel.year, quarter * 3 - 2, 1);
            months = 3;
        }
        period.begin = QDateTime(first, QTime(0, 0));
        period.end = QDateTime(first.addMonths(months), QTime(0, 0)).addSecs(-1);
        period.beginText = period.begin.toString(kDateTimeText);
        return period;
    }
    default:
        return period;
    }
}

} // namespace reports

QString frmReport::GetRptPath() {
    platform::tree::Node node = d->treeGroup->SelectedItem();
    if (!node)
        throw platform::AppError(91, QStringLiteral("没有选中的报表"));
    platform::tree::Node folder = node;
    if (node.Children() == 0) {
        folder = node.Parent();
        if (!folder)
            throw platform::AppError(91, QStringLiteral("报表没有所在的分组"));
        // A report under a second-level group prints with its top group's folder.
        if (folder.Tag().toLongLong() == 2 && folder.Parent())
            folder = folder.Parent();
    }
    d->mstrRptGroup = folder.Text();
    return core::gDftPathRpt + QLatin1Char('/') + d->mstrRptGroup;
}

QString frmReport::GetRptFile() {
    const QString path = GetRptPath();
    // The template's base name without folder and extension: a workbook name
    // prints with the template of the same name.
    QString name = d->mstrRptFileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".tab");
}

void frmReport::BuildPrintData() {
    const reports::PrintPeriod period = reports::PanelPrintPeriod(CurrentPanel());
    const QString endText = period.end.isValid() ? period.end.toString(kDateTimeText) : QString();

    QVariantMap dic = d->mDicResult;
    dic.insert(QStringLiteral("begindate"), period.beginText);
    dic.insert(QStringLiteral("enddate"), endText);
    dic.insert(QStringLiteral("billman"), core::gUserName);
    printing::AddCompanyInfoParms(dic, *core::gDbAdo);

    if (d->mlngGridType != 4141) {
        const auto head = core::gDbAdo->OpenRs(QStringLiteral("Select * From Anly_SqlContent"));
        if (!head)
            throw platform::AppError(3704, core::gDbAdo->ErrorText());
        head->Detach();
        head->AddNew();
        const QDateTime now = core::Now();
        const QDateTime begin = QDateTime::fromString(period.beginText, kDateTimeText);
        head->SetValue(QStringLiteral("BeginDate"), begin.isValid() ? begin : now);
        head->SetValue(QStringLiteral("EndDate"), period.end.isValid() ? period.end : now);
        head->SetValue(QStringLiteral("BillMan"), core::gUserName);
        const platform::grid::GridControl& grid = *d->grdPage;
        if ((d->mlngGridType == 5112 || d->mlngGridType == 5118) && grid.Rows() > grid.FixedRows()) {
            const int last = grid.Rows() - 1;
            const int amount = grid.ColIndex(QStringLiteral("SumAmount"));
            const int money = grid.ColIndex(QStringLiteral("SumP"));
            if (amount >= 0)
                head->SetValue(QStringLiteral("TotalAmount"), NumberOfText(grid.TextMatrix(last, amount)));
            if (money >= 0)
                head->SetValue(QStringLiteral("TotalPrice"), NumberOfText(grid.TextMatrix(last, money)));
        }
        head->Update();
        d->mAdoRsHead = head;
    } else if (d->mAdoRsHead) {
        // The analysis left its own header row: its fields are print values too.
        platform::db::Recordset& head = *d->mAdoRsHead;
        for (int i = 0; i < head.FieldCount(); ++i) {
            const QString key = head.FieldAt(i).name.toLower();
            if (!dic.contains(key))
                dic.insert(key, head.Eof() || head.Bof() ? QString() : head.Value(i).toString());
        }
    }
    d->mDicPrint = dic;
}

platform::db::RecordsetPtr frmReport::ShownResult() const {
    const platform::grid::GridControl& grid = *d->grdPage;
    if (d->mAdoRs && grid.Rows() > grid.FixedRows())
        return d->mAdoRs;
    // Nothing shown (not run yet, or another analysis chosen since the last
    // run): no records, under the grid's column keys, so that a template's
    // band finds its fields and prints empty.
    QStringList fields;
    for (int col = 0; col < grid.Cols(); ++col)
        if (const QString key = grid.ColKey(col); !key.isEmpty() && !fields.contains(key, Qt::CaseInsensitive))
            fields << key;
    return platform::db::MakeDetachedRecordset(fields, {});
}

void frmReport::ProcPrintPreview(long viewType) {
    try {
        if (d->tabRpt->currentIndex() == 1) {
            PrintChart();
            return;
        }
        BuildPrintData();
        const QString file = GetRptFile();
        if (!QFileInfo::exists(file)) {
            platform::ui::MsgBox(QStringLiteral("报表文件[") + file + QStringLiteral("]不存在，请选择相应的报表文件！"),
                                 platform::ui::vbExclamation);
            return;
        }
        std::vector<shell::SetUpCall> setUp{
            {QStringLiteral("Init"),
             {qlonglong(viewType), file, QVariant::fromValue(d->mAdoRsHead), QVariant::fromValue(ShownResult())}},
            {QStringLiteral("SetParms"),
             {d->mDicPrint, d->mstrAnlyName, QVariant::fromValue<QObject*>(d->grdPage)}},
        };
        shell::WindowRequest request = shell::MakeWindowRequest(shell::WindowKind::PrintPreview, QStringLiteral("打印预览"),
                                                                std::move(setUp), shell::WindowShow::Modeless,
                                                                shell::WindowInstance::New);
        request.owner = this;
        shell::OpenWindow(request);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), QString(), QString::fromUtf8(e.what()));
    }
}

void frmReport::PrintChart() {
    try {
        const QString file = GetRptFile();
        if (!QFileInfo::exists(file)) {
            platform::ui::MsgBox(QStringLiteral("报表文件[") + file + QStringLiteral("]不存在，请选择相应的报表文件！"),
                                 platform::ui::vbExclamation);
            return;
        }
        // Straight onto the printer (or the print-to-file target of the
        // printing settings), without the preview window.
        QPrinter printer(QPrinter::HighResolution);
        if (const QString target = platform::report::PrintToFile(); !target.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
        }
        if (!printer.isValid() && printer.outputFormat() != QPrinter::PdfFormat)
            throw platform::AppError(482, QStringLiteral("没有可用的打印机"));
        if (!d->msChartRpt->Print(printer))
            throw platform::AppError(482, QStringLiteral("打印图表失败"));
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), QString(), QString::fromUtf8(e.what()));
    }
}
