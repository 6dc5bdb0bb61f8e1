// The preview window: its controls, set-up, loading and closing, the main
// toolbar, the master/detail box and the switch between preview and design.
#include "frmPreview.h"

#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/ShellFontLists.h"
#include "core/UserOptions.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using platform::ui::MsgBox;
namespace ui = platform::ui;

// Only builds the controls. Data and options arrive through Init and the Set methods, and the
// report is opened by Form_Load.
frmPreview::frmPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPreview"));
    BuildWindow();
}

frmPreview::~frmPreview() = default;

// Valid only once BuildWindow has created mView, as the control belongs to that view.
platform::report::ReportControl& frmPreview::ExcelRpt() { return mView->Control(); }

QAction* frmPreview::ToolButton(const QString& key) const {
    const auto it = mButtons.find(key);
    return it == mButtons.end() ? nullptr : it->second;
}

// Adds one button whose key serves as object name, as index in mButtons and as the command passed
// to tbToolBar_ButtonClick. The key must therefore be spelled the same in all three uses.
void frmPreview::AddToolButton(const QString& key, const QString& tip) {
    QAction* action = tbToolBar->addAction(tip);
    action->setObjectName(key);
    action->setToolTip(tip);
    // Qt has already flipped a checkable action when it emits triggered, so checked is the new
    // state. A raised AutoWrap button arrives with true, and setChecked(false) raises it again.
    // setChecked emits no triggered, so the handler does not call itself.
    connect(action, &QAction::triggered, this, [this, key, action](bool checked) {
        // The word-wrap button shows the selected cell's setting; a click
        // turns the setting over without pressing or raising it.
        if (key == QLatin1String("AutoWrap") && action->isCheckable())
            action->setChecked(!checked);
        tbToolBar_ButtonClick(key);
    });
    mButtons[key] = action;
}

