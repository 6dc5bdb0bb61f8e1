#pragma once

// Runs one step of a procedure whose failures are passed over: whatever the
// step raises, the procedure goes on with its next step.
namespace core {

template <typename Step>
void PassOver(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

} // namespace core
