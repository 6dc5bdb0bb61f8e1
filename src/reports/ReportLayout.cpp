// The report window's controls: the tree pane beside the working pane, the
// top bar with its toolbar and the seven parameter panels, the condition
// row with the option boxes, and the result tabs (grid with its page bar,
// chart).
#include "ReportState.h"
#include "frmReport.h"

#include "controls/FlowLayout.h"
#include "platform/chart/PieChart.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "startup/AccountSetGridSetup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using reports::kPanels;
using reports::ReportState;

namespace {

// A key and its caption, used for the period menu, the option boxes and the page buttons. Both
// point to string literals, which last as long as the program, so copies are cheap and nothing is
// freed.
struct Preset {
    // Plain ASCII. It becomes the object name by which the control is found again, and for buttons
    // also the argument of the click handler, so changing it breaks both.
    const char* key;
    // UTF-8 text for display; it has to go through Utf8().
    const char* caption;
};

// The period menu of the query button.
const Preset kPresets[] = {
    {"DayCur", "当日报表"},   {"DayPre", "昨天报表"},      {"DayPrePre", "前天报表"}, {"DayThree", "最近3天"},
    {"Week", "最近一周"},     {"lastweek", "上周报表"},    {"thisweek", "本周至今"},  {"MonthCur", "本月至今"},
    {"MonthOne", "上月报表"}, {"HalfYear", "本年度上半年"}, {"halfyearnext", "本年度下半年"},
    {"Year", "本年至今"},     {"AllDate", "建账至今"},
};

// The option boxes of frameShow, by name and caption.
const Preset kOptions[] = {
    {"chkShowXJ", "显示小计"},
    {"chkShowZJ", "显示总计"},
    {"chkShowZero", "本期发生额为0不显示"},
    {"chkQMShowZero", "不显示期末数量为0的商品"},
    {"chkUnitHB", "单位合并汇总"},
    {"chkShowSizeColor", "按颜色尺寸统计"},
    {"chkShowPiHao", "按批号统计"},
    {"chkShowUnExec", "仅显示未执行数量"},
    {"chkHideBF", "不显示报废资产"},
    {"chkNotShowDel", "不显示已删除物料"},
    {"chkMegre", "自动合并相同内容"},
};

// The captions are UTF-8 bytes. Read as Latin-1, each Chinese character would come out as three
// wrong ones.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Makes a picker without a place or a value: the caller adds it to a layout and SetPanelDefaults
// sets its date. The format also limits what can be edited; with "yyyy-MM" the day stays in the
// value, unseen.
QDateTimeEdit* Picker(QWidget* parent, const QString& name, const QString& format) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(format);
    picker->setCalendarPopup(true);
    return picker;
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(Utf8(text), parent); }

} // namespace

// The state comes first because the builders store their widgets in it, and the signals are
// connected last because the widgets must exist by then. Nothing is read from settings or the
// database here; Form_Load does that.
frmReport::frmReport(QWidget* parent) : QWidget(parent), d(std::make_unique<ReportState>()) {
    setObjectName(QStringLiteral("frmReport"));
    // Closing only hides the window. The object lives on until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildLayout();
    ConnectEvents();
    resize(1000, 640);
}

// Defined here, where ReportState is a complete type, as unique_ptr needs it to delete one. The
// state goes before the base class deletes the child widgets, so it only points to them and does
// not own them.
frmReport::~frmReport() = default;

