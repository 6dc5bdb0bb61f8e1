#pragma once

#include <QString>

namespace core {

// The error a trap is handling: the number and description of the exception
// in flight. Read inside a catch block it is that exception's; anywhere else
// there is no current error (0 and the empty text). Because the exception
// itself carries both, no code between the failure and the trap can lose
// them.
struct ErrInfo {
    long Number = 0;
    QString Description;
};

ErrInfo CurrentError();

} // namespace core
