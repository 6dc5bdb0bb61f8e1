/*
 * Turns filter text into a tree of conditions and tests rows against it. A recursive descent
 * parser reads the text once, left to right, resolving field names to indexes through the caller's
 * lookup as it goes. Leaves compare one field with one literal, and inner nodes join their parts
 * by AND or OR. Parsing ends with either a whole tree or a null pointer and the first error found.
 * Afterwards the tree needs neither the text nor the lookup: each test fetches values through the
 * function handed to Matches.
 */
#include "Criteria.h"

#include "ValueCompare.h"
#include "platform/base/Variant.h"

#include <QDateTime>
#include <vector>

namespace platform::db {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, NotNull };

// '*' and '%' stand for any run of characters, compared without case.
bool WildcardMatch(const QString& text, const QString& pattern) {
    // starP is the last wildcard seen and starT the text position its run currently ends at; -1
    // means no wildcard yet, so a mismatch is final.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        // Tested before plain equality, so a '*' or '%' in the pattern is a wildcard even where
        // the text holds that same character.
        if (p < pattern.size() && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%'))) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p].toCaseFolded() == text[t].toCaseFolded()) {
            ++p;
            // On a mismatch the last wildcard swallows one more character and matching resumes
            // behind it. For "ABCBD" against "A*BD", the first B fits but C is not D, so the run
            // grows over B and C until the final "BD" fits. Going back to the last wildcard is
            // enough, because an earlier one taking more could not help.
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be wildcards: "A*" matches "A".
    while (p < pattern.size() && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%')))
        ++p;
    return p == pattern.size();
}

class Clause final : public Criteria {
public:
    Clause(int field, Op op, QVariant literal) : mField(field), mOp(op), mLiteral(std::move(literal)) {}

    bool Matches(const ValueOf& valueOf) const override {
        const QVariant v = valueOf(mField);
        // A value that IsNullOrEmpty accepts is treated as null by every operator below.
        const bool null = IsNullOrEmpty(v);
        switch (mOp) {
        case Op::IsNull: return null;
        case Op::NotNull: return !null;
        case Op::Like: return !null && WildcardMatch(v.toString(), mLiteral.toString());
        default: break;
        }
        // A null value satisfies no comparison, not even "<>": a row with a null Qty does not
        // match "Qty <> 3".
        if (null)
            return false;
        const int c = CompareValues(v, mLiteral);
        switch (mOp) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Gt: return c > 0;
        case Op::Le: return c <= 0;
        case Op::Ge: return c >= 0;
        default: return false;
        }
    }

private:
    int mField;
    Op mOp;
    QVariant mLiteral;
};

class Junction final : public Criteria {
public:
    Junction(bool all, std::vector<std::unique_ptr<Criteria>> parts) : mAll(all), mParts(std::move(parts)) {}

    // Stops at the first part that settles the answer: a false one under AND (mAll true), a true
    // one under OR. When none does, the answer is mAll itself.
    bool Matches(const ValueOf& valueOf) const override {
        for (const auto& part : mParts)
            if (part->Matches(valueOf) != mAll)
                return !mAll;
        return mAll;
    }

private:
    bool mAll;
    std::vector<std::unique_ptr<Criteria>> mParts;
};

// One method per grammar level: Or calls And, And calls Primary, and Primary calls either Or again
// for a bracket or ClauseAt. AND therefore binds tighter than OR: "a=1 OR b=2 AND c=3" is a=1 or
// (b=2 and c=3). A null result from a level means Fail has already stored the reason, so the
// levels above just pass it on.
class Parser {
public:
    Parser(const QString& text, const Criteria::FieldLookup& lookup) : s(text), lookup(lookup) {}

    std::unique_ptr<Criteria> Run(QString* error) {
        auto result = Or();
        // Whatever follows a complete expression is an error, as in "Qty > 3 4"; without this
        // check the tail would be dropped silently.
        SkipBlanks();
        if (result && i < s.size())
            Fail(QStringLiteral("多余的内容“%1”").arg(s.mid(i)));
        // Both texts go in through a single arg call, so a "%2" inside the filter, where '%' is a
        // wildcard, is not taken for a place marker.
        if (!mError.isEmpty()) {
            *error = QStringLiteral("筛选条件“%1”无效：%2").arg(s, mError);
            return nullptr;
        }
        return result;
    }

private:
    // Held by reference: the parser must not outlive the text and the lookup it was built with.
    const QString& s;
    const Criteria::FieldLookup& lookup;
    // The next character to read; it only moves forward.
    qsizetype i = 0;
    QString mError;

    // Keeps the first reason, the one closest to the mistake. The nullptr result lets callers
    // return it directly as an empty tree.
    std::nullptr_t Fail(const QString& why) {
        if (mError.isEmpty())
            mError = why;
        return nullptr;
    }

    void SkipBlanks() {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }

    // Consumes the word only if it matches whole, in any letter case: "OR" is not found in "ORDER"
    // or "OR_1". On a mismatch only the blanks before it have been skipped, so the caller can try
    // something else.
    bool Keyword(const char* word) {
        SkipBlanks();
        const QLatin1String w(word);
        if (s.mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = i + w.size();
        if (end < s.size() && (s[end].isLetterOrNumber() || s[end] == QLatin1Char('_')))
            return false;
        i = end;
        return true;
    }

    std::unique_ptr<Criteria> Or() {
        std::vector<std::unique_ptr<Criteria>> parts;
        do {
            auto part = And();
            if (!part)
                return nullptr;
            parts.push_back(std::move(part));
        } while (Keyword("OR"));
        // A single part is handed up as it is, so a lone comparison costs no extra node in the row
        // tests.
        return parts.size() == 1 ? std::move(parts.front()) : std::make_unique<Junction>(false, std::move(parts));
    }

    std::unique_ptr<Criteria> And() {
        std::vector<std::unique_ptr<Criteria>> parts;
        do {
            auto part = Primary();
            if (!part)
                return nullptr;
            parts.push_back(std::move(part));
        } while (Keyword("AND"));
        return parts.size() == 1 ? std::move(parts.front()) : std::make_unique<Junction>(true, std::move(parts));
    }

    std::unique_ptr<Criteria> Primary() {
        SkipBlanks();
        if (i < s.size() && s[i] == QLatin1Char('(')) {
            ++i;
            auto inner = Or();
            SkipBlanks();
            if (!inner)
                return nullptr;
            if (i >= s.size() || s[i] != QLatin1Char(')'))
                return Fail(QStringLiteral("缺少“)”"));
            ++i;
            return inner;
        }
        return ClauseAt();
    }

    // Brackets allow names with blanks, such as [Unit Price]. A bare name may hold dots and goes
    // to the lookup with them. Empty when there is no name or the bracket is not closed.
    QString FieldName() {
        SkipBlanks();
        if (i < s.size() && s[i] == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return {};
            const QString name = s.mid(i + 1, end - i - 1);
            i = end + 1;
            return name;
        }
        const qsizetype start = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('.')))
            ++i;
        return s.mid(start, i - start);
    }

    bool Operator(Op* op) {
        SkipBlanks();
        // Two-character symbols come first; otherwise "<=" would be read as "<" and the "=" left
        // over would spoil the literal.
        static const std::pair<const char*, Op> symbols[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                             {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
        for (const auto& [text, value] : symbols)
            if (s.mid(i, qsizetype(qstrlen(text))) == QLatin1String(text)) {
                i += qsizetype(qstrlen(text));
                *op = value;
                return true;
            }
        if (Keyword("LIKE")) {
            *op = Op::Like;
            return true;
        }
        if (Keyword("IS")) {
            *op = Keyword("NOT") ? Op::NotNull : Op::IsNull;
            return true;
        }
        return false;
    }

    // Reads one value: quoted text, a date between '#' marks, Null, True, False or a number. False
    // when none fits or a closing mark is missing.
    bool Literal(QVariant* out) {
        SkipBlanks();
        if (i >= s.size())
            return false;
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            QString text;
            ++i;
            while (i < s.size()) {
                if (s[i] == c) {
                    // A doubled quote stands for one quote: 'O''Brien' gives O'Brien. Dates have
                    // no such escape; the next '#' ends them.
                    if (c == QLatin1Char('\'') && i + 1 < s.size() && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                text += s[i++];
            }
            if (i >= s.size())
                return false;
            ++i;
            if (c == QLatin1Char('#')) {
                QDateTime dt;
                // Month-first dates such as #1/31/2024# are tried only after TextToDateTime has
                // refused the text.
                if (!TextToDateTime(text, &dt)) {
                    const QDateTime us = QDateTime::fromString(text, QStringLiteral("M/d/yyyy"));
                    if (!us.isValid())
                        return false;
                    dt = us;
                }
                *out = dt;
            } else {
                *out = text;
            }
            return true;
        }
        if (Keyword("NULL")) {
            *out = Null();
            return true;
        }
        // The position is now just past the word, so its last two letters tell which one matched:
        // "ue" for true, "se" for false.
        if (Keyword("TRUE") || Keyword("FALSE")) {
            *out = s[i - 1].toLower() == QLatin1Char('e') && s[i - 2].toLower() == QLatin1Char('u');
            return true;
        }
        const qsizetype start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.') || s[i] == QLatin1Char('-') ||
                                s[i] == QLatin1Char('+') || s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E')))
            ++i;
        bool ok = false;
        const double number = s.mid(start, i - start).toDouble(&ok);
        if (!ok)
            return false;
        *out = number;
        return true;
    }

    std::unique_ptr<Criteria> ClauseAt() {
        const QString name = FieldName();
        if (name.isEmpty())
            return Fail(QStringLiteral("缺少字段名"));
        const int field = lookup(name);
        if (field < 0)
            return Fail(QStringLiteral("没有字段“%1”").arg(name));
        Op op;
        if (!Operator(&op))
            return Fail(QStringLiteral("字段“%1”后缺少比较符").arg(name));
        QVariant literal;
        if (!Literal(&literal))
            return Fail(QStringLiteral("字段“%1”的比较值无效").arg(name));
        // "= Null" and "<> Null" become null tests, because Matches rejects null values before it
        // compares and an ordinary comparison would never find them.
        if (IsNull(literal)) {
            if (op == Op::Eq)
                op = Op::IsNull;
            else if (op == Op::Ne)
                op = Op::NotNull;
        }
        return std::make_unique<Clause>(field, op, literal);
    }
};

} // namespace

// The error pointer is written without a check, so it must not be null. Empty text is not a
// match-all filter; it fails for want of a field name.
std::unique_ptr<Criteria> Criteria::Parse(const QString& text, const FieldLookup& lookup, QString* error) {
    return Parser(text, lookup).Run(error);
}

} // namespace platform::db
