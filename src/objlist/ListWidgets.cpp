/*
 * Creates the controls of the list window, arranges them in nested splitters and connects their
 * signals to the window's handlers. The constructor fixes the order: BuildWidgets fills the
 * control pointers in the shared ListState, ConnectEvents then dereferences them, and
 * BuildPropertyArea follows. A user's action travels from a control's signal through a lambda to a
 * handler, which works on the same ListState. When the current row changes, the selected record's
 * ID is stored, the record held before is dropped and the property tab is loaded again;
 * FollowCurrentRecord does the same on a direct call.
 */
#include "dlgCustomer.h"

#include "ListState.h"

#include "controls/GroupTreeMoves.h"
#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/UserOptions.h"
#include "grid/mdlGridExKeyEnter.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>

// The window's controls under their designed names, and the wiring of their
// events to the handlers of the window's other files.
namespace objlist {

namespace {

// Returns the pointer with its own type, so a control can be created, named and stored or added to
// a layout in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The box starts without a parent; the layout it is added to gives it one, and with that an owner.
QCheckBox* CheckBox(const char* name, const QString& caption) { return Named(new QCheckBox(caption), name); }

// Enter in the value box searches; the key still reaches the box.
class EnterKeyFilter : public QObject {
public:
    // The parent owns the filter, so a filter made for the window lives as long as the window its
    // callback captures.
    EnterKeyFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), mOnEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Key_Return is the main Enter key and Key_Enter the one on the keypad. The callback
            // runs before the box handles the key, and a held key repeats the press and so the
            // callback.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                mOnEnter();
        }
        return false;
    }

private:
    std::function<void()> mOnEnter;
};

// The record a row of the list shows: its ID, 0 for a row without one yet
// (a new row the input form is still filling), -1 for no data row.
long RecordOfRow(const platform::grid::GridControl& grid, int row) {
    // A negative index means the list has no ID column; the answer is then -1, as for a row
    // outside the data.
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    // The fixed rows at the top are headers. With one fixed row and Rows() at 5, rows 1 to 4 count
    // as data; a current row of -1 fails the test, so its text is not read.
    const bool dataRow = row >= grid.FixedRows() && row < grid.Rows();
    // toLong gives 0 for an empty cell, which is how a row still being filled comes out as 0 and
    // not as -1.
    return dataRow && idCol >= 0 ? grid.TextMatrix(row, idCol).toLong() : -1;
}

} // namespace

// The ListState exists before the body runs, since the build steps write their control pointers
// into it.
dlgCustomer::dlgCustomer(QWidget* parent) : QWidget(parent), d(std::make_unique<ListState>()) {
    // ExportAllowed compares this object name to decide whether the user administration rights are
    // asked for as well, so a window under another name follows a different export rule.
    setObjectName(QStringLiteral("dlgCustomer"));
    BuildWidgets();
    ConnectEvents();
    BuildPropertyArea();
}

// Defined here, where ListState is a complete type, as the smart pointer needs that to delete it.
// The state goes before the QWidget base deletes the child controls, so code that runs while a
// control is destroyed must not use d.
dlgCustomer::~dlgCustomer() = default;

