/*
 * Holds the data and control pointers that the report window's methods share through `d`. Reading
 * an analysis fills the members from its table row, the option boxes and toolbar change them, and
 * running the analysis and the condition controls read them back. The per-panel arrays are indexed
 * by SqlConType, so that number must be checked before it is used as an index.
 */
#pragma once

#include "controls/ControlItems.h"
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolBar;
class QWidget;

namespace platform::chart {
class PieChart;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}

namespace reports {

// One more than the highest SqlConType, as panels run from 0 to 6.
inline constexpr int kPanels = 7;

// The report window's state: the current AnlyList row as InitAnlyInfo read
// it, the window's options and the result of the last run.
struct ReportState {
    long mlngAnlyID = 0;
    long mlngGridType = 0;
    QString mstrRptFileName;
    QString mstrSqlQuery;
    // The panel of the current analysis; a negative value stands for no panel.
    long mlngSqlConType = -1;
    platform::db::RecordsetPtr mAdoRs;
    platform::db::RecordsetPtr mAdoRsHead;
    QVariantMap mDicPrint;
    QVariantMap mDicResult;
    long mlngBuildType = 0;
    // Flag of the current analysis row. mlngRemind below is the window's own mode, which limits
    // the tree to rows with IsTip=1.
    long mlngIsTip = 0;
    long mlngShowXJ = 0;
    long mlngShowZJ = 0;
    long mlngShowZero = 0;
    long mlngQMShowZero = 0;
    // The table name is put into the SQL text that reads and updates the analysis row.
    QString mstrTableName = QStringLiteral("AnlyList");
    long mlngShowDebug = 0;
    QString mstrChartType;
    long mlngUnitHB = 0;
    long mlngShowSizeColor = 0;
    long mlngShowPiHao = 0;
    long mlngNotShowDel = 0;
    long mlngMegre = 0;
    long mlngSqlLike = 1;
    long mlngShowUnExec = 0;
    QString mstrRptGroup;
    bool mblnShowNav = true;
    QString mstrDateCode;
    QString mstrGroupCode;
    QString mstrRptIndex;
    QString mstrAnlyName;
    QString mstrCaption = QStringLiteral("报表统计");
    // A row that holds 0 is read as 30.
    long mlngTipDays = 30;
    QString mstrTableGroup;
    // Set once an analysis has been read to the end; the condition controls ignore clicks before
    // that.
    bool mblnAnlyLoaded = false;
    long mlngRemind = 0;
    long mlngClickSql = 0;
    QString mstrDayTimeStart = QStringLiteral("00:00:00");
    QString mstrTblName;
    long mlngShowHideRpt = 0;
    long mlngPaging = 0;
    long mlngPageSize = 600;
    long mlngPageCount = 0;
    long mlngCurPage = 1;
    // Replaced with a fresh object for each analysis, since the controls depend on its grid type.
    std::unique_ptr<ControlItems> mCtrlItems;
    bool loaded = false;
    bool unloaded = false;

    // Controls.
    platform::tree::TreeView* treeGroup = nullptr;
    QCheckBox* chkShowRemind = nullptr;
    platform::grid::GridControl* grdPage = nullptr;
    platform::chart::PieChart* msChartRpt = nullptr;
    QTabWidget* tabRpt = nullptr;
    QToolBar* tbrTop = nullptr;
    QToolBar* tbrPage = nullptr;
    QWidget* pageBar = nullptr;
    QComboBox* cmbFile = nullptr;
    QLineEdit* txtPageSize = nullptr;
    QLabel* lblPageInfo = nullptr;
    QPlainTextEdit* txtSql = nullptr;
    QFrame* frameSQLCon = nullptr;
    QFrame* frameShow = nullptr;
    QCheckBox* chkSqlLike = nullptr;
    QSplitter* elcMain = nullptr;
    std::array<QFrame*, kPanels> frameSql{};
    // An entry may be null when its panel has no such control, so test it before use.
    std::array<QDateTimeEdit*, kPanels> dtpStart{};
    std::array<QDateTimeEdit*, kPanels> dtpEnd{};
    std::array<QLineEdit*, kPanels> txtYear{};
    std::array<QSpinBox*, kPanels> UpDownYear{};
    std::array<QComboBox*, kPanels> cmbPeriod{};
};

} // namespace reports
