/*
 * Rewrites a flat token list in place, before it is grouped into nodes. RewriteNames runs a
 * NamePass, which first removes "dbo." prefixes and then walks the tokens once, choosing the
 * rewrite by token kind. Whether a reserved word is a name or a keyword is judged from its two
 * neighbours, and the left one has already been rewritten by then. Spellings of names are
 * collected on the way in the caller's hash, keyed by lower case.
 */
#include "NameRewriter.h"

#include "AccessLiteral.h"
#include "SqlWords.h"

#include <QSet>

namespace platform::db::dialect {

namespace {

QString UpperWord(const Token* t) { return t && t->kind == TokenKind::Word ? t->ident.toUpper() : QString(); }

bool OneOf(const QString& word, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (word == QLatin1String(w))
            return true;
    }
    return false;
}

// Tells whether a value can end at this token, which makes a following Mod an operator. The start
// of the statement, an operator or a boundary keyword gives false.
bool EndsOperand(const Token* t) {
    if (!t)
        return false;
    switch (t->kind) {
    case TokenKind::Word:
        return !IsExpressionBoundary(t->ident.toUpper());
    case TokenKind::Name:
    case TokenKind::String:
    case TokenKind::Number:
    case TokenKind::Date:
    case TokenKind::CloseParen:
        return true;
    default:
        return false;
    }
}

// Whether the word at i stands where a table, column or alias name stands,
// judged by its neighbours: "Order By" and "Left Join" are keywords, "Left("
// is the function, ", Order" and "t.Key" are names.
bool IsNamePosition(const Token* prev, const Token& word, const Token& next) {
    // After a dot even a keyword is a name, so this comes before the keyword pairs below.
    if (prev && prev->kind == TokenKind::Dot)
        return true;
    const QString up = word.ident.toUpper();
    const QString before = UpperWord(prev);
    const QString after = UpperWord(&next);
    // From here to the parenthesis test, pairs that form SQL syntax are ruled out first; otherwise
    // the general list at the end could take their words for names.
    if (OneOf(up, {"ORDER", "GROUP", "PARTITION"}) && after == u"BY")
        return false;
    if (OneOf(up, {"LEFT", "RIGHT", "FULL"}) && OneOf(after, {"JOIN", "OUTER"}))
        return false;
    if (OneOf(up, {"PRIMARY", "FOREIGN"}) && after == u"KEY")
        return false;
    if (up == u"KEY" && OneOf(before, {"PRIMARY", "FOREIGN"}))
        return false;
    if (up == u"COLUMN" && OneOf(before, {"ADD", "ALTER", "DROP"}))
        return false;
    if (up == u"TOP" && (next.kind == TokenKind::Number || next.kind == TokenKind::OpenParen))
        return false;
    if (OneOf(up, {"TABLE", "INDEX", "VIEW", "DATABASE"}) &&
        OneOf(before, {"CREATE", "ALTER", "DROP", "TRUNCATE", "UNIQUE", "CLUSTERED", "NONCLUSTERED"}))
        return false;
    // "INSERT INTO Order (" names a table, while "SELECT Left(" calls a function; the word before
    // decides.
    if (next.kind == TokenKind::OpenParen) // a call, or a table before its column list
        return OneOf(before, {"INTO", "TABLE", "UPDATE", "FROM", "JOIN", "REFERENCES"});
    if (!prev)
        return false;
    if (prev->kind == TokenKind::Comma || prev->kind == TokenKind::OpenParen || prev->kind == TokenKind::Operator)
        return true;
    // Judged by position alone: NULL after NOT also gives true here. That is why RewriteWord asks
    // IsQuotableReserved as well before it quotes.
    return OneOf(before, {"SELECT", "DISTINCT", "SET", "WHERE", "AND", "OR", "NOT", "ON", "FROM", "JOIN", "UPDATE",
                          "INTO", "AS", "TABLE", "BY", "ADD", "COLUMN", "VIEW", "WHEN", "THEN", "ELSE", "HAVING"});
}

class NamePass {
public:
    NamePass(Tokens& tokens, Engine engine, QHash<QString, QString>* spellings)
        : t_(tokens), engine_(engine), spellings_(spellings) {}