// Controls are created without a parent and get their owner when added to a layout, splitter, tab
// or toolbar. The order in which panes are added to a splitter is their index, on which the
// stretch factors and starting sizes below depend.
void dlgCustomer::BuildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->elcMain = Named(new QSplitter(Qt::Horizontal), "elcMain");
    layout->addWidget(d->elcMain);

    // Left pane: groups and navigation on the first tab, conditions on the second.
    d->nav.tabNav = Named(new QTabWidget, "TabNav");
    d->nav.elcLeft = Named(new QSplitter(Qt::Vertical), "elcLeft");
    d->nav.tbrGroup = Named(new QToolBar, "tbrGroup");
    d->nav.treeGroup = Named(new platform::tree::TreeView, "treeGroup");
    auto* navPart = new QWidget;
    auto* navLayout = new QVBoxLayout(navPart);
    navLayout->setContentsMargins(0, 0, 0, 0);
    d->nav.chkSqlUnion = CheckBox("chkSqlUnion", QStringLiteral("导航自动组合分组查询"));
    d->nav.treeNavigate = Named(new platform::tree::TreeView, "treeNavigate");
    navLayout->addWidget(d->nav.chkSqlUnion);
    navLayout->addWidget(d->nav.treeNavigate);
    // The order toolbar, group tree, navigation part matches the three starting sizes given to
    // elcLeft further down.
    d->nav.elcLeft->addWidget(d->nav.tbrGroup);
    d->nav.elcLeft->addWidget(d->nav.treeGroup);
    d->nav.elcLeft->addWidget(navPart);
    d->nav.tabNav->addTab(d->nav.elcLeft, QStringLiteral("导航模式"));
    d->query.frameParent = Named(new QWidget, "FrameParent");
    auto* conditionLayout = new QVBoxLayout(d->query.frameParent);
    d->query.chkSelType = CheckBox("chkSelType", QStringLiteral("模糊查询"));
    d->query.chkSelType->setChecked(true);
    conditionLayout->addWidget(d->query.chkSelType);
    conditionLayout->addStretch();
    d->nav.tabNav->addTab(d->query.frameParent, QStringLiteral("查询条件"));
    d->elcMain->addWidget(d->nav.tabNav);

    // Right pane: query bar, grid area, property area.
    d->elcRight = Named(new QSplitter(Qt::Vertical), "elcRight");
    auto* queryBar = Named(new QWidget, "picTop");
    auto* queryLayout = new QHBoxLayout(queryBar);
    queryLayout->setContentsMargins(2, 2, 2, 2);
    d->tbrTop = Named(new QToolBar, "tbrTop");
    d->tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The object name is the button's key: ConnectEvents passes it to tbrTop_ButtonClick, which
    // lowers its case, so "AdvSql" finds the action stored under "advsql". The period menu also
    // looks up its button by the name "Find".
    for (const auto& [key, text] : {std::pair{"Find", "查询"}, std::pair{"AdvSql", "高级"}}) {
        QAction* action = d->tbrTop->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(key));
    }
    // The last action at this point is "AdvSql"; a button added after it in the loop would take
    // this tip instead.
    d->tbrTop->actions().constLast()->setToolTip(QStringLiteral("高级查询"));
    queryLayout->addWidget(Named(new QLabel(QStringLiteral("查询字段")), "lblField0"));
    d->query.cmbField = Named(new QComboBox, "cmbField");
    d->query.cmbField->setMinimumWidth(120);
    queryLayout->addWidget(d->query.cmbField);

    d->query.frameSqlDate = Named(new QWidget, "FrameSql0");
    auto* dateLayout = new QHBoxLayout(d->query.frameSqlDate);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    d->query.dtpStart = Named(new QDateEdit, "dtpStart");
    d->query.dtpEnd = Named(new QDateEdit, "dtpEnd");
    for (QDateEdit* date : {d->query.dtpStart, d->query.dtpEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    dateLayout->addWidget(Named(new QLabel(QStringLiteral("起始日期")), "lblStart0"));
    dateLayout->addWidget(d->query.dtpStart);
    dateLayout->addWidget(Named(new QLabel(QStringLiteral("终止日期")), "lblEnd0"));
    dateLayout->addWidget(d->query.dtpEnd);
    queryLayout->addWidget(d->query.frameSqlDate);

    d->query.frameSqlValue = Named(new QWidget, "FrameSql1");
    auto* valueLayout = new QHBoxLayout(d->query.frameSqlValue);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->addWidget(Named(new QLabel(QStringLiteral("查询条件")), "lblField1"));
    d->query.cmbValue = Named(new QComboBox, "cmbValue");
    // The user may type a value that is not in the drop-down; the project search reads the box's
    // current text, whether picked or typed.
    d->query.cmbValue->setEditable(true);
    d->query.cmbValue->setMinimumWidth(140);
    d->query.txtValue = Named(new QLineEdit, "txtValue");
    d->query.cmdReadCard = Named(new QPushButton(QStringLiteral("读取卡号")), "cmdReadCard");
    valueLayout->addWidget(d->query.cmbValue);
    valueLayout->addWidget(d->query.txtValue);
    valueLayout->addWidget(d->query.cmdReadCard);
    // The combo box, the text box and the card button share one frame, and the combo box is the
    // input shown at first.
    d->query.txtValue->hide();
    d->query.cmdReadCard->hide();
    queryLayout->addWidget(d->query.frameSqlValue);
    // The date frame and the value frame sit side by side in the query bar; the window starts with
    // the value frame showing.
    d->query.frameSqlDate->hide();

    queryLayout->addWidget(d->tbrTop);
    d->chkShowSum = CheckBox("chkShowSum", QStringLiteral("显示汇总"));
    d->query.chkShowSelGroup = CheckBox("chkShowSelGroup", QStringLiteral("仅显示选定组"));
    queryLayout->addWidget(d->chkShowSum);
    queryLayout->addWidget(d->query.chkShowSelGroup);
    queryLayout->addStretch();
    d->elcRight->addWidget(queryBar);

    d->elcGridEx = Named(new QSplitter(Qt::Vertical), "elcGridEx");
    d->grdPage = Named(new platform::grid::GridControl, "grdPage");
    // The user may start edits from the keyboard; the before-edit rule decides
    // which cells take them (date cells, the approval columns). A double-click
    // stays the opening of the record, never an edit of the cell under it.
    d->grdPage->SetEditable(platform::grid::EditKbd);
    d->grdSum = Named(new platform::grid::GridControl, "grdSum");
    // One row of totals and no header: drawn as data, each total takes its
    // column's format (money with its decimals) like the list above it.
    d->grdSum->SetFixedRows(0);
    d->grdSum->hide();
    d->tbrPage = Named(new QToolBar, "tbrPage");
    d->tbrPage->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // These keys go to tbrPage_ButtonClick and turn pages. The same four words are also keys of
    // the top toolbars' commands, where they move the current record, so the two sets must stay on
    // separate handlers.
    for (const auto& [key, text, tip] : {std::tuple{"First", "首页", "跳转到首项"}, std::tuple{"Pre", "前页", "跳转到前项"},
                                         std::tuple{"Next", "后页", "跳转到下项"},
                                         std::tuple{"Last", "末页", "跳转到最后项"}}) {
        QAction* action = d->tbrPage->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(key));
        action->setToolTip(QString::fromUtf8(tip));
    }
    d->tbrPage->addSeparator();
    d->lblPageSize = Named(new QLabel(QStringLiteral("每页记录数")), "lblPageSize");
    // The text is set before ConnectEvents connects textChanged, so this starting value does not
    // run txtPageSize_Change.
    d->txtPageSize = Named(new QLineEdit(QStringLiteral("200")), "txtPageSize");
    d->txtPageSize->setMaximumWidth(60);
    d->lblPageInfo = Named(new QLabel(QStringLiteral("当前页")), "lblPageInfo");
    d->tbrPage->addWidget(d->lblPageSize);
    d->tbrPage->addWidget(d->txtPageSize);
    d->tbrPage->addWidget(d->lblPageInfo);
    d->elcGridEx->addWidget(d->grdPage);
    d->elcGridEx->addWidget(d->grdSum);
    d->elcGridEx->addWidget(d->tbrPage);
    // Pane 0 is the grid: it takes the extra height when the window grows, while the totals strip
    // and the page bar keep theirs.
    d->elcGridEx->setStretchFactor(0, 1);
    d->elcRight->addWidget(d->elcGridEx);

    d->elcPropEx = Named(new QWidget, "elcPropEx");
    auto* propLayout = new QVBoxLayout(d->elcPropEx);
    d->chkShowPropSum = CheckBox("chkShowPropSum", QStringLiteral("显示汇总"));
    propLayout->addWidget(d->chkShowPropSum);
    propLayout->addStretch();
    d->elcRight->addWidget(d->elcPropEx);
    // Index 1 is the grid area, between the query bar (0) and the property area (2). In elcMain
    // below, index 1 is the whole right pane.
    d->elcRight->setStretchFactor(1, 1);
    d->elcMain->addWidget(d->elcRight);
    d->elcMain->setStretchFactor(1, 1);

    // Starting sizes (pixels) the stored sizes and the layout rules adjust.
    d->elcMain->setSizes({200, 760});
    // The group toolbar starts collapsed at 0, and the two trees' parts share the height.
    d->nav.elcLeft->setSizes({0, 220, 260});
    d->elcRight->setSizes({40, 380, 140});
    d->elcGridEx->setSizes({340, 0, 24});
    resize(960, 600);
    // Runs once tbrTop exists and before ConnectEvents, which connects the actions it finds on the
    // toolbar at that moment.
    BuildToolBars();
}

