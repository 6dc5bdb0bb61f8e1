/*
 * Measures how forms lay themselves out in a running main window session and gathers each fault as
 * a line of text, so one run reports them all instead of stopping at the first. PanelFaults looks
 * at the controls of one panel and WindowFaults at the dates and outer frame, while Expect puts
 * the form's caption before each fault. Record forms are modal and are measured from a callback
 * queued before they open; bills are ordinary windows, opened, measured and closed in turn. The
 * collected list is asserted empty only at the very end.
 */
#include "support/mainwindow/MainWindowSession.h"

#include "billeditor/dlgOrder.h"
#include "core/Connections.h"
#include "core/Twips.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"
#include "shell/mdlNavWindows.h"
#include "windows/WindowRegistry.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <vector>

// Every record type and bill type of the shipped template, opened for a new
// record on a 1440×900 screen at the fonts the program ships with: no two
// captions or inputs of the input panel overlap, every caption shows whole,
// every input lies inside the part of the window that shows, the window fits
// the screen, and dates read yyyy-MM-dd.
namespace formsfit {

using testsupport::MainWindowSession;

struct Placed {
    QString name;
    QRect place; // in the panel's coordinates
};

// A label is named by its caption, so a fault can be matched to the screen; other controls go by
// object name.
QString NameOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return widget->objectName();
}

// Takes direct children only, because their geometry() values share the panel's coordinates and
// can be compared with each other. isVisibleTo asks whether a child would show along with the
// panel, so deliberately hidden fields are left out.
std::vector<Placed> PanelControls(const QWidget& panel) {
    std::vector<Placed> controls;
    for (const QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&panel) && !child->isWindow())
            controls.push_back({NameOf(child), child->geometry()});
    return controls;
}

// What is wrong with the panel's controls, one fault a line: overlapping
// pairs, captions cut, controls outside `shown` (in the panel's coordinates).
QStringList PanelFaults(const QWidget& panel, const QRect& shown) {
    QStringList faults;
    const std::vector<Placed> controls = PanelControls(panel);
    for (size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once. Controls that merely touch pass: one at x 0
        // and 10 wide ends at pixel 9, so a neighbour at x 10 does not intersect it.
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].place.intersects(controls[j].place))
                faults << QStringLiteral("%1 overlaps %2").arg(controls[i].name, controls[j].name);
        if (!shown.contains(controls[i].place))
            faults << QStringLiteral("%1 is not shown whole").arg(controls[i].name);
    }
    for (const QLabel* label : panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(&panel) && label->sizeHint().width() > label->width())
            faults << QStringLiteral("%1 is cut").arg(label->text());
    return faults;
}

QStringList WindowFaults(const QWidget& window) {
    QStringList faults;
    // The time part is optional, and so are its seconds: 2026-12-10 and 2026-12-10 08:30 match,
    // 2026/12/10 does not.
    static const QRegularExpression kIsoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    for (const QDateTimeEdit* date : window.findChildren<QDateTimeEdit*>())
        if (date->isVisibleTo(&window) && !kIsoDate.match(date->text()).hasMatch())
            faults << QStringLiteral("date %1 reads %2").arg(date->objectName(), date->text());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry() includes the title bar and borders, and contains() weighs position as well
    // as size.
    if (!screen.contains(window.frameGeometry()))
        faults << QStringLiteral("the window (%1×%2) is larger than the screen")
                      .arg(window.width())
                      .arg(window.height());
    return faults;
}

void Expect(const QString& form, const QStringList& faults, QStringList& all) {
    for (const QString& fault : faults)
        all << form + QStringLiteral(": ") + fault;
}

// The query must select the number first and the caption second. A query that fails is recorded as
// a test failure and gives an empty list, which the caller's ASSERT_FALSE then stops on.
std::vector<std::pair<long, QString>> Kinds(const QString& sql) {
    std::vector<std::pair<long, QString>> kinds;
    const auto rs = core::gDbSys->OpenRs(sql);
    EXPECT_TRUE(rs) << core::gDbSys->ErrorText().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext())
        kinds.emplace_back(rs->Value(0).toLongLong(), rs->Value(1).toString());
    return kinds;
}

