// The input form's fixed controls around the run-time inputs: the left pane
// with the owner's text, the approval frame, the scrolling input panel, the
// lower tabs with the detail and approval grids, and the bottom row with the
// top toolbar.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "platform/grid/GridControl.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The arguments go to the widget's constructor. Where they hold no parent, the widget belongs to
// nobody until a layout, splitter, tab page, tool bar or scroll area takes it in, so every widget
// made here must also be placed. The object name matters beyond this form: the caption reader in
// CaptionElements.cpp uses it as the key of a control and passes over controls without one.
template <typename Widget, typename... Args>
Widget* WinNamed(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* WinLabel(const char* name, const QString& text) {
    auto* label = WinNamed<QLabel>(name, text);
    return label;
}

// The bar owns the action; the map only points to it. The key serves as object name and as map
// key, and the click handlers receive it, so it must be unique within one bar: a second button
// with the same key would replace the first in the map while both stay on the bar.
QAction* WinButton(QToolBar* bar, std::map<QString, QAction*>& buttons, const QString& key, const QString& caption,
                   const QString& tip = QString()) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(key);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    buttons[key] = action;
    return action;
}

} // namespace

// BuildWindow has to run first, since it creates the controls the members point to; no step that
// touches a control may be put before it.
dlgInputEx::dlgInputEx(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    setObjectName(QStringLiteral("dlgInputEx"));
    BuildWindow();
    ConnectDetailGrid();
    BuildDatePicker();
    GuardRemarks();
}

// Defined here, where Private is a complete type, because the unique_ptr that holds it needs the
// full type to delete it.
dlgInputEx::~dlgInputEx() = default;

