#pragma once

#include <QString>

namespace core {

// The error a trap is handling: the number and description of the exception
// in flight. Read inside a catch block it is that exception's; anywhere else
// there is no current error (0 and the empty text), and so after
// ClearCurrentError() until the next exception. Because the exception
// itself carries both, no code between the failure and the trap can lose
// them.
struct ErrInfo {
    long Number = 0;
    QString Description;
};

ErrInfo CurrentError();

// Clears the error a trap is handling: until another exception is caught,
// CurrentError() reads 0 and the empty text, as after the error log writes
// its line. A trap that needs the number or text afterwards takes them first.
void ClearCurrentError();

} // namespace core
