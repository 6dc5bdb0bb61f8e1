#pragma once

#include <QString>
#include <QtGlobal>

// What the system knows of the machine it runs on: addresses, names and the
// operating system's version. Nothing here shows anything; failures give
// neutral values.
namespace mdlMachine {

// The first IPv4 address of a host name or dotted address (blanks around it
// ignored) as four decimal numbers joined by dots; for the empty name, this
// computer's address as other machines reach it. Empty when the name does
// not resolve.
QString GetIPAddress(const QString& hostName);

// The computer's name on the network.
QString GetMachineName();

// The name of the user the program runs for; empty when unknown.
QString GetWinUserName();

// How the socket layer answered when it was started.
struct SocketStartup {
    int result = 0;          // 0 when it started
    long maxSockets = 0;     // sockets it supports
    quint16 version = 0;     // granted version: major in the low byte, minor in the high byte
};

// Whether a started socket layer can serve the program: it started, offers
// at least one socket and is version 1.1 or later. When it cannot, message
// says why (in the words the system has always used) and the answer is
// false; otherwise message is left alone.
bool AcceptSocketStartup(const SocketStartup& startup, QString& message);

// Starts the socket layer for the address look-ups; true when it is ready.
bool StartWinsock(QString& message);
// Stops it. The platform's sockets hold nothing to release, so there is no
// clean-up that could fail (and nothing for the application event log).
void StopWinsock();

// Bits 0 to 7 and bits 8 to 15 of a value.
int LoByte(quint32 value);
int HiByte(quint32 value);

} // namespace mdlMachine

namespace mdlSystem {

// Nonzero when a 32-bit build of the program runs on a 64-bit system.
short IsWow64();

// The family of the operating system, numbered as the version query numbers
// it: 1 for the Windows 95 family, 2 for the Windows NT family, 0 for any
// other system.
enum OsPlatform { OsPlatformOther = 0, OsPlatformWin9x = 1, OsPlatformNT = 2 };

// 1 on the Windows 95 family, the major version on the Windows NT family,
// 0 on any other system.
long GetOSVer();
long OsVerFor(int platformId, int major);

// The Windows name of the version ("Windows XP", "Windows Vista" for every
// 6.x), the empty text for a version the system has no name for, "Failed"
// on any other system.
QString GetOSName();
QString OsNameFor(int platformId, int major, int minor);

} // namespace mdlSystem

namespace core {

// Fills gLocalIP, gComputerName and gWinUserName (RunGlobals.h) from this
// machine, as start-up does.
void InitMachineGlobals();

} // namespace core
