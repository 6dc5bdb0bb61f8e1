/*
 * Splits SQL text in the mixed Access and SQL Server spelling into tokens in one pass from left to
 * right. Each round first collects whitespace and comments, which become the lead of the next
 * token, and then reads that token by its first character. Nothing is reported as an error: an
 * unclosed quote or comment runs to the end of the text, and an unknown character becomes a token
 * of its own. The list closes with an End token that holds whatever whitespace and comments
 * remain.
 */
#include "SqlTokenizer.h"

namespace platform::db::dialect {

namespace {

// Besides letters this takes @ for variables and any other non-ASCII character that is not a
// space. A digit cannot start a word but may continue one.
bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || (c.unicode() > 127 && !c.isSpace()); }
bool IsWordPart(QChar c) { return IsWordStart(c) || c.isDigit() || c == u'$' || c == u'#'; }

// Characters an Access date literal may hold: "2024-1-5", "1/5/2024 10:20 PM".
bool IsDateLiteralChar(QChar c) {
    return c.isDigit() || c == u'-' || c == u'/' || c == u':' || c == u' ' || c == u'.' ||
           QStringLiteral("APMapm").contains(c);
}

// Holds a reference to the text, not a copy, so the text must outlive the scanner. All read
// methods share at_ and leave it on the first character they did not use.
class Scanner {
public:
    explicit Scanner(const QString& sql) : s_(sql), n_(int(sql.size())) {}

    Tokens Run() {
        Tokens out;
        while (true) {
            const QString lead = SkipSpace();
            Token t;
            t.lead = lead;
            // Taken after the whitespace is skipped, so it points at the token itself and not at
            // its lead.
            t.offset = at_;
            if (at_ >= n_) {
                t.kind = TokenKind::End;
                out.push_back(std::move(t));
                return out;
            }
            Read(&t);
            out.push_back(std::move(t));
        }
    }

private:
    // Past the end this gives a null character, which matches none of the tests, so callers can
    // look ahead without checking the length.
    QChar Peek(int ahead = 0) const { return at_ + ahead < n_ ? s_[at_ + ahead] : QChar(); }

    QString SkipSpace() {
        const int start = at_;
        while (at_ < n_) {
            const QChar c = s_[at_];
            if (c.isSpace()) {
                ++at_;
            } else if (c == u'-' && Peek(1) == u'-') {
                // Stops at the line break, which the next round takes as ordinary whitespace.
                while (at_ < n_ && s_[at_] != u'\n')
                    ++at_;
            } else if (c == u'/' && Peek(1) == u'*') {
                const int close = s_.indexOf(QStringLiteral("*/"), at_ + 2);
                at_ = close < 0 ? n_ : close + 2;
            } else {
                break;
            }
        }
        return s_.mid(start, at_ - start);
    }

    // Reads up to the closing quote; a doubled closing quote stands for itself.
    QString ReadQuoted(QChar close) {
        QString inner;
        // Steps over the opening quote, on which the caller must be standing.
        ++at_;
        while (at_ < n_) {
            const QChar c = s_[at_++];
            if (c == close) {
                // For brackets only the closing one is doubled, so [a]]b] gives a]b.
                if (Peek() == close) {
                    inner += c;
                    ++at_;
                    continue;
                }
                return inner;
            }
            inner += c;
        }
        return inner;
    }

    // Looks ahead with its own index and moves at_ only on success, so after a false the caller
    // can read the same # as the start of a word.
    bool ReadDateLiteral(Token* t) {
        int end = at_ + 1;
        bool digit = false;
        while (end < n_ && IsDateLiteralChar(s_[end])) {
            digit = digit || s_[end].isDigit();
            ++end;
        }
        // A closing # and at least one digit are required. #1/5/2024# is a date, while #temp fails
        // at the t and is read as a word.
        if (end >= n_ || s_[end] != u'#' || !digit)
            return false;
        t->kind = TokenKind::Date;
        // The # marks are left out of text, so the token no longer matches its spelling in the
        // source.
        t->text = s_.mid(at_ + 1, end - at_ - 1).trimmed();
        at_ = end + 1;
        return true;
    }