// One record form, shown as the program shows it; its faults.
QStringList RecordFormFaults(QDialog& host) {
    // Qt holds back resize events for a hidden window until it is shown, so measuring has to come
    // after this and the settling.
    host.show();
    MainWindowSession::Settle();
    QStringList faults;
    auto* form = host.findChild<dlgInputEx*>();
    if (!form || !form->frameParent || !form->scrollParent)
        return {QStringLiteral("no input form")};
    QWidget* viewport = form->scrollParent->viewport();
    // The visible part expressed in the panel's coordinates: with the panel scrolled down 30
    // pixels, the rectangle starts at y 30.
    QRect shown(form->frameParent->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    // A panel of more than 20 lines scrolls by design: its width must show.
    if (form->scrollParent->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        shown.setHeight(form->frameParent->height());
    faults << PanelFaults(*form->frameParent, shown) << WindowFaults(host);
    return faults;
}

TEST(FormsFit, EveryRecordAndBillFormOpensWholeWithNothingOverlapping) {
    MainWindowSession session;
    if (!session.IsReady())
        return;
    QStringList faults;
    int opened = 0;

    // True while a queued check still waits for a dialog. A type that shows none leaves its check
    // queued, and the next type uses that one instead of adding a second. The check reads
    // `current` by reference, so it reports under the type being opened then.
    bool scriptQueued = false;
    QString current;
    const auto check = [&](QDialog& host) {
        scriptQueued = false;
        ++opened;
        Expect(current, RecordFormFaults(host), faults);
        // Ends the modal dialog, so ShowModal below returns and the loop moves on.
        host.reject();
        host.hide();
    };
    const auto recordTypes = Kinds(QStringLiteral(
        "Select ID, Caption From DBTblList Where ID In (Select ObjID From DBTblField) Order By ID"));
    ASSERT_FALSE(recordTypes.empty());
    for (const auto& [type, caption] : recordTypes) {
        current = caption;
        if (!scriptQueued)
            session.OnNextModal(check);
        scriptQueued = true;
        dlgInputEx form;
        form.Init(dlgInputEx::kAdd, type, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
        form.ShowModal(&session.Window());
    }
    // Guards against an empty fault list that only means nothing opened. With 7 record types the
    // integer half is 3, so at least 4 must open.
    EXPECT_GT(opened, int(recordTypes.size()) / 2) << "most record forms open";

    const auto billKinds = Kinds(QStringLiteral("Select ID, Caption From OrderList Order By ID"));
    ASSERT_FALSE(billKinds.empty());
    for (const auto& [kind, caption] : billKinds) {
        shell::OpenWindow(mdlNav::NewOrderRequest(kind, 0));
        MainWindowSession::Settle();
        auto* bill = MainWindowSession::OpenWindowOf<dlgOrder>(QStringLiteral("dlgOrder"));
        // A bill that does not open counts as a fault, and the remaining kinds are still tried.
        if (!bill) {
            faults << caption + QStringLiteral(": did not open");
            continue;
        }
        // The panel's own rectangle is the limit here, with no allowance for scrolling as the
        // record forms have.
        if (auto* panel = bill->findChild<QWidget*>(QStringLiteral("frameLine")))
            Expect(caption, PanelFaults(*panel, panel->rect()), faults);
        Expect(caption, WindowFaults(*bill), faults);
        // The lines are where a bill is entered: a handful of them show at once.
        if (auto* lines = bill->findChild<platform::grid::GridControl*>(QStringLiteral("grdPage"));
            lines && lines->isVisible() && lines->Rows() > 0) {
            // The last row's height stands for one line, converted from twips. At 20 pixels a
            // line, a grid 119 pixels high is a fault and one of 120 passes.
            const int linePixels = core::TwipsToPixels(lines->RowHeight(lines->Rows() - 1));
            if (linePixels > 0 && lines->height() < 6 * linePixels)
                faults << caption + QStringLiteral(": the line grid shows fewer than five lines (%1 px)").arg(lines->height());
        }
        // Queued before close(), so that a question raised while closing is answered No.
        session.Ui().AnswerMsgBox(platform::ui::vbNo);
        bill->close();
        MainWindowSession::Settle();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace formsfit