// The order matters: the toolbar exists before the box and list placed on it, mView before the
// first ExcelRpt call, and all bars before AdjustRptChange sets their visibility.
void frmPreview::BuildWindow() {
    setWindowTitle(QStringLiteral("报表预览"));
    // The designed size (13500 by 9750 twips): a first opening keeps it.
    resize(900, 650);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    // The keys are compared as text in tbToolBar_ButtonClick. The alignment keys need their space,
    // since "Horz " and "Vert " are tested as prefixes.
    const std::pair<const char*, const char*> buttons[] = {
        {"New", "新报表"},           {"Open", "打开"},
        {"Save", "保存"},            {"SaveAs", "另存为"},
        {"PrintPreview", "打印预览"}, {"Print", "打印"},
        {"PrintPaperSet", "页面设置"}, {"PrintSet", "打印设置"},
        {"ExportExcel", "导出Excel"}, {"Cut", "剪切"},
        {"Copy", "拷贝"},            {"Paste", "粘贴"},
        {"Bold", "粗体"},            {"Italic", "斜体"},
        {"Underline", "下划线"},      {"AutoWrap", "设置文字自动换行"},
        {"Horz Left", "居左"},       {"Horz Center", "横向居中"},
        {"Horz Right", "居右"},      {"Vert Top", "居上"},
        {"Vert Center", "纵向居中"}, {"Vert Bottom", "居下"},
        {"Line Style", "线型设置"},   {"SlashLine", "斜线设置"},
        {"ClearCellBorder", "清除画线"}, {"DrawLine", "画边框线"},
        {"ChartWizard", "图表向导"},
    };
    for (const auto& [key, tip] : buttons)
        AddToolButton(QString::fromUtf8(key), QString::fromUtf8(tip));
    // Every name here must also be in the table above, because indexing mButtons with another key
    // would give a null action.
    for (const char* checkable : {"Bold", "Italic", "Underline", "AutoWrap", "Horz Left", "Horz Center", "Horz Right",
                                  "Vert Top", "Vert Center", "Vert Bottom"})
        mButtons[QString::fromUtf8(checkable)]->setCheckable(true);

    cmbLineStyle = new QComboBox(tbToolBar);
    cmbLineStyle->setObjectName(QStringLiteral("cmbLineStyle"));
    cmbLineStyle->addItems({QStringLiteral("细线"), QStringLiteral("中线"), QStringLiteral("粗线"), QStringLiteral("点线"),
                            QStringLiteral("虚线"), QStringLiteral("点划线"), QStringLiteral("点点划线")});
    chkMainSub = new QCheckBox(QStringLiteral("是否为主从"), tbToolBar);
    chkMainSub->setObjectName(QStringLiteral("chkMainSub"));
    tbToolBar->addWidget(cmbLineStyle);
    tbToolBar->addWidget(chkMainSub);
    // clicked is emitted for the user's clicks but not for setChecked, so OpenRptFile can set the
    // box from a template without bringing up the warning.
    connect(chkMainSub, &QCheckBox::clicked, this, [this] { chkMainSub_Click(); });
    BuildDesignBars();
    // Creates tbPreview, which the layout below takes in.
    BuildPrintBar();

    tabRpt = new QTabBar(this);
    tabRpt->setObjectName(QStringLiteral("tabRpt"));
    // The order of the tabs fixes the view numbers used throughout: index 0 is preview and 1 is
    // design, the same values as the mode of AdjustRptChange and PrintPreviewEx.
    tabRpt->addTab(QStringLiteral("报表预览"));
    tabRpt->addTab(QStringLiteral("报表设计"));
    // Qt reports -1 for a click beside the tabs, and a click on the current tab changes nothing;
    // both are passed over. setCurrentIndex does not emit tabBarClicked, so tabRpt_Click runs for
    // clicks only.
    connect(tabRpt, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != tabRpt->currentIndex()) {
            tabRpt->setCurrentIndex(index);
            tabRpt_Click(index);
        }
    });

    mView = new platform::report::ReportView(this);
    // Connected once here, because later templates are loaded into this same control.
    connect(&ExcelRpt(), &platform::report::ReportControl::SelectionChanged, this, [this] { ShowCellFormat(); });
    connect(&ExcelRpt(), &platform::report::ReportControl::PreviewOpened, this, [this] { SetPreviewCaption(); });
    layout->addWidget(tbToolBar);
    layout->addWidget(tbRptEx);
    layout->addWidget(tbToolBarEx);
    layout->addWidget(tbPreview);
    layout->addWidget(tabRpt);
    // Only the view has a stretch factor, so it takes the height the bars and tabs leave over.
    layout->addWidget(mView, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks every second while it runs, until a tick finds the window done.
    Timer1->setInterval(1000);
    // Closes the window after a direct print. A tick that comes before Form_Load has set
    // mlngLoaded does nothing, and the next one tests again.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (mlngDirectToPrint == 1 && mlngLoaded == 1 && mlngPriViewType == 0) {
            Timer1->stop();
            close();
        }
    });
    AdjustRptChange(0);
}

// Stores what to open and puts the options back to their defaults. SetExportExcel and
// SetPrintPicture must therefore be called after Init, or their settings are lost, and all of them
// before Form_Load. The recordsets are only kept here; binding them to the control is done by
// SetRecordset and SetMainSubRecordSet.
void frmPreview::Init(long lPriViewType, const QString& sFileName, platform::db::DbGate11* db,
                      const platform::db::RecordsetPtr& rs, const platform::db::RecordsetPtr& rsSub) {
    mlngPriViewType = lPriViewType;
    mstrRptFile = sFileName;
    mDb = db;
    mrsMain = rs;
    mrsSub = rsSub;
    mPaddedLines = 0;
    mlngLoaded = 0;
    mbEdited = false;
    mbPrintPicture = false;
    mlngDirectToPrint = 0;
    mlngExportExcel = 0;
    mPrinted = false;
}

// The value 1 switches the export on: Form_Load then hides the window, and OpenRptFile writes
// strExcelFile once the view is built.
void frmPreview::SetExportExcel(long lngExportExcel, const QString& strExcelFile) {
    mlngExportExcel = lngExportExcel;
    mstrExcelFile = strExcelFile;
}

