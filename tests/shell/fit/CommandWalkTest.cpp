#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"
#include "support/WindowFit.h"

#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/DockingPanes.h"
#include "platform/cmdbars/ShortcutBar.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/CodePage.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/frmMain.h"
#include "shell/paneDoc.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

// Every command the program offers, triggered as a user triggers it, on the
// shipped edition: the main window's menus, toolbar and navigation pane, then
// every window those open (lists, the report window, the bill editor, the
// input form, ...) with their toolbars, drop-down entries and the pop-up menus
// of their grids, trees and tabs. Every dialog is answered by backing out.
// After each command: no notice that a function is missing, no line in the
// error log, no database error in English, and the program still runs. Each
// window the walk opens is read once at the size it opens at, on a screen
// of the size users have: no text its control cuts, no window too small for
// what it holds or too large for the screen.
namespace commandwalk_test {

using platform::cmdbars::CommandBar;
using platform::cmdbars::CommandBarControl;
using platform::cmdbars::ControlType;
using testsupport::MainWindowSession;

// Entries left alone, each with its reason.
const QSet<QString> kSkippedEntries{
    // Ends the program or the session the walk runs in.
    QStringLiteral("退出"),
    QStringLiteral("退出系统"),
    QStringLiteral("注销"),
};

// Windows opened by a command that the walk goes through in turn.
const QSet<QString> kWalkedWindows{
    QStringLiteral("dlgCustomer"), QStringLiteral("frmDocument"), QStringLiteral("frmReport"),
    QStringLiteral("dlgOrder"),    QStringLiteral("dlgInputEx"),  QStringLiteral("dlgFindOrder"),
    QStringLiteral("frmGoods"),
};

constexpr int kDeepestWindow = 2;
constexpr long kSwitchUser = 1078;
constexpr long kOpenAccountSet = 57601;

// A text that reads as a database engine's own error, not as a message
// written for the user.
bool IsEnglishDatabaseError(const QString& text) {
    static const QRegularExpression english(
        QStringLiteral("no such (table|column)|syntax error|near \"|does not exist|ERROR:|unrecognized token|"
                       "no column|relation \"|SQLSTATE|QSQLITE|QPSQL|Parameter count"),
        QRegularExpression::CaseInsensitiveOption);
    return english.match(text).hasMatch();
}

// Lines the walk provokes on purpose and the program is meant to write: a
// style export whose save dialog the walk cancels, a group move with nowhere
// to go, a row move in a grid that shows no order column, and a duplicate
// search on a field the list's table does not have (the list loader reports
// it). Any other line is a fault.
bool IsDesignedLogLine(const QString& path, const QString& line) {
    if (line.contains(QStringLiteral("GridDispImpExp() Err(75): : 无法创建样式文件「」")))
        return true;
    if (line.contains(QStringLiteral("mdlGridExGridGotoPos() Err(381)")))
        return true;
    if (line.contains(QStringLiteral("mdlIndexIndexMoveUpDown()")) || line.contains(QStringLiteral("mdlIndexIndexMove()")))
        return true;
    // An e-mail sent from a list without an address column writes its log line.
    if (line.contains(QStringLiteral("SendEmail() Err(0):no Email column")))
        return true;
    return path.contains(QRegularExpression(QStringLiteral("相同$"))) && line.contains(QStringLiteral("LoadMainRSToGrid(")) &&
           IsEnglishDatabaseError(line);
}

bool IsPendingNotice(const QString& text) {
    return text.contains(QStringLiteral("后续版本")) || text.contains(QStringLiteral("敬请期待"));
}

// The pop-up menus a command shows: listed, or one entry picked by keys as a
// user picks it (the arrow into a sub-menu, Enter on the entry).
class PopupPlayer : public QObject {
public:
    PopupPlayer() { qApp->installEventFilter(this); }
    ~PopupPlayer() override { qApp->removeEventFilter(this); }

