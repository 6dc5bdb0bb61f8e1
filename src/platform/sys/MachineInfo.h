#pragma once

#include <QString>

// This computer, its user and its network address.
namespace platform::sys {

// The computer's name on the network.
QString ComputerName();

// The name of the user the program runs for: USERNAME, else USER; empty when
// neither is set.
QString UserName();

// The first IPv4 address the resolver gives for a host name or dotted
// address (blanks around it ignored); empty when it does not resolve or has
// no IPv4 address.
QString HostIPv4(const QString& hostName);

// This computer's address as other machines see it: the first IPv4 address
// of its host name that is not a loopback address, else the first such
// address of its network interfaces, else empty (no network).
QString LocalIPv4();

} // namespace platform::sys
