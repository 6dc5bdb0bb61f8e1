// Running the current analysis: the statement with its conditions, the
// fixed analyses by number, and the load into the result grid, whole or
// page by page, with the chart.
#include "AnalysisDispatch.h"
#include "ReportSettings.h"
#include "ReportSql.h"
#include "ReportState.h"
#include "frmReport.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DynamicControlSql.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "grid/mdlGridExAuth.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExPaged.h"
#include "platform/base/AppError.h"
#include "platform/chart/PieChart.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "core/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"
#include "security/UserPermissions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Turns the date panel and the dynamic controls into an SQL condition, runs the current analysis
// and shows its records in the grid, whole or by pages, and in the chart. LoadRsToGrid drives a
// run: after its checks it either hands a fixed analysis its arguments or builds the stored
// statement through BuildRunSql, then opens the recordset and passes it to RunLoad. The recordset,
// the page counters and the subtotal flags stay in d, so tbrPage_ButtonClick can show another page
// without querying again. A run therefore has to come before paging; without a recordset the page
// buttons only write a log line.
long AccountSetType() { return core::gDbAdo ? core::gDbAdo->DBType : 0; }

// A picker's value as an analysis reads it, whatever the picker shows
// (a month panel shows only the month); empty without a picker.
QString PickerValue(const QDateTime& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

// Collects the state of the chosen panel at the moment of the call. A control the panel lacks
// leaves its field at the default, so callers test the dates with isValid() and take year 0 as no
// usable year.
reports::PanelValues frmReport::CurrentPanel() const {
    reports::PanelValues panel;
    panel.conType = d->mlngSqlConType;
    panel.dateCode = d->mstrDateCode;
    panel.isTip = d->mlngIsTip;
    panel.tipDays = d->mlngTipDays;
    panel.today = core::Today();
    panel.dbType = AccountSetType();
    if (panel.conType < 0 || panel.conType >= reports::kPanels)
        return panel;
    // Converted only after the range check above: a negative type would become a huge index into
    // the control arrays.
    const auto i = size_t(panel.conType);
    if (d->dtpStart[i])
        panel.start = d->dtpStart[i]->dateTime();
    if (d->dtpEnd[i])
        panel.end = d->dtpEnd[i]->dateTime();
    // Text that is no year becomes 0, the value on which LoadRsToGrid refuses to run and
    // PanelPrintPeriod returns an empty period.
    if (d->txtYear[i])
        panel.year = reports::YearOfBox(d->txtYear[i]->text()).value_or(0);
    if (QComboBox* period = d->cmbPeriod[i]; period && period->currentIndex() >= 0)
        panel.period = period->currentData().toInt();
    return panel;
}

// The recordset passed here is still that of the previous run, or null before the first one,
// because LoadRsToGrid replaces it only after the statement is built. A failure gives an empty
// text, which leaves the panel's condition standing alone.
QString frmReport::GetCtrlSqlCond() {
    try {
        return mdlControl::GetDynamicControlSql(d->mCtrlItems.get(), d->mAdoRs.get(),
                                                d->chkSqlLike->isChecked() ? 1 : 0, AccountSetType());
    } catch (...) {
        return QString();
    }
}

// Joins the panel's condition and that of the dynamic controls. It can also change the window,
// since a quarter panel without a chosen quarter gets the current one selected.
QString frmReport::GetDateCond() {
    reports::PanelValues panel = CurrentPanel();
    if (panel.conType == 6 && panel.period == 0) {
        // The current quarter is chosen in the box too.
        const int quarter = mdlRpt::GetSeasonByMonth(panel.today.month()).toInt();
        d->cmbPeriod[6]->setCurrentIndex(d->cmbPeriod[6]->findData(quarter));
        // The panel was read before the box changed, so the copy needs the quarter too; otherwise
        // the condition would still be built for period 0.
        panel.period = quarter;
    }
    // No condition from the panel means none at all: the dynamic controls are then not asked
    // either.
    const std::optional<QString> condition = reports::PanelCondition(panel);
    if (!condition)
        return QString();
    return *condition + GetCtrlSqlCond();
}

// No controls, no such item and an error all give the same empty text, so a caller cannot tell
// them from a box left blank.
QString frmReport::GetXMName() {
    try {
        if (!d->mCtrlItems)
            return QString();
        ControlItem* item = d->mCtrlItems->GetItem(QStringLiteral("XMName"));
        return item ? item->Text() : QString();
    } catch (...) {
        return QString();
    }
}

// Puts the stored query, the conditions and the sort order of the grid type together. The panel is
// read anew on each call, and GetTableGroupCond goes in as a function for MergeStatement to use.
QString frmReport::BuildRunSql() {
    return reports::MergeStatement(d->mstrSqlQuery, GetDateCond(), mdlRpt::GetTableGroupCond,
                                   mdlGridEx::GetGridOrderBySql(d->mlngGridType, false, QString()),
                                   AccountSetType());
}

// The edited statement is stored for the next time the row loads; only one
// SELECT, and only by an administrator in debug mode.
void frmReport::txtSql_Validate() {
    // The "edited" property marks unsaved typing; a property that was never set reads as false, so
    // nothing is written then.
    if (!IsDebugOffered() || !d->txtSql->property("edited").toBool())
        return;
    const QString text = d->txtSql->toPlainText();
    // A refused text stays marked as edited, so the next validation checks it again.
    if (!reports::IsSingleSelect(text)) {
        platform::ui::MsgBox(QStringLiteral("只能保存一条查询语句（Select）！"), platform::ui::vbExclamation);
        return;
    }
    // A table name cannot be a bound parameter and has to be joined into the text; the statement
    // and the ID are bound, so quotes inside the stored SQL need no escaping.
    core::gDbSys->ExecSqlParams(QStringLiteral("Update ") + d->mstrTableName + QStringLiteral(" Set SqlQuery=? Where ID=?"),
                                {text, qlonglong(d->mlngAnlyID)});
    d->txtSql->setProperty("edited", false);
}

// True when rows stand in the grid: an empty or failed load is not a
// success, so that the statement reaches the error log.
bool frmReport::RunLoad(bool paged, bool subtotals, bool total) {
    if (!d->mAdoRs)
        throw platform::AppError(91, QStringLiteral("对象变量未设置"));
    if (!paged) {
        // The two closing zeros stand where the paged call below passes the page number and the
        // page size.
        const QVariant loaded =
            mdlGridEx::LoadGridByRsSum(*d->grdPage, *d->mAdoRs, subtotals, total, true, d->mlngMegre, 0, 0);
        d->pageBar->setVisible(false);
        return loaded.toBool();
    }
    d->pageBar->setVisible(true);
    // Has to run before the size is used: text that is no number is reported and replaced by the
    // last size that could be read.
    txtPageSize_Validate();
    // An emptied box has set the size to 0 and a typed minus sign can make it negative; both
    // become one record per page.
    d->mlngPageSize = std::max(1L, d->mlngPageSize);
    // A new result starts on its first page, whatever page the previous one was left on.
    d->mlngCurPage = 1;
    d->mAdoRs->SetPageSize(d->mlngPageSize);
    mdlGridEx::SetGridPageInfo(*d->mAdoRs, d->mlngPageSize, d->mlngPageCount, d->mlngCurPage, *d->lblPageInfo);
    return mdlGridEx::LoadGridByRsSum(*d->grdPage, *d->mAdoRs, subtotals, total, true, d->mlngMegre, d->mlngCurPage,
                                      d->mlngPageSize)
        .toBool();
}

// Runs the analysis and reports the outcome in one of three ways. A refusal or an analysis that
// needs no further load returns early, an exception is logged and shown to the user, and a load
// that returns false is only logged, together with its statement.
void frmReport::LoadRsToGrid(long lAnlyType) {
    QString statement;
    bool success = false;
    const platform::ui::WaitCursor wait;
    try {
        if (!mdlSystem::CheckRptPerm(lAnlyType)) {
            mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsToGrid"), QStringLiteral("SQL= ,  Err.Description"));
            return;
        }
        // Set before the work so that an exception is logged once, by the catch block. Only a
        // false result from RunLoad leads to the closing log line.
        success = true;
        // A year the box does not hold would become year 0 in the condition:
        // the user is asked for one and nothing runs. An analysis whose
        // figures belong to one year shows none rather than the last run's.
        if (const reports::PanelValues shown = CurrentPanel(); reports::PanelReadsYear(shown) && shown.year == 0) {
            // Cutting the grid down to its header rows also affects printing, because ShownResult
            // then hands over an empty recordset instead of the old records.
            if (d->mlngBuildType == 1 && reports::EmptiesRowsOnRefusedYear(d->mlngGridType))
                d->grdPage->SetRows(d->grdPage->FixedRows());
            platform::ui::MsgBox(QStringLiteral("年份必须是整数！"), platform::ui::vbExclamation);
            return;
        }
        QCheckBox* xj = Option(QStringLiteral("chkShowXJ"));
        QCheckBox* zj = Option(QStringLiteral("chkShowZJ"));
        // A hidden box counts as not ticked. isVisibleTo asks about the box relative to this
        // window, so the answer holds even while the window itself is not shown. The flags are
        // kept for turning pages, which uses the choice of the last run and not the present ticks.
        d->mlngShowXJ = xj->isVisibleTo(this) && xj->isChecked() ? 1 : 0;
        d->mlngShowZJ = zj->isVisibleTo(this) && zj->isChecked() ? 1 : 0;
        const bool subtotals = d->mlngShowXJ != 0;
        const bool total = d->mlngShowZJ != 0;
        // BuildPrintData copies these values into the print dictionary, so those of an earlier run
        // must not remain.
        d->mDicResult.clear();

        if (d->mlngBuildType == 1) {
            // The column list grows with the options: size and colour together with batch give
            // "CLCode,Unit,CLName,XHType,Color,SizeEx ,PiHao". The blank before the comma means
            // nothing in SQL.
            d->mstrGroupCode = d->mlngShowSizeColor != 0 ? QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ")
                                                         : QStringLiteral("CLCode,Unit,CLName,XHType ");
            if (d->mlngShowPiHao == 1)
                d->mstrGroupCode += QStringLiteral(",PiHao");
            if (!reports::HasAnalysis(d->mlngGridType))
                return;
            const reports::PanelValues panel = CurrentPanel();
            // A procedure reading dates from a panel without pickers would
            // fail inside with only a log line: the user is told here.
            if (reports::ReadsDateRange(d->mlngGridType) && !(panel.start.isValid() && panel.end.isValid()))
                throw platform::AppError(platform::errnum::InvalidArgument,
                                         QStringLiteral("该报表需要起始日期和终止日期，但没有可选的日期，无法查询！"));
            const bool onPanel = panel.conType >= 0 && panel.conType < reports::kPanels;
            // Index 0 is only a placeholder for a type outside the panels; the uses of i below
            // test onPanel first.
            const auto i = size_t(onPanel ? panel.conType : 0);
            QVariantMap options;
            for (const char* name : {"chkShowXJ", "chkShowZJ", "chkShowZero", "chkHideBF", "chkQMShowZero",
                                     "chkNotShowDel", "chkShowSizeColor", "chkShowPiHao", "chkUnitHB", "chkShowUnExec"})
                options.insert(QString::fromLatin1(name), Option(QString::fromLatin1(name))->isChecked() ? 1 : 0);
            // The stock analyses take the window's options: a box the
            // analysis hides keeps whatever tick it had, the option does not.
            options.insert(QStringLiteral("chkShowSizeColor"), d->mlngShowSizeColor != 0 ? 1 : 0);
            options.insert(QStringLiteral("chkShowPiHao"), d->mlngShowPiHao != 0 ? 1 : 0);
            options.insert(QStringLiteral("chkQMShowZero"), d->mlngQMShowZero != 0 ? 1 : 0);
            options.insert(QStringLiteral("chkNotShowDel"), d->mlngNotShowDel != 0 ? 1 : 0);
            // Braced arguments are evaluated from left to right, and GetDateCond may select the
            // current quarter in the period box. The box is passed as a pointer, so the analysis
            // sees that selection although the pointer stands earlier in the list.
            reports::AnalysisArgs args{d->mlngGridType,
                                       d->mAdoRs,
                                       *d->grdPage,
                                       PickerValue(panel.start),
                                       PickerValue(panel.end),
                                       onPanel && d->txtYear[i] ? d->txtYear[i]->text() : QString(),
                                       onPanel ? d->cmbPeriod[i] : nullptr,
                                       GetDateCond(),
                                       GetCtrlSqlCond(),
                                       GetXMName(),
                                       d->mstrGroupCode,
                                       options,
                                       subtotals,
                                       total,
                                       d->mlngTipDays,
                                       core::Today().toString(QStringLiteral("yyyy-MM-dd")),
                                       d->mDicResult,
                                       d->mAdoRsHead,
                                       QString()};
            // Passed as a function, so the stored statement is merged only if the analysis asks
            // for it.
            args.runStatement = [this] { return BuildRunSql(); };
            reports::RunAnalysis(args);
            // Without a statement the run ends here: no recordset is opened and neither paging,
            // chart nor closing log line follows.
            if (args.statement.isEmpty())
                return;
            statement = args.statement;
            // The statement of a fixed analysis is loaded page by page, whatever the paging
            // setting was before.
            d->mlngPaging = 1;
            d->mAdoRs = core::gDbAdo->OpenRs(statement, 2, 3, 3, 300);
        } else {
            if (d->mstrSqlQuery.trimmed().isEmpty())
                return;
            statement = BuildRunSql();
            d->mAdoRs = core::gDbAdo->OpenRs(statement, 2, 3, 3, 300);
        }
        // A failed open gives a null recordset; throwing here brings the connection's error text
        // to the user through the catch block.
        if (!d->mAdoRs)
            throw platform::AppError(-1, core::gDbAdo->ErrorText());
        success = RunLoad(d->mlngPaging != 0, subtotals, total);
        // Text that is no number reads as 0 and means no chart. LoadCharToGrid catches its own
        // errors, so a failing chart does not turn a loaded grid into a failed run.
        if (d->mstrChartType.trimmed().toDouble() > 0)
            LoadCharToGrid(*d->msChartRpt, d->mAdoRs.get());
    } catch (...) {
        // Taken before the log line, which clears the error.
        const QString description = core::CurrentError().Description;
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsToGrid"),
                               QStringLiteral("lAnlyType=") + QString::number(lAnlyType) +
                                   QStringLiteral(" , Err.Description"));
        platform::ui::MsgBox(description, platform::ui::vbExclamation);
    }
    if (!success)
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsToGrid"),
                               QStringLiteral("SQL=") + statement + QStringLiteral(" ,  Err.Description"));
}

