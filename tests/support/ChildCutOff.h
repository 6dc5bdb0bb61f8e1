#pragma once

#include <QElapsedTimer>
#include <QProcess>

#include <functional>

namespace testsupport {

// Ends a child process in the middle of its work, as a crash or a killed
// program would: waits (up to two minutes) until `underWay` sees the work
// begun, lets it run `delayMs` more, then kills it. True when the child was
// still running at that moment, so its work was really cut off; false when
// it finished first or its work was never seen.
inline bool CutOffWhenUnderWay(QProcess& child, const std::function<bool()>& underWay, int delayMs)
{
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    while (child.state() != QProcess::NotRunning && !child.waitForFinished(1) && clock.elapsed() < 120000) {
        if (underWay()) {
            seen = child.state() != QProcess::NotRunning;
            break;
        }
    }
    if (!seen)
        return false;
    if (delayMs > 0)
        child.waitForFinished(delayMs);
    if (child.state() == QProcess::NotRunning)
        return false;
    child.kill();
    return true;
}

// Whether the child has ended within `timeoutMs`. Unlike
// QProcess::waitForFinished, a child that already ended (for instance while
// CutOffWhenUnderWay waited) counts as ended, not as a time-out.
inline bool HasEnded(QProcess& child, int timeoutMs)
{
    return child.state() == QProcess::NotRunning || child.waitForFinished(timeoutMs);
}

} // namespace testsupport
