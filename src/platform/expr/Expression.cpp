/*
 * Evaluates an arithmetic text while reading it, without building a tree: each grammar level calls
 * the next tighter one and combines the doubles it returns. The levels share one read position and
 * one nesting count. A problem at any depth is thrown as a Failure, which Evaluate() turns into
 * the error fields of its result.
 */
#include "Expression.h"

#include <cmath>
#include <cstdlib>

namespace platform::expr {

namespace {

struct Failure {
    EvalErrorNumber number;
    QString text;
};

// A recursive-descent reader over the text:
//   sum     := product (("+" | "-") product)*
//   product := unary (("*" | "/") unary)*
//   unary   := ("-" | "+") unary | primary
//   primary := number | "(" sum ")"
constexpr int kMaxDepth = 256;

// Holds one nesting level per active Unary() call, so "((1))" and "--1" both reach 3. When the
// constructor throws, the destructor does not run and the count stays raised, but that failure
// ends the Reader too.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : mDepth(depth) {
        if (++mDepth > kMaxDepth)
            throw Failure{EvalErrorNumber::Malformed, QStringLiteral("公式格式错误：括号或符号嵌套过深")};
    }
    ~DepthGuard() { --mDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& mDepth;
};

class Reader {
public:
    explicit Reader(const QString& text) : mText(text) {}

    double Whole() {
        const double value = Sum();
        SkipBlanks();
        // Sum() stops at the first character it can't use, so the rest of "1 2" or "1)" is caught
        // only here.
        if (mAt < mText.size())
            Unexpected();
        return value;
    }

private:
    double Sum() {
        // Folding in a loop keeps equal operators left to right: 7-2-1 gives 4, not 6.
        double value = Product();
        for (;;) {
            SkipBlanks();
            if (Take(u'+'))
                value += Product();
            else if (Take(u'-'))
                value -= Product();
            else
                return value;
        }
    }

    double Product() {
        double value = Unary();
        for (;;) {
            SkipBlanks();
            if (Take(u'*')) {
                value *= Unary();
            } else if (Take(u'/')) {
                const double divisor = Unary();
                // Tested before dividing, since 1/0 would give infinity and 1/(1/0) would then
                // pass as 0. Negative zero compares equal too.
                if (divisor == 0)
                    throw Failure{EvalErrorNumber::DivisionByZero, QStringLiteral("除数为零")};
                value /= divisor;
            } else {
                return value;
            }
        }
    }

    double Unary() {
        // Signs and parentheses nest by recursion; a text nested deeper than
        // any formula a user writes is refused before the stack runs out.
        const DepthGuard guard(mDepth);
        SkipBlanks();
        if (Take(u'-'))
            return -Unary();
        if (Take(u'+'))
            return Unary();
        return Primary();
    }

    double Primary() {
        SkipBlanks();
        if (Take(u'(')) {
            const double value = Sum();
            SkipBlanks();
            if (!Take(u')'))
                throw Failure{EvalErrorNumber::Malformed, QStringLiteral("公式格式错误：缺少右括号")};
            return value;
        }
        return Number();
    }

    double Number() {
        const qsizetype start = mAt;
        // isDigit() also accepts the digits of other scripts; the bound of 128 keeps ASCII ones
        // only.
        while (mAt < mText.size() && (mText[mAt].isDigit() && mText[mAt].unicode() < 128))
            ++mAt;
        // Both "5." and ".5" are numbers. Of "1.2.3" this takes "1.2" and leaves ".3" for Whole()
        // to refuse.
        if (mAt < mText.size() && mText[mAt] == u'.') {
            ++mAt;
            while (mAt < mText.size() && (mText[mAt].isDigit() && mText[mAt].unicode() < 128))
                ++mAt;
        }
        const QString digits = mText.mid(start, mAt - start);
        if (digits.isEmpty() || digits == QLatin1String(".")) {
            // Steps back over a lone point so that the error names it: "2+." reports character 3.
            mAt = start;
            Unexpected();
        }
        return digits.toDouble();
    }

    [[noreturn]] void Unexpected() const {
        if (mAt >= mText.size())
            throw Failure{EvalErrorNumber::Malformed, QStringLiteral("公式格式错误：公式不完整")};
        const QChar c = mText[mAt];
        if (c.isLetter() || c == u'_' || c.unicode() > 127) {
            qsizetype end = mAt;
            while (end < mText.size() && (mText[end].isLetterOrNumber() || mText[end] == u'_'))
                ++end;
            // A symbol such as "×" is neither letter nor digit and leaves the run empty; the
            // minimum of 1 still puts it in the message.
            throw Failure{EvalErrorNumber::UnknownName,
                          QStringLiteral("未知的名称：") + mText.mid(mAt, std::max<qsizetype>(end - mAt, 1))};
        }
        throw Failure{EvalErrorNumber::Malformed, QStringLiteral("公式格式错误：第%1个字符“%2”").arg(mAt + 1).arg(c)};
    }

    void SkipBlanks() {
        while (mAt < mText.size() && mText[mAt].isSpace())
            ++mAt;
    }
    bool Take(char16_t c) {
        if (mAt < mText.size() && mText[mAt] == c) {
            ++mAt;
            return true;
        }
        return false;
    }

    const QString& mText;
    qsizetype mAt = 0;
    int mDepth = 0;
};

} // namespace

EvalResult Evaluate(const QString& text) {
    EvalResult result;
    try {
        result.value = Reader(text).Whole();
        if (!std::isfinite(result.value))
            throw Failure{EvalErrorNumber::Malformed, QStringLiteral("公式的值超出范围")};
    } catch (const Failure& failure) {
        // An infinite or NaN result was already stored before the throw, so the value is cleared.
        result.value = 0;
        result.error = failure.number;
        result.errorText = failure.text;
    }
    return result;
}

} // namespace platform::expr
