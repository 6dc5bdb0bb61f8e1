/*
 * Measures live Qt widgets and reports as lines of text what does not fit. CutTexts walks the
 * controls showing in one window and hands each to the check for its class; a data grid goes on to
 * CutGridTexts, cell by cell. The checks compare the room a text needs, in its font and style,
 * with the room there is at the moment of the call, so the window must have its final size by
 * then. SizeFaults judges the window itself, first against the screen, then against its layout or,
 * without one, against its direct children.
 */
#include "WindowFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace testsupport::fit {

namespace {

// A text as one line for a finding: "确定(&Y)" reads "确定(Y)", a line
// break reads as a space.
QString Shown(QString text) {
    // A doubled ampersand stands for a literal one, so it is parked as \x01 while the single marks
    // are removed: "A&&B &C" becomes "A&B C".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // The pair \r\n comes first in the pattern, so it turns into one space, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

// The width a text takes in a font, its widest line, its mnemonic mark not
// counted.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    // size() is used and not horizontalAdvance(), because it breaks the text into lines and takes
    // the mnemonic flag.
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

// How much room a text needs and has, for a finding.
QString Room(int needed, int has) { return QStringLiteral(" (needs %1 px, has %2)").arg(needed).arg(has); }

// A row can be squeezed to height 0 without being flagged hidden, so both are tested.
bool RowShownIn(const QTableView& table, int row) { return !table.isRowHidden(row) && table.rowHeight(row) > 0; }

// A row shows in the view itself or, for header rows, in the strip laid over
// its top that keeps them in place while the rows scroll.
bool RowShown(const QTableView& table, int row) {
    if (RowShownIn(table, row))
        return true;
    // Sharing the model is what makes a row number mean the same row in the strip and in the
    // table; a child view with another model says nothing about this row.
    for (auto* strip : table.findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
        if (strip->isVisible() && strip->model() == table.model() && RowShownIn(*strip, row))
            return true;
    return false;
}

bool ColumnShown(const QTableView& table, int column) {
    return !table.isColumnHidden(column) && table.columnWidth(column) > 0;
}

// The controls of the window a user sees in it: visible, and not inside a
// window of their own. The documents of a main window are windows of their
// own too.
bool InDocument(const QWidget& widget, const QWidget& window) {
    // The climb starts at the parent, so a document's frame still counts as a control of the main
    // window while its contents do not. It stops at the window, so a document checked on its own
    // keeps its controls.
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(up))
            return true;
    return false;
}

QList<QWidget*> ControlsOf(const QWidget& window) {
    QList<QWidget*> controls;
    // isVisibleTo asks whether the widget would show if the window did, so a window that is not on
    // the screen yet can be measured too. Comparing window() drops the contents of dialogs that
    // the window owns.
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->window() == window.window() && widget->isVisibleTo(&window) && !InDocument(*widget, window))
            controls << widget;
    return controls;
}

QString LabelCut(const QLabel& label) {
    if (label.text().isEmpty())
        return {};
    const QString what = QStringLiteral("label: ") + Shown(label.text());
    // A wrapping label cuts the lines below its height; another, the end of
    // its line.
    if (label.wordWrap()) {
        // The height is asked for at the present width: a label that needs 48 px there but is 32
        // px high gives "(needs 48 px high, has 32)".
        const int needed = label.heightForWidth(label.width());
        return needed > label.height()
                   ? what + QStringLiteral(" (needs %1 px high, has %2)").arg(needed).arg(label.height())
                   : QString();
    }
    // The size hint includes the label's own margins, so it is compared with the full width.
    return label.sizeHint().width() > label.width() ? what + Room(label.sizeHint().width(), label.width()) : QString();
}

QString PushButtonCut(const QPushButton& button) {
    if (button.text().isEmpty())
        return {};
    // QPushButton keeps initStyleOption protected, so the option is filled by hand. Flat and
    // HasMenu are set before the style is asked for the contents rectangle, since a style may lay
    // out such buttons differently.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button.menu())
        option.features |= QStyleOptionButton::HasMenu;
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // Text, icon with a gap of 4, and menu arrow sit side by side, so their widths add up: a 60 px
    // text with a 16 px icon needs 80 and is reported when the contents are 76 wide.
    int needed = TextWidth(button.fontMetrics(), button.text());
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4;
    if (button.menu())
        needed += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    return needed > contents.width()
               ? QStringLiteral("button: ") + Shown(button.text()) + Room(needed, contents.width())
               : QString();
}

// Push buttons go first to their own check. A button class that is not handled here yields an
// empty string, the same as a text that fits.
QString ButtonCut(const QAbstractButton& button) {
    if (auto* push = qobject_cast<const QPushButton*>(&button))
        return PushButtonCut(*push);
    if (button.text().isEmpty())
        return {};
    // The size hint already counts the indicator and its spacing, so it is compared directly with
    // the width.
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button))
        return button.sizeHint().width() > button.width()
                   ? (qobject_cast<const QCheckBox*>(&button) ? QStringLiteral("check box: ")
                                                               : QStringLiteral("radio button: ")) +
                         Shown(button.text()) + Room(button.sizeHint().width(), button.width())
                   : QString();
    if (auto* tool = qobject_cast<const QToolButton*>(&button)) {
        // An icon-only button paints no text as long as it has an icon; without one Qt draws the
        // text instead, so it is measured after all.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return {};
        // The tool button's own sizeHint counts a few pixels of air on
        // either side that a narrow picker button ("...") may go without.
        int needed = TextWidth(tool->fontMetrics(), tool->text());
        // Only an icon beside the text takes width from it; one above the text does not.
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            needed += tool->iconSize().width() + 4;
        // Two pixels of the width are held back: a 20 px text passes in a button 22 px wide and is
        // reported at 21.
        return needed > tool->width() - 2
                   ? QStringLiteral("button: ") + Shown(tool->text()) + Room(needed, tool->width() - 2)
                   : QString();
    }
    return {};
}

