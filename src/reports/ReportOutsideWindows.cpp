// The windows of other folders that the report window's commands open: the
// column designer, the default report files, the export of the result and
// the file of a result row.
#include "ReportSettings.h"
#include "ReportState.h"
#include "frmReport.h"

#include "attachments/mdlDraw.h"
#include "platform/grid/GridControl.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"

namespace {

// The definition editor's entry of the analyses' default report files.
constexpr long kDefaultReportFiles = 28;

QWidget* MainOr(QWidget* fallback) {
    QWidget* main = reports::MainWindow();
    return main ? main : fallback;
}

} // namespace

void frmReport::OpenColumnDesigner(long sortSettings) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("Init"),
          {QStringLiteral("grdPage"), qlonglong(d->mlngGridType), qlonglong(sortSettings), QVariant()}}},
        shell::WindowShow::Modal);
    request.owner = MainOr(this);
    request.receiver = shell::ColumnDesignerGrids{d->grdPage, nullptr};
    shell::OpenWindow(request);
}

void frmReport::OpenDefaultReports(long analysisID) {
    const QString key = analysisID == 0 ? QString() : QString::number(analysisID) + QLatin1Char('K');
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Dictionary, QStringLiteral("设置缺省报表"),
        {{QStringLiteral("InitEx"), {qlonglong(kDefaultReportFiles), key}}}, shell::WindowShow::Modeless,
        shell::WindowInstance::New);
    request.owner = MainOr(this);
    shell::OpenWindow(request);
}

void frmReport::ExportResult() {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
        {{QStringLiteral("ProcExport"),
          {QVariant::fromValue<QObject*>(this), QVariant::fromValue<QObject*>(d->grdPage), windowTitle()}}},
        shell::WindowShow::Modal);
    request.owner = this;
    shell::OpenWindow(request);
}

void frmReport::OpenResultFile() { mdlDraw::OpenGridFile(*d->grdPage, QString(), d->mstrTblName); }
