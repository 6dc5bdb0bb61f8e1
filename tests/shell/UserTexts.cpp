/*
 * Collects the texts a user can meet in a window or a menu, each with a note of where it was
 * found, and picks out the ones that read as English. TextsOf goes through the window one kind of
 * widget at a time and leaves menus to MenuTexts, which calls itself for sub-menus. HasNoEnglish
 * passes the collected list to EnglishTexts and turns what is left into a test result that names
 * each text and its place.
 */
#include "UserTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolBar>

namespace shelltest {

namespace {

// Blank texts are dropped here, so the callers need not test for a missing tool tip or name.
void Add(UserTexts& texts, const QString& where, const QString& text) {
    if (!text.trimmed().isEmpty())
        texts.push_back({where, text});
}

// What a widget shows: the texts of the widgets it holds that show with it.
template <typename Widget>
QList<Widget*> ShownIn(QWidget& window) {
    // isVisibleTo() asks whether a widget would show if the window did, so the window itself need
    // not be open. Widgets hidden on their own, or inside a hidden parent, are left out.
    QList<Widget*> shown;
    for (Widget* widget : window.findChildren<Widget*>())
        if (widget->isVisibleTo(&window))
            shown.append(widget);
    return shown;
}

// Falls back to the class name, so that a widget without an object name can still be found from
// the message.
QString Described(const QObject& object) {
    return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : object.objectName();
}

// Takes the tags out of rich text; otherwise the letters of "<b>" would count as part of the text.
QString TextOf(const QString& markup) {
    return Qt::mightBeRichText(markup) ? QTextDocumentFragment::fromHtml(markup).toPlainText() : markup;
}

// A path, or a text that is a file name alone ("qvtmp.sys"; "1.Access" is none).
bool IsFileName(const QString& text) {
    // A slash or backslash anywhere makes it a path. Otherwise the text must have no spaces and
    // end in a dot with one to four word characters: "sys" fits, the six letters of "Access" do
    // not.
    static const QRegularExpression kFile(QStringLiteral("[/\\\\]|^\\S+\\.\\w{1,4}$"));
    return kFile.match(text).hasMatch();
}

} // namespace

UserTexts MenuTexts(QMenu& menu, const QString& where) {
    // Lists drawn as the menu opens (the tool bar list) are there only then.
    emit menu.aboutToShow();
    UserTexts texts;
    // Hidden entries too: a screen reader lists them with the others.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // The part after a tab is the shortcut: "复制\tCtrl+C" gives "复制".
        const QString entry = action->text().section(QLatin1Char('\t'), 0, 0);
        const QString path = where + QLatin1Char('/') + entry;
        Add(texts, path, entry);
        // Qt shows the tool tips of menu entries only when the menu has this switched on.
        if (menu.toolTipsVisible())
            Add(texts, path + QStringLiteral(" (tool tip)"), action->toolTip());
        if (QMenu* sub = action->menu()) {
            // The path grows with each level, and the call sends the sub-menu's own aboutToShow,
            // so lists filled on opening are there too.
            const UserTexts entries = MenuTexts(*sub, path);
            texts.insert(texts.end(), entries.begin(), entries.end());
        }
    }
    // Pairs with the aboutToShow above, as when a user closes the menu.
    emit menu.aboutToHide();
    return texts;
}

UserTexts TextsOf(QWidget& window, const QString& where) {
    UserTexts texts;
    Add(texts, where + QStringLiteral(" title"), window.windowTitle());
    for (QMenuBar* bar : ShownIn<QMenuBar>(window))
        for (QAction* action : bar->actions())
            if (action->isVisible() && action->menu()) {
                const UserTexts entries = MenuTexts(*action->menu(), where + QStringLiteral(" menu ") + action->text());
                texts.insert(texts.end(), entries.begin(), entries.end());
            }
    for (QToolBar* bar : ShownIn<QToolBar>(window)) {
        const QString at = where + QStringLiteral(" tool bar ") + bar->windowTitle();
        Add(texts, at, bar->windowTitle());
        for (QAction* action : bar->actions())
            if (action->isVisible() && !action->isSeparator()) {
                // The buttons a tool bar makes for its actions are also found by the button loop
                // below, so a text may be listed twice.
                Add(texts, at, action->iconText());
                Add(texts, at + QStringLiteral(" (tool tip)"), action->toolTip());
            }
    }
    for (QAbstractButton* button : ShownIn<QAbstractButton>(window)) {
        const QString at = where + QStringLiteral(" button ") + Described(*button);
        Add(texts, at, button->text());
        Add(texts, at + QStringLiteral(" (tool tip)"), button->toolTip());
        Add(texts, at + QStringLiteral(" (name)"), button->accessibleName());
        Add(texts, at + QStringLiteral(" (description)"), button->accessibleDescription());
    }
    for (QLabel* label : ShownIn<QLabel>(window))
        Add(texts, where + QStringLiteral(" label ") + Described(*label), TextOf(label->text()));
    // Takes each entry of the list and not just the current one, since the user sees them all on
    // opening it.
    for (QComboBox* list : ShownIn<QComboBox>(window))
        for (int index = 0; index < list->count(); ++index)
            Add(texts, where + QStringLiteral(" list ") + Described(*list), list->itemText(index));
    for (QGroupBox* box : ShownIn<QGroupBox>(window))
        Add(texts, where + QStringLiteral(" group ") + Described(*box), box->title());
    // The search goes down through the children, so the bar inside a QTabWidget is found as well.
    for (QTabBar* tabs : ShownIn<QTabBar>(window))
        for (int index = 0; index < tabs->count(); ++index)
            Add(texts, where + QStringLiteral(" tab"), tabs->tabText(index));
    for (QDockWidget* pane : ShownIn<QDockWidget>(window))
        Add(texts, where + QStringLiteral(" pane ") + Described(*pane), pane->windowTitle());
    return texts;
}

// Names that may stay in Latin letters are compared with the whole trimmed text, in any case: a
// name inside a longer text does not excuse it.
QStringList EnglishTexts(const UserTexts& texts, const QStringList& names) {
    static const QRegularExpression kLatinOnly(QStringLiteral("^[A-Za-z]+$"));
    QStringList english;
    for (const auto& [where, text] : texts) {
        if (IsFileName(text) || names.contains(text.trimmed(), Qt::CaseInsensitive))
            continue;
        // Only the letters decide: "OK (1)" becomes "OK" and counts as English, "确定(O)" holds
        // Chinese letters and does not, and "100%" leaves nothing, which the pattern does not
        // match.
        QString letters;
        for (const QChar c : text)
            if (c.isLetter())
                letters += c;
        if (kLatinOnly.match(letters).hasMatch())
            english.append(where + QStringLiteral(": ") + text);
    }
    return english;
}

::testing::AssertionResult HasNoEnglish(const UserTexts& texts, const QStringList& names) {
    // An empty list of texts succeeds too, so a caller that expects texts has to check their
    // number itself.
    const QStringList english = EnglishTexts(texts, names);
    if (english.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "English texts:\n" << english.join(QLatin1Char('\n')).toStdString();
}

} // namespace shelltest
