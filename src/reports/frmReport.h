#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ControlItem;
class ControlItems;
class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace platform::chart {
class PieChart;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
class Node;
}

namespace reports {
struct ReportState;
struct PanelValues;
}

// The report window's own pop-up command ids (the result grid's and the
// analysis tree's menus); the group entries use shell::Command.
enum class ReportCommand : long {
    GridColumns = 1,            // 显示隐藏列
    RecountExecuted = 2,        // 重新计算已经执行量
    HideChecked = 7,            // 隐藏选中报表
    ShowAllReports = 8,         // 显示所有报表
    MakeIssueBill = 9,          // 生成领用单
    ImportGridStyle = 11,       // 导入网格样式
    ExportGridStyle = 12,       // 导出网格样式
    ExportAllGridStyles = 13,   // 导出所有网格样式
    ImportAllGridStyles = 14,   // 导入所有网格样式
    RunRepairPlan = 15,         // 执行维修计划
    RunInspectionPlan = 16,     // 执行检验计划
    ViewFile = 17,              // 查看文件
    RecountUsableDays = 18,     // 重新计算完好利用天数
    ResetAbsentUserCounts = 19, // 初始化未上线用户次数
};

constexpr long Of(ReportCommand command) { return static_cast<long>(command); }

// The report window: the tree of analyses (AnlyList), the current analysis'
// parameter panel, condition controls and options, its result grid with
// paging and its chart. Opened as the report list or, with the reminder
// flag, as the reminder list. One window class in small files, one per
// concern, sharing ReportState.
//
// Calling order: Init, then the setters, then Form_Load (the opener does it)
// and show.
class frmReport : public QWidget {
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);
    ~frmReport() override;

    // Public interface.
    void Init(long lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav);
    void SetRemindFlag();
    void SetClickSql();
    void SetParm(long lngShowDebug);
    void SetCaption(const QString& strCaption);

    // Loading and unloading (the opener and the close call them).
    void Form_Load();
    void Form_Unload();
    bool IsLoaded() const;

    // The tree and the current analysis.
    void InitAnlyInfo(long lAnlyID, bool bShowCon);
    void treeGroup_Expand(const platform::tree::Node& node);
    void treeGroup_NodeClick(const platform::tree::Node& node);
    void SelectAnalysis(long lAnlyID); // selects the node and clicks it, as the user does
    void ReloadTree();

    // Statement and conditions.
    QString BuildRunSql();
    QString GetDateCond();
    QString GetCtrlSqlCond();
    QString GetXMName();
    QString GetTableGroup(long lGridType);
    reports::PanelValues CurrentPanel() const;
    void txtSql_Validate();

    // Running and the result.
    void LoadRsToGrid(long lAnlyType);
    void tbrPage_ButtonClick(const QString& key);
    void txtPageSize_Change();
    // A page size that is not a number is refused and the last one put back.
    void txtPageSize_Validate();
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_DblClick();
    void LoadCharToGrid(platform::chart::PieChart& chart, platform::db::Recordset* rs);
    void ProcSeeOrder();
    void ReClacAmountExec(platform::db::Recordset* rs);

    // Menus and commands.
    struct MenuItem {
        long id = 0;
        QString caption;
        bool group = false;
    };
    std::vector<MenuItem> PopupMenuItems(long iType) const;
    void ShowPopupMenu(long iType);
    void CmdBars_Execute(long id);
    bool CommandChecked(long id) const; // the Update state of a menu item

    // The top toolbar, the presets and the option boxes.
    void tbrTop_ButtonClick(const QString& key);
    void tbrTop_ButtonMenuClick(const QString& key);
    void OptionClicked(QCheckBox* box);

    // Printing the analysis: view type 0 previews the result on the template
    // of the analysis' group folder, 1 opens that template in design; with
    // the chart page current the chart goes straight to the printer.
    void ProcPrintPreview(long viewType);
    QString GetRptPath(); // the group folder of the selected node; sets mstrRptGroup
    QString GetRptFile(); // the template path in it
    // The print dictionary (mDicPrint) and the header row (mAdoRsHead).
    void BuildPrintData();

    // What the tests and the print read.
    const reports::ReportState& State() const;
    reports::ReportState& State();
    platform::tree::TreeView& treeGroup() const;
    platform::grid::GridControl& grdPage() const;
    platform::chart::PieChart& msChartRpt() const;
    ControlItems* CtrlItems() const;
    QCheckBox* Option(const QString& name) const;
    QDateTimeEdit* dtpStart(int index) const;
    QDateTimeEdit* dtpEnd(int index) const;
    QLineEdit* txtYear(int index) const;
    QComboBox* cmbPeriod(int index) const;
    QFrame* frameSql(int index) const;
    QComboBox* cmbFile() const;
    QLineEdit* txtPageSize() const;
    QLabel* lblPageInfo() const;
    QPlainTextEdit* txtSql() const;
    QTabWidget* tabRpt() const;
    QAction* ToolAction(const QString& key) const;
    QWidget* PageBar() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildTopBar();
    void BuildPanels();
    void BuildConditionRow();
    void BuildResultPage();
    void ConnectEvents();
    void SetPanelDefaults();
    void LoadTopLevel(const QString& extraCondition);
    // Widens the window to what its contents want, within the screen, and keeps it on the screen.
    void FitToScreen();
    QString ExpandCondition() const;
    void ApplyOptionsByAnalysis(long id);
    void LoadReportFiles();
    void RunPeriodPreset(const QString& key);
    void SetTipDays();
    void SetDayTimeStart();
    void ExecutePlan(const QString& planTable);
    // The windows of other folders the commands open (ReportOutsideWindows.cpp).
    void OpenColumnDesigner(long sortSettings);
    void OpenDefaultReports(long analysisID);
    void ExportResult();
    void OpenResultFile();
    void ToggleHiddenReports();
    void HideCheckedReports();
    bool SelectedNodeIsFolder() const;
    void mCtrlItems_Click(ControlItem* item);
    void mCtrlItems_GotFocus(ControlItem* item);
    bool RunLoad(bool paged, bool subtotals, bool total);
    void PrintChart();
    platform::db::RecordsetPtr ShownResult() const; // the result the grid shows, for printing
    void ShowPageInfo();
    bool IsDebugOffered() const;

    std::unique_ptr<reports::ReportState> d;
};

