/*
 * Turns a flat token list into a tree of nodes and back into text, and supplies the builders and
 * list helpers the rewriters use. Building nests each parenthesised part under its opening token,
 * and flattening writes every node's leading whitespace and text in order, so untouched parts of a
 * statement keep their spacing and comments. The helpers work on one level of the tree and do not
 * look inside groups.
 */
#include "SqlNode.h"

namespace platform::db::dialect {

namespace {

// Reads nodes up to the ")" that closes the current group; at the top level
// a stray ")" stays an ordinary token.
Nodes ReadLevel(Tokens& tokens, size_t* at, bool nested, Token* close) {
    // The position is shared through at by all recursion levels, so the caller goes on right after
    // the parenthesis that ended the inner call. Tokens are moved out of the list as they are
    // read.
    Nodes level;
    while (*at < tokens.size()) {
        Token& t = tokens[*at];
        // End is not consumed, so every open level stops here and BuildTree can still copy the
        // token afterwards.
        if (t.kind == TokenKind::End)
            break;
        ++*at;
        if (t.kind == TokenKind::CloseParen && nested) {
            *close = std::move(t);
            return level;
        }
        Node node;
        node.token = std::move(t);
        if (node.token.kind == TokenKind::OpenParen) {
            node.group = true;
            // Set in advance for a group that is never closed: its close token then has the right
            // kind but empty text, and flattening adds no parenthesis that was not in the source.
            node.close.kind = TokenKind::CloseParen;
            node.children = ReadLevel(tokens, at, true, &node.close);
        }
        level.push_back(std::move(node));
    }
    return level;
}

} // namespace

Nodes BuildTree(Tokens tokens) {
    size_t at = 0;
    // Never filled, since only a nested level writes to its close token.
    Token unused;
    Nodes nodes = ReadLevel(tokens, &at, false, &unused);
    // The End token keeps the trailing whitespace.
    if (!tokens.empty() && tokens.back().kind == TokenKind::End) {
        Node end;
        end.token = tokens.back();
        nodes.push_back(std::move(end));
    }
    return nodes;
}

void AppendText(const Node& node, QString* out) {
    *out += node.token.lead;
    *out += node.token.text;
    // Only groups have children and a closing token to write after their own text.
    if (!node.group)
        return;
    for (const Node& child : node.children)
        AppendText(child, out);
    *out += node.close.lead;
    *out += node.close.text;
}

QString Flatten(const Nodes& nodes) {
    QString out;
    for (const Node& node : nodes)
        AppendText(node, &out);
    return out;
}

Node MakeToken(TokenKind kind, const QString& text, const QString& lead) {
    Node node;
    node.token.kind = kind;
    node.token.text = text;
    node.token.lead = lead;
    // IsWord compares ident and not text, so a built word must have both to be found by later
    // rewrites.
    if (kind == TokenKind::Word)
        node.token.ident = text;
    return node;
}

Node MakeWord(const QString& word, const QString& lead) { return MakeToken(TokenKind::Word, word, lead); }

Node MakeGroup(Nodes inner, const QString& lead) {
    Node node = MakeToken(TokenKind::OpenParen, QStringLiteral("("), lead);
    node.group = true;
    node.children = std::move(inner);
    node.close.kind = TokenKind::CloseParen;
    node.close.text = QStringLiteral(")");
    return node;
}

// Doubles the inner quotes, so it's becomes 'it''s'. StringValue is the reverse.
QString QuoteString(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

Node MakeString(const QString& value, const QString& lead) {
    return MakeToken(TokenKind::String, QuoteString(value), lead);
}

std::vector<Nodes> SplitOnCommas(const Nodes& inner) {
    // Starts with one open part, and each comma opens another, so a,,b gives three parts with an
    // empty one in the middle. Commas of nested calls are inside their groups and do not split.
    std::vector<Nodes> parts(1);
    for (const Node& node : inner) {
        if (node.IsKind(TokenKind::Comma))
            parts.emplace_back();
        else
            parts.back().push_back(node);
    }
    // Empty contents, as in f(), mean no parts and not one empty part.
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    return parts;
}

Nodes JoinWithCommas(const std::vector<Nodes>& items) {
    Nodes out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The comma has no whitespace before it; a space after it comes from the item that
        // follows, if that has one.
        if (i > 0)
            out.push_back(MakeToken(TokenKind::Comma, QStringLiteral(","), QString()));
        out.insert(out.end(), items[i].begin(), items[i].end());
    }
    return out;
}

QString TakeLead(Nodes& nodes) {
    if (nodes.empty())
        return QString();
    QString lead;
    // The swap leaves the first node with an empty lead, so the whitespace is not written twice
    // when the caller puts it elsewhere.
    std::swap(lead, nodes.front().token.lead);
    return lead;
}

void SetLead(Nodes& nodes, const QString& lead) {
    if (!nodes.empty())
        nodes.front().token.lead = lead;
}

int FindWord(const Nodes& nodes, QStringView upper, int from) {
    // Quoted names and words inside groups do not match, so a clause keyword of a subquery is not
    // mistaken for one of this level.
    for (int i = from; i < int(nodes.size()); ++i) {
        if (nodes[i].IsWord(upper))
            return i;
    }
    return -1;
}

// Expects a literal with its quotes at both ends and cuts one character from each before undoing
// the doubled quotes.
QString StringValue(const Token& token) {
    QString inner = token.text.mid(1, token.text.size() - 2);
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    return inner;
}

} // namespace platform::db::dialect
