#pragma once

#include <QString>

// The application event log of the operating system: the system log
// (syslog, read with journalctl) on Linux. Entries carry the program name.
namespace core {

enum class AppEventType { Error, Warning, Information };

void WriteAppEventLog(const QString& message, AppEventType type);

} // namespace core
