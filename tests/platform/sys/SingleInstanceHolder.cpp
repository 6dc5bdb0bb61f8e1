#include "platform/sys/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

// Usage: single_instance_holder <key>
// Prints "held" when it got the guard (and then holds it until killed), or
// "running" when another holder was first (and exits).
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    platform::sys::SingleInstanceGuard guard(args.value(1));
    std::puts(guard.AlreadyRunning() ? "running" : "held");
    std::fflush(stdout);
    if (guard.AlreadyRunning())
        return 1;
    for (;;)
        QThread::sleep(1);
}