    void ReadNumber(Token* t) {
        const int start = at_;
        while (Peek().isDigit())
            ++at_;
        // The dot belongs to the number in 1.5 and in 1. before a space, but not in 1.x, where a
        // name follows and the dot becomes its own token. A number such as .5 enters here with no
        // digits read yet.
        if (Peek() == u'.' && (Peek(1).isDigit() || !IsWordStart(Peek(1)))) {
            ++at_;
            while (Peek().isDigit())
                ++at_;
        }
        // An e counts as an exponent only when a digit follows, directly or after a sign: 2E-3 is
        // one number, but 2em is the number 2 and the word em.
        if ((Peek() == u'e' || Peek() == u'E') &&
            (Peek(1).isDigit() || ((Peek(1) == u'+' || Peek(1) == u'-') && Peek(2).isDigit()))) {
            // Passes the e and the character after it, which is either the sign or the first
            // digit.
            at_ += 2;
            while (Peek().isDigit())
                ++at_;
        }
        t->kind = TokenKind::Number;
        t->text = s_.mid(start, at_ - start);
    }

    // The order of the tests matters: N'...' must come before words, or N would be read as an
    // identifier, and the date test must come before the word test, which also accepts #.
    void Read(Token* t) {
        const QChar c = s_[at_];
        const int start = at_;
        if (c == u'\'') {
            // Called only to move at_ past the literal. The token keeps the source spelling,
            // including doubled quotes.
            ReadQuoted(u'\'');
            t->kind = TokenKind::String;
            t->text = s_.mid(start, at_ - start);
        } else if ((c == u'N' || c == u'n') && Peek(1) == u'\'') {
            ++at_; // N'...' is the server's Unicode literal; every literal is Unicode here
            ReadQuoted(u'\'');
            t->kind = TokenKind::String;
            // Starting one character later drops the N from the text that is written out.
            t->text = s_.mid(start + 1, at_ - start - 1);
        } else if (c == u'[' || c == u'"' || c == u'`') {
            t->kind = TokenKind::Name;
            t->quote = char(c.unicode());
            // An opening bracket ends with a different character, while the other two quotes end
            // with themselves. ident gets the bare name and text keeps the quotes.
            t->ident = ReadQuoted(c == u'[' ? QChar(u']') : c);
            t->text = s_.mid(start, at_ - start);
        } else if (c == u'#' && ReadDateLiteral(t)) {
            return;
        } else if (c.isDigit() || (c == u'.' && Peek(1).isDigit())) {
            ReadNumber(t);
        } else if (IsWordStart(c) || c == u'#') {
            ++at_;
            while (at_ < n_ && IsWordPart(s_[at_]))
                ++at_;
            t->kind = TokenKind::Word;
            t->text = t->ident = s_.mid(start, at_ - start);
        } else {
            ReadPunctuation(t);
        }
    }

    void ReadPunctuation(Token* t) {
        static const char* const twoCharOperators[] = {"<>", "<=", ">=", "!=", "||", "==", "!<", "!>"};
        const QChar c = s_[at_];
        // Pairs are tried before single characters, or <= would come out as two operators.
        for (const char* op : twoCharOperators) {
            if (c == QLatin1Char(op[0]) && Peek(1) == QLatin1Char(op[1])) {
                t->kind = TokenKind::Operator;
                t->text = s_.mid(at_, 2);
                at_ += 2;
                return;
            }
        }
        // At least one character is used up whatever it is, so the loop in Run gets on to the end
        // of the text.
        ++at_;
        t->text = c;
        switch (c.unicode()) {
        case u'(': t->kind = TokenKind::OpenParen; break;
        case u')': t->kind = TokenKind::CloseParen; break;
        case u',': t->kind = TokenKind::Comma; break;
        case u'.': t->kind = TokenKind::Dot; break;
        case u';': t->kind = TokenKind::Semicolon; break;
        case u'?': t->kind = TokenKind::Placeholder; break;
        default:
            t->kind = QStringLiteral("+-*/%&|^=<>\\~").contains(c) ? TokenKind::Operator : TokenKind::Other;
        }
    }

    const QString& s_;
    const int n_;
    int at_ = 0;
};

} // namespace

Tokens Tokenize(const QString& sql) { return Scanner(sql).Run(); }

} // namespace platform::db::dialect