// Must run once per window: the lambda connections are not unique, so a second run would make each
// handler answer twice. Passing this as the context ends the connections when the window is
// destroyed.
void dlgCustomer::ConnectEvents() {
    // The signals activated and clicked come from the user's own action, so code that sets an
    // index or a check mark does not run these handlers. Picking the same field again still does.
    connect(d->query.cmbField, qOverload<int>(&QComboBox::activated), this, [this] { cmbField_Click(); });
    connect(d->query.chkSelType, &QCheckBox::clicked, this, [this] { chkSelType_Click(); });
    connect(d->chkShowSum, &QCheckBox::clicked, this, [this] { chkShowSum_Click(); });
    connect(d->chkShowPropSum, &QCheckBox::clicked, this, [this] { chkShowPropSum_Click(); });
    connect(d->query.chkShowSelGroup, &QCheckBox::clicked, this, [this] { chkShowSelGroup_Click(); });
    connect(d->nav.chkSqlUnion, &QCheckBox::clicked, this, [this] { chkSqlUnion_Click(); });
    // Both Enter keys arrive at the handler as 13, the carriage return code. The combo box and the
    // text box get a filter each, so Enter searches from whichever one is showing.
    d->query.cmbValue->installEventFilter(new EnterKeyFilter(this, [this] { cmbValue_KeyPress(13); }));
    d->query.txtValue->installEventFilter(new EnterKeyFilter(this, [this] { cmbValue_KeyPress(13); }));
    // The key is copied into the lambda now; renaming an action later does not change the command
    // it runs.
    for (QAction* action : d->tbrTop->actions())
        connect(action, &QAction::triggered, this, [this, key = action->objectName()] { tbrTop_ButtonClick(key); });
    for (QAction* action : d->tbrPage->actions()) {
        // The separator and the labels and edit box placed with addWidget are actions of the
        // toolbar too. They have no object name and are passed over here.
        if (!action->isSeparator() && !action->objectName().isEmpty())
            connect(action, &QAction::triggered, this, [this, key = action->objectName()] { tbrPage_ButtonClick(key); });
    }
    connect(d->txtPageSize, &QLineEdit::textChanged, this, [this] { txtPageSize_Change(); });
    connect(d->nav.treeNavigate, &platform::tree::TreeView::NodeClick, this,
            [this](platform::tree::Node node) { treeNavigate_NodeClick(node.Key()); });
    connect(d->nav.treeGroup, &platform::tree::TreeView::NodeClick, this,
            [this](platform::tree::Node node) { treeGroup_NodeClick(node.Key()); });
    auto* grid = d->grdPage;
    // The handler answers through cancel, a reference, so the connection has to stay direct; a
    // queued one would answer after the grid had gone on. The same holds for the other signals
    // here that take a reference.
    connect(grid, &platform::grid::GridControl::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_BeforeEdit(row, col, cancel); });
    connect(grid, &platform::grid::GridControl::AfterEdit, this, [this](int row, int col) { grdPage_AfterEdit(row, col); });
    connect(grid, &platform::grid::GridControl::DblClick, this, [this] { grdPage_DblClick(); });
    connect(grid, &platform::grid::GridControl::KeyDown, this,
            [this](int& keyCode, int shift) { grdPage_KeyDown(keyCode, shift); });
    connect(grid, &platform::grid::GridControl::KeyUp, this, [this](int& keyCode, int) {
        if (keyCode == 13)
            // An Enter the grid cannot move on from leaves the current cell as it is.
            core::PassOver([&] { mdlGridEx::GridKeyEnter(*d->grdPage, qlonglong(core::gKeyEnter)); });
    });
    connect(grid, &platform::grid::GridControl::ComboCloseUp, this,
            [](int, int, bool& finishEdit) { finishEdit = true; });
    // Rows dragged from the list go to the group tree, which checks the source.
    connect(grid, &platform::grid::GridControl::StartDrag, this, [this](int, int, bool& cancel) {
        // Refused before the handler runs, so the grid's own drag stays off even if the handler
        // fails.
        cancel = true;
        grdPage_StartDrag();
    });
    connect(grid, &platform::grid::GridControl::StartEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_StartEdit(row, col, cancel); });
    connect(grid, &platform::grid::GridControl::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_ValidateEdit(row, col, cancel); });
    connect(grid, &platform::grid::GridControl::MouseDown, this,
            [this](int button, int shift, int x, int y) { grdPage_MouseDown(button, shift, x, y); });
    connect(d->nav.treeGroup, &platform::tree::TreeView::Expand, this,
            [this](platform::tree::Node node) { treeGroup_Expand(node.Key()); });
    connect(d->nav.treeGroup, &platform::tree::TreeView::MouseDown, this,
            [this](int button, int, int, int) { treeGroup_MouseDown(button); });
    d->nav.treeGroup->SetOLEDropManual(true);
    connect(d->nav.treeGroup, &platform::tree::TreeView::OLEDragOver, this,
            [this](const QMimeData*, long& effect, int, int, int x, int y, int) {
                mdlIndex::IndexDragOver(*d->nav.treeGroup, x, y, effect);
            });
    connect(d->nav.treeGroup, &platform::tree::TreeView::OLEDragDrop, this,
            [this](const QMimeData*, long& effect, int, int, int, int) {
                // Set before the handler runs, so the reported effect is 0 whatever the handler
                // does.
                effect = 0;
                treeGroup_OLEDragDrop();
            });
    connect(d->nav.treeNavigate, &platform::tree::TreeView::Expand, this,
            [this](platform::tree::Node node) { treeNavigate_Expand(node.Key()); });
    connect(d->nav.treeNavigate, &platform::tree::TreeView::MouseDown, this,
            [this](int button, int, int, int) { treeNavigate_MouseDown(button); });
    connect(grid, &platform::grid::GridControl::AfterUserResize, this, [this](int, int col) {
        // ShowListTotals lays out the strip column for column like the list, so one index serves
        // both. If column 3 is dragged to a new width, the strip's column 3 follows; a strip with
        // three columns (0 to 2) is left alone, as is column 0.
        if (col > 0 && col < d->grdSum->Cols())
            d->grdSum->SetColWidth(col, d->grdPage->ColWidth(col));
    });
    // A new selected record loads the current property tab, which also holds
    // the record; a move within the row changes nothing.
    connect(grid, &platform::grid::GridControl::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        // The range test comes before any cell is read: with Rows() at 5, rows 1 to 4 pass, and a
        // move to the header or to no row keeps the current record.
        if (newRow < 1 || newRow >= d->grdPage->Rows() || newRow == oldRow)
            return;
        core::LoggedSteps steps(this, QStringLiteral("grdPage_AfterRowColChange"));
        steps.Run([&] {
            // A list without an ID column keeps the record it held; the
            // failure is logged.
            const int idCol = d->grdPage->ColIndex(QStringLiteral("ID"));
            if (idCol < 0)
                throw std::runtime_error("the list has no ID column");
            d->curID = long(core::RoundHalfEven(core::LeadingNumber(d->grdPage->TextMatrix(newRow, idCol))));
            // The record of the row left behind is no longer the selection.
            d->adoRs.reset();
        });
        // A separate step, so it also runs after the first one has failed, then for the record
        // still held. An ID of 0, a row not saved yet, has nothing to load.
        if (d->curID > 0)
            steps.Run([&] { LoadProp(d->prop.curPropPage, d->curID, true); });
    });
}

