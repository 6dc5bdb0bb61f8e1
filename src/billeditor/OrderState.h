#pragma once
#include "dlgOrder.h"

#include "FrontDeskMode.h"
#include "controls/PaneSizes.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QRadioButton;
class QSplitter;
namespace controls {
class CellDatePicker;
class DateBox;
}
class clsFee;
class QPlainTextEdit;

// The editor's state, shared by the files of the window.
struct dlgOrder::Private {
    // Opening parameters.
    long mlngID = 0;
    long mlngModal = 0;
    long mlngObjID = 0;
    QString mstrMsg;
    long mlngNeedAuth = 0;
    long mlngMsgID = 0;
    long mlngSeeMode = 0;
    long mlngAuthMode = 0;
    shell::ListPickReceiver* receiver = nullptr;

    // The bill kind (its OrderList row).
    long mlngOrderType = 0;
    long mlngGridType = 0;
    long mlngGridTypeC = 0;
    long mlngGridTypeD = 0;
    QString mstrCaption;
    long mlngBusinessType = 0;
    long mlngInOutType = 0;
    QString mstrPreCode;
    long mlngRelGridType = 0;
    QString mstrParentPath;
    QString mstrRptFileName;
    QString mstrTableGroup;
    QString mstrTableGroupEx;
    QString mstrTableName;
    QString mstrTableDetail;
    QString mstrTableSubView;
    QString mstrFormat;
    long mlngPropType = 0;

    // The bill being edited.
    clsOrderPtr mcOrder;
    clsOrderPtr mcOrderOld;
    // The stored bill as read (header and lines as text) and the operation
    // log's last row then.
    QString mStoredPrint;
    qlonglong mLogMark = 0;
    long mlngOrderID = 0;
    long mlngOperType = 0;
    bool mbChanged = false;
    bool mbSaved = false;
    bool mbNeedCalc = false;
    bool mbCKChanged = false;
    std::vector<clsMtlPtr> pendingLines;
    // The product line of an assembly bill (SerailMtl).
    clsMtlPtr productLine;

    // Window state.
    bool mbLoaded = false;
    bool built = false;
    // A save, delete or void is running: no second command starts meanwhile.
    bool busy = false;
    // The user gave the unsaved entries up before the close: ask nothing more.
    bool dropChanges = false;
    std::unique_ptr<ControlItems> mCtrlItems;

    // Controls.
    QToolBar* tbrTop0 = nullptr;
    QToolBar* tbrTop1 = nullptr;
    QToolBar* tbrTop2 = nullptr; // printing: the print button and where it prints
    QHash<QString, QAction*> buttons;
    QFrame* frameLine = nullptr;
    QPlainTextEdit* txtRemark[3] = {nullptr, nullptr, nullptr};
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtBillMan = nullptr;
    QLineEdit* txtBillDate = nullptr;
    QLineEdit* txtAuthMan = nullptr;
    QLineEdit* txtAuthDate = nullptr;
    controls::DateBox* dtpDate = nullptr;
    QLabel* lblFlag = nullptr;
    QLabel* lblFlagF = nullptr;
    QLabel* lblSFK = nullptr;
    platform::grid::GridControl* grdPage = nullptr;
    platform::grid::GridControl* grdSum = nullptr;
    platform::grid::GridControl* grdDetail = nullptr;
    platform::grid::GridControl* grdDetailSum = nullptr;

    // Lines, header keys and commands.
    clsMtlPtr mcMtl;         // the goods of the header goods fields
    QString mstrPosCode;     // the location code of batch-number scanning
    QString mstrBarCodeSep = QStringLiteral("Tab键");
    long mlngBarCodeMode = 0;
    long mlngPrintDirect = 0;
    long mlngPrintMergeCode = 0;
    QRadioButton* optInputMode[2] = {nullptr, nullptr};
    QFrame* frameInput[2] = {nullptr, nullptr};
    QLineEdit* txtBarCode = nullptr;
    QComboBox* cmbSep = nullptr;
    QCheckBox* chkBarCodeMode = nullptr;
    QLineEdit* txtCLCode = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtPrice = nullptr;
    QLineEdit* txtCLName = nullptr;
    QComboBox* cmbUnit = nullptr;
    // Second share: a goods item picked for the code-entry row (1 until it
    // arrives) and the last one handed to the header.
    long mlngSelToInput = 0;
    QString mstrSelField;
    QToolBar* tbrLines = nullptr;
    QToolBar* tbrRelOper = nullptr;
    controls::CellDatePicker* dtPick = nullptr;
    QLabel* lblTip = nullptr;
    long mlngPickRow = -1;
    long mlngPickCol = -1;
    bool pickOpening = false;
    QToolBar* tbrOptions = nullptr;
    QCheckBox* chkShowFZInPut = nullptr;
    QCheckBox* chkMergeCode = nullptr;
    QCheckBox* chkPriintDirect = nullptr;
    QCheckBox* chkPrintCM = nullptr;
    QCheckBox* chkPrintGroup = nullptr;
    QCheckBox* chkGCLInPutType = nullptr;
    QComboBox* cmbFile = nullptr;
    long mlngPrintGroup = 0;
    // The front desk's door-card and code options, kept as stored for a
    // plain bill (the front desk shows and remembers its own boxes).
    long mlngBCard = 0;
    long mlngShowCode = 1;
    long mlngShowFZInPut = 0;
    QSplitter* elcGrid = nullptr;
    // The attachment pane.
    QWidget* elcPic = nullptr;
    QListWidget* lstProp = nullptr;
    // The row whose timed quantity 修改数量 opens for typing, while it opens.
    int timedAmountRow = -1;