// The picture takes the place of the filled report in preview mode; design mode still shows the
// template. The two numbers are ignored. QImage shares its data implicitly, so later changes to
// the caller's image do not reach this one.
void frmPreview::SetPrintPicture(const QImage& picChart, long, long) {
    mbPrintPicture = true;
    mpicChart = picChart;
}

// Keys are stored in lower case, so "BillID" and "billid" are one parameter and the last value
// given wins.
void frmPreview::AddParm(const QString& sKey, const QString& sValue) {
    const QString key = sKey.toLower();
    mdicParms.remove(key);
    mdicParms.insert(key, sValue);
}

// Replaces the whole parameter map, including entries made by AddParm, so AddParm has to come
// afterwards. The keys are taken as given. The title also becomes the proposed name of a PDF file.
void frmPreview::SetParms(const QVariantMap& dicParms, const QString& strTitle, platform::grid::GridControl* grid) {
    mdicParms = dicParms;
    mstrTitle = strTitle;
    mGrid = grid;
}

// Goes straight to the control and leaves mrsMain as Init set it.
void frmPreview::SetRecordset(const platform::db::RecordsetPtr& rs) { ExcelRpt().BindRecordset(rs); }

void frmPreview::SetMainSubRecordSet(const platform::db::RecordsetPtr& rsMain, const platform::db::RecordsetPtr& rsSub) {
    ExcelRpt().BindMainSubRecordsets(rsMain, rsSub);
}

// Runs after Init and the Set methods. It restores the placement, extends the control's menu,
// fills the font lists and then opens the report.
void frmPreview::Form_Load() {
    // No tick should arrive during loading; OpenRptFile starts the timer again for a direct print.
    Timer1->stop();
    if (mlngExportExcel == 1)
        hide();
    // A placement that cannot be restored leaves the default size.
    core::PassOver([&] { mdlReg::LoadFormPos(*this, false, 0, 0, 13500, 9750); });
    platform::report::ReportControl& c = ExcelRpt();
    c.AddUserMenuItem(QString(), QString(), 3, false);
    c.AddUserMenuItem(QStringLiteral("设置取数向导"), QString::fromUtf8(platform::report::ReportView::CmdDataWizard), 1,
                      false);
    c.AddUserMenuItem(QStringLiteral("1"), QStringLiteral("1"), 3, false);
    c.AddUserMenuItem(QStringLiteral("设置单元字体"), QString::fromUtf8(platform::report::ReportView::CmdChooseFont), 1,
                      false);
    c.AddUserMenuItem(QStringLiteral("设置单元时间格式"), QString::fromUtf8(platform::report::ReportView::CmdDateFormat),
                      1, false);
    c.AddUserMenuItem(QStringLiteral("设置单元数字显示格式"),
                      QString::fromUtf8(platform::report::ReportView::CmdNumberFormat), 1, false);
    c.AddUserMenuItem(QStringLiteral("设置单元条形码"), QString::fromUtf8(platform::report::ReportView::CmdBarcode), 1,
                      false);
    c.AddUserMenuItem(QString(), QString(), 3, false);
    c.AddUserMenuItem(QStringLiteral("设置用户自定义数值"), QString::fromUtf8(platform::report::ReportView::CmdUserValue),
                      1, false);
    c.AddUserMenuItem(QStringLiteral("设置用户自定义字符串"),
                      QString::fromUtf8(platform::report::ReportView::CmdUserString), 1, false);
    // This entry is given the present AutoWrap setting as its last argument, where the other
    // entries pass false.
    c.AddUserMenuItem(QStringLiteral("设置文字自动换行"), QString::fromUtf8(platform::report::ReportView::CmdAutoWrap), 2,
                      c.AutoWrap());
    // Font lists that cannot be filled stay empty; the template keeps its own fonts.
    core::PassOver([&] {
        mdlSystem::LoadCmbFont(*cmbFontName);
        mdlSystem::LoadCmbFontSize(*cmbFontSize);
    });
    // Comes after the font lists because OpenRptFile calls ApplyFontBoxes. For an export or a
    // direct print, this one call does the whole job.
    OpenRptFile(mstrRptFile, mlngPriViewType);
    // Set last: until then chkMainSub_Click gives no warning and Timer1 does not close the window.
    mlngLoaded = 1;
}

