// The preview window's print commands: printing, saving as PDF and the print
// preview of the filled report, from the preview tab's own bar, Ctrl+P and
// the design tab's buttons alike.
#include "frmPreview.h"

#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/MainWindowProgress.h"
#include "core/UserOptions.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QToolBar>

#include <utility>

using platform::ui::MsgBox;
namespace ui = platform::ui;

// Creates tbPreview and the window-wide print key. BuildWindow calls this before it puts the bar
// into the layout, and AdjustRptChange later shows the bar in the preview view only.
void frmPreview::BuildPrintBar() {
    tbPreview = new QToolBar(this);
    tbPreview->setObjectName(QStringLiteral("tbPreview"));
    tbPreview->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, const char*> buttons[] = {
        {"PreviewPrint", "打印"}, {"PreviewPdf", "输出PDF"}, {"PreviewShow", "打印预览"}};
    for (const auto& [key, caption] : buttons) {
        QAction* action = tbPreview->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(key));
        action->setToolTip(QString::fromUtf8(caption));
        mPreviewButtons[QString::fromUtf8(key)] = action;
    }
    // Indexing the map with an unknown key would add an empty entry and give a null action, so the
    // keys used here must match the table above.
    mPreviewButtons[QStringLiteral("PreviewPrint")]->setToolTip(QStringLiteral("打印 (Ctrl+P)"));
    connect(mPreviewButtons[QStringLiteral("PreviewPrint")], &QAction::triggered, this, [this] { PrintReport(); });
    connect(mPreviewButtons[QStringLiteral("PreviewPdf")], &QAction::triggered, this, [this] { ExportPdf(); });
    connect(mPreviewButtons[QStringLiteral("PreviewShow")], &QAction::triggered, this, [this] { PrintPreviewReport(); });
    // Ctrl+P prints from either tab, whichever bar is shown.
    auto* printKey = new QAction(this);
    printKey->setObjectName(QStringLiteral("PrintShortcut"));
    printKey->setShortcut(QKeySequence::Print);
    printKey->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget. It is added to the window
    // itself because tbPreview is hidden in the design view.
    addAction(printKey);
    connect(printKey, &QAction::triggered, this, [this] { PrintReport(); });
}

// Uses find so that an unknown key gives nullptr and adds no entry to the map.
QAction* frmPreview::PreviewButton(const QString& key) const {
    const auto it = mPreviewButtons.find(key);
    return it == mPreviewButtons.end() ? nullptr : it->second;
}

// Runs output on a filled report and returns its result, or false without calling it when no file
// is open or filling fails. PrintReport, ExportPdf and PrintPreviewReport all pass through here
// and differ only in the callback.
bool frmPreview::OutputFilled(const std::function<bool(platform::report::ReportControl&)>& output) {
    platform::report::ReportControl& c = ExcelRpt();
    if (mstrRptFile.isEmpty())
        return false;
    if (mShownTab != 1) {
        // A report that is already filled is used as it stands; FillReport runs only when IsFilled
        // says no.
        const bool filled = c.IsFilled() || FillReport();
        c.EnableRedraw(true);
        core::ProgressOff();
        return filled && output(c);
    }
    // Design: the template as edited is filled for the output, then the
    // designer gets it back unfilled and still marked as changed.
    QByteArray edited;
    // The buffer is taken before filling and holds unsaved edits as well. The modified mark is
    // kept beside it so that it can be put back after the reload.
    c.SaveToBuffer(edited);
    const bool modified = c.IsModified();
    // With mPreFillBuf empty, FillReport snapshots the template as now edited. Left in place, the
    // buffer of an earlier preview would be loaded over the edits and the output would show the
    // old layout.
    const QByteArray preFill = std::exchange(mPreFillBuf, QByteArray());
    bool made = false;
    try {
        made = FillReport() && output(c);
    } catch (...) {
        // The edited template has to come back even when filling or output throws; the exception
        // then goes on to the caller, which logs it.
        c.LoadFromBuffer(edited);
        c.SetDesignMode(true);
        c.SetModified(modified);
        mPreFillBuf = preFill;
        throw;
    }
    c.EnableRedraw(true);
    core::ProgressOff();
    c.LoadFromBuffer(edited);
    c.SetDesignMode(true);
    // The mark is set after the reload and the mode change, so neither of them can alter the value
    // put back.
    c.SetModified(modified);
    mPreFillBuf = preFill;
    mView->ShowDesign(true);
    return made;
}

// mPrinted is set only after the control reports success, so a failed fill or print leaves it as
// it was.
bool frmPreview::PrintReport() {
    try {
        if (!OutputFilled([](platform::report::ReportControl& c) { return c.Print(); }))
            return false;
        mPrinted = true;
        return true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PrintReport"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}

bool frmPreview::ExportPdf() {
    try {
        // Without a title the file name serves, less its last extension only: "stock.2.tab"
        // proposes "stock.2".
        const QString name = mstrTitle.isEmpty() ? QFileInfo(mstrRptFile).completeBaseName() : mstrTitle;
        // PDF files have no kind of their own in the dialogs: the file is
        // proposed in the export folder, where the other exports go.
        const QString path = mdlFile::ShowSaveDialog(mdlFile::CombinePath(core::gDftPathOutput, name), QStringLiteral("pdf"));
        // An empty path ends the command before the report is filled.
        if (path.isEmpty())
            return false;
        QString error;
        // The error text is copied inside the callback, before OutputFilled loads the template
        // back in the design view. It stays empty when filling fails, since the callback is then
        // not run.
        const bool saved = OutputFilled([&](platform::report::ReportControl& c) {
            const bool ok = c.PrintToPdf(path);
            if (!ok)
                error = c.ErrorText();
            return ok;
        });
        if (!saved) {
            MsgBox(QStringLiteral("输出PDF文件失败：") + error, ui::vbExclamation);
            return false;
        }
        mPrinted = true;
        return true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ExportPdf"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}

bool frmPreview::PrintPreviewReport() {
    try {
        return OutputFilled([](platform::report::ReportControl& c) {
            c.ShowPrintPreview(true);
            return true;
        });
    } catch (const std::exception& e) {
        // Failures here are logged under the name PrintPreviewEx, so an entry with that name can
        // come from this method or from PrintPreviewEx itself.
        mdlFile::WriteErrorLog(this, QStringLiteral("PrintPreviewEx"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}
