/*
 * Fills a QStatusBar with seven labels and lays a progress bar over the support panel during long
 * work. Panel numbers start at 1 and the array at 0, so access goes through PanelLabel or
 * subtracts 1. A long operation calls ProgressOn, then ProgressValue or ProgressStep, then
 * ProgressOff. A timer keeps the date and time panels current on its own.
 */
#include "MainStatusBar.h"

#include "core/Twips.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace shell {

namespace {

using core::kTwipsPerPixel;
// Designed widths in twips; the first panel stretches and never gets
// narrower than 1440.
constexpr std::array<int, 7> kPanelTwips{3972, 1440, 1440, 1500, 2500, 1500, 500};
constexpr int kCaptionMinimumTwips = 1440;
constexpr int kSupportTwipsPerCharacter = 150;

} // namespace

// The QStatusBar is the parent of this object, the labels and the progress bar, so they are
// deleted with it.
MainStatusBar::MainStatusBar(QStatusBar& bar)
    : QObject(&bar), mBar(bar), mProgress(new QProgressBar(&bar)), mClock(new QTimer(this)) {
    for (size_t i = 0; i < mPanels.size(); ++i) {
        auto* label = new QLabel(&bar);
        label->setObjectName(QStringLiteral("sbStatusPanel%1").arg(i + 1));
        // The first panel takes its minimum from kCaptionMinimumTwips instead of its table entry,
        // since stretch 1 gives it the room left over.
        label->setMinimumWidth((i == 0 ? kCaptionMinimumTwips : kPanelTwips[i]) / kTwipsPerPixel);
        if (i == 0)
            bar.addWidget(label, 1);
        else
            bar.addPermanentWidget(label);
        mPanels[i] = label;
    }
    mPanels[kCaption - 1]->setText(QStringLiteral("就绪..."));
    mPanels[kSupport - 1]->setText(QStringLiteral("技术支持"));
    mProgress->setObjectName(QStringLiteral("pgbProgress"));
    mProgress->setRange(0, 100);
    mProgress->setTextVisible(false);
    mProgress->hide();
    // The panel shows minutes, but a tick each second keeps it from lagging a new minute by more
    // than about a second.
    mClock->setInterval(1000);
    connect(mClock, &QTimer::timeout, this, &MainStatusBar::ShowClock);
    // Fills date and time at once; the first tick comes only a second later.
    ShowClock();
    mClock->start();
}

void MainStatusBar::SetText(int panel, const QString& text) { PanelLabel(panel)->setText(text); }

void MainStatusBar::SetSupportText(const QString& text) {
    QLabel* support = PanelLabel(kSupport);
    support->setText(text);
    // The designed width counts every character alike; Chinese characters
    // are wider than that, so the panel takes what its text needs when the
    // designed width falls short.
    const int designed = int(text.size()) * kSupportTwipsPerCharacter / kTwipsPerPixel;
    // A fixed width replaces the minimum set in the constructor, so the panel can also shrink for
    // a shorter text. Twenty characters give 3000 twips as the designed width.
    support->setFixedWidth(std::max(designed, support->sizeHint().width()));
}

void MainStatusBar::ProgressOn(const QString& caption) {
    SetText(kCaption, caption);
    PlaceProgressBar();
    mProgress->setValue(0);
    mProgress->show();
    mProgress->raise();
    // Lets the caption and bar paint before the caller's long work blocks the event loop. Other
    // events are handled here too, so callers must expect their slots to run inside this call.
    QCoreApplication::processEvents();
}

void MainStatusBar::ProgressOff() {
    SetText(kCaption, QString());
    mProgress->hide();
}

// The cap is applied while the value is still a long, so a huge one cannot overflow the cast to
// int.
void MainStatusBar::ProgressValue(long value) {
    // The bar refuses a value below its range and keeps the one it has.
    if (value >= 0)
        mProgress->setValue(int(qMin(value, 100L)));
}

// From 90, a step of 20 gives 100; from 5, a step of -10 gives -5, which ProgressValue ignores.
void MainStatusBar::ProgressStep(long step) { ProgressValue(qMin(long(mProgress->value()) + step, 100L)); }

long MainStatusBar::ProgressValueNow() const { return mProgress->value(); }

// isHidden asks about the bar itself, so the answer stays true while the main window is not on
// screen.
bool MainStatusBar::ProgressVisible() const { return !mProgress->isHidden(); }

void MainStatusBar::PlaceProgressBar() {
    mBar.show();
    const QLabel* support = PanelLabel(kSupport);
    // The progress bar is not in the status bar's layout, so its place is copied from the support
    // label by hand.
    mProgress->setGeometry(support->x(), 0, support->width(), mBar.height());
}

void MainStatusBar::ShowClock() {
    const QDateTime now = QDateTime::currentDateTime();
    SetText(kDate, now.toString(QStringLiteral("yyyy-MM-dd")));
    SetText(kTime, now.toString(QStringLiteral("HH:mm")));
}

} // namespace shell