// Builds from the inside out: the controls, then the panes and pages, then the splitters, and at
// the end the outer layout on the form, which gives the whole tree its parent. The handlers of the
// single controls are connected last, when every control exists. It is meant for one call per
// form, because a second call would make a second set of controls and a widget takes only one
// layout.
void dlgInputEx::BuildWindow() {
    setWindowTitle(d->caption);

    // Left pane.
    auto* leftPane = WinNamed<QWidget>("picLeft");
    auto* leftLayout = new QVBoxLayout(leftPane);
    cmdSelObj = WinNamed<QPushButton>("cmdSelObj", QStringLiteral("选择设备"));
    // An explicit hide() outlasts the showing of the parent, so the button stays away until code
    // shows it. The other controls hidden in this method behave the same way.
    cmdSelObj->hide();
    cmdReadCard = WinNamed<QPushButton>("cmdReadCard", QStringLiteral("读取卡号"));
    txtDetail = WinNamed<QPlainTextEdit>("txtDetail");
    txtDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
    leftLayout->addWidget(cmdSelObj);
    leftLayout->addWidget(cmdReadCard);
    leftLayout->addWidget(txtDetail);

    // Approval frame.
    frameAuth = WinNamed<QFrame>("frameAuth");
    auto* authLayout = new QGridLayout(frameAuth);
    lblStepNo = WinLabel("lblStepNo", QStringLiteral("流程步骤"));
    lblAuthStatus = WinLabel("lblAuthStatus", QStringLiteral("流程状态"));
    cmbAuthResult = WinNamed<QComboBox>("cmbAuthResult");
    cmbAuthNote = WinNamed<QLineEdit>("cmbAuthNote");
    // SaveAuthInfo checks the current user against this text before it accepts a decision, so the
    // field is needed even while it is hidden. Read-only keeps the list from being edited by hand.
    txtAuthManList = WinNamed<QLineEdit>("txtAuthManList");
    txtAuthManList->setReadOnly(true);
    txtAuthManList->hide();
    // Unlike the list of the current step, this one can be typed into; SaveAuthInfo passes its
    // text on as the approvers of the next step.
    txtNextAuthManList = WinNamed<QLineEdit>("txtNextAuthManList");
    cmdSelAuth = WinNamed<QPushButton>("cmdSelAuth", QStringLiteral("..."));
    auto* lblAuthManList = WinLabel("lblAuthManList", QStringLiteral("本阶段审核人"));
    lblAuthManList->hide();
    authLayout->addWidget(lblStepNo, 0, 0);
    authLayout->addWidget(lblAuthStatus, 0, 1);
    authLayout->addWidget(WinLabel("lblAuthResult", QStringLiteral("审核结果")), 1, 0);
    authLayout->addWidget(cmbAuthResult, 1, 1);
    authLayout->addWidget(WinLabel("lblAuthsug", QStringLiteral("审核意见")), 2, 0);
    authLayout->addWidget(cmbAuthNote, 2, 1, 1, 2);
    authLayout->addWidget(lblAuthManList, 3, 0);
    authLayout->addWidget(txtAuthManList, 3, 1);
    authLayout->addWidget(WinLabel("lblAuthManListNext", QStringLiteral("下阶段审核人")), 4, 0);
    authLayout->addWidget(txtNextAuthManList, 4, 1);
    authLayout->addWidget(cmdSelAuth, 4, 2);
    authLayout->addWidget(WinLabel("lblAuthing", QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤")), 5,
                          0, 1, 3);

    // Input panel: the run-time inputs sit at their twips positions in
    // frameParent; the scroll area moves it.
    frameParent = WinNamed<QWidget>("frameParent");
    lblFlag = WinNamed<QLabel>("lblFlag", QStringLiteral("审核标志"), frameParent);
    lblExec = WinNamed<QLabel>("lblExec", QStringLiteral("执行标志"), frameParent);
    for (QLabel* mark : {lblFlag, lblExec}) {
        mark->setStyleSheet(QStringLiteral("color: red;"));
        mark->hide();
    }
    // frameParent has no layout, so its children stay where move() puts them. Without this line
    // both marks would lie in the top left corner, one over the other.
    lblExec->move(0, 20);
    for (int i = 0; i < 3; ++i) {
        txtRemark[i] = WinNamed<QPlainTextEdit>("txtRemark", frameParent);
        // The three boxes share one object name, so a search by name cannot tell them apart; the
        // Index property, 0 to 2, does.
        txtRemark[i]->setProperty("Index", i);
    }
    scrollParent = WinNamed<QScrollArea>("scrollParent");
    scrollParent->setWidget(frameParent);
    // The panel must keep the size given to it, because FitWindowToLayout reads that size to work
    // out the room the form needs. A resizable widget would be stretched to the viewport instead.
    scrollParent->setWidgetResizable(false);
    VScrollFrame = scrollParent->verticalScrollBar();
    VScrollFrame->setObjectName(QStringLiteral("VScrollFrame"));
    // The policy is also a signal to FitWindowToLayout: AlwaysOn there means a panel limited to 20
    // lines, and a screen that is too low turns the policy to AsNeeded.
    scrollParent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* rightPane = WinNamed<QWidget>("picRight");
    auto* rightLayout = new QVBoxLayout(rightPane);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(frameAuth);
    // Only the input panel has a stretch factor, so it takes the spare height and the approval
    // frame keeps its own.
    rightLayout->addWidget(scrollParent, 1);

    auto* topSplit = WinNamed<QSplitter>("elcTop", Qt::Horizontal);
    topSplit->addWidget(leftPane);
    topSplit->addWidget(rightPane);
    // Index 1 is the right pane: a wider window gives its extra width to the inputs, not to the
    // text on the left.
    topSplit->setStretchFactor(1, 1);

    // Lower tabs.
    TabProp = WinNamed<QTabWidget>("TabProp");
    auto* pageLines = WinNamed<QWidget>("pageLines");
    auto* linesLayout = new QVBoxLayout(pageLines);
    tbrProp = WinNamed<QToolBar>("tbrProp");
    // The shared pictures the form's buttons take stand beside their captions.
    tbrProp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    WinButton(tbrProp, d->propButtons, QStringLiteral("Add"), QStringLiteral("增加"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("AddNew"), QStringLiteral("新增"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Sel"), QStringLiteral("引用"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Edit"), QStringLiteral("修改"), QStringLiteral("修改记录"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("ReName"), QStringLiteral("更名"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("删除记录"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Find"), QStringLiteral("查看"), QStringLiteral("点击查看大图"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Import"), QStringLiteral("引用"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Export"), QStringLiteral("导出"), QStringLiteral("导出到Excel"));
    WinButton(tbrProp, d->propButtons, QStringLiteral("Print"), QStringLiteral("打印"));
    // Sel and Delete are the two buttons left visible. Each name in this list must have been added
    // above, since operator[] would otherwise insert a null action and the call would go through
    // it.
    for (const char* hidden : {"Add", "AddNew", "Edit", "ReName", "Find", "Import", "Export", "Print"})
        d->propButtons[QString::fromLatin1(hidden)]->setVisible(false);
    // The hidden buttons are connected too, so showing one later is enough to make it work. The
    // key is captured as a copy because the handler runs long after the loop.
    for (auto& [key, action] : d->propButtons)
        connect(action, &QAction::triggered, this, [this, k = key] { tbrProp_ButtonClick(k); });
    // The browsing modes of the detail lines' viewer; the lines themselves
    // have one view only, so the entries change nothing here.
    auto* findMenu = new QMenu(this);
    findMenu->addAction(QStringLiteral("网页模式浏览"))->setObjectName(QStringLiteral("FindHttp"));
    findMenu->addAction(QStringLiteral("表格式浏览"))->setObjectName(QStringLiteral("FindGrid"));
    d->propButtons[QStringLiteral("Find")]->setMenu(findMenu);
    auto* barCodeRow = new QHBoxLayout;
    lblTXM = WinLabel("lblTXM", QStringLiteral("条码"));
    txtBarCode = WinNamed<QLineEdit>("txtBarCode");
    barCodeRow->addWidget(tbrProp);
    barCodeRow->addWidget(lblTXM);
    barCodeRow->addWidget(txtBarCode);
    lblTXM->hide();
    txtBarCode->hide();
    grdPage = WinNamed<platform::grid::GridControl>("grdPage");
    linesLayout->addLayout(barCodeRow);
    linesLayout->addWidget(grdPage, 1);

    auto* pageAuth = WinNamed<QWidget>("pageAuth");
    auto* authPageLayout = new QGridLayout(pageAuth);
    grdAuth = WinNamed<platform::grid::GridControl>("grdAuth");
    grdAuthStep = WinNamed<platform::grid::GridControl>("grdAuthStep");
    // SaveAuthInfo takes the flow id from the data of the chosen item, not from its text. No
    // selection, or an id below 1, counts as no flow chosen.
    cmbFlow = WinNamed<QComboBox>("cmbFlow");
    authPageLayout->addWidget(WinLabel("lblAuthed", QStringLiteral("已审核步骤")), 0, 0);
    authPageLayout->addWidget(grdAuth, 1, 0);
    authPageLayout->addWidget(WinLabel("lblFlowInfo", QStringLiteral("流程信息")), 0, 1);
    authPageLayout->addWidget(grdAuthStep, 1, 1);
    authPageLayout->addWidget(WinLabel("lblFlow", QStringLiteral("流程选择")), 2, 0);
    authPageLayout->addWidget(cmbFlow, 2, 1);
    TabProp->addTab(pageLines, QStringLiteral("明细"));
    TabProp->addTab(pageAuth, QStringLiteral("审批"));

    auto* mainSplit = WinNamed<QSplitter>("elcMain", Qt::Vertical);
    mainSplit->addWidget(topSplit);
    mainSplit->addWidget(TabProp);
    // Index 0 is the upper part, which takes the extra height when the window grows, while the
    // tabs keep theirs.
    mainSplit->setStretchFactor(0, 1);

    // Bottom row.
    chkCheckCode = WinNamed<QCheckBox>("chkCheckCode", QStringLiteral("编码校验"));
    cmdAddLike = WinNamed<QPushButton>("cmdAddLike", QStringLiteral("复制增加"));
    chkAddType = WinNamed<QCheckBox>("chkAddType", QStringLiteral("连续增加"));
    cmdAddLike->hide();
    tbrTop = WinNamed<QToolBar>("tbrTop");
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmbFile = WinNamed<QComboBox>("cmbFile");
    cmbFile->setEditable(true);
    // The combo enters the bar as an action without an object name and is not in topButtons. It
    // therefore gets no tbrTop_ButtonClick, and a reading of the bar's captions skips it.
    tbrTop->addWidget(cmbFile);
    WinButton(tbrTop, d->topButtons, QStringLiteral("Print"), QStringLiteral("打印"), QStringLiteral("打印预览单据"));
    WinButton(tbrTop, d->topButtons, QStringLiteral("Set"), QStringLiteral("设置"), QStringLiteral("报表设置"));
    WinButton(tbrTop, d->topButtons, QStringLiteral("Design"), QStringLiteral("设计"), QStringLiteral("设计输入表格形式"));
    // Audit, Exec and BatchSubmit start hidden but stay in topButtons, so TopButton still finds
    // them and they can be shown later.
    WinButton(tbrTop, d->topButtons, QStringLiteral("Audit"), QStringLiteral("审核"))->setVisible(false);
    WinButton(tbrTop, d->topButtons, QStringLiteral("Exec"), QStringLiteral("执行"))->setVisible(false);
    WinButton(tbrTop, d->topButtons, QStringLiteral("OK"), QStringLiteral("确定"), QStringLiteral("确定操作"));
    WinButton(tbrTop, d->topButtons, QStringLiteral("BatchSubmit"), QStringLiteral("提交"))->setVisible(false);
    WinButton(tbrTop, d->topButtons, QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消操作"));
    for (auto& [key, action] : d->topButtons)
        connect(action, &QAction::triggered, this, [this, k = key] { tbrTop_ButtonClick(k); });
    // Hangs a menu on a button that is already in topButtons, so it must follow the WinButton
    // calls: an unknown key would give a null action. Each entry sends its own key to
    // tbrTop_ButtonMenuClick, without the key of the button above it.
    const auto addMenu = [&](const QString& key, std::initializer_list<std::pair<const char*, QString>> items) {
        auto* menu = new QMenu(this);
        for (const auto& [itemKey, caption] : items) {
            QAction* item = menu->addAction(caption);
            item->setObjectName(QString::fromLatin1(itemKey));
            connect(item, &QAction::triggered, this, [this, k = QString::fromLatin1(itemKey)] { tbrTop_ButtonMenuClick(k); });
        }
        QAction* button = d->topButtons[key];
        button->setMenu(menu);
        // MenuButtonPopup splits the button: the main part still triggers the action, so Print
        // prints, and only the arrow opens the menu. The bar creates the tool button itself, which
        // is why it has to be fetched from the action.
        if (auto* tool = qobject_cast<QToolButton*>(tbrTop->widgetForAction(button)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);
    };
    addMenu(QStringLiteral("Print"), {{"PrintDirect", QStringLiteral("直接打印")},
                                      {"PrintSet", QStringLiteral("报表设置")},
                                      {"Excel", QStringLiteral("导出")}});
    addMenu(QStringLiteral("Design"), {{"styleexp", QStringLiteral("导出设计样式")},
                                       {"styleimp", QStringLiteral("导入设计样式")},
                                       {"SetField", QStringLiteral("设置校验字段")},
                                       {"setcryptfield", QStringLiteral("设置保密字段")},
                                       {"setfieldstrict", QStringLiteral("设置严管字段")},
                                       {"setfieldpermgrade", QStringLiteral("设置分级录入权限")}});
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(chkCheckCode);
    bottomRow->addWidget(cmdAddLike);
    bottomRow->addWidget(chkAddType);
    // The stretch pushes the top toolbar to the right edge and leaves the check boxes on the left.
    bottomRow->addStretch(1);
    bottomRow->addWidget(tbrTop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainSplit, 1);
    layout->addLayout(bottomRow);

    // clicked and activated are not emitted by setChecked or setCurrentIndex. Code that sets one
    // of these controls must call the handler itself if it wants the effect, and filling a combo
    // does not set off its handler.
    connect(chkCheckCode, &QCheckBox::clicked, this, [this] { chkCheckCode_Click(); });
    connect(cmbAuthResult, &QComboBox::activated, this, [this] { cmbAuthResult_Click(); });
    connect(cmbFile, &QComboBox::activated, this, [this] { cmbFile_Click(); });
    connect(cmbFlow, &QComboBox::activated, this, [this] { cmbFlow_Click(); });
    connect(cmdAddLike, &QPushButton::clicked, this, [this] { cmdAddLike_Click(); });
    connect(txtBarCode, &QLineEdit::returnPressed, this, [this] { ProcBarCode(); });
    connect(cmdSelObj, &QPushButton::clicked, this, [this] { cmdSelObj_Click(); });
    connect(cmdSelAuth, &QPushButton::clicked, this, [this] { cmdSelAuth_Click(); });
}

// Uses find instead of operator[], so asking for an unknown key gives null and leaves no empty
// entry in the map. Callers have to test the result; a hidden button is returned like a visible
// one.
QAction* dlgInputEx::TopButton(const QString& key) const {
    const auto it = d->topButtons.find(key);
    return it == d->topButtons.end() ? nullptr : it->second;
}

QAction* dlgInputEx::PropButton(const QString& key) const {
    const auto it = d->propButtons.find(key);
    return it == d->propButtons.end() ? nullptr : it->second;
}

// The form keeps ownership. The result can be null, as FitWindowToLayout allows for, so callers
// must test it.
ControlItems* dlgInputEx::CtrlItems() const { return d->mCtrlItems.get(); }
QString dlgInputEx::Caption() const { return d->caption; }
long dlgInputEx::OperType() const { return d->mlngOperType; }
long dlgInputEx::RecordID() const { return d->mlngID; }
bool dlgInputEx::IsChanged() const { return d->mbChanged; }
bool dlgInputEx::IsSaved() const { return d->mbSaved; }

// The host is the optional window around the form. Both titles are set, so the caption is right
// whether the form stands alone or inside a host.
void dlgInputEx::SetFormCaption(const QString& caption) {
    d->caption = caption;
    setWindowTitle(caption);
    if (d->host)
        d->host->setWindowTitle(caption);
}

// Works in two passes. The first asks for the full panel and measures the window that results; the
// second cuts the panel's minimum down to what the screen can give and measures again. Then the
// window is resized and, if it reaches outside the available area, moved, and the focus goes to
// the first usable input.
void dlgInputEx::FitWindowToLayout() {
    QWidget& window = d->host ? static_cast<QWidget&>(*d->host) : static_cast<QWidget&>(*this);
    // The input panel asks for its whole size (or 20 lines when it scrolls);
    // the frames and tabs around it ask for theirs.
    const int frame = 2 * scrollParent->frameWidth();
    int panelWidth = frameParent->width() + frame;
    int panelHeight = frameParent->height() + frame;
    // BuildWindow turns the bar off, so this holds only after other code has switched it on.
    // Twenty rows with a RowHeight of 300 come to 300 * 20 / 15 = 400 pixels, plus the frame; a
    // panel that is lower than this keeps its own height.
    if (scrollParent->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        panelWidth += scrollParent->verticalScrollBar()->sizeHint().width();
        if (d->mCtrlItems && d->mCtrlItems->Rows > 0)
            panelHeight = std::min(panelHeight, frame + d->mCtrlItems->RowHeight * 20 / 15);
    }
    // The panel keeps the room it needs; what the screen cannot give it, it
    // scrolls.
    scrollParent->setMinimumSize(panelWidth, panelHeight);
    // Qt would otherwise recompute the layouts later, and the sizeHint below would still reflect
    // the old minimum. The form's layout goes first, because the window's layout builds on it.
    layout()->activate();
    if (QLayout* layout = window.layout())
        layout->activate();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Room for the window frame and title bar.
    const QRect available = screen ? screen->availableGeometry().adjusted(0, 0, -16, -48) : QRect();
    // Taking the larger of hint and present size means that a window the user has enlarged shrinks
    // only where the screen demands it.
    QSize wanted = window.sizeHint().expandedTo(window.size());
    if (available.isValid() && wanted.height() > available.height()) {
        // Everything that is not panel keeps its height and the panel gives way. With 1032 pixels
        // available, 1200 wanted and a panel of 700, the others take 500 and the panel's minimum
        // becomes 532. The floor of 4 * frame + 60 keeps a strip of inputs visible when the rest
        // alone nearly fills the screen.
        const int others = wanted.height() - panelHeight;
        scrollParent->setMinimumHeight(std::max(available.height() - others, 4 * frame + 60));
        // Needed even where the bar was off, or the rows cut away here would have no scroll bar to
        // reach them.
        scrollParent->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The same sum for the width: 1904 available, 2000 wanted and a panel of 1500 leave a minimum
    // of 1904 - 500 = 1404, and never less than 200.
    if (available.isValid() && wanted.width() > available.width())
        scrollParent->setMinimumWidth(std::max(available.width() - (wanted.width() - panelWidth), 200));
    layout()->activate();
    if (QLayout* layout = window.layout())
        layout->activate();
    wanted = window.sizeHint().expandedTo(window.size());
    if (available.isValid()) {
        // The floors above can still leave the wish larger than the screen, so it is cut once
        // more.
        wanted = wanted.boundedTo(available.size());
        window.resize(wanted);
        const QRect place = window.geometry();
        if (!available.contains(place))
            window.move(std::clamp(place.x(), available.left(), available.right() - place.width()),
                        std::clamp(place.y(), available.top(), available.bottom() - place.height()));
    } else {
        window.resize(wanted);
    }

    if (!d->mCtrlItems)
        return;
    // The order of Inputs() decides which input gets the focus. Buttons, spin arrows and disabled
    // or hidden inputs are passed over; if nothing fits, the focus stays where it was. isHidden()
    // is asked rather than !isVisible(), because before the window is first shown no input is
    // visible and all of them would be refused.
    for (ControlItem* item : d->mCtrlItems->Inputs()) {
        QWidget* input = item->mCtrl;
        if (input && item->ControlType != controls::ctlkind::CommandButton &&
            item->ControlType != controls::ctlkind::UpDown && input->isEnabled() && !input->isHidden() &&
            input->focusPolicy() != Qt::NoFocus) {
            input->setFocus();
            break;
        }
    }
}
