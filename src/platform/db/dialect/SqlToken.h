#pragma once

#include <QString>
#include <vector>

namespace platform::db::dialect {

enum class TokenKind {
    Word,        // bare word: keyword, function or identifier
    Name,        // [bracketed], "double-quoted" or `back-quoted` identifier
    String,      // 'text' with '' escapes, text holds the literal as written
    Number,
    Date,        // #...# date literal; text holds what stood between the #,
                 // then the quoted ISO text the names pass writes for it
    Operator,    // + - * / % & | ^ = < > <> <= >= != || \ ~
    Comma,
    Dot,
    Semicolon,
    OpenParen,
    CloseParen,
    Placeholder, // ?
    Other,
    End          // carries whitespace and comments after the last token
};

struct Token {
    TokenKind kind = TokenKind::Other;
    QString text;  // what is written out
    QString lead;  // whitespace and comments written before text
    QString ident; // Word and Name: the name without quotes, as spelled
    char quote = 0; // Name: '[', '"' or '`'
    int offset = -1; // where the token's spelling starts in the tokenized text
};

using Tokens = std::vector<Token>;

} // namespace platform::db::dialect
