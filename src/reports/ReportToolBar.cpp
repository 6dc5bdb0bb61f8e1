// The top toolbar: running the analysis, the period presets, export and
// print, the report settings (default report files, reminder days, the
// business day's start) and the option boxes.
#include "ReportSettings.h"
#include "ReportState.h"
#include "frmReport.h"

#include "admin/DayTimeStartInput.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/DatePeriods.h"
#include "core/ErrorLog.h"
#include "core/mdlReg.h"
#include "grid/GridRowOperations.h"
#include "platform/db/DbGate11.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>

// Keys are compared in lower case. Exceptions from the actions end here in the error log.
void frmReport::tbrTop_ButtonClick(const QString& key) {
    const QString lower = key.toLower();
    try {
        if (lower == QLatin1String("find")) {
            // The folder test applies while the tree is shown; without it the window holds one
            // analysis and runs it directly.
            if (d->mblnShowNav && SelectedNodeIsFolder())
                platform::ui::MsgBox(QStringLiteral("请选择 要查询的报表！"), platform::ui::vbExclamation);
            else
                LoadRsToGrid(d->mlngAnlyID);
        } else if (lower == QLatin1String("export")) {
            ExportResult();
        } else if (lower == QLatin1String("printpreview")) {
            ProcPrintPreview(0);
        } else if (lower == QLatin1String("set")) {
            // 0 stands in place of an analysis ID here, while the "dftrpt" menu entry passes the
            // current one.
            OpenDefaultReports(0);
        } else if (lower == QLatin1String("exit")) {
            close();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

// Handles the named entries itself and passes the rest on as period presets. It also catches what
// SetTipDays throws for a wrong entry.
void frmReport::tbrTop_ButtonMenuClick(const QString& key) {
    const QString lower = key.toLower();
    try {
        if (lower == QLatin1String("rptdesign")) {
            ProcPrintPreview(1);
        } else if (lower == QLatin1String("dftrpt")) {
            OpenDefaultReports(d->mlngAnlyID);
        } else if (lower == QLatin1String("settipdays")) {
            SetTipDays();
        } else if (lower == QLatin1String("setbc")) {
            SetDayTimeStart();
        } else {
            RunPeriodPreset(key);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

// Turns a menu key into a period, writes it to the current panel's pickers and runs the analysis.
void frmReport::RunPeriodPreset(const QString& key) {
    // The period depends on the start of the business day as well as on the current time, so a
    // changed DayTimeStart takes effect with the next preset.
    const std::optional<core::Period> period =
        core::MenuPeriod(key, core::Now(), reports::DayStartTime(d->mstrDayTimeStart));
    // A key that names no period ends here without a message.
    if (!period)
        return;
    const long panel = d->mlngSqlConType;
    // These panels take their period from pickers. For the others no date is changed and the
    // analysis runs with what the panel holds.
    if (panel == 0 || panel == 2 || panel == 3 || panel == 4) {
        d->dtpStart[size_t(panel)]->setDateTime(period->begin);
        d->dtpEnd[size_t(panel)]->setDateTime(period->end);
    }
    // Tested after the pickers are set, so the chosen dates stay in place when the user then picks
    // a report.
    if (SelectedNodeIsFolder()) {
        platform::ui::MsgBox(QStringLiteral("请选择 要查询的报表！"), platform::ui::vbExclamation);
        return;
    }
    LoadRsToGrid(d->mlngAnlyID);
}

// Asks for the days ahead of a reminder and stores them in the current analysis row. An entry of 0
// is read back as 30 when InitAnlyInfo next loads the row.
void frmReport::SetTipDays() {
    const QString answer = platform::ui::InputBox(QStringLiteral("请输入相应提前提醒天数"), QStringLiteral("提醒设置"),
                                                  QString::number(d->mlngTipDays));
    if (answer.trimmed().isEmpty())
        return;
    bool ok = false;
    const long days = answer.trimmed().toLong(&ok);
    // "3 days" or "2.5" is refused as a whole; the throw leaves both the member and the row
    // unchanged.
    if (!ok)
        throw std::invalid_argument("TipDays");
    d->mlngTipDays = days;
    // A table name cannot be a statement parameter, so it is joined into the text; the values go
    // as parameters.
    core::gDbSys->ExecSqlParams(QStringLiteral("Update ") + d->mstrTableName + QStringLiteral(" Set TipDays=? Where ID=?"),
                                {qlonglong(days), qlonglong(d->mlngAnlyID)}, 600);
}

// Unlike the reminder days, this value is a program setting saved through mdlReg and does not
// belong to one analysis.
void frmReport::SetDayTimeStart() {
    QWidget* owner = reports::MainWindow();
    const std::optional<QString> time = admin::AskDayTimeStart(d->mstrDayTimeStart, owner ? owner : this);
    if (!time)
        return;
    d->mstrDayTimeStart = *time;
    mdlReg::SaveRegSetting(QStringLiteral("DayTimeStart"), *time);
}

// The box's object name selects the member to change, so renaming a box in the window's setup cuts
// its link to the option without an error.
void frmReport::OptionClicked(QCheckBox* box) {
    if (!box)
        return;
    const long value = box->isChecked() ? 1 : 0;
    const QString name = box->objectName();
    // Writes an option to the current analysis row. A failed write is swallowed: the choice then
    // holds in this window but is not kept in the table.
    auto store = [this, value](const char* column) {
        try {
            core::gDbSys->ExecSqlParams(QStringLiteral("Update ") + d->mstrTableName + QStringLiteral(" Set ") +
                                            QString::fromLatin1(column) + QStringLiteral(" = ? Where ID=?"),
                                        {qlonglong(value), qlonglong(d->mlngAnlyID)}, 600);
        } catch (...) {
        }
    };
    // The ShowXJ and ShowZJ choices are saved with the analysis; the options further down change
    // the window's state alone.
    if (name == QLatin1String("chkShowXJ")) {
        d->mlngShowXJ = value;
        store("ShowXJ");
    } else if (name == QLatin1String("chkShowZJ")) {
        d->mlngShowZJ = value;
        store("ShowZJ");
    } else if (name == QLatin1String("chkShowPiHao")) {
        d->mlngShowPiHao = value;
        // Takes effect at once on the shown grid, without running the analysis again.
        mdlGridEx::SetGridColHidden(*d->grdPage, QStringLiteral("PiHao"), value == 0);
    } else if (name == QLatin1String("chkShowSizeColor")) {
        d->mlngShowSizeColor = value;
        mdlGridEx::SetGridColHidden(*d->grdPage, QStringLiteral("Color"), value == 0);
        mdlGridEx::SetGridColHidden(*d->grdPage, QStringLiteral("SizeEx"), value == 0);
    } else if (name == QLatin1String("chkQMShowZero")) {
        // From here on the branches just set the member; the rows already in the grid are left as
        // they are.
        d->mlngQMShowZero = value;
    } else if (name == QLatin1String("chkNotShowDel")) {
        d->mlngNotShowDel = value;
    } else if (name == QLatin1String("chkShowZero")) {
        d->mlngShowZero = value;
    } else if (name == QLatin1String("chkMegre")) {
        d->mlngMegre = value;
    } else if (name == QLatin1String("chkSqlLike")) {
        d->mlngSqlLike = value;
    } else if (name == QLatin1String("chkUnitHB")) {
        d->mlngUnitHB = value;
    } else if (name == QLatin1String("chkShowUnExec")) {
        d->mlngShowUnExec = value;
    }
}
