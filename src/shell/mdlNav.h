#pragma once

#include <QVariant>

// The command router: turns a command id into the window or service it
// opens (tables in mdlNavRoutes.h). Every id passes the permission check
// first; windows are opened through the window registry, which announces by
// name those another part of the system will provide.
namespace mdlNav {

// Routes one command. The arguments are read as text (absent = empty): a
// keyword or list name in wParam, a condition in lParam. A failing step does
// not stop the command; one error-log line is written at the end.
void WinCmdMsg(long& msgID, const QVariant& wParam = QVariant(), const QVariant& lParam = QVariant());

// A new bill of one kind after the command's own permission check.
void ShowNewOrder(long billKind, long msgID);

// The shared object list window for one of the list commands.
void ShowListByMsgID(long msgID);

// The reserved handler: turns both arguments into their text form and does
// nothing further.
void ProcAuthFlag(long msgID, QVariant& wParam, QVariant& lParam, long unused);

// An empty hook the list windows also call.
void ProcReserved(const QVariant& first, const QVariant& second);

} // namespace mdlNav