// Page 2 of 5 with 93 records reads "当前页[2]共[5]页：共[93]条记录"; without a recordset the record count
// is 0.
void frmReport::ShowPageInfo() {
    const long count = d->mAdoRs ? d->mAdoRs->RecordCount() : 0;
    d->lblPageInfo->setText(QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录")
                                .arg(d->mlngCurPage)
                                .arg(d->mlngPageCount)
                                .arg(count));
}

// Moves the current page within the bounds of the last run and loads it from the recordset already
// open. Errors go to the log without a message.
void frmReport::tbrPage_ButtonClick(const QString& key) {
    try {
        if (!d->mAdoRs)
            throw platform::AppError(91, QStringLiteral("对象变量未设置"));
        if (d->mAdoRs->RecordCount() <= 0)
            platform::ui::MsgBox(QStringLiteral("无数据库记录"), platform::ui::vbOKOnly);
        if (key == QLatin1String("First")) {
            d->mlngCurPage = 1;
        } else if (key == QLatin1String("Next")) {
            if (d->mlngCurPage >= d->mlngPageCount) {
                platform::ui::MsgBox(QStringLiteral("已经是最末页了"), platform::ui::vbInformation);
                return;
            }
            ++d->mlngCurPage;
        } else if (key == QLatin1String("Pre")) {
            if (d->mlngCurPage <= 1) {
                platform::ui::MsgBox(QStringLiteral("已经是最前页了"), platform::ui::vbInformation);
                return;
            }
            --d->mlngCurPage;
        } else if (key == QLatin1String("Last")) {
            // The page count can be 0, while pages are numbered from 1.
            d->mlngCurPage = std::max(1L, d->mlngPageCount);
        }
        // The size is raised to 1 again because the box may have been emptied since the run, which
        // sets it to 0.
        mdlGridEx::LoadGridByRsSum(*d->grdPage, *d->mAdoRs, d->mlngShowXJ != 0, d->mlngShowZJ != 0, true, 0,
                                   d->mlngCurPage, std::max(1L, d->mlngPageSize));
        ShowPageInfo();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPage_ButtonClick"));
    }
}

