#include "ProgramIdle.h"

#include "GuiThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>

namespace testsupport::journeys {

namespace {

using namespace std::chrono_literals;

// How often the GUI thread's event loop has come to wait for input; counted
// on the GUI thread, read on the user's.
std::atomic<unsigned long long> gWaits = 0;

void CountWaits() {
    static std::once_flag connected;
    std::call_once(connected, [] {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { ++gWaits; });
    });
}

} // namespace

void WaitUntilProgramWaits(std::chrono::steady_clock::time_point deadline) {
    CountWaits();
    const unsigned long long before = gWaits.load();
    // A call handed to the GUI thread wakes a loop that waits already; it
    // waits again only once the call and everything queued before it ran.
    QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
    while (gWaits.load() == before) {
        if (std::chrono::steady_clock::now() > deadline)
            throw JourneyFailure(QStringLiteral("the program is still busy and does not wait for input"));
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace testsupport::journeys
