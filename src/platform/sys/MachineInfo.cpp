/*
 * Finds the names and addresses of this computer anew on each call. Both address functions collect
 * a list and let FirstIPv4 pick the first entry that passes their test.
 */
#include "platform/sys/MachineInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

#include <functional>

namespace platform::sys {

namespace {

QString FirstIPv4(const QList<QHostAddress>& addresses,
                  const std::function<bool(const QHostAddress&)>& accept) {
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && accept(address))
            return address.toString();
    }
    return {};
}

bool IsOutward(const QHostAddress& address) {
    return !address.isLoopback();
}

} // namespace

QString ComputerName() {
    return QSysInfo::machineHostName();
}

QString UserName() {
    for (const char* variable : {"USERNAME", "USER"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString HostIPv4(const QString& hostName) {
    const QString name = hostName.trimmed();
    if (name.isEmpty())
        return {};
    // Waits until the lookup ends. Loopback addresses count here, so "localhost" can give
    // 127.0.0.1.
    return FirstIPv4(QHostInfo::fromName(name).addresses(), [](const QHostAddress&) { return true; });
}

QString LocalIPv4() {
    QString address = FirstIPv4(QHostInfo::fromName(QHostInfo::localHostName()).addresses(), IsOutward);
    if (address.isEmpty())
        address = FirstIPv4(QNetworkInterface::allAddresses(), IsOutward);
    return address;
}

} // namespace platform::sys
