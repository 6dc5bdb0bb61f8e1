/*
 * Rewrites one function call on a level of parsed SQL for the target engine. RewriteFunctionCall
 * looks up the upper-cased name in the table built by Rules(), splits the argument group at its
 * commas into a Call and hands that to the rule it found. A rule answers with replacement nodes,
 * or with nullopt when the call is to stay as written; the rules test the engine and the argument
 * count themselves where these matter. Small builders make the new name, the argument group and
 * the CAST form, and carry over the whitespace that stood before the call.
 */
#include "FunctionRewriter.h"

#include "DeclaredType.h"
#include "VbDate.h"

#include <QHash>
#include <functional>
#include <optional>

namespace platform::db::dialect {

namespace {

using Args = std::vector<Nodes>;

struct Call {
    QString lead; // whitespace before the function name
    QString name; // as written
    Args args;
    Engine engine;
};

using Rule = std::function<std::optional<Nodes>(Call&)>;

Nodes CallOf(const QString& name, Args args, const QString& lead) {
    return {MakeWord(name, lead), MakeGroup(JoinWithCommas(args))};
}

// Moves the arguments out, so call.args must not be read afterwards.
Nodes Renamed(const QString& name, Call& call) { return CallOf(name, std::move(call.args), call.lead); }

// Appends an argument's nodes with one blank before them.
void AppendSpaced(Nodes* out, Nodes part) {
    SetLead(part, QStringLiteral(" "));
    out->insert(out->end(), part.begin(), part.end());
}

std::optional<Nodes> IsNullRule(Call& call) {
    if (call.args.size() == 2)
        return Renamed(QStringLiteral("COALESCE"), call);
    if (call.args.size() != 1)
        return std::nullopt;
    // Access's one-argument IsNull is the Null test itself.
    Nodes inner = std::move(call.args[0]);
    // The argument now follows an opening parenthesis; the whitespace before the call goes to that
    // parenthesis instead.
    SetLead(inner, QString());
    inner.push_back(MakeWord(QStringLiteral("IS")));
    inner.push_back(MakeWord(QStringLiteral("NULL")));
    // The parentheses hold the test together inside a larger expression: x = IsNull(a) becomes x =
    // (a IS NULL), while x = a IS NULL would test the comparison for Null.
    return Nodes{MakeGroup(std::move(inner), call.lead)};
}

std::optional<Nodes> NzRule(Call& call) {
    if (call.args.size() == 2)
        return Renamed(QStringLiteral("COALESCE"), call);
    if (call.args.size() == 1 && call.engine == Engine::Sqlite) {
        // Without a second argument a query gets the empty text for Null.
        call.args.push_back({MakeString(QString(), QString())});
        return Renamed(QStringLiteral("COALESCE"), call);
    }
    // One argument on Postgres, or a count other than one or two, leaves the call as written.
    return std::nullopt;
}

// The current date and time: local time, whole seconds, as both originals.
std::optional<Nodes> NowRule(Call& call, const char* sqliteFunction, const char* pgExpression) {
    // A call with arguments is left alone, so the form date('now', 'localtime') written below
    // would not be replaced a second time.
    if (!call.args.empty())
        return std::nullopt;
    // The Postgres form goes in as one word, parentheses included: LOCALTIMESTAMP(0) is a single
    // node here, not a word with an argument group.
    if (call.engine == Engine::Postgres)
        return Nodes{MakeWord(QLatin1String(pgExpression), call.lead)};
    // SQLite's 'now' is UTC; the 'localtime' modifier shifts it to local time.
    return CallOf(QLatin1String(sqliteFunction),
                  {{MakeString(QStringLiteral("now"), QString())}, {MakeString(QStringLiteral("localtime"))}},
                  call.lead);
}

// DateDiff(day, a, b) and DateDiff('d', a, b) both become the function with
// the Access interval text, which both engines' functions take.
std::optional<Nodes> IntervalRule(Call& call) {
    // The interval must be a single node, a word or a text; a compound expression there has no
    // value yet when the statement is translated.
    if (call.args.empty() || call.args[0].size() != 1)
        return std::nullopt;
    const Node& first = call.args[0][0];
    QString interval;
    if (first.IsIdentifier())
        interval = first.token.ident;
    else if (first.IsKind(TokenKind::String))
        interval = StringValue(first.token);
    const QString code = IntervalCode(interval);
    // A text that already holds the code needs no change. A bare word is replaced even when it
    // equals the code, because without quotes the engine would read it as a column name.
    if (code.isEmpty() || (first.IsKind(TokenKind::String) && code == interval))
        return std::nullopt;
    call.args[0] = {MakeString(code, first.token.lead)};
    return Renamed(call.name, call);
}

// The type words of CAST ... AS type or CONVERT(type, ...).
bool ReadType(const Nodes& nodes, size_t from, DeclaredType* type) {
    if (from >= nodes.size() || !nodes[from].IsIdentifier())
        return false;
    // Puts the type back into one text for the parser: the word decimal and a group holding 18, 4
    // give "decimal(18, 4)".
    QString text = nodes[from].token.ident;
    if (from + 1 < nodes.size() && nodes[from + 1].group)
        text += Flatten(nodes[from + 1].children).prepend(u'(').append(u')');
    return ParseDeclaredType(text, type);
}

QString CastTypeText(const DeclaredType& type, Engine engine) {
    return engine == Engine::Postgres ? PgCastType(type) : SqliteCastType(type);
}

Nodes CastOf(Nodes value, const DeclaredType& type, Engine engine, const QString& lead) {
    SetLead(value, QString());
    value.push_back(MakeWord(QStringLiteral("AS")));
    // The engine's type text goes in as one word, even when it contains parentheses.
    value.push_back(MakeWord(CastTypeText(type, engine)));
    return {MakeWord(QStringLiteral("CAST"), lead), MakeGroup(std::move(value))};
}

std::optional<Nodes> CastRule(Call& call) {
    if (call.args.size() != 1)
        return std::nullopt;
    Nodes& inner = call.args[0];
    int as = -1;
    // Searches from the end for the last AS on this level. An AS inside a nested CAST sits in that
    // call's own group and is not met here.
    for (int i = int(inner.size()) - 1; i >= 0 && as < 0; --i)
        as = inner[i].IsWord(u"AS") ? i : -1;
    DeclaredType type;
    // Zero means that nothing stands before AS, -1 that there is no AS; neither can be split into
    // a value and a type.
    if (as <= 0 || !ReadType(inner, size_t(as) + 1, &type))
        return std::nullopt;
    return CastOf(Nodes(inner.begin(), inner.begin() + as), type, call.engine, call.lead);
}

// CONVERT(varchar(10), x, 120): a text of x in the numbered style, cut to the
// declared length; any other target type is a plain cast.
std::optional<Nodes> ConvertRule(Call& call) {
    if (call.args.size() < 2 || call.args.size() > 3)
        return std::nullopt;
    DeclaredType type;
    if (!ReadType(call.args[0], 0, &type))
        return std::nullopt;
    // For a target that is not text, a style number in the third argument is dropped.
    if (!type.IsText() || call.args.size() == 2) {
        // SQLite's CAST ignores a declared length, so qv_convert does the cut. CONVERT(varchar(5),
        // x) becomes qv_convert(x, 0, 5), with 0 in the place of the style.
        if (type.IsText() && type.size > 0 && call.engine == Engine::Sqlite) {
            Args args{std::move(call.args[1]), {MakeToken(TokenKind::Number, QStringLiteral("0"))},
                      {MakeToken(TokenKind::Number, QString::number(type.size))}};
            return CallOf(QStringLiteral("qv_convert"), std::move(args), call.lead);
        }
        return CastOf(std::move(call.args[1]), type, call.engine, call.lead);
    }
    SetLead(call.args[1], QString());
    // -1 means no cut, 30 is SQL Server's length for a CONVERT type written without one.
    // CONVERT(varchar(10), x, 120) becomes qv_convert(x, 120, 10), and CONVERT(varchar, x, 120)
    // becomes qv_convert(x, 120, 30).
    const int length = type.max || type.family == TypeFamily::LongText ? -1 : (type.size > 0 ? type.size : 30);
    Args args{std::move(call.args[1]), std::move(call.args[2]),
              {MakeToken(TokenKind::Number, QString::number(length))}};
    return CallOf(QStringLiteral("qv_convert"), std::move(args), call.lead);
}

std::optional<Nodes> IifRule(Call& call) {
    if (call.engine != Engine::Postgres || call.args.size() != 3)
        return std::nullopt;
    // IIf(a > 1, b, c) becomes (CASE WHEN a > 1 THEN b ELSE c END). On SQLite the call keeps its
    // form.
    Nodes out{MakeWord(QStringLiteral("CASE"), QString()), MakeWord(QStringLiteral("WHEN"))};
    AppendSpaced(&out, std::move(call.args[0]));
    out.push_back(MakeWord(QStringLiteral("THEN")));
    AppendSpaced(&out, std::move(call.args[1]));
    out.push_back(MakeWord(QStringLiteral("ELSE")));
    AppendSpaced(&out, std::move(call.args[2]));
    out.push_back(MakeWord(QStringLiteral("END")));
    return Nodes{MakeGroup(std::move(out), call.lead)};
}

// The returned rule keeps the pointer, not a copy of the text, so name must be a string literal or
// live as long as the table does.
Rule RenameFor(Engine engine, const char* name) {
    return [engine, name](Call& call) -> std::optional<Nodes> {
        if (call.engine != engine)
            return std::nullopt;
        return Renamed(QLatin1String(name), call);
    };
}

Rule RenameEither(const char* sqliteName, const char* pgName) {
    return [=](Call& call) -> std::optional<Nodes> {
        return Renamed(QLatin1String(call.engine == Engine::Sqlite ? sqliteName : pgName), call);
    };
}

const QHash<QString, Rule>& Rules() {
    // Built once, on the first call. Keys must be upper case, since the lookup upper-cases the
    // name. The engine is not part of the key, so one entry serves both engines.
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> r;
        r.insert(QStringLiteral("ISNULL"), IsNullRule);
        r.insert(QStringLiteral("NZ"), NzRule);
        r.insert(QStringLiteral("IIF"), IifRule);
        r.insert(QStringLiteral("CAST"), CastRule);
        r.insert(QStringLiteral("CONVERT"), ConvertRule);
        for (const char* name : {"DATEDIFF", "DATEADD", "DATEPART", "DATENAME"})
            r.insert(QLatin1String(name), IntervalRule);
        r.insert(QStringLiteral("GETDATE"), [](Call& c) { return NowRule(c, "datetime", "LOCALTIMESTAMP(0)"); });
        r.insert(QStringLiteral("NOW"), [](Call& c) { return NowRule(c, "datetime", "LOCALTIMESTAMP(0)"); });
        r.insert(QStringLiteral("DATE"), [](Call& c) { return NowRule(c, "date", "CURRENT_DATE"); });
        r.insert(QStringLiteral("TIME"), [](Call& c) { return NowRule(c, "time", "LOCALTIME(0)"); });
        r.insert(QStringLiteral("UCASE"), RenameEither("UPPER", "UPPER"));
        r.insert(QStringLiteral("LCASE"), RenameEither("LOWER", "LOWER"));
        r.insert(QStringLiteral("DATALENGTH"), RenameEither("length", "octet_length"));
        r.insert(QStringLiteral("REPLICATE"), RenameFor(Engine::Postgres, "repeat"));
        // SQLite's parser takes LEFT and RIGHT for the join words only.
        r.insert(QStringLiteral("LEFT"), RenameFor(Engine::Sqlite, "qv_left"));
        r.insert(QStringLiteral("RIGHT"), RenameFor(Engine::Sqlite, "qv_right"));
        r.insert(QStringLiteral("MID"), RenameFor(Engine::Postgres, "substring"));
        return r;
    }();
    return rules;
}

} // namespace

bool RewriteFunctionCall(Nodes& level, size_t at, Engine engine) {
    // A quoted name is not of kind Word, so [Left](...) is not taken for a function.
    if (at + 1 >= level.size() || level[at].Kind() != TokenKind::Word || !level[at + 1].group)
        return false;
    const auto& rules = Rules();
    const auto rule = rules.constFind(level[at].token.ident.toUpper());
    if (rule == rules.constEnd())
        return false;
    Call call{level[at].token.lead, level[at].token.ident, SplitOnCommas(level[at + 1].children), engine};
    std::optional<Nodes> replacement = (*rule)(call);
    if (!replacement)
        return false;
    // The name and its group are replaced together. The replacement may be a single node, as for
    // Now() on Postgres, so the level can become shorter and indexes after at may shift.
    level.erase(level.begin() + qsizetype(at), level.begin() + qsizetype(at) + 2);
    level.insert(level.begin() + qsizetype(at), replacement->begin(), replacement->end());
    return true;
}

} // namespace platform::db::dialect