    // The next pop-up is read and closed; its entries ("a" or "a/b").
    void ListNext() {
        mPick.clear();
        mListed.clear();
        mListing = true;
    }
    void PickNext(const QString& path) {
        mListing = false;
        mPick = path;
    }
    void Stop() {
        mListing = false;
        mPick.clear();
    }
    const QStringList& Listed() const { return mListed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow())
                QTimer::singleShot(0, menu, [this, menu] { Play(*menu); });
        return false;
    }

private:
    static QString Caption(const QAction& action) { return action.text().remove(QLatin1Char('&')); }

    static void Press(QMenu& menu, QAction& action, int key) {
        menu.setActiveAction(&action);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&menu, &press);
    }

    void List(const QMenu& menu, const QString& prefix) {
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            if (action->menu())
                List(*action->menu(), prefix + Caption(*action) + QLatin1Char('/'));
            else
                mListed << prefix + Caption(*action);
        }
    }

    void Play(QMenu& menu) {
        if (mListing) {
            List(menu, QString());
            mListing = false;
            menu.close();
            return;
        }
        if (mPick.isEmpty()) {
            menu.close();
            return;
        }
        const QString head = mPick.section(QLatin1Char('/'), 0, 0);
        for (QAction* action : menu.actions()) {
            if (Caption(*action) != head || !action->isVisible() || !action->isEnabled())
                continue;
            if (action->menu() && mPick.contains(QLatin1Char('/'))) {
                mPick = mPick.section(QLatin1Char('/'), 1);
                Press(menu, *action, Qt::Key_Right);
            } else {
                mPick.clear();
                Press(menu, *action, Qt::Key_Return);
            }
            return;
        }
        mPick.clear();
        menu.close();
    }

    bool mListing = false;
    QString mPick;
    QStringList mListed;
};

class Walker {
public:
    explicit Walker(MainWindowSession& session)
        : mSession(session), mLogPath(QDir(session.Folder().Path()).filePath(QStringLiteral("Log/ErrorOper.log"))) {
        QDir(session.Folder().Path()).mkpath(QStringLiteral("Log"));
        mLogLines = LogLines().size();
        session.PlayUnscriptedModals([this](QDialog& dialog) { PlayModal(dialog); });
        // A window that runs its own modal loop, past the program's modal
        // runner, would wait for a user for ever: it is closed and named.
        mWatchdog.setInterval(1500);
        QObject::connect(&mWatchdog, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || mPlaying.contains(modal)) {
                mStuck = nullptr;
                return;
            }
            if (mStuck == modal) {
                mProblems << mCurrent + QStringLiteral(": 模态窗口未经程序的模态处理: ") + modal->objectName();
                modal->reject();
                mStuck = nullptr;
            } else {
                mStuck = modal;
            }
        });
        mWatchdog.start();
    }
    ~Walker() { mSession.PlayUnscriptedModals({}); }

    const QStringList& Problems() const { return mProblems; }
    const QStringList& FitFaults() const { return mFitFaults; }
    long Triggered() const { return mTriggered; }

    void WalkMainWindow(frmMain& window) {
        CheckFit(window);
        platform::cmdbars::CommandBars& bars = window.CmdBars();
        std::vector<std::pair<QString, QPointer<QAction>>> entries;
        CollectBar(bars, *bars.Bar(1), QStringLiteral("菜单"), entries);
        CollectBar(bars, *bars.Bar(2), QStringLiteral("工具栏"), entries);
        for (const auto& [path, action] : entries) {
            if (!action)
                continue;
            Run(path, 0, [&] { action->trigger(); });
            // A command that closed the start window: it is opened again.
            if (long contracts = 4; !window.GetActiveDocEx(contracts, 0, 0))
                window.OpenFile(contracts);
        }
        if (QDockWidget* pane = window.DockingPaneManager().FindPane(2))
            if (auto* navigation = qobject_cast<paneDoc*>(pane->widget())) {
                platform::cmdbars::ShortcutBar& bar = navigation->wndShortcutBar();
                for (const auto& group : bar.Groups())
                    Run(QStringLiteral("导航/") + group->Caption(), 0, [&] { bar.SetSelected(group.get()); });
            }
        // The module windows the walk has opened in the main window.
        for (QMdiSubWindow* frame : window.MdiArea()->subWindowList())
            if (QWidget* document = frame->widget())
                WalkWindow(*document, QStringLiteral("文档/") + document->windowTitle(), 1);
    }

