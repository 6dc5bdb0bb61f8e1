#pragma once

#include <QString>

// Arithmetic on a text: decimal numbers written with "." (never the
// locale's separator), + - * /, unary minus and parentheses, evaluated in
// double precision. Shows nothing; a failure comes back as a numbered error
// with a Chinese text.
namespace platform::expr {

enum class EvalErrorNumber {
    None = 0,
    Malformed = 1,      // not an arithmetic text (an operator or parenthesis missing or extra)
    DivisionByZero = 2, // a divisor that is zero
    UnknownName = 3,    // a name or character that is no number
};

struct EvalResult {
    double value = 0;
    EvalErrorNumber error = EvalErrorNumber::None;
    QString errorText; // empty when there is no error

    bool Ok() const { return error == EvalErrorNumber::None; }
};

// The value of the text. Blanks between the parts are allowed; an empty
// text is malformed.
EvalResult Evaluate(const QString& text);

} // namespace platform::expr