// Puts together what the four other builders make. Each of them leaves its widgets in the state,
// so it has to run before the line that adds them to a layout.
void frmReport::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    d->elcMain = new QSplitter(Qt::Horizontal, this);
    d->elcMain->setObjectName(QStringLiteral("elcMain"));
    outer->addWidget(d->elcMain);

    auto* left = new QWidget(d->elcMain);
    left->setObjectName(QStringLiteral("elcLeft"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    d->treeGroup = new platform::tree::TreeView(left);
    d->treeGroup->setObjectName(QStringLiteral("treeGroup"));
    leftLayout->addWidget(d->treeGroup);
    d->chkShowRemind = new QCheckBox(Utf8("启动时自动显示提醒内容"), left);
    d->chkShowRemind->setObjectName(QStringLiteral("chkShowRemind"));
    // Shown by Form_Load when the window opens for reminders.
    d->chkShowRemind->setVisible(false);
    leftLayout->addWidget(d->chkShowRemind);

    auto* work = new QWidget(d->elcMain);
    auto* workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(work);
    top->setObjectName(QStringLiteral("elcTop"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    workLayout->addWidget(top);
    // The bar is first made a child of the window; adding it to the layout below moves it under
    // the top widget. The panels, the condition row and the tabs change parents in the same way.
    BuildTopBar();
    topLayout->addWidget(d->tbrTop);
    BuildPanels();
    // The panels stand side by side in one row. Hidden ones take no room, so the one in use moves
    // up against the toolbar.
    for (QFrame* panel : d->frameSql)
        topLayout->addWidget(panel);
    topLayout->addStretch(1);
    BuildConditionRow();
    // The row itself is not kept in the state and is reached through its child, so frameSQLCon has
    // to stay a direct child of the row.
    workLayout->addWidget(d->frameSQLCon->parentWidget());
    BuildResultPage();
    workLayout->addWidget(d->tabRpt, 1);
    left->setMinimumWidth(160);
    // With stretch 0 against 1, extra width goes to the working pane when the window grows, and
    // the tree keeps its own.
    d->elcMain->setStretchFactor(0, 0);
    d->elcMain->setStretchFactor(1, 1);
    // Together the 1000 pixels the constructor gives the window. Form_Load sets the sizes anew.
    d->elcMain->setSizes({240, 760});
}

// Each button and menu entry carries its key as object name. The same key goes to the click
// handler and is what ToolAction searches for.
void frmReport::BuildTopBar() {
    d->tbrTop = new QToolBar(this);
    d->tbrTop->setObjectName(QStringLiteral("tbrTop"));
    d->tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto addAction = [this](const QString& key, const QString& caption, const QString& tip = QString()) {
        QAction* action = d->tbrTop->addAction(caption);
        action->setObjectName(key);
        action->setToolTip(tip.isEmpty() ? caption : tip);
        // The key is copied into the handler, which outlives this function and its local strings.
        connect(action, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
        return action;
    };
    // Gives an existing button a drop-down. The menu belongs to the window, not to the toolbar,
    // which is why ToolAction searches in two places.
    auto addMenu = [this](QAction* action, const std::vector<std::pair<QString, QString>>& items) {
        auto* menu = new QMenu(this);
        for (const auto& [key, caption] : items) {
            QAction* item = menu->addAction(caption);
            item->setObjectName(key);
            // The key is copied under its own name because it comes from a structured binding over
            // a list that is gone by the time of the click.
            connect(item, &QAction::triggered, this, [this, key = key] { tbrTop_ButtonMenuClick(key); });
        }
        action->setMenu(menu);
        // The toolbar makes a button only for an action it already holds, so addAction has to come
        // first. In this mode the button's face runs the action itself and only the arrow opens
        // the menu.
        if (auto* button = qobject_cast<QToolButton*>(d->tbrTop->widgetForAction(action)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    };

    std::vector<std::pair<QString, QString>> presets;
    for (const Preset& preset : kPresets)
        presets.emplace_back(QString::fromLatin1(preset.key), Utf8(preset.caption));
    addMenu(addAction(QStringLiteral("Find"), Utf8("查询")), presets);
    // The separator gets a name too, so ToolAction can find it like a button.
    d->tbrTop->addSeparator()->setObjectName(QStringLiteral("impSep"));
    addAction(QStringLiteral("Export"), Utf8("导出"), Utf8("导出到Excel"));
    addMenu(addAction(QStringLiteral("PrintPreview"), Utf8("打印")), {{QStringLiteral("RptDesign"), Utf8("报表设置")}});
    d->cmbFile = new QComboBox(this);
    d->cmbFile->setObjectName(QStringLiteral("cmbFile"));
    d->cmbFile->setMinimumWidth(120);
    d->tbrTop->addWidget(d->cmbFile);
    addMenu(addAction(QStringLiteral("Set"), Utf8("设置")), {{QStringLiteral("dftrpt"), Utf8("设置缺省报表")},
                                                          {QStringLiteral("settipdays"), Utf8("设置提前提醒天数")},
                                                          {QStringLiteral("setbc"), Utf8("设置班次时间")}});
    addAction(QStringLiteral("Exit"), Utf8("退出"));
    // The shared pictures of the buttons' keys.
    startup::SetAccountSetToolBarImages(*d->tbrTop);
}

// Each panel asks for the report's time span in its own way. A panel makes only the controls it
// needs, so code that takes a panel's number must expect some of them to be absent.
void frmReport::BuildPanels() {
    for (int i = 0; i < kPanels; ++i) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("frameSql%1").arg(i));
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        d->frameSql[size_t(i)] = panel;
        const auto index = size_t(i);
        // These helpers capture by reference, which works because they are called within the same
        // turn of the loop. Handlers that stay connected copy the index instead.
        auto addRange = [&](const QString& format, bool startVisible) {
            QLabel* startLabel = Caption(panel, "起始日期：");
            d->dtpStart[index] = Picker(panel, QStringLiteral("dtpStart%1").arg(i), format);
            layout->addWidget(startLabel);
            layout->addWidget(d->dtpStart[index]);
            startLabel->setVisible(startVisible);
            // A hidden start picker still exists and holds a value. Panel 4 uses this:
            // SetPanelDefaults sets its start to 1900-01-01, and the user sees only the end date.
            d->dtpStart[index]->setVisible(startVisible);
            layout->addWidget(Caption(panel, "终止日期："));
            d->dtpEnd[index] = Picker(panel, QStringLiteral("dtpEnd%1").arg(i), format);
            layout->addWidget(d->dtpEnd[index]);
        };
        auto addYear = [&] {
            layout->addWidget(Caption(panel, "年份："));
            d->txtYear[index] = new QLineEdit(panel);
            d->txtYear[index]->setObjectName(QStringLiteral("txtYear%1").arg(i));
            d->txtYear[index]->setMaximumWidth(60);
            layout->addWidget(d->txtYear[index]);
            d->UpDownYear[index] = new QSpinBox(panel);
            d->UpDownYear[index]->setObjectName(QStringLiteral("UpDownYear%1").arg(i));
            // The narrow width leaves room for little more than the arrows; the year is shown and
            // typed in the text box beside it, which does not have this range. That is why
            // CmdBars_Execute checks the year again.
            d->UpDownYear[index]->setRange(1900, 9999);
            d->UpDownYear[index]->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            d->UpDownYear[index]->setMaximumWidth(20);
            layout->addWidget(d->UpDownYear[index]);
            // Fires only when the value really changes, so setting the year it already holds
            // leaves the text as it was.
            connect(d->UpDownYear[index], &QSpinBox::valueChanged, this,
                    [this, index](int value) { d->txtYear[index]->setText(QString::number(value)); });
        };
        auto addPeriod = [&] {
            layout->addWidget(Caption(panel, "时期："));
            d->cmbPeriod[index] = new QComboBox(panel);
            d->cmbPeriod[index]->setObjectName(QStringLiteral("cmbPeriod%1").arg(i));
            layout->addWidget(d->cmbPeriod[index]);
        };
        // Panels 0 and 2 take a span to the second, 3 a span of months, 4 an end only, 5 a year,
        // and 1 and 6 a year with a period, which SetPanelDefaults fills with months for 1 and
        // quarters for 6.
        switch (i) {
        case 0:
        case 2: addRange(QStringLiteral("yyyy-MM-dd HH:mm:ss"), true); break;
        case 3: addRange(QStringLiteral("yyyy-MM"), true); break;
        case 4: addRange(QStringLiteral("yyyy-MM-dd HH:mm:ss"), false); break;
        case 1:
        case 6:
            addYear();
            addPeriod();
            break;
        case 5: addYear(); break;
        default: break;
        }
        // All panels start hidden.
        panel->setVisible(false);
    }
}

// The row's parts from top to bottom: the condition frame with the fuzzy-search box, the option
// boxes, and the statement box.
void frmReport::BuildConditionRow() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("elcSqlCont"));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(2, 0, 2, 0);
    auto* line = new QHBoxLayout();
    layout->addLayout(line);
    d->frameSQLCon = new QFrame(row);
    d->frameSQLCon->setObjectName(QStringLiteral("frameSQLCon"));
    // Keeps the line's height while the frame has no controls in it.
    d->frameSQLCon->setMinimumHeight(30);
    line->addWidget(d->frameSQLCon, 1);
    d->chkSqlLike = new QCheckBox(Utf8("模糊查询"), row);
    d->chkSqlLike->setObjectName(QStringLiteral("chkSqlLike"));
    line->addWidget(d->chkSqlLike);
    d->frameShow = new QFrame(row);
    d->frameShow->setObjectName(QStringLiteral("frameShow"));
    // The boxes an analysis offers fill as many lines as the pane's width asks.
    auto* show = new controls::FlowLayout(d->frameShow, 12);
    show->setContentsMargins(0, 0, 0, 0);
    for (const Preset& option : kOptions) {
        auto* box = new QCheckBox(Utf8(option.caption), d->frameShow);
        // The name is what Option() looks up, so it must be unique within frameShow.
        box->setObjectName(QString::fromLatin1(option.key));
        show->addWidget(box);
        // The clicked signal comes from the user, not from setChecked, so restoring the stored
        // ticks in Form_Load does not set off OptionClicked.
        connect(box, &QCheckBox::clicked, this, [this, box] { OptionClicked(box); });
    }
    connect(d->chkSqlLike, &QCheckBox::clicked, this, [this] { OptionClicked(d->chkSqlLike); });
    layout->addWidget(d->frameShow);
    d->txtSql = new QPlainTextEdit(row);
    d->txtSql->setObjectName(QStringLiteral("txtSql"));
    d->txtSql->setMaximumHeight(80);
    // Form_Load shows it where IsDebugOffered allows.
    d->txtSql->setVisible(false);
    layout->addWidget(d->txtSql);
}

void frmReport::BuildResultPage() {
    d->tabRpt = new QTabWidget(this);
    d->tabRpt->setObjectName(QStringLiteral("tabRpt"));
    auto* page = new QWidget(d->tabRpt);
    page->setObjectName(QStringLiteral("elcPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    d->grdPage = new platform::grid::GridControl(page);
    d->grdPage->setObjectName(QStringLiteral("grdPage"));
    layout->addWidget(d->grdPage, 1);

    d->pageBar = new QWidget(page);
    auto* bar = new QHBoxLayout(d->pageBar);
    bar->setContentsMargins(0, 0, 0, 0);
    d->tbrPage = new QToolBar(d->pageBar);
    d->tbrPage->setObjectName(QStringLiteral("tbrPage"));
    // The buttons pass their key on, as the top bar's do, but to tbrPage_ButtonClick.
    for (const Preset& button : {Preset{"First", "首页"}, Preset{"Pre", "前页"}, Preset{"Next", "后页"},
                                 Preset{"Last", "末页"}}) {
        QAction* action = d->tbrPage->addAction(Utf8(button.caption));
        const QString key = QString::fromLatin1(button.key);
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, [this, key] { tbrPage_ButtonClick(key); });
    }
    bar->addWidget(d->tbrPage);
    bar->addWidget(Caption(d->pageBar, "每页记录数"));
    d->txtPageSize = new QLineEdit(d->pageBar);
    d->txtPageSize->setObjectName(QStringLiteral("txtPageSize"));
    d->txtPageSize->setMaximumWidth(60);
    bar->addWidget(d->txtPageSize);
    // Fires at every keystroke and also when code sets the text, so Form_Load's setText runs it as
    // well. The check in txtPageSize_Validate waits until Enter is pressed or the box loses the
    // focus.
    connect(d->txtPageSize, &QLineEdit::textChanged, this, [this] { txtPageSize_Change(); });
    connect(d->txtPageSize, &QLineEdit::editingFinished, this, [this] { txtPageSize_Validate(); });
    d->lblPageInfo = new QLabel(Utf8("当前页"), d->pageBar);
    d->lblPageInfo->setObjectName(QStringLiteral("lblPageInfo"));
    bar->addWidget(d->lblPageInfo, 1);
    layout->addWidget(d->pageBar);
    d->pageBar->setVisible(false);
    d->tabRpt->addTab(page, Utf8("报表"));

    d->msChartRpt = new platform::chart::PieChart(d->tabRpt);
    d->tabRpt->addTab(d->msChartRpt, Utf8("图表"));
    // Without the tab bar the user cannot change pages; code does it through tabRpt, where 0 is
    // the report and 1 the chart.
    d->tabRpt->tabBar()->setVisible(false);
}

// Hands out the live state, not a copy; the reference is good only as long as the window.
const ReportState& frmReport::State() const { return *d; }
ReportState& frmReport::State() { return *d; }
platform::tree::TreeView& frmReport::treeGroup() const { return *d->treeGroup; }
platform::grid::GridControl& frmReport::grdPage() const { return *d->grdPage; }
platform::chart::PieChart& frmReport::msChartRpt() const { return *d->msChartRpt; }
ControlItems* frmReport::CtrlItems() const { return d->mCtrlItems.get(); }
// Two boxes lie outside frameShow and are named one by one; the rest are found among its children.
// An unknown name gives null, and Form_Load uses the result untested, so its names must match
// those in kOptions.
QCheckBox* frmReport::Option(const QString& name) const {
    if (name == QLatin1String("chkShowRemind"))
        return d->chkShowRemind;
    if (name == QLatin1String("chkSqlLike"))
        return d->chkSqlLike;
    return d->frameShow->findChild<QCheckBox*>(name);
}
// The range is tested before the conversion to size_t, where -1 would become a huge index. The
// other accessors by panel number do the same.
QDateTimeEdit* frmReport::dtpStart(int index) const { return index >= 0 && index < kPanels ? d->dtpStart[size_t(index)] : nullptr; }
QDateTimeEdit* frmReport::dtpEnd(int index) const { return index >= 0 && index < kPanels ? d->dtpEnd[size_t(index)] : nullptr; }
QLineEdit* frmReport::txtYear(int index) const { return index >= 0 && index < kPanels ? d->txtYear[size_t(index)] : nullptr; }
QComboBox* frmReport::cmbPeriod(int index) const { return index >= 0 && index < kPanels ? d->cmbPeriod[size_t(index)] : nullptr; }
QFrame* frmReport::frameSql(int index) const { return index >= 0 && index < kPanels ? d->frameSql[size_t(index)] : nullptr; }
QComboBox* frmReport::cmbFile() const { return d->cmbFile; }
QLineEdit* frmReport::txtPageSize() const { return d->txtPageSize; }
QLabel* frmReport::lblPageInfo() const { return d->lblPageInfo; }
QPlainTextEdit* frmReport::txtSql() const { return d->txtSql; }
QTabWidget* frmReport::tabRpt() const { return d->tabRpt; }
QWidget* frmReport::PageBar() const { return d->pageBar; }
// Ignores case, so "find" gets the button named "Find". The toolbar is searched before the menus,
// the first match wins, and an unknown key gives null.
QAction* frmReport::ToolAction(const QString& key) const {
    for (QAction* action : d->tbrTop->findChildren<QAction*>())
        if (action->objectName().compare(key, Qt::CaseInsensitive) == 0)
            return action;
    for (QMenu* menu : findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->objectName().compare(key, Qt::CaseInsensitive) == 0)
                return action;
    return nullptr;
}