QString GroupBoxCut(const QGroupBox& box) {
    if (box.title().isEmpty())
        return {};
    // Two average characters are allowed for the frame around the title: a 70 px title in a font
    // averaging 7 px needs 84, and more when a check mark stands before it.
    int needed = TextWidth(box.fontMetrics(), box.title()) + 2 * box.fontMetrics().averageCharWidth();
    if (box.isCheckable())
        needed += box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) + 4;
    return needed > box.width() ? QStringLiteral("group: ") + Shown(box.title()) + Room(needed, box.width())
                                : QString();
}

QStringList TabCuts(const QTabBar& bar) {
    QStringList cut;
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i) || bar.tabText(i).isEmpty())
            continue;
        // The style derives the text rectangle from the tab's own rectangle, taking off icon and
        // padding, so the option must carry the icon, shape and mode the bar really uses. tabText
        // gives the full caption even where the bar shows it shortened.
        QStyleOptionTab option;
        option.initFrom(&bar);
        option.rect = bar.tabRect(i);
        option.text = bar.tabText(i);
        option.icon = bar.tabIcon(i);
        option.iconSize = bar.iconSize();
        option.shape = bar.shape();
        option.documentMode = bar.documentMode();
        const QRect text = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
        // A tab past the bar's end sits behind its scroll arrows.
        if (TextWidth(bar.fontMetrics(), bar.tabText(i)) > text.width() || !bar.rect().contains(bar.tabRect(i)))
            cut << QStringLiteral("tab: ") + Shown(bar.tabText(i));
    }
    return cut;
}

// Only horizontal headers are judged. Sections are logical indexes throughout, so size, caption
// and sort mark still belong together after a user has moved columns.
QStringList HeaderCuts(const QHeaderView& header) {
    QStringList cut;
    if (header.orientation() != Qt::Horizontal || !header.model())
        return cut;
    const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
            continue;
        const QString text = header.model()->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        // The margin counts both sides. With a margin of 8 and a sort mark of 12, a 50 px caption
        // needs 58, and 74 in the sorted column, where the mark brings half the margin with it.
        int needed = TextWidth(header.fontMetrics(), text) + margin;
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
            needed += header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + margin / 2;
        if (needed > header.sectionSize(section))
            cut << QStringLiteral("column header: ") + Shown(text);
    }
    return cut;
}

} // namespace

// The strip is a direct child of the table it covers, so a parent that is itself an item view
// gives it away.
bool IsDataView(const QTableView& table) {
    return table.model() && !qobject_cast<QAbstractItemView*>(table.parentWidget());
}

