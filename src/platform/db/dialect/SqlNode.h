#pragma once

#include "SqlToken.h"

#include <QStringView>
#include <vector>

namespace platform::db::dialect {

// A statement as a shallow tree: a parenthesised part is one node whose
// children are its contents, so rewriters see a function call as a word and a
// group, and an operand as one item whatever it holds.
struct Node;
using Nodes = std::vector<Node>;

struct Node {
    Token token;   // the token, or "(" of a group
    Nodes children;
    Token close;   // ")" of a group
    bool group = false;

    TokenKind Kind() const { return token.kind; }
    // Case-insensitive test of a bare word (not a quoted name).
    bool IsWord(QStringView upper) const {
        return !group && token.kind == TokenKind::Word && token.ident.compare(upper, Qt::CaseInsensitive) == 0;
    }
    bool IsKind(TokenKind kind) const { return !group && token.kind == kind; }
    bool IsOperator(QStringView text) const { return IsKind(TokenKind::Operator) && token.text == text; }
    // Word or Name: the identifier as spelled, without quotes.
    bool IsIdentifier() const { return !group && (token.kind == TokenKind::Word || token.kind == TokenKind::Name); }
};

Nodes BuildTree(Tokens tokens);
QString Flatten(const Nodes& nodes);
void AppendText(const Node& node, QString* out);

// Builders for rewritten text. lead is the whitespace written before it.
Node MakeToken(TokenKind kind, const QString& text, const QString& lead = QStringLiteral(" "));
Node MakeWord(const QString& word, const QString& lead = QStringLiteral(" "));
Node MakeGroup(Nodes inner, const QString& lead = QString());
Node MakeString(const QString& value, const QString& lead = QStringLiteral(" "));
QString QuoteString(const QString& value);

// The comma-separated parts of a group's contents.
std::vector<Nodes> SplitOnCommas(const Nodes& inner);
// Items joined by commas (each item keeps its own leading whitespace).
Nodes JoinWithCommas(const std::vector<Nodes>& items);

// The leading whitespace of the first token of a range; moves it.
QString TakeLead(Nodes& nodes);
void SetLead(Nodes& nodes, const QString& lead);

// Index of the first node at or after from that is the bare word, or -1.
int FindWord(const Nodes& nodes, QStringView upper, int from = 0);

// The text of an unquoted SQL string literal token ('it''s' -> it's).
QString StringValue(const Token& token);

} // namespace platform::db::dialect