// Catches a change of record that the row-change handler passes over because the row number is the
// same. If row 3 held record 17 and shows 25 after a reload, curID becomes 25 here. With no data
// row current it becomes -1, and nothing is loaded.
void dlgCustomer::FollowCurrentRecord() {
    const long shown = RecordOfRow(*d->grdPage, d->grdPage->Row());
    // The same record keeps its held data and its loaded property tab.
    if (shown == d->curID)
        return;
    d->curID = shown;
    // Dropped before LoadProp, which holds the new record; the other way round, the freshly loaded
    // one would be lost.
    d->adoRs.reset();
    if (d->showProp && d->curID > 0)
        core::LoggedSteps(this, QStringLiteral("LoadProp")).Run([&] { LoadProp(d->prop.curPropPage, d->curID, true); });
}

// Closes the frame around the window and not just the widget inside it, which would leave an empty
// frame standing.
void dlgCustomer::Unload() {
    QWidget* host = this;
    // Tested before the dialog: window() looks past the sub-window to the top-level window, which
    // may hold other windows as well.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        host = frame;
    else if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && static_cast<QWidget*>(dialog) != this)
        host = dialog;
    host->close();
}

void dlgCustomer::closeEvent(QCloseEvent* event) {
    // Runs at each close, while the state and the controls still exist. Its result is not
    // consulted, and the base class then accepts the close.
    Form_Unload();
    QWidget::closeEvent(event);
}