QStringList CutGridTexts(const QTableView& table) {
    QStringList cut;
    QAbstractItemModel* model = table.model();
    if (!model)
        return cut;
    // Qt's common style keeps this same distance, the focus frame margin plus one, on either side
    // of an item's text.
    const int margin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    // Both values are held at 1 or more, which avoids a division by zero and checks something even
    // in a viewport without height. A 300 px viewport with 24 px rows gives 12; the loop below
    // then reads 13 shown rows, covering the one partly visible at the bottom.
    const int screenful =
        std::max(1, table.viewport()->height() / std::max(1, table.verticalHeader()->defaultSectionSize()));
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    int dataRows = 0;
    for (int row = 0; row < model->rowCount() && dataRows <= screenful; ++row) {
        if (!RowShown(table, row))
            continue;
        // Header rows that show are counted as well; hidden rows are passed over without using up
        // the screenful.
        ++dataRows;
        for (int column = 1; column < model->columnCount(); ++column) {
            if (!ColumnShown(table, column) || table.columnSpan(row, column) > 1)
                continue;
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (text.isEmpty())
                continue;
            // The model may give a cell its own font, such as a bold one, which is wider than the
            // table's.
            const QVariant fontData = index.data(Qt::FontRole);
            const QFontMetrics metrics(fontData.isValid() ? fontData.value<QFont>() : table.font());
            int needed = 0;
            // Each line is measured by itself and the widest decides, since horizontalAdvance does
            // not break lines.
            for (const QString& line : text.split(lineBreak))
                needed = std::max(needed, metrics.horizontalAdvance(line));
            // The caption is the column's text in the model's first row, so a cut in that row
            // reads "Name: Name". The two-string form of arg fills both places in one pass, so a
            // cell text holding "%1" is left as it is.
            if (needed + margin > table.columnWidth(column))
                cut << QStringLiteral("%1: %2").arg(model->index(0, column).data().toString(), text);
        }
    }
    return cut;
}

QStringList CutTexts(const QWidget& window) {
    QStringList cut;
    // The search also descends into grids, so a grid's header arrives here as a control of its own
    // and CutGridTexts need not look at it.
    for (QWidget* widget : ControlsOf(window)) {
        QString one;
        if (auto* label = qobject_cast<QLabel*>(widget))
            one = LabelCut(*label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            one = ButtonCut(*button);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            one = GroupBoxCut(*box);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            cut << TabCuts(*tabs);
        else if (auto* header = qobject_cast<QHeaderView*>(widget))
            cut << HeaderCuts(*header);
        else if (auto* table = qobject_cast<QTableView*>(widget); table && IsDataView(*table))
            for (const QString& cell : CutGridTexts(*table))
                cut << QStringLiteral("cell ") + cell;
        // Still empty when the text fits or when the control's findings went straight into the
        // list.
        if (!one.isEmpty())
            cut << one;
    }
    return cut;
}

QStringList SizeFaults(const QWidget& window, const QRect& screen) {
    QStringList faults;
    const QSize size = window.size();
    const auto text = [](QSize s) { return QStringLiteral("%1×%2").arg(s.width()).arg(s.height()); };
    // An embedded widget is skipped because its geometry is relative to its parent, not the
    // screen. Position counts as well as size: a frame of 1000×700 at 100,0 does not fit a screen
    // of 1024×768 at the origin.
    if (window.isWindow() && !screen.contains(window.frameGeometry()))
        faults << QStringLiteral("window %1 at %2,%3 does not fit the screen %4")
                      .arg(text(window.frameGeometry().size()))
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(text(screen.size()));
    if (const QLayout* layout = window.layout()) {
        // A layout shrinks what stretches down to its minimum; below that it
        // cuts.
        const QSize needed = layout->totalMinimumSize();
        // One short dimension is enough: 400×300 fails a layout that needs 420×280.
        if (size.width() < needed.width() || size.height() < needed.height())
            faults << QStringLiteral("window %1 is smaller than its layout needs (%2)").arg(text(size), text(needed));
        return faults;
    }
    // Controls placed by hand: the window must reach past each of them.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child's geometry is in the window's coordinates, so it can be held against rect()
        // directly. Sticking out on any side is a finding.
        if (child->isWindow() || !child->isVisibleTo(&window) || window.rect().contains(child->geometry()))
            continue;
        const QString name = child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                           : child->objectName();
        faults << QStringLiteral("window %1 cuts %2 at %3,%4 %5")
                      .arg(text(size), name)
                      .arg(child->x())
                      .arg(child->y())
                      .arg(text(child->size()));
    }
    return faults;
}

} // namespace testsupport::fit
