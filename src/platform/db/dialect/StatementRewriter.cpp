/*
 * Translates SQL text for one target engine by way of tokens, a tree of nested groups and back to
 * text. Names are rewritten on the flat tokens, then the top level is cut at semicolons and each
 * statement runs through the expression passes and the statement forms before it is flattened.
 * Passes edit the nodes in place, so their order matters: inner groups come before outer ones and
 * expressions before statement forms.
 */
#include "StatementRewriter.h"

#include "ConcatRewriter.h"
#include "DayArithmeticRewriter.h"
#include "DdlRewriter.h"
#include "FunctionRewriter.h"
#include "LikeRewriter.h"
#include "NameRewriter.h"
#include "SelectRewriter.h"
#include "ServerCatalogRewriter.h"
#include "SqlTokenizer.h"
#include "UpdateRewriter.h"

namespace platform::db::dialect {

namespace {

// Expressions of one level, after the levels inside it.
void RewriteExpressions(Nodes& level, Engine engine) {
    for (Node& node : level) {
        if (!node.group)
            continue;
        RewriteExpressions(node.children, engine);
        // A subquery sits in its own group with SELECT as the first child, so its TOP is handled
        // here; RewriteStatement does the same for the outer SELECT.
        if (!node.children.empty() && node.children[0].IsWord(u"SELECT"))
            RewriteTop(node.children, 0);
    }
    for (size_t i = 0; i + 1 < level.size(); ++i)
        RewriteFunctionCall(level, i, engine);
    if (engine == Engine::Sqlite)
        RewriteAccessLikePatterns(level);
    RewritePlusJoins(level);
    if (engine == Engine::Sqlite) {
        // The text joins are no sums; the operands "&" wraps into IFNULL
        // calls are not visited again.
        RewriteDayArithmetic(level);
        RewriteAmpersandJoins(level);
    }
}

// BACKUP and RESTORE are handled by the connection itself.
bool IsPassThrough(const Tokens& tokens) {
    // The first word decides; tokens before it are skipped. Text that ends without a word, such as
    // blank input, also passes through unchanged.
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::End)
            return true;
        if (t.kind == TokenKind::Word) {
            const QString up = t.ident.toUpper();
            return up == u"BACKUP" || up == u"RESTORE";
        }
    }
    return true;
}

QString RewriteStatement(Nodes statement, Engine engine) {
    RewriteExpressions(statement, engine);
    // One DDL statement may become several, and these skip the remaining forms.
    if (const auto ddl = RewriteDdl(statement, engine))
        return ddl->join(QStringLiteral(";\n"));
    const int select = FindWord(statement, u"SELECT");
    if (select >= 0)
        RewriteTop(statement, size_t(select));
    RewriteSelectInto(statement);
    RewriteDeleteStar(statement);
    RewriteJoinedUpdate(statement);
    if (engine == Engine::Postgres)
        RewriteServerCatalog(statement);
    return Flatten(statement);
}

} // namespace

TranslatedSql TranslateStatements(const QString& sql, Engine engine) {
    TranslatedSql out;
    Tokens tokens = Tokenize(sql);
    if (IsPassThrough(tokens)) {
        out.text = sql;
        return out;
    }
    RewriteNames(tokens, engine, &out.spellings);
    const Nodes nodes = BuildTree(std::move(tokens));
    Nodes statement;
    for (const Node& node : nodes) {
        const bool last = node.IsKind(TokenKind::End);
        if (node.IsKind(TokenKind::Semicolon) || last) {
            // Doubled semicolons leave the statement empty, so only the separator is copied.
            if (!statement.empty())
                out.text += RewriteStatement(std::move(statement), engine);
            // A moved-from vector has no specified content, so it is cleared before reuse.
            statement.clear();
            AppendText(node, &out.text);
            continue;
        }
        statement.push_back(node);
    }
    if (!statement.empty())
        out.text += RewriteStatement(std::move(statement), engine);
    return out;
}

} // namespace platform::db::dialect
