/*
 * Creates the widgets of the property area, stores their pointers in d->prop and only then
 * connects their signals, so tabs added during construction reach no handler. BuildPropertyArea
 * fills the layout of elcPropEx in three rows. Button keys are kept as object names, and the click
 * connections read them back to tell a handler which button was pressed. Page order in TabProp and
 * picViews matters as well, because pages are selected by number. While d->prop.building is set,
 * switches of the three connected strips TabPropEx, TabPropM and TabPropPic are followed but not
 * passed to their handlers.
 */
#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListPopupMenu.h"
#include "ListState.h"
#include "ListToolbars.h"

#include "core/PassOver.h"
#include "core/Twips.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridGeometry.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>
#include <vector>

// The property area under the main grid: the main and sub-tab strips, the
// property toolbar and one page per kind of tab, and the wiring of their
// events to the handlers of the property files.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

namespace {

// Hands the pointer back in its own type, so a widget can be created, named and stored in one
// expression.
template <typename Widget>
Widget* AreaNamed(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The strip has no parent yet; the layout it is added to takes it over. Tabs keep their natural
// width instead of stretching to fill the strip.
QTabBar* TabStrip(const char* name) {
    auto* strip = AreaNamed(new QTabBar, name);
    strip->setExpanding(false);
    strip->setDrawBase(false);
    return strip;
}

// The key becomes the action's object name, which the click connections pass to the handlers and
// by which FindToolButton is asked for a button. A key changed here must change there too. With an
// empty tip the action keeps Qt's default tool tip, made from its caption.
QAction* AddButton(QToolBar* bar, const char* key, const QString& caption, const QString& tip = QString()) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(QString::fromLatin1(key));
    if (!tip.isEmpty())
        action->setToolTip(tip);
    return action;
}

// The layout installs itself on the frame and belongs to it, so callers add children through
// frame->layout().
QWidget* Frame(const char* name) {
    auto* frame = AreaNamed(new QWidget, name);
    new QVBoxLayout(frame);
    return frame;
}

} // namespace

