/*
 * Drives the command bar model through its Qt side: tests trigger actions, emit menu signals by
 * hand and compare the visible QAction texts with the model's state. A Recorder on the same
 * CommandBars notes each Execute and Update, so a test can read off which ids were raised and in
 * what order. Pop-ups go through a replaceable runner that picks an entry in place of a user.
 * Tests that look at widgets in a window call AttachTo on a QMainWindow first.
 */
#include "platform/cmdbars/CommandBars.h"

#include <QAction>
#include <QEventLoop>
#include <QShortcut>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <vector>

namespace commandbarstests {

namespace {

using namespace platform::cmdbars;

// Records what the command bars raise.
struct Recorder {
    // Both lambdas hold this, and the connections last as long as bars, so a Recorder must not be
    // copied or moved once it is built.
    explicit Recorder(CommandBars& bars) {
        QObject::connect(&bars, &CommandBars::Execute, &bars,
                         [this](long id, CommandBarControl* control) { executed.push_back({id, control}); });
        // The id is taken at once rather than the pointer, so the record stays readable after a
        // handler has deleted the control.
        QObject::connect(&bars, &CommandBars::Update, &bars,
                         [this](CommandBarControl* control) { updated.push_back(control->Id()); });
    }
    // The pointer is null when the id stands on no bar, as after ExecuteId(65532).
    std::vector<std::pair<long, CommandBarControl*>> executed;
    std::vector<long> updated;
};

// Texts come in the widget's own action order. A visible separator counts as an entry, so a menu
// of three controls with one group break gives four texts.
QStringList VisibleTexts(const QWidget& widget) {
    QStringList texts;
    for (const QAction* action : widget.actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

class CommandBarsTest : public ::testing::Test {
protected:
    // The runner is set through a free function and so outlives the fixture, while the runners
    // here may capture a test's locals by reference. Without the reset a later test could call
    // into variables that are gone.
    void TearDown() override { ResetPopupRunner(); }

    // A small main window: 文件 with two entries and a 书签 pop-up, a toolbar.
    void Build() {
        menuBar = bars.AddMenuBar(QStringLiteral("菜单栏"));
        // This pop-up has id 0, which is the 0 that turns up in the recorded updates.
        file = menuBar->Add(ControlType::Popup, 0, QStringLiteral("文件(&F)"));
        file->SubBar()->Add(ControlType::Button, 1078, QStringLiteral("切换用户"));
        file->SubBar()->Add(ControlType::Button, 57602, QStringLiteral("退出(&C)"))->SetBeginGroup(true);
        // Unlike 文件, this pop-up has an id of its own, so it can be told apart in the updates of
        // the menu that holds it.
        marks = file->SubBar()->Add(ControlType::Popup, 1065, QStringLiteral("书签"));
        marks->SubBar()->Add(ControlType::Button, 1069, QStringLiteral("设置书签"));
        toolbar = bars.AddToolBar(QStringLiteral("标准"));
        toolbar->Add(ControlType::Button, 1029, QStringLiteral("系统选项"));
        // The same id also stands in the 书签 sub-menu. The search-order checks depend on this
        // duplicate.
        toolbar->Add(ControlType::Button, 1069, QStringLiteral("设置书签"));
    }

    // Must be declared before recorder, whose initialiser connects to it; members are built in
    // declaration order.
    CommandBars bars;
    Recorder recorder{bars};
    // These four stay null until Build runs, so a test that does not call it must not use them.
    CommandBar* menuBar = nullptr;
    CommandBarControl* file = nullptr;
    CommandBarControl* marks = nullptr;
    CommandBar* toolbar = nullptr;
};

TEST_F(CommandBarsTest, BarsAreNumberedFromOneWithoutThePopups) {
    Build();
    bars.AddPopupBar();
    // Three bars exist by now, but the pop-up bar is not counted and takes no number.
    EXPECT_EQ(bars.Count(), 2);
    EXPECT_EQ(bars.Bar(1), menuBar);
    EXPECT_EQ(bars.Bar(2), toolbar);
    // Positions run from 1 to Count(), and a number on either side of that range answers null.
    EXPECT_EQ(bars.Bar(0), nullptr);
    EXPECT_EQ(bars.Bar(3), nullptr);
    EXPECT_EQ(bars.AddMenuBar(QStringLiteral("另一个")), menuBar) << "one menu bar per window";
}

TEST_F(CommandBarsTest, FindByIdLooksAtTheBarsOwnLevelOrDeepWhenAsked) {
    Build();
    EXPECT_EQ(menuBar->FindControl(1078), nullptr) << "1078 stands in a sub-menu";
    ASSERT_NE(menuBar->FindControlDeep(1078), nullptr);
    EXPECT_EQ(menuBar->FindControlDeep(1078)->Parent(), file->SubBar());
    EXPECT_EQ(menuBar->FindControlDeep(1069)->Parent(), marks->SubBar()) << "two levels down";
    // Unlike the bar's own FindControl, the search over all bars goes down into sub-menus. It
    // therefore meets the 1069 under 书签 before the one on the toolbar.
    EXPECT_EQ(bars.FindControl(1069), menuBar->FindControlDeep(1069)) << "the menu bar is searched first";
    EXPECT_EQ(bars.FindControl(1029), toolbar->Item(1));
    EXPECT_EQ(bars.FindControl(4242), nullptr);
}

TEST_F(CommandBarsTest, AddInsertsAtAPositionAndDeleteRemovesFromTheWidgets) {
    Build();
    QMainWindow window;
    bars.AttachTo(&window);
    // Position 1 puts the button in front, so 1029, 1069 becomes 1182, 1029, 1069, and the next
    // call brings 57664 in as the fourth.
    toolbar->Add(ControlType::Button, 1182, QStringLiteral("类别维护"), 1);
    toolbar->Add(ControlType::Button, 57664, QStringLiteral("关于"), 99);  // beyond the end: appended
    EXPECT_EQ(toolbar->Item(1)->Id(), 1182);
    EXPECT_EQ(toolbar->Item(4)->Id(), 57664);
    EXPECT_EQ(toolbar->Item(5), nullptr);
    EXPECT_EQ(VisibleTexts(*toolbar->Widget()),
              (QStringList{QStringLiteral("类别维护"), QStringLiteral("系统选项"), QStringLiteral("设置书签"),
                           QStringLiteral("关于")}));

    EXPECT_TRUE(toolbar->DeleteById(1029));
    EXPECT_FALSE(toolbar->DeleteById(1029)) << "already gone";
    // A control can also remove itself. Of 1182, 1029, 1069, 57664 the two deletions leave 1182
    // and 1069, which is why 1069 is found at position 2 below.
    toolbar->FindControl(57664)->Delete();
    EXPECT_EQ(toolbar->Count(), 2);
    EXPECT_EQ(VisibleTexts(*toolbar->Widget()), (QStringList{QStringLiteral("类别维护"), QStringLiteral("设置书签")}));
    EXPECT_EQ(toolbar->IndexOf(toolbar->FindControl(1069)), 2);
}

TEST_F(CommandBarsTest, SeparatorsAndHideFlagsShowInTheMenu) {
    Build();
    // No window is attached here: a pop-up's bar has its QMenu without one.
    QMenu* menu = file->SubBar()->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(VisibleTexts(*menu), (QStringList{QStringLiteral("切换用户"), QStringLiteral("-"),
                                                QStringLiteral("退出(&C)"), QStringLiteral("书签")}));
    CommandBarControl* exit = file->SubBar()->FindControl(57602);
    // A hide flag and Visible() are separate states, and IsShown() needs both to allow the
    // control. The flag alone takes the entry out of the menu while Visible() stays true.
    exit->SetHideFlags(kHideCustomize);
    EXPECT_TRUE(exit->Visible());
    EXPECT_FALSE(exit->IsShown());
    EXPECT_EQ(VisibleTexts(*menu), (QStringList{QStringLiteral("切换用户"), QStringLiteral("书签")}))
        << "the separator goes with the hidden entry";
    exit->SetHideFlags(kHideNone);
    // The reverse case, with no flag but not visible, has to give the same menu.
    exit->SetVisible(false);
    EXPECT_EQ(VisibleTexts(*menu), (QStringList{QStringLiteral("切换用户"), QStringLiteral("书签")}));
}

TEST_F(CommandBarsTest, ShortcutTextShowsInMenusOnly) {
    Build();
    CommandBarControl* copy = file->SubBar()->Add(ControlType::Button, 57634, QStringLiteral("复制(&C)"));
    copy->SetShortcutText(QStringLiteral("Ctrl+C"));
    // Qt menus draw the part after the tab in the shortcut column, so the key is shown without
    // being bound to the action.
    EXPECT_EQ(copy->Action()->text(), QStringLiteral("复制(&C)\tCtrl+C"));
    EXPECT_TRUE(copy->Action()->shortcut().isEmpty()) << "the key itself is bound only by a key binding";
    CommandBarControl* onToolbar = toolbar->Add(ControlType::Button, 57634, QStringLiteral("复制(&C)"));
    onToolbar->SetShortcutText(QStringLiteral("Ctrl+C"));
    // A toolbar button shows the icon text, which must carry neither the tab nor the key nor the
    // ampersand.
    EXPECT_EQ(onToolbar->Action()->iconText(), QStringLiteral("复制(C)"));
}

TEST_F(CommandBarsTest, PickingAControlRaisesExecuteOnceAndKeepsTheModelsCheckMark) {
    Build();
    CommandBarControl* options = toolbar->FindControl(1029);
    options->SetChecked(true);
    // trigger() flips a checkable QAction before it signals, so the mark seen below has to have
    // been put back from the model.
    options->Action()->trigger();
    ASSERT_EQ(recorder.executed.size(), 1u);
    EXPECT_EQ(recorder.executed[0].first, 1029);
    EXPECT_EQ(recorder.executed[0].second, options);
    EXPECT_TRUE(options->Action()->isChecked()) << "the update handler decides check marks, not the click";

    marks->Action()->trigger();
    EXPECT_EQ(recorder.executed.size(), 1u) << "opening a pop-up is no command";
}

TEST_F(CommandBarsTest, UpdateRunsBeforeAMenuShowsAndForVisibleBars) {
    Build();
    bars.UpdateControls(file->SubBar());
    // One level only, in bar order: 1065 is updated as an entry of this menu, but 1069 inside it
    // waits until its own menu opens.
    EXPECT_EQ(recorder.updated, (std::vector<long>{1078, 57602, 1065}));
    recorder.updated.clear();
    // Emitting the signal stands in for opening the menu and keeps the test free of a real menu
    // loop.
    emit marks->SubBar()->Menu()->aboutToShow();
    EXPECT_EQ(recorder.updated, (std::vector<long>{1069}));

    // A handler's changes show at once.
    QObject::connect(&bars, &CommandBars::Update, &bars, [](CommandBarControl* control) {
        if (control->Id() == 1078)
            control->SetCaption(QStringLiteral("用户登录"));
    });
    bars.UpdateControls(file->SubBar());
    EXPECT_EQ(file->SubBar()->FindControl(1078)->Action()->text(), QStringLiteral("用户登录"));

    QMainWindow window;
    bars.AttachTo(&window);
    window.show();
    // Cleared after show(), so that just what UpdateVisibleBars raises is compared.
    recorder.updated.clear();
    bars.UpdateVisibleBars();
    // The 0 is the 文件 entry. The controls inside its menu are left out, since that menu is not
    // open.
    EXPECT_EQ(recorder.updated, (std::vector<long>{0, 1029, 1069})) << "menu-bar entries and toolbar buttons";
    recorder.updated.clear();
    toolbar->SetVisible(false);
    bars.UpdateVisibleBars();
    EXPECT_EQ(recorder.updated, (std::vector<long>{0})) << "a hidden toolbar is not updated";
}

TEST_F(CommandBarsTest, AHandlerMayDeleteTheControlItIsUpdating) {
    Build();
    // Qt calls slots in the order they were connected, so the recorder has read the id before this
    // one deletes the control.
    QObject::connect(&bars, &CommandBars::Update, &bars, [this](CommandBarControl* control) {
        if (control->Id() == 1029)
            toolbar->DeleteById(1029);
    });
    // The first of the two controls disappears while the bar is being walked, so the walk must
    // neither touch it again nor lose its place.
    bars.UpdateControls(toolbar);
    EXPECT_EQ(toolbar->Count(), 1);
}

TEST_F(CommandBarsTest, PopupAnswersTheChosenIdOrRaisesExecute) {
    CommandBar* popup = bars.AddPopupBar();
    EXPECT_EQ(popup->Position(), kBarPopup);
    EXPECT_EQ(popup->Title(), QStringLiteral("Popup"));
    popup->Add(ControlType::Button, 3, QStringLiteral("关闭"));
    CommandBarControl* sub = popup->Add(ControlType::Popup, 0, QStringLiteral("更多"));
    sub->SubBar()->Add(ControlType::Button, 1220, QStringLiteral("项目设置"));

    long choose = 1220;
    QStringList shown;
    // The runner receives the menu and answers the picked action. It reads choose by reference, so
    // each ShowPopup call below can be given another pick.
    SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        shown = VisibleTexts(menu);
        CommandBarControl* control = bars.FindControl(choose) ? bars.FindControl(choose) : popup->FindControlDeep(choose);
        return control ? control->Action() : nullptr;
    });

    // With this flag the id is only returned; without it the id is returned and Execute is raised
    // as well, as the pick of 3 shows.
    EXPECT_EQ(bars.ShowPopup(popup, kPopupReturnCommand), 1220) << "chosen in a sub-menu";
    EXPECT_TRUE(recorder.executed.empty()) << "the answer replaces the execute event";
    EXPECT_EQ(shown, (QStringList{QStringLiteral("关闭"), QStringLiteral("更多")}));
    // The 0 is 更多 itself. Its entry 1220 is missing because the sub-menu was not opened.
    EXPECT_EQ(recorder.updated, (std::vector<long>{3, 0})) << "the pop-up's controls are updated first";

    choose = 3;
    EXPECT_EQ(bars.ShowPopup(popup), 3);
    ASSERT_EQ(recorder.executed.size(), 1u);
    EXPECT_EQ(recorder.executed[0].first, 3);

    choose = 0;  // the user clicked elsewhere
    EXPECT_EQ(bars.ShowPopup(popup, kPopupReturnCommand), 0);
    EXPECT_EQ(bars.ShowPopup(popup), 0);
    EXPECT_EQ(recorder.executed.size(), 1u);
    bars.DeletePopupBar(popup);
    EXPECT_EQ(bars.ShowPopup(nullptr), 0);
}

TEST_F(CommandBarsTest, APickInsideTheRealMenuLoopIsAnsweredOnce) {
    CommandBar* popup = bars.AddPopupBar();
    CommandBarControl* close = popup->Add(ControlType::Button, 3, QStringLiteral("关闭"));
    // The menu's own loop: the pick triggers the action and closes the menu.
    QMetaObject::invokeMethod(
        popup->Menu(), [&] { close->Action()->trigger(); popup->Menu()->close(); }, Qt::QueuedConnection);
    // The queued pick is delivered once the loop below runs. Triggering fills chosen first, then
    // closing the menu emits aboutToHide and ends the loop, so the answer is set before the runner
    // returns.
    SetPopupRunner([](QMenu& menu, const QPoint& at) -> QAction* {
        QAction* chosen = nullptr;
        QObject::connect(&menu, &QMenu::triggered, &menu, [&chosen](QAction* action) { chosen = action; });
        menu.popup(at);
        QEventLoop loop;
        QObject::connect(&menu, &QMenu::aboutToHide, &loop, &QEventLoop::quit);
        loop.exec();
        return chosen;
    });
    // The pick arrives twice, as the action's own trigger and as the runner's answer, and must
    // still count as one command.
    EXPECT_EQ(bars.ShowPopup(popup), 3);
    EXPECT_EQ(recorder.executed.size(), 1u) << "not once for the trigger and once for the answer";
}

TEST_F(CommandBarsTest, KeyBindingsRaiseExecuteWithTheirId) {
    Build();
    bars.AddKeyBinding(QKeySequence(Qt::Key_F3), 65532);
    bars.AddKeyBinding(QKeySequence(QStringLiteral("Ctrl+M")), 1069);
    EXPECT_EQ(bars.KeyBindingId(QKeySequence(Qt::Key_F3)), 65532);
    bars.AddKeyBinding(QKeySequence(Qt::Key_F3), 65533);
    EXPECT_EQ(bars.KeyBindingId(QKeySequence(Qt::Key_F3)), 65533) << "a key has one binding";
    // Removing F3 before attaching leaves Ctrl+M as the one binding, so the findChild below cannot
    // pick up another key's shortcut.
    bars.RemoveKeyBinding(QKeySequence(Qt::Key_F3));
    // 0 means that the key is not bound.
    EXPECT_EQ(bars.KeyBindingId(QKeySequence(Qt::Key_F3)), 0);

    QMainWindow window;
    bars.AttachTo(&window);
    auto* shortcut = window.findChild<QShortcut*>();
    ASSERT_NE(shortcut, nullptr);
    // Raised by hand, since a real key press would need a shown window with the focus.
    emit shortcut->activated();
    ASSERT_EQ(recorder.executed.size(), 1u);
    EXPECT_EQ(recorder.executed[0].first, 1069);
    // The command carries the first control with that id, here the menu entry and not the toolbar
    // button.
    EXPECT_EQ(recorder.executed[0].second, bars.FindControl(1069));

    // An id without a control is still raised, so an Execute handler must be ready for a null
    // pointer.
    bars.ExecuteId(65532);
    EXPECT_EQ(recorder.executed[1].first, 65532);
    EXPECT_EQ(recorder.executed[1].second, nullptr) << "an id on no bar";
}

TEST_F(CommandBarsTest, AttachingDrawsTheBarsInTheWindow) {
    Build();
    QMainWindow window;
    bars.AttachTo(&window);
    EXPECT_EQ(window.menuBar(), menuBar->Widget());
    EXPECT_EQ(VisibleTexts(*window.menuBar()), QStringList{QStringLiteral("文件(&F)")});
    auto* tb = qobject_cast<QToolBar*>(toolbar->Widget());
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->windowTitle(), QStringLiteral("标准"));
    // The size is set after attaching, so it has to reach the QToolBar already in the window.
    toolbar->SetIconSize(QSize(32, 32));
    EXPECT_EQ(tb->iconSize(), QSize(32, 32));
    // A bar added later is drawn as it comes.
    CommandBar* later = bars.AddToolBar(QStringLiteral("其他"), kBarLeft);
    ASSERT_NE(later->Widget(), nullptr);
    EXPECT_EQ(window.toolBarArea(qobject_cast<QToolBar*>(later->Widget())), Qt::LeftToolBarArea);
}

TEST_F(CommandBarsTest, IconsComeFromTheProviderUnlessAControlHasItsOwn) {
    Build();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // A null icon from the provider means it has none for that id: 1029 turns red, the others stay
    // bare.
    bars.SetIconProvider([&red](long id) { return id == 1029 ? QIcon(red) : QIcon(); });
    EXPECT_FALSE(toolbar->FindControl(1029)->Action()->icon().isNull()) << "existing controls take it up";
    EXPECT_TRUE(toolbar->FindControl(1069)->Icon().isNull());
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // The provider has nothing for 1069, so an icon on its action can only be the control's own.
    toolbar->FindControl(1069)->SetIcon(QIcon(blue));
    EXPECT_FALSE(toolbar->FindControl(1069)->Action()->icon().isNull());
}

TEST_F(CommandBarsTest, ListControlsExpandWhenTheirMenuOpens) {
    Build();
    QMainWindow window;
    auto* mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);
    CommandBarControl* view = menuBar->Add(ControlType::Popup, 0, QStringLiteral("视图(&V)"));
    // A list control is a single placeholder in the model; its entries are made when the menu is
    // about to show.
    view->SubBar()->Add(ControlType::ToolbarList, 59392, QStringLiteral("&Toolbars"));
    CommandBarControl* windows = menuBar->Add(ControlType::Popup, 0, QStringLiteral("窗口(&W)"));
    windows->SubBar()->Add(ControlType::WindowList, 35000, QStringLiteral("文件列表"));
    bars.AttachTo(&window);
    // Both windows are added after AttachTo, so the list has to be read from the QMdiArea at
    // opening time.
    mdi->addSubWindow(new QWidget)->setWindowTitle(QStringLiteral("客户"));
    mdi->addSubWindow(new QWidget)->setWindowTitle(QStringLiteral("商品"));