private:
    void CollectBar(platform::cmdbars::CommandBars& bars, CommandBar& bar, const QString& path,
                    std::vector<std::pair<QString, QPointer<QAction>>>& entries) {
        bars.UpdateControls(&bar);
        for (const auto& control : bar.Controls()) {
            if (!control->IsShown() || control->Type() == ControlType::ToolbarList ||
                control->Type() == ControlType::WindowList)
                continue;
            const QString here = path + QLatin1Char('/') + control->Caption();
            if (CommandBar* sub = control->SubBar())
                CollectBar(bars, *sub, here, entries);
            // Switching the user or the account set swaps what the walk
            // stands on; their own tests drive them.
            else if (!Skipped(control->Caption()) && control->Id() != kSwitchUser && control->Id() != kOpenAccountSet)
                entries.emplace_back(here, control->Action());
        }
    }

    static bool Skipped(QString caption) {
        caption.remove(QLatin1Char('&'));
        caption = caption.section(QLatin1Char('('), 0, 0).trimmed();
        return kSkippedEntries.contains(caption);
    }

    // A window a command opened: its toolbars (buttons and drop-down
    // entries), then the pop-up menus of its grids, trees and tabs.
    void WalkWindow(QWidget& window, const QString& name, int depth) {
        const QString key = window.objectName() + QLatin1Char('|') + window.windowTitle();
        if (depth > kDeepestWindow || mWalked.contains(key))
            return;
        mWalked.insert(key);
        QPointer<QWidget> alive(&window);
        QList<QPointer<QToolBar>> bars;
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            bars << bar;
        for (const QPointer<QToolBar>& bar : bars) {
            if (!bar)
                continue;
            for (const QPointer<QAction>& action : ToolActions(*bar)) {
                if (!alive || !alive->isVisible())
                    return;
                if (!action || !bar || !action->isVisible() || !action->isEnabled() || !bar->isVisibleTo(&window))
                    continue;
                const QString path = name + QLatin1Char('/') + action->text();
                Run(path, depth, [&] { action->trigger(); }, alive);
                if (QMenu* menu = action ? action->menu() : nullptr)
                    for (const QPointer<QAction>& entry : Guarded(menu->actions())) {
                        if (!alive || !alive->isVisible())
                            return;
                        if (entry && !entry->isSeparator() && entry->isVisible() && entry->isEnabled() &&
                            !Skipped(entry->text()))
                            Run(path + QLatin1Char('/') + entry->text(), depth, [&] { entry->trigger(); }, alive);
                    }
            }
        }
        for (QWidget* target : PopupTargets(window)) {
            QPointer<QWidget> guarded(target);
            mPopups.ListNext();
            OpenPopup(*target);
            mPopups.Stop();
            const QStringList entries = mPopups.Listed();
            for (const QString& entry : entries) {
                if (!alive || !alive->isVisible() || !guarded || !guarded->isVisible())
                    return;
                if (Skipped(entry.section(QLatin1Char('/'), -1)))
                    continue;
                Run(name + QStringLiteral("/右键(") + target->objectName() + QStringLiteral(")/") + entry, depth,
                    [&] {
                        mPopups.PickNext(entry);
                        OpenPopup(*guarded);
                        mPopups.Stop();
                    },
                    alive);
            }
        }
    }

    static QList<QPointer<QAction>> Guarded(const QList<QAction*>& actions) {
        QList<QPointer<QAction>> guarded;
        for (QAction* action : actions)
            guarded << action;
        return guarded;
    }

    static QList<QPointer<QAction>> ToolActions(const QToolBar& bar) {
        QList<QPointer<QAction>> actions;
        for (QAction* action : bar.actions())
            if (!action->isSeparator() && !Skipped(action->text()) && !action->text().isEmpty())
                actions << action;
        return actions;
    }

    // The widgets that offer a pop-up menu: grids and trees on a right
    // click, lists and tab bars that ask for a context menu.
    static QList<QWidget*> PopupTargets(QWidget& window) {
        QList<QWidget*> targets;
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            if (qobject_cast<platform::grid::GridControl*>(child) || qobject_cast<platform::tree::TreeView*>(child) ||
                child->contextMenuPolicy() == Qt::CustomContextMenu)
                targets << child;
        }
        return targets;
    }

    // A right click where a user would make it: on the first data row of a
    // grid, the first node of a tree, the middle of anything else.
    static void OpenPopup(QWidget& target) {
        QPoint at(target.width() / 2, target.height() / 2);
        if (auto* grid = qobject_cast<platform::grid::GridControl*>(&target)) {
            const int row = grid->Rows() > grid->FixedRows() ? grid->FixedRows() : std::max(grid->Rows() - 1, 0);
            at = QPoint(grid->ColPos(std::min(grid->FixedCols(), std::max(grid->Cols() - 1, 0))) / 15 + 8,
                        grid->RowPos(row) / 15 + 6);
            if (grid->Rows() > grid->FixedRows())
                grid->SetRow(grid->FixedRows());
        } else if (qobject_cast<platform::tree::TreeView*>(&target)) {
            at = QPoint(20, 8);
        }
        if (target.contextMenuPolicy() == Qt::CustomContextMenu) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
            QApplication::sendEvent(&target, &menu);
            return;
        }
        QWidget* receiver = target.childAt(at);
        if (!receiver)
            receiver = &target;
        const QPoint local = receiver->mapFrom(&target, at);
        QTest::mousePress(receiver, Qt::RightButton, {}, local);
        QTest::mouseRelease(receiver, Qt::RightButton, {}, local);
    }

    // A modal window: read for its fit, walked when it is one of the walked
    // kinds, then closed as by its close box.
    void PlayModal(QDialog& dialog) {
        mPlaying.insert(&dialog);
        const auto done = qScopeGuard([&] { mPlaying.remove(&dialog); });
        // The window's own load runs before the modal loop starts; the loop
        // shows the window, at the size it takes by itself.
        MainWindowSession::Settle();
        if (!dialog.isVisible()) {
            dialog.show();
            MainWindowSession::Settle();
        }
        CheckFit(dialog);
        if (kWalkedWindows.contains(dialog.objectName()) && mDepth < kDeepestWindow)
            WalkWindow(dialog, mCurrent + QStringLiteral(" > ") + dialog.objectName(), mDepth + 1);
        if (dialog.isVisible() || dialog.isModal())
            dialog.reject();
    }

    // One command: what it showed and logged is checked; the windows it
    // opened are walked (when deep enough) and closed again.
    void Run(const QString& path, int depth, const std::function<void()>& trigger, QPointer<QWidget> walked = {}) {
        const QString outerCurrent = mCurrent;
        const int outerDepth = mDepth;
        mCurrent = path;
        mDepth = depth;
        const QSet<QWidget*> before = OpenWindows();
        mSession.Ui().Reset();
        ++mTriggered;
        trigger();
        MainWindowSession::Settle();
        Check(path);
        QSet<QWidget*> openedNow = OpenWindows();
        openedNow.subtract(before);
        QList<QPointer<QWidget>> opened;
        for (QWidget* window : openedNow)
            if (window != walked.data())
                opened << window;
        for (const QPointer<QWidget>& window : opened) {
            if (window)
                CheckFit(*window);
            if (window && kWalkedWindows.contains(window->objectName()))
                WalkWindow(*window, path + QStringLiteral(" > ") + window->objectName(), depth + 1);
            if (window)
                Close(*window);
        }
        MainWindowSession::Settle();
        Check(path + QStringLiteral(" (关闭)"));
        mCurrent = outerCurrent;
        mDepth = outerDepth;
    }

    // The program's windows a user sees: top-level windows and documents of
    // the main window.
    QSet<QWidget*> OpenWindows() const {
        QSet<QWidget*> windows;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !qobject_cast<QMenu*>(top) && !qobject_cast<frmMain*>(top))
                windows.insert(top);
        for (QMdiSubWindow* frame : mSession.Window().MdiArea()->subWindowList())
            if (frame->widget())
                windows.insert(frame->widget());
        return windows;
    }

    void Close(QWidget& window) {
        QWidget* frame = window.parentWidget() && qobject_cast<QMdiSubWindow*>(window.parentWidget())
                             ? window.parentWidget()
                             : &window;
        // A window that keeps unsaved changes asks first; the answer is Cancel.
        QPointer<QWidget> guard(frame);
        frame->close();
        MainWindowSession::Settle();
        if (guard && guard->isVisible()) {
            guard->hide();
            guard->deleteLater();
        }
    }

    QStringList LogLines() const {
        QFile file(mLogPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return platform::sys::DecodeText(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    void Check(const QString& path) {
        const auto note = [&](const QString& what, const QString& text) { mProblems << path + what + text; };
        for (const QString& message : mSession.Ui().Messages()) {
            if (IsPendingNotice(message))
                note(QStringLiteral(": 未提供的功能: "), message);
            if (IsEnglishDatabaseError(message))
                note(QStringLiteral(": 数据库错误: "), message);
        }
        mSession.Ui().Reset();
        const QStringList lines = LogLines();
        for (qsizetype i = mLogLines; i < lines.size(); ++i)
            if (!IsDesignedLogLine(path, lines.at(i)))
                note(QStringLiteral(": 错误日志: "), lines.at(i));
        mLogLines = lines.size();
    }

    // A window read once, at the size it opens at: what it cuts or lacks.
    void CheckFit(const QWidget& window) {
        const QString key = window.objectName() + QLatin1Char('|') + window.windowTitle();
        if (mFitRead.contains(key))
            return;
        mFitRead.insert(key);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (const QString& fault :
             testsupport::fit::SizeFaults(window, screen) + testsupport::fit::CutTexts(window))
            mFitFaults << QStringLiteral("%1 「%2」: %3").arg(window.objectName(), window.windowTitle(), fault);
    }

    MainWindowSession& mSession;
    QString mLogPath;
    qsizetype mLogLines = 0;
    PopupPlayer mPopups;
    QTimer mWatchdog;
    QSet<QDialog*> mPlaying;
    QPointer<QDialog> mStuck;
    QSet<QString> mWalked;
    QStringList mProblems;
    QSet<QString> mFitRead;
    QStringList mFitFaults;
    QString mCurrent;
    int mDepth = 0;
    long mTriggered = 0;
};

class CommandWalk : public testsupport::MainWindowOnEngines {};

TEST_P(CommandWalk, EveryCommandOfEveryWindowDoesItsWorkOrNothing) {
    if (!Started())
        return;
    frmMain& window = session->Window();
    Walker walker(*session);
    walker.WalkMainWindow(window);
    EXPECT_GT(walker.Triggered(), 100);
    EXPECT_TRUE(walker.Problems().isEmpty()) << walker.Problems().size() << " problems:\n"
                                             << walker.Problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window.isVisible()) << "the program still runs";
    QStringList fits = walker.FitFaults();
    fits.removeDuplicates();
    EXPECT_TRUE(fits.isEmpty()) << fits.size() << " texts cut or windows that do not fit:\n"
                                << fits.join(QLatin1Char('\n')).toStdString();
}

QV_ON_BOTH_ENGINES(Engines, CommandWalk);

} // namespace commandwalk_test
