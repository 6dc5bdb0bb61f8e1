// The preview window: opening a template and building the view of it
// (design, preview with the data filled in, or a picture).
#include "frmPreview.h"

#include "mdlRpt.h"

#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "platform/base/AppError.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportView.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTimer>

using platform::ui::MsgBox;
namespace ui = platform::ui;

namespace {

// The busy pointer for the length of a step.
class BusyPointer {
public:
    // Qt keeps override cursors on a stack, so each set needs its own restore. The destructor
    // supplies it on early returns and exceptions too, and a BusyPointer inside another, as in
    // FillReport under OpenRptFile, nests correctly.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Works in a fixed order: settle the view, offer to save the old template, load the new one,
// snapshot it, build the view through PrintPreviewEx, then run a requested Excel export or direct
// print on the result. An lOpentype of -1 takes the view of the current tab.
void frmPreview::OpenRptFile(const QString& sFileName, long lOpentype) {
    BusyPointer busy;
    platform::report::ReportControl& c = ExcelRpt();
    try {
        QCoreApplication::processEvents();
        if (lOpentype == -1)
            lOpentype = tabRpt->currentIndex();
        AdjustRptChange(lOpentype);
        // The tab bar shows the view the window opens in.
        if (lOpentype == 0 || lOpentype == 1) {
            // OutputFilled reads mShownTab to tell a filled report from a template being edited,
            // so it has to change together with the tab bar.
            mShownTab = int(lOpentype);
            const QSignalBlocker block(tabRpt);
            tabRpt->setCurrentIndex(mShownTab);
        }
        // The question is the last operand, so it appears only when a modified, edited template is
        // open and the design view is asked for. The old file is still named by mstrRptFile here;
        // the new name is stored only after loading.
        if (!mstrRptFile.isEmpty() && c.IsModified() && mbEdited && lOpentype == 1 &&
            MsgBox(QStringLiteral("报表已经修改,是否保存更改?"), ui::vbQuestion | ui::vbYesNo) == ui::vbYes) {
            c.SaveFile(mstrRptFile);
            mbEdited = false;
        }
        // An empty name still switches tab, bars and title, but leaves the control's content
        // alone.
        if (sFileName.isEmpty())
            return;
        if (!QFileInfo::exists(sFileName)) {
            MsgBox(QStringLiteral("报表文件") + sFileName + QStringLiteral("不存在!") + QLatin1Char('\r') +
                       QStringLiteral("请拷贝相应的文件拷贝到报表格式目录下"),
                   ui::vbInformation);
            return;
        }
        chkMainSub->setChecked(c.CellUserValue(1, 1) == 1);
        // Upper-casing makes "stock.Tab" and "stock.TAB" take the same branch. With an extension
        // other than the three, nothing is loaded, opened stays true and mstrRptFile keeps its
        // name.
        const QString extension = QFileInfo(sFileName).suffix().toUpper();
        bool opened = true;
        if (extension == QLatin1String("TAB"))
            opened = c.OpenTabFile(sFileName);
        else if (extension == QLatin1String("XLS") || extension == QLatin1String("XLSX"))
            opened = c.OpenExcelFile(sFileName, 0);
        if (!opened)
            throw platform::AppError(53, QStringLiteral("打开报表文件出错!") + c.ErrorText());
        if (extension == QLatin1String("TAB") || extension == QLatin1String("XLS") || extension == QLatin1String("XLSX"))
            mstrRptFile = sFileName;
        c.TemplateLoaded();
        // User value 1 in cell (1, 1) marks a master/detail template; chkMainSub_Click writes it.
        // setChecked does not emit clicked, so that handler stays quiet here.
        chkMainSub->setChecked(c.CellUserValue(1, 1) == 1);
        ApplyFontBoxes();
        QCoreApplication::processEvents();
        // mvRptBuf is the unfilled template that PrintPreviewEx loads for the design view, so it
        // must be taken before filling. Clearing mPreFillBuf makes FillReport snapshot this
        // template instead of reloading the previous one.
        c.SaveToBuffer(mvRptBuf);
        mPreFillBuf.clear();
        PrintPreviewEx(false, lOpentype);
        if (mlngExportExcel == 1) {
            if (c.ExportExcelFile(mstrExcelFile)) {
                mPrinted = true;
                if (MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"),
                           ui::vbQuestion | ui::vbYesNo) == ui::vbYes) {
                    ui::ShellOpen(mstrExcelFile);
                    mbEdited = false;
                    mDone = true;
                    // The zero timer delays the close until control is back in the event loop,
                    // after this method has returned.
                    QTimer::singleShot(0, this, [this] { close(); });
                }
            } else {
                MsgBox(QStringLiteral("导出Excel文件失败：") + c.ErrorText(), ui::vbExclamation);
            }
        }
        if (lOpentype == 0 && mlngDirectToPrint != 0) {
            mPrinted = c.PrintDirect();
            if (!mPrinted)
                MsgBox(QStringLiteral("打印失败：") + c.ErrorText(), ui::vbExclamation);
            hide();
            mDone = true;
            QCoreApplication::processEvents();
            // The tick closes the window only once mlngLoaded is 1, which Form_Load sets after
            // this method returns.
            Timer1->start();
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("OpenRptFile"), QString::number(tabRpt->currentIndex()),
                               QString::fromUtf8(e.what()));
    }
}

void frmPreview::PrintPreviewEx(bool previewMode, long mode) {
    platform::report::ReportControl& c = ExcelRpt();
    try {
        if (mode == 1) {
            // Reloading the snapshot removes filled data and sub-report bands before the designer
            // is shown.
            c.LoadFromBuffer(mvRptBuf);
            mPreFillBuf.clear();
            c.SetDesignMode(true);
            mView->ShowDesign(true);
        } else if (mode == 0 && mbPrintPicture) {
            PrintPicture(previewMode);
        } else if (mode == 0) {
            if (FillReport()) {
                mView->ShowDesign(false);
                if (previewMode)
                    c.ShowPrintPreview(true);
                core::ProgressValue(100);
            }
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PrintPreviewEx"), QString(), QString::fromUtf8(e.what()));
    }
    // These steps stand after the catch because FillReport switches redraw off and may leave early
    // or throw.
    c.EnableRedraw(true);
    mView->setVisible(true);
    core::ProgressOff();
}

bool frmPreview::FillReport() {
    platform::report::ReportControl& c = ExcelRpt();
    // Every preview fills the template as it stood before the last fill:
    // sub-report bands and parameter texts are not added twice.
    if (mPreFillBuf.isEmpty())
        c.SaveToBuffer(mPreFillBuf);
    else
        c.LoadFromBuffer(mPreFillBuf);
    c.SetDesignMode(false);
    c.EnableRedraw(false);
    // Redraw is still off on this return; PrintPreviewEx and OutputFilled switch it on again.
    if (!BuildRptData())
        return false;
    mdlRpt::CalcRptUserValue(c, 1, mdicParms);
    BuildSubRptList();
    BusyPointer busy;
    core::ProgressOn(QStringLiteral("正在加载报表数据，请稍侯！"));
    c.BeginPreview();
    c.PreviewOption(true);
    core::ProgressValue(30);
    c.EnableFill(true);
    c.FillData();
    LoadImageCells();
    core::ProgressValue(50);
    core::ProgressOff();
    // The second progress display stays up on return, and the caller ends it with ProgressOff.
    core::ProgressOn(QStringLiteral("正在设置报表格式，请稍候！"));
    c.EnableFill(false);
    c.EnableRedraw(true);
    c.PageOption(true);
    c.EndPreview();
    return true;
}

void frmPreview::PrintPicture(bool previewMode) {
    platform::report::ReportControl& c = ExcelRpt();
    const QString file = platform::sys::ProgramDir() + QStringLiteral("/tm!!!~~~~p.jpg");
    // The file name is fixed, so the old picture is removed first; if the new save fails, the
    // earlier chart is not inserted in its place.
    QFile::remove(file);
    mpicChart.save(file, "JPG");
    c.SetDesignMode(true);
    c.SetCellText(1, 1, QString());
    c.SetRows(25);
    c.SetCols(2);
    c.InsertPictureFile(true, file, 2, 2, 2, 2);
    if (mlngPriViewType == 0) {
        c.SetDesignMode(false);
        c.FillData();
        mView->ShowDesign(false);
        if (previewMode)
            c.ShowPrintPreview(true);
        c.PictureOption(true);
        c.Refresh();
        c.EndPreview();
    }
}

void frmPreview::LoadImageCells() { mdlRpt::LoadImageCells(ExcelRpt()); }