    emit view->SubBar()->Menu()->aboutToShow();
    EXPECT_EQ(VisibleTexts(*view->SubBar()->Menu()), QStringList{QStringLiteral("标准")});
    emit windows->SubBar()->Menu()->aboutToShow();
    emit windows->SubBar()->Menu()->aboutToShow();  // drawn afresh, not twice
    // Each title gets its position as a mnemonic, so the first window answers to the key 1.
    EXPECT_EQ(VisibleTexts(*windows->SubBar()->Menu()),
              (QStringList{QStringLiteral("&1 客户"), QStringLiteral("&2 商品")}));

    // The toolbar list's entry hides the toolbar.
    for (QAction* entry : view->SubBar()->Menu()->actions())
        if (entry->text() == QStringLiteral("标准"))
            entry->trigger();
    EXPECT_FALSE(toolbar->Visible());
    EXPECT_TRUE(recorder.executed.empty()) << "list entries are no commands";
}

TEST_F(CommandBarsTest, CustomizeMenuHidesButtonsAndAddsFromTheCatalogue) {
    Build();
    // Each entry gives id, caption and category. The second has no caption, which also empties its
    // category.
    bars.SetCatalogue({{1182, QStringLiteral("类别维护"), QStringLiteral("Object")},
                       {1123, QString(), QStringLiteral("Prop")}});
    // The menu lists the toolbar's controls from the first on and ends with the sub-menu for
    // adding. The caller owns it.
    std::unique_ptr<QMenu> menu = bars.CustomizeMenu(toolbar);
    QAction* options = menu->actions().at(0);
    EXPECT_EQ(options->text(), QStringLiteral("系统选项"));
    EXPECT_TRUE(options->isChecked());
    // setChecked() emits toggled but not triggered, so the entry has to act on the change of its
    // mark.
    options->setChecked(false);
    EXPECT_EQ(toolbar->FindControl(1029)->HideFlags(), int(kHideCustomize));
    EXPECT_TRUE(toolbar->FindControl(1029)->Visible());
    options->setChecked(true);
    EXPECT_TRUE(toolbar->FindControl(1029)->IsShown());

    QMenu* add = menu->actions().last()->menu();
    ASSERT_NE(add, nullptr);
    ASSERT_EQ(add->actions().size(), 1) << "one category; a command without caption is left out";
    QMenu* object = add->actions().first()->menu();
    EXPECT_EQ(object->title(), QStringLiteral("Object"));
    object->actions().first()->trigger();
    ASSERT_NE(toolbar->FindControl(1182), nullptr);
    // A command picked from the catalogue goes to the end, here to position 3 after 1029 and 1069.
    EXPECT_EQ(toolbar->Item(toolbar->Count())->Id(), 1182);
}

} // namespace

} // namespace commandbarstests