    // Front-desk mode (InitEx): the mode the front desk supplied, and the
    // panes of its layout beside the lines.
    bool mbHotelMode = false;
    std::unique_ptr<billeditor::FrontDeskMode> hotel;
    dlgOrder::HotelControls hotelUi;
    QSplitter* elcBottom = nullptr;

    // The window's panes: the header (with the front desk's settlement pane
    // beside it) over the lines area, and the entry row above the lines.
    QSplitter* elcMain = nullptr;
    QSplitter* elcTop = nullptr;
    QWidget* elcLines = nullptr;
    QWidget* entryRow = nullptr;
};

namespace billeditor {

// A warning box of the editor.
void Warn(const QString& text);

// The bill kind's OrderList row into the state, the bill tables by the bill
// type number; the row's values stay as they were (and the log says why)
// when there is none.
void InitOrderInfo(dlgOrder::Private& d, long lngID);

// Marks the editor busy while a save, delete or void runs: the toolbar and
// the close box take no second command until it has ended (the posting may
// let the message loop run, for the progress display).
class BusyHold {
public:
    explicit BusyHold(bool& busy)
        : mBusy(busy)
        , mWas(busy)
    {
        mBusy = true;
    }
    ~BusyHold() { mBusy = mWas; }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    bool& mBusy;
    bool mWas;
};

// Whether a row of the line grid holds a line or any typed text.
bool RowHasData(const platform::grid::GridControl& grid, int row);
// Settlement rows typed into the grid carry no line object yet: each row that
// holds anything gets one (empty rows are removed), so the settlement store
// can keep its ID and source.
void GiveRowsFees(platform::grid::GridControl& grid, const QString& billCode);
// The first row of a goods line grid whose line has a quantity but no goods
// (neither code nor name); -1 when there is none.
int FirstRowWithoutGoods(platform::grid::GridControl& grid);

// The bills of a header table a user may step through: the condition (each
// part starting " And ") and its values.
struct StepScope {
    QString condition;
    QVariantList params;
};
StepScope VisibleBills(const QString& table, long msgID);
// A settlement row read into its line object.
void ReadFeeRow(const platform::grid::GridControl& grid, int row, clsFee& fee);
// Whether the line menu's command id is enabled for the current line (its
// line object; null on a fixed row); nullopt leaves the command as it is.
std::optional<bool> LineCommandEnabled(long id, long propType, bool frontDesk, const clsMtl* line);
// The detail pane beside the lines: its pane index in the grid area, the
// remembered width's entry of a bill kind, and its width when none is stored.
// The attachment pane stands last, beside the detail pane.
constexpr long kColumns = 5;
constexpr long kDetailPane = 1;
constexpr long kAttachmentPane = 2;
constexpr int kDetailPaneTwips = 4500;
QString DetailPaneEntry(long orderListID);
// The grid area as an elastic container: a width given to a side pane (the
// detail or the attachment pane) comes off the lines beside it, whatever the
// splitter held before.
class GridAreaPanes final : public controls::ElasticContainer {
public:
    explicit GridAreaPanes(QSplitter& splitter)
        : mSplitter(splitter)
    {
    }
    int PaneSize(int index, long orient) const override;
    void SetPaneSize(int index, long orient, int twips) override;

private:
    QSplitter& mSplitter;
};
// The sizes a bill kind remembers of the window's panes: "elcRight" the
// header's height, "elcBottom" the front desk's left pane, "elcGrid" the
// detail pane; the settlement pane's width beside the header.
QString PaneEntry(const char* word, long orderListID);
constexpr int kSettlementPaneTwips = 1800;
// A splitter as an elastic container whose one pane (`rest`) takes what the
// others leave: a size given to another pane comes off that one.
class RestPanes final : public controls::ElasticContainer {
public:
    RestPanes(QSplitter& splitter, int rest)
        : mSplitter(splitter)
        , mRest(rest)
    {
    }
    int PaneSize(int index, long orient) const override;
    void SetPaneSize(int index, long orient, int twips) override;

private:
    QSplitter& mSplitter;
    int mRest;
};
// Fills the unit list of the code-entry row on its first use.
void FillUnitsOnce(QComboBox& units);
// Shows the unit in the box, chosen from its list (added when the list lacks
// it); an empty unit shows nothing.
void ShowUnit(QComboBox& units, const QString& unit);
inline constexpr char kUnitsLoaded[] = "unitsLoaded";
// The price a goods item handed to a bill starts with: sales (business type
// 2) by the default price option, everything else at cost.
void PriceHandedIn(clsMtl& line, long businessType, long priceType, const QString& customer);

} // namespace billeditor