// Without a QVBoxLayout on elcPropEx it returns before creating anything. The check box
// chkShowPropSum and the list's grids grdPage and grdSum must already exist, since they are wired
// in here. A widget created without a parent is owned by the window once it sits in a layout,
// toolbar, splitter or stack, so a new one has to be added to one of these.
void dlgCustomer::BuildPropertyArea() {
    PropArea& p = d->prop;
    auto* area = qobject_cast<QVBoxLayout*>(d->elcPropEx->layout());
    if (!area)
        return;
    // The placeholder stretch under the totals box gives way to the pages.
    if (area->count() > 0 && area->itemAt(area->count() - 1)->spacerItem())
        delete area->takeAt(area->count() - 1);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);

    // Row 0: the strips and the tab-settings button.
    p.elcPropM = AreaNamed(new QWidget, "elcPropM");
    auto* strips = new QVBoxLayout(p.elcPropM);
    strips->setContentsMargins(0, 0, 0, 0);
    strips->setSpacing(0);
    p.TabPropM = TabStrip("TabPropM");
    p.TabPropM->hide();
    auto* exRow = new QHBoxLayout;
    p.TabPropEx = TabStrip("TabPropEx");
    p.tbrTab = AreaNamed(new QToolBar, "tbrTab");
    // Shown by its picture alone; the tip names it.
    AddButton(p.tbrTab, "Set", QString(), QStringLiteral("显示隐藏 属性页面 设置"));
    // The stretch of 1 gives the strip the spare width and leaves the settings button at the end
    // of the row.
    exRow->addWidget(p.TabPropEx, 1);
    exRow->addWidget(p.tbrTab);
    strips->addWidget(p.TabPropM);
    strips->addLayout(exRow);
    area->insertWidget(0, p.elcPropM);

    // Row 1: the property toolbar with the totals box.
    p.tbrPropEx = AreaNamed(new QToolBar, "tbrPropEx");
    p.tbrPropEx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The keys are compared in lower case by tbrPropEx_ButtonClick, so "ReName" arrives there as
    // "rename". Which of these buttons show is decided for each tab in LoadPropDisp.
    for (const auto& [key, caption, tip] :
         {std::tuple{"Add", "增加", "增加记录"}, std::tuple{"Edit", "修改", "修改记录"}, std::tuple{"ReName", "更名", ""},
          std::tuple{"Delete", "删除", "删除记录"}, std::tuple{"Find", "查看", "点击查看大图"},
          std::tuple{"Import", "导入", ""}, std::tuple{"Export", "导出", ""},
          std::tuple{"Design", "设计", "设计输入框形式"}})
        AddButton(p.tbrPropEx, key, QString::fromUtf8(caption), QString::fromUtf8(tip));
    // Drop-down entries, by button: all of them go to the menu handler.
    // 查看 stays a plain button, so its browse-mode entries (网页模式浏览,
    // 表格式浏览) are not offered; the handler still serves their keys.
    std::vector<QMenu*> entryMenus;
    for (const auto& [key, entries] :
         {std::pair{"Export", std::vector<std::pair<const char*, const char*>>{{"Excel", "导出到Excel"}}}}) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QLatin1String(key) + QStringLiteral("Menu"));
        for (const auto& [entryKey, text] : entries)
            menu->addAction(QString::fromUtf8(text))->setObjectName(QLatin1String(entryKey));
        if (QAction* button = FindToolButton(p.tbrPropEx, QLatin1String(key)))
            button->setMenu(menu);
        // Kept so that the entries can be connected with the other events further down.
        entryMenus.push_back(menu);
    }
    p.tbrPropEx->addSeparator();
    p.tbrPropEx->addWidget(d->chkShowPropSum);
    area->insertWidget(1, p.tbrPropEx);

    // Row 2: one page per kind of tab.
    p.TabProp = AreaNamed(new QStackedWidget, "TabProp");
    // Pages must be added in the order of the tab's ControlType, because LoadPropDisp uses that
    // number as the page index: 2 is the picture page, 4 the detail boxes, 5 the grids, 6 the
    // attachments, 7 the remark text and 8 elcWord. A page inserted in between would shift those
    // after it.
    QWidget* frame0 = Frame("frameProp0");
    for (int i = 0; i < 3; ++i) {
        p.txtRemark[i] = new QPlainTextEdit;
        p.txtRemark[i]->setObjectName(QStringLiteral("txtRemark%1").arg(i));
        frame0->layout()->addWidget(p.txtRemark[i]);
    }
    p.TabProp->addWidget(frame0);
    p.TabProp->addWidget(Frame("frameProp1"));
    auto* common = Frame("elcCommon");
    p.tbrProp = AreaNamed(new QToolBar, "tbrProp");
    AddButton(p.tbrProp, "AddSame", QString(), QStringLiteral("添加图片"));
    AddButton(p.tbrProp, "Open", QStringLiteral("打开"), QStringLiteral("选择图片文件"));
    AddButton(p.tbrProp, "Preview", QStringLiteral("预览"));
    p.picPhoto = AreaNamed(new QLabel, "picPhoto");
    common->layout()->addWidget(p.tbrProp);
    common->layout()->addWidget(p.picPhoto);
    p.TabProp->addWidget(common);
    p.TabProp->addWidget(Frame("frameProp3"));
    auto* detail = AreaNamed(new QSplitter(Qt::Horizontal), "elcProp");
    p.txtDetail = AreaNamed(new QPlainTextEdit, "txtDetail");
    p.txtDetailEx = AreaNamed(new QPlainTextEdit, "txtDetailEx");
    for (QPlainTextEdit* box : {p.txtDetail, p.txtDetailEx}) {
        box->setReadOnly(true);
        detail->addWidget(box);
    }
    p.TabProp->addWidget(detail);
    // Two panes in a fixed order: the row grid with its sum row, then grdPropEx. LoadPropDisp sets
    // their widths as a pair in that order.
    p.elcGrid = AreaNamed(new QSplitter(Qt::Horizontal), "elcGrid");
    auto* gridColumn = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridColumn);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    p.grdProp = AreaNamed(new platform::grid::GridControl, "grdProp");
    p.grdPropSum = AreaNamed(new platform::grid::GridControl, "grdPropSum");
    // The sum row of the property grid takes the height of the list's own.
    constexpr int kPropSumRowTwips = 550;
    // At 15 twips to the pixel, the ratio LoadPropDisp works with, 550 twips are a little under 37
    // pixels.
    p.grdPropSum->setFixedHeight(platform::grid::TwipsToPixels(kPropSumRowTwips));
    p.grdPropSum->hide();
    gridLayout->addWidget(p.grdProp, 1);
    gridLayout->addWidget(p.grdPropSum);
    p.grdPropEx = AreaNamed(new platform::grid::GridControl, "grdPropEx");
    p.elcGrid->addWidget(gridColumn);
    p.elcGrid->addWidget(p.grdPropEx);
    // When the splitter is resized the extra width goes to the left pane, and grdPropEx keeps its
    // own.
    p.elcGrid->setStretchFactor(0, 1);
    // The label is a child of the grid but in no layout, so it floats over the cells and keeps the
    // size given here: 209 by 73 pixels at 15 twips to the pixel.
    p.lblTip = AreaNamed(new QLabel(QStringLiteral("提示"), p.grdProp), "lblTip");
    p.lblTip->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    p.lblTip->resize(core::TwipsToPixels(3135), core::TwipsToPixels(1095));
    p.lblTip->hide();
    p.TabProp->addWidget(p.elcGrid);
    auto* pictures = Frame("elcPic");
    p.TabPropPic = TabStrip("TabPropPic");
    // Tab numbers double as page numbers of picViews: 0 the thumbnails, 1 WebBrowser1, 2
    // grdPropPic. The captions here and the addWidget calls below must keep the same order.
    for (const char* caption : {"传统模式", "预览模式", "列表模式"})
        p.TabPropPic->addTab(QString::fromUtf8(caption));
    p.picViews = AreaNamed(new QStackedWidget, "elcLstPic");
    p.lstProp = AreaNamed(new QListWidget, "lstProp");
    p.lstProp->setViewMode(QListView::IconMode);
    // The attachment groups above the thumbnails; shown when groups exist.
    p.TabLstPic = TabStrip("TabLstPic");
    p.TabLstPic->addTab(QStringLiteral("图片1"));
    p.TabLstPic->hide();
    auto* thumbnails = AreaNamed(new QWidget, "frameLstPic");
    auto* thumbnailLayout = new QVBoxLayout(thumbnails);
    thumbnailLayout->setContentsMargins(0, 0, 0, 0);
    thumbnailLayout->setSpacing(0);
    thumbnailLayout->addWidget(p.TabLstPic);
    thumbnailLayout->addWidget(p.lstProp);
    p.WebBrowser1 = AreaNamed(new QTextBrowser, "WebBrowser1");
    p.WebBrowser1->setOpenExternalLinks(false);
    p.grdPropPic = AreaNamed(new platform::grid::GridControl, "grdPropPic");
    p.picViews->addWidget(thumbnails);
    p.picViews->addWidget(p.WebBrowser1);
    p.picViews->addWidget(p.grdPropPic);
    pictures->layout()->addWidget(p.TabPropPic);
    pictures->layout()->addWidget(p.picViews);
    p.TabProp->addWidget(pictures);
    p.rtfProp = AreaNamed(new QTextEdit, "rtfProp");
    // Pasted text arrives without its formatting.
    p.rtfProp->setAcceptRichText(false);
    p.TabProp->addWidget(p.rtfProp);
    p.TabProp->addWidget(Frame("elcWord"));
    // The stretch of 1 lets the pages take the height that the strips and the toolbar do not need.
    area->insertWidget(2, p.TabProp, 1);

    // ---- events ----------------------------------------------------------------------------
    connect(p.TabPropEx, &QTabBar::currentChanged, this, [this](int index) {
        // Qt reports just the new index, so the previous one is remembered here. It is updated
        // while building too; otherwise the next real switch would name the wrong tab as the one
        // left. If building ends on tab 2 and the user clicks tab 4, the handler gets 2 and 4.
        const int old = d->prop.lastExTab;
        d->prop.lastExTab = index;
        if (!d->prop.building)
            TabPropEx_Switch(old, index);
    });
    connect(p.TabPropM, &QTabBar::currentChanged, this, [this](int index) {
        const int old = d->prop.lastMainTab;
        d->prop.lastMainTab = index;
        if (!d->prop.building)
            TabPropM_Switch(old, index);
    });
    connect(p.TabPropPic, &QTabBar::currentChanged, this, [this](int index) {
        // Must be read before the page changes, while the stack still shows the tab being left.
        // The page follows the tab during building as well; just the handler is held back.
        const int old = d->prop.picViews->currentIndex();
        d->prop.picViews->setCurrentIndex(index);
        if (!d->prop.building)
            TabPropPic_Switch(old, index);
    });
    // The list also holds the action that carries the totals check box. Its name is empty and
    // matches no key in the handler.
    for (QAction* action : p.tbrPropEx->actions())
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this,
                    [this, key = action->objectName()] { tbrPropEx_ButtonClick(key); });
    for (QMenu* menu : entryMenus)
        for (QAction* entry : menu->actions())
            connect(entry, &QAction::triggered, this,
                    [this, key = entry->objectName()] { tbrPropEx_ButtonMenuClick(key); });
    connect(p.tbrTab->actions().first(), &QAction::triggered, this, [this] { tbrTab_ButtonClick(); });
    for (QAction* action : p.tbrProp->actions())
        connect(action, &QAction::triggered, this, [this, key = action->objectName()] { tbrProp_ButtonClick(key); });

    auto* grid = p.grdProp;
    connect(grid, &platform::grid::GridControl::AfterRowColChange, this,
            [this](int oldRow, int oldCol, int newRow, int newCol) {
                grdProp_AfterRowColChange(oldRow, oldCol, newRow, newCol);
                grdProp_StockTip(newRow, newCol);
            });
    // No cell of the property grid is edited in place.
    connect(grid, &platform::grid::GridControl::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
    connect(grid, &platform::grid::GridControl::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdProp_ValidateEdit(row, col, cancel); });
    connect(grid, &platform::grid::GridControl::AfterUserResize, this,
            [this](int row, int col) { grdProp_AfterUserResize(row, col); });
    // Goes straight to ProcProp, whereas the toolbar's Edit button sends PropEdit through
    // WinCmdMsg.
    connect(grid, &platform::grid::GridControl::DblClick, this, [this] {
        core::LoggedSteps(this, QStringLiteral("ProcProp")).Run([&] { ProcProp(Code(RecordOperation::Edit)); });
    });
    connect(p.grdPropPic, &platform::grid::GridControl::DblClick, this, [this] { grdPropPic_DblClick(); });
    connect(p.lstProp, &QListWidget::itemDoubleClicked, this, [this] { lstProp_DblClick(); });
    connect(p.TabLstPic, &QTabBar::currentChanged, this, [this](int index) { TabLstPic_Switch(index); });
    // The numbers passed to ShowPopupMenu are the menu kinds listed in ListPopupMenu.h: 2 here, 9
    // and 10 for the two grids below.
    connect(grid, &platform::grid::GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(2);
    });
    // The keyboard's menu key (Shift+F10) offers the same menu.
    connect(grid, &platform::grid::GridControl::KeyDown, this, [this](int& keyCode, int shift) {
        if (IsMenuKey(keyCode, shift))
            ShowPopupMenu(2);
    });
    connect(p.grdPropEx, &platform::grid::GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(9);
    });
    connect(p.grdPropPic, &platform::grid::GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(10);
    });
    // With this policy Qt emits a signal instead of showing a menu of its own. Both widgets share
    // one lambda, which tells them apart by pointer: kind 6 for the tab strip, 7 for the
    // thumbnails.
    for (QWidget* widget : {static_cast<QWidget*>(p.TabPropEx), static_cast<QWidget*>(p.lstProp)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget] { ShowPopupMenu(widget == d->prop.TabPropEx ? 6 : 7); });
    }
    // The remark is stored when the focus leaves its box.
    class FocusOut : public QObject {
    public:
        // The parent owns the filter and deletes it, so nobody has to keep the pointer.
        FocusOut(QObject* parent, std::function<void()> onLeave) : QObject(parent), mOnLeave(std::move(onLeave)) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusOut)
                mOnLeave();
            // Returning false lets the box process the event itself; swallowing it would leave the
            // editor believing it still has the focus.
            return false;
        }

    private:
        std::function<void()> mOnLeave;
    };
    // Qt also sends FocusOut when another window is activated or a popup opens, so
    // rtfProp_Validate can run several times during one edit and must cope with unchanged text.
    p.rtfProp->installEventFilter(new FocusOut(this, [this] { rtfProp_Validate(); }));

    // A totals row scrolled sideways takes its grid along.
    const auto follow = [](platform::grid::GridControl* totals, platform::grid::GridControl* rows) {
        // The value is copied in one direction, from totals to rows, and Qt limits it to the range
        // of the receiving scroll bar. Having rows as the context object ends the connection when
        // that grid is destroyed.
        connect(totals->View()->horizontalScrollBar(), &QScrollBar::valueChanged, rows,
                [rows](int value) { rows->View()->horizontalScrollBar()->setValue(value); });
    };
    follow(p.grdPropSum, p.grdProp);
    follow(d->grdSum, d->grdPage);

}

// These four getters return widgets that BuildPropertyArea creates, so they are of use after it
// has run. The widget tree keeps ownership; callers must not delete them.
platform::grid::GridControl* dlgCustomer::grdProp() const { return d->prop.grdProp; }
platform::grid::GridControl* dlgCustomer::grdPropSum() const { return d->prop.grdPropSum; }
platform::grid::GridControl* dlgCustomer::grdPropEx() const { return d->prop.grdPropEx; }
platform::grid::GridControl* dlgCustomer::grdPropPic() const { return d->prop.grdPropPic; }

} // namespace objlist