// The flag lets the body run once, so a repeated close event does not store the placement again.
void frmPreview::Form_Unload() {
    if (mUnloaded)
        return;
    mUnloaded = true;
    core::LoggedSteps(this, QStringLiteral("Form_Unload")).Run([this] { mdlReg::SaveFormPos(*this); });
    mbEdited = false;
}

// The placement is saved while the window is still open. QDialog's own handler rejects a visible
// dialog, so done comes after it and makes the result Accepted. That result does not tell whether
// anything was printed; mPrinted records it.
void frmPreview::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
    done(QDialog::Accepted);
}

// Only true has an effect. A window hidden for an export or a direct print is not raised.
void frmPreview::SetTopmost(bool on) {
    // Above the main window while open; a command lowers it for its dialogs.
    if (on && isVisible())
        raise();
}

// Changes only the bars and the title, never the report itself. The three design bars and
// tbPreview exclude each other. A mode other than 0 or 1 leaves everything as it is.
void frmPreview::AdjustRptChange(long mode) {
    try {
        if (mode != 0 && mode != 1)
            return;
        const bool design = mode == 1;
        tbToolBar->setVisible(design);
        tbRptEx->setVisible(design);
        tbToolBarEx->setVisible(design);
        tbPreview->setVisible(!design);
        setWindowTitle(design ? QStringLiteral("报表设计") : QStringLiteral("报表预览"));
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("AdjustRptChange"), QString(), QString::fromUtf8(e.what()));
    }
}