namespace mdlRpt {

// The shared report window: Init(lAnlyType, "AnlyList", the edition's report
// index, bShowNav), SetParm(gShowDebug), shown modeless over the main window.
void ShowReport(long lAnlyType, bool bShowNav);
// The reminder list when the user asked for it at start (setting
// ShowRemind + edition), on the analysis last viewed (TipAnlyType).
void ShowRemind();
// The reminder list whether asked for or not.
void ShowRemindEx(const QString& unused);
// The open report window, or null.
frmReport* SharedReport();

// The reminder marks of the tree: "[mark]" after the caption of every node
// whose key the marks name. The reminder pass of the equipment plans sets
// the marks (node key, mark text); none are set until it runs.
void AddTreeRemindMark(platform::tree::TreeView& tree);
// The reminder marks by node key (ID + "K"), kept for the program's run.
extern QHash<QString, QString> gDicRemind;

// One log row for every user without one in the month (month below 1: none),
// so monthly login counts list every user.
void InitUserOper(long year, long month, const QString& condition);

} // namespace mdlRpt

namespace reports {

// Registers the report window's openers (report list, reminder list).
void RegisterWindows();

// The equipment statistics the program installs at start (they live with
// the equipment analyses); an unset hook does nothing.
struct ReportHooks {
    std::function<void(long year, long month, const QString& cond)> equipDays; // 18
    std::function<void(const QString& planTable)> planStates;                  // 1203 / 1204
};
void SetReportHooks(ReportHooks hooks);
const ReportHooks& GetReportHooks();

} // namespace reports