// The page size follows the box while it holds a number (empty is 0).
void frmReport::txtPageSize_Change() {
    // Text that cannot be read keeps the previous size, which txtPageSize_Validate later puts
    // back: after 20, typing "20x" leaves 20. Fractions are cut off by the conversion to long.
    const QString text = d->txtPageSize->text().trimmed();
    if (text.isEmpty())
        d->mlngPageSize = 0;
    else if (const std::optional<double> number = core::ReadNumber(text))
        d->mlngPageSize = long(*number);
}

void frmReport::txtPageSize_Validate() {
    const QString text = d->txtPageSize->text().trimmed();
    // An empty box is accepted here; its size of 0 is raised to 1 where the pages are loaded.
    if (text.isEmpty() || core::ReadNumber(text))
        return;
    platform::ui::MsgBox(QString::fromUtf8("每页记录数必须是数字！"), platform::ui::vbExclamation);
    d->txtPageSize->setText(QString::number(d->mlngPageSize));
}

void frmReport::grdPage_BeforeEdit(int, int col, bool& cancel) {
    // Columns are matched by key, not by position, so moving them does not change which can be
    // edited. All others are refused, and cancel is left untouched for the listed ones.
    static const QStringList editable{QStringLiteral("Code"),   QStringLiteral("BillCode"), QStringLiteral("Name"),
                                      QStringLiteral("CLCode"), QStringLiteral("CLName"),   QStringLiteral("BY1"),
                                      QStringLiteral("BY2")};
    if (!editable.contains(d->grdPage->ColKey(col), Qt::CaseInsensitive))
        cancel = true;
}