    void Run() {
        // Runs before the loop because it erases tokens; the loop itself keeps the count, so its
        // prev and next references stay valid.
        DropOwnerPrefixes();
        int parameter = 0;
        for (size_t i = 0; i < t_.size(); ++i) {
            Token& token = t_[i];
            const Token* prev = i > 0 ? &t_[i - 1] : nullptr;
            // The last token is passed as its own successor, so next is a valid reference at the
            // end too.
            const Token& next = i + 1 < t_.size() ? t_[i + 1] : t_[i];
            switch (token.kind) {
            case TokenKind::Word:
                RewriteWord(prev, token, next);
                break;
            case TokenKind::Name:
                RewriteName(prev, token);
                break;
            case TokenKind::Date:
                // Written as the ISO text dates are kept in; the token stays a
                // date so that "+ 1" beside it counts days and joins no text.
                if (const QString iso = AccessDateLiteralToIso(token.text); !iso.isEmpty()) {
                    token.text = QLatin1Char('\'') + iso + QLatin1Char('\'');
                } else {
                    // A date that can't be read gets its # marks back and stays as it was written.
                    token.text = QLatin1Char('#') + token.text + QLatin1Char('#');
                }
                break;
            case TokenKind::Placeholder:
                // Postgres markers are numbered in order of appearance: "a = ? AND b = ?" becomes
                // "a = $1 AND b = $2". For SQLite the marker stays as it is.
                if (engine_ == Engine::Postgres)
                    token.text = QStringLiteral("$%1").arg(++parameter);
                break;
            case TokenKind::Operator:
                RewriteOperator(token);
                break;
            default:
                break;
            }
        }
    }

private:
    // "dbo.Table" and "[dbo].[Table]": the owner means nothing on either engine.
    void DropOwnerPrefixes() {
        for (size_t i = 0; i + 2 < t_.size(); ++i) {
            const Token& owner = t_[i];
            if ((owner.kind == TokenKind::Word || owner.kind == TokenKind::Name) &&
                owner.ident.compare(u"dbo", Qt::CaseInsensitive) == 0 && t_[i + 1].kind == TokenKind::Dot &&
                (t_[i + 2].kind == TokenKind::Word || t_[i + 2].kind == TokenKind::Name)) {
                // The name takes over the whitespace before the owner; without it "FROM dbo.T"
                // would run together as "FROMT".
                t_[i + 2].lead = owner.lead;
                t_.erase(t_.begin() + qsizetype(i), t_.begin() + qsizetype(i) + 2);
            }
        }
    }

    // Keeps the first spelling of a name, except that one after AS replaces it. In "SELECT t.total
    // AS Total" the key "total" first holds "total" and then "Total".
    void Record(const Token* prev, const QString& spelling) {
        if (spelling.isEmpty())
            return;
        const QString key = spelling.toLower();
        // An alias is the name the caller asked for: it wins over other uses.
        if (UpperWord(prev) == u"AS" || !spellings_->contains(key))
            spellings_->insert(key, spelling);
    }

    void RewriteWord(const Token* prev, Token& token, const Token& next) {
        const QString up = token.ident.toUpper();
        const bool qualified = prev && prev->kind == TokenKind::Dot;
        // A column reached through a dot, as in t.True, keeps its name.
        if (!qualified && (up == u"TRUE" || up == u"FALSE")) {
            // Flags are small integers on both engines.
            token.kind = TokenKind::Number;
            token.text = up == u"TRUE" ? QStringLiteral("1") : QStringLiteral("0");
            return;
        }
        if (!qualified && up == u"DISTINCTROW") {
            token.text = token.ident = QStringLiteral("DISTINCT");
            return;
        }
        const bool namePosition = IsNamePosition(prev, token, next);
        if (!namePosition) {
            // "a Mod b" becomes "a % b". In "SELECT Mod FROM t" the word stands in a name position
            // and stays a column.
            if (up == u"MOD" && EndsOperand(prev) && next.kind != TokenKind::OpenParen) {
                token.kind = TokenKind::Operator;
                token.text = QStringLiteral("%");
                return;
            }
        }
        // The second condition catches names that the position test misses, such as the alias o in
        // "FROM Orders o", and leaves out function names and keywords.
        if (namePosition || (next.kind != TokenKind::OpenParen && !IsSqlKeyword(up)))
            Record(prev, token.ident);
        // Words that are not reserved stay unquoted. Postgres folds those to lower case, which
        // agrees with the lower-case quoted form used here.
        if (namePosition && IsQuotableReserved(up, engine_)) {
            token.kind = TokenKind::Name;
            token.quote = '"';
            token.text = engine_ == Engine::Postgres ? ServerQuotedName(token.ident)
                                                     : QLatin1Char('"') + token.ident + QLatin1Char('"');
        }
    }

    void RewriteName(const Token* prev, Token& token) {
        if (engine_ == Engine::Sqlite && token.quote == '"') {
            // Access reads a double-quoted text as a text literal.
            token.kind = TokenKind::String;
            token.text = QuoteStringLiteral(token.ident);
            return;
        }
        Record(prev, token.ident);
        // Names quoted with double quotes, brackets or backticks all get the server's form. On
        // SQLite backticks become brackets, and names in brackets pass unchanged.
        if (engine_ == Engine::Postgres)
            token.text = ServerQuotedName(token.ident);
        else if (token.quote == '`')
            token.text = QLatin1Char('[') + token.ident + QLatin1Char(']');
    }

    void RewriteOperator(Token& token) {
        if (engine_ != Engine::Sqlite)
            return;
        // Access divides in floating point; SQLite would divide integers as
        // integers. "\" is Access's integer division.
        if (token.text == u"/")
            token.text = QStringLiteral("*1.0/");
        else if (token.text == u"\\")
            token.text = QStringLiteral("/");
    }

    static QString QuoteStringLiteral(const QString& value) {
        QString escaped = value;
        escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + escaped + QLatin1Char('\'');
    }

    Tokens& t_;
    Engine engine_;
    QHash<QString, QString>* spellings_;
};

} // namespace

// Other letters keep their case, and a double quote inside the name becomes "_" so that it can't
// end the quoted name: My "Big" Table gives "my _big_ table".
QString ServerQuotedName(const QString& name) {
    QString lower = name;
    for (QChar& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
        else if (c == u'"')
            c = u'_';
    }
    return QLatin1Char('"') + lower + QLatin1Char('"');
}

void RewriteNames(Tokens& tokens, Engine engine, QHash<QString, QString>* spellings) {
    NamePass(tokens, engine, spellings).Run();
}

} // namespace platform::db::dialect