// Runs the command whose key matches; a key without a branch does nothing. Exceptions are logged
// here, so the closing SetTopmost call is reached after a failed command too.
void frmPreview::tbToolBar_ButtonClick(const QString& key) {
    platform::report::ReportControl& c = ExcelRpt();
    SetTopmost(false);
    try {
        if (key == QLatin1String("Open")) {
            ui::FileDialogRequest request;
            request.filter = QStringLiteral("报表文件(*.tab)|*.tab");
            request.initialFolder = core::gDftPathRpt;
            if (const auto chosen = ui::OpenFileDialog(request); chosen && !chosen->isEmpty())
                if (c.OpenTabFile(chosen->first())) {
                    // The name and the design snapshot change only after a successful open, so a
                    // cancelled or failed one leaves the window on its present template.
                    mstrRptFile = c.FileName();
                    c.SaveToBuffer(mvRptBuf);
                }
        } else if (key == QLatin1String("Save")) {
            // A report whose name begins with these characters, such as "表格1", is saved under a
            // path the user picks; any other goes back to mstrRptFile.
            if (mstrRptFile.startsWith(QStringLiteral("表格"))) {
                ui::FileDialogRequest request;
                request.filter = QStringLiteral("报表文件(*.tab)|*.tab");
                request.defaultExtension = QStringLiteral("tab");
                if (const auto path = ui::SaveFileDialog(request))
                    c.SaveFile(*path);
            } else if (c.SaveFile(mstrRptFile)) {
                // The snapshot is renewed with the saved state, because PrintPreviewEx loads it
                // whenever it builds the design view.
                c.SaveToBuffer(mvRptBuf);
                MsgBox(QStringLiteral("保存文件【") + mstrRptFile + QStringLiteral("】成功！"), ui::vbInformation);
            } else {
                MsgBox(c.ErrorText(), ui::vbExclamation);
            }
        } else if (key == QLatin1String("SaveAs")) {
            // The proposal is the template folder plus the name without its last extension, so
            // "stock.tab" is offered as "stock" there.
            const QString path = mdlFile::ShowSaveDialog(
                core::gDftPathRpt + QStringLiteral("/") + QFileInfo(mstrRptFile).completeBaseName(), QStringLiteral("tab"));
            if (!path.isEmpty()) {
                // Saving a copy keeps the window on its template: the current
                // file name is the control's again.
                const QString current = c.FileName();
                if (c.SaveFile(path))
                    MsgBox(QStringLiteral("另存为文件【") + path + QStringLiteral("】成功！"), ui::vbInformation);
                // Runs whether or not the save worked, so the name is put back in either case.
                c.SetFileName(current);
            }
        } else if (key == QLatin1String("PrintPreview")) {
            PrintPreviewReport();
        } else if (key == QLatin1String("Print")) {
            PrintReport();
        } else if (key == QLatin1String("PrintPaperSet")) {
            c.PageOption(true);
            c.PageSetupDialog();
        } else if (key == QLatin1String("PrintSet")) {
            c.PrintSettingsDialog();
        } else if (key == QLatin1String("ExportExcel")) {
            const QString path = mdlFile::ShowSaveDialog(QFileInfo(mstrRptFile).completeBaseName(), QStringLiteral("xls"));
            // An empty path means the dialog was cancelled; the export is then not tried and no
            // message appears.
            if (!path.isEmpty() && !c.ExportExcelFile(path))
                MsgBox(QStringLiteral("导出Excel文件失败：") + c.ErrorText(), ui::vbExclamation);
        } else if (key == QLatin1String("Bold")) {
            // The button is set from the control after the change and not from the click, so it
            // shows what the cell really has even if the change did not take. Italic and Underline
            // work the same way.
            c.SetBold(!c.Bold());
            mButtons[key]->setChecked(c.Bold());
        } else if (key == QLatin1String("Italic")) {
            c.SetItalic(!c.Italic());
            mButtons[key]->setChecked(c.Italic());
        } else if (key == QLatin1String("Underline")) {
            c.SetUnderline(!c.Underline());
            mButtons[key]->setChecked(c.Underline());
        } else if (key == QLatin1String("AutoWrap")) {
            // The button needs no update here, as AddToolButton has already undone the press.
            c.SetAutoWrap(!c.AutoWrap());
        } else if (key.startsWith(QLatin1String("Horz "))) {
            // The end of the key picks the value: "Horz Left" gives 1, "Horz Center" 2 and
            // anything else 3. A click flips only its own button, so ShowCellFormat follows, as it
            // does on a change of selection.
            c.SetHorzAlign(key.endsWith(QLatin1String("Left")) ? 1 : key.endsWith(QLatin1String("Center")) ? 2 : 3);
            ShowCellFormat();
        } else if (key.startsWith(QLatin1String("Vert "))) {
            // Top gives 1, Center 2 and anything else 3.
            c.SetVertAlign(key.endsWith(QLatin1String("Top")) ? 1 : key.endsWith(QLatin1String("Center")) ? 2 : 3);
            ShowCellFormat();
        } else if (key == QLatin1String("Line Style")) {
            mView->LineStyleDialog();
        } else if (key == QLatin1String("SlashLine")) {
            mView->SlashLineDialog();
        }
        // "DrawLine" and "ClearCellBorder" work through their menus; "New",
        // "Cut", "Copy", "Paste" and "ChartWizard" do nothing here.
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbToolBar_ButtonClick"), QString(), QString::fromUtf8(e.what()));
    }
    SetTopmost(true);
}

// Runs for the user's clicks only. The warning is no question: the new value is written whatever
// the user does with the box.
void frmPreview::chkMainSub_Click() {
    if (mlngLoaded == 1)
        MsgBox(QStringLiteral("对于一般的打印单个出库单，入库单等应设置为主从报表，就是一条主表记录和一个从表记录，切勿随意更改！"),
               ui::vbExclamation);
    // The setting belongs to the template, also while a report is shown.
    const double value = chkMainSub->isChecked() ? 1 : 0;
    // The template cell is written directly, and a null result from Edit is skipped.
    if (platform::report::Cell* cell = ExcelRpt().Template().Edit(1, 1))
        cell->userValue = value;
    // The range is the single cell (1, 1), where OpenRptFile looks for the value 1 when it sets
    // the box.
    ExcelRpt().SetCellUserValue(1, 1, 1, 1, value);
}