void frmReport::grdPage_DblClick() { ProcSeeOrder(); }

// Draws the whole result, not just the page in the grid. The recordset must have the fields Name
// and SumCount; a null or empty one leaves the chart as it is.
void frmReport::LoadCharToGrid(platform::chart::PieChart& chart, platform::db::Recordset* rs) {
    try {
        if (d->mstrChartType.trimmed().toDouble() == 0 || !rs || rs->RecordCount() <= 0)
            return;
        chart.SetLabelFormat(QStringLiteral("0.00%"), 10);
        chart.SetColumnLabel(d->mstrAnlyName);
        std::vector<platform::chart::PieRow> rows;
        rs->MoveFirst();
        for (int i = 1; !rs->Eof(); ++i, rs->MoveNext()) {
            // The count serves as label and value: a first record named A with 12 becomes "1.
            // A[12]" with the value 12. An empty count is drawn as 0.
            const QString count = rs->Value(QStringLiteral("SumCount")).toString();
            rows.push_back({QString::number(i) + QStringLiteral(". ") + rs->Value(QStringLiteral("Name")).toString() +
                                QLatin1Char('[') + count + QLatin1Char(']'),
                            count.toDouble()});
        }
        // The loop ends behind the last record; going back leaves the shared recordset on a record
        // for its next reader.
        rs->MoveFirst();
        // Handed over only after every record was read, so an error on the way keeps the chart's
        // earlier rows.
        chart.SetRows(std::move(rows));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadCharToGrid"));
    }
}