// The accessors lend pointers that the window keeps owning: they are set by BuildWidgets, are
// valid until the window is destroyed and must not be deleted by the caller.
platform::grid::GridControl* dlgCustomer::grdPage() const { return d->grdPage; }
platform::grid::GridControl* dlgCustomer::grdSum() const { return d->grdSum; }
platform::tree::TreeView* dlgCustomer::treeNavigate() const { return d->nav.treeNavigate; }
platform::tree::TreeView* dlgCustomer::treeGroup() const { return d->nav.treeGroup; }
QComboBox* dlgCustomer::cmbField() const { return d->query.cmbField; }
QComboBox* dlgCustomer::cmbValue() const { return d->query.cmbValue; }
QLineEdit* dlgCustomer::txtValue() const { return d->query.txtValue; }
QDateEdit* dlgCustomer::dtpStart() const { return d->query.dtpStart; }
QDateEdit* dlgCustomer::dtpEnd() const { return d->query.dtpEnd; }
QCheckBox* dlgCustomer::chkShowSum() const { return d->chkShowSum; }
QCheckBox* dlgCustomer::chkShowSelGroup() const { return d->query.chkShowSelGroup; }
QCheckBox* dlgCustomer::chkSqlUnion() const { return d->nav.chkSqlUnion; }
QCheckBox* dlgCustomer::chkSelType() const { return d->query.chkSelType; }
QSplitter* dlgCustomer::elcMain() const { return d->elcMain; }
QSplitter* dlgCustomer::elcRight() const { return d->elcRight; }
QToolBar* dlgCustomer::tbrTop() const { return d->tbrTop; }
QToolBar* dlgCustomer::tbrPage() const { return d->tbrPage; }
QLineEdit* dlgCustomer::txtPageSize() const { return d->txtPageSize; }
QLabel* dlgCustomer::lblPageInfo() const { return d->lblPageInfo; }
long dlgCustomer::mcurPage() const { return d->curPage; }

} // namespace objlist
