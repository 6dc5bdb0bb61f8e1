/*
 * Runs one SQL statement from the command line and prints what came of it. ParseSqlCommand fills
 * the options and checks them; RunSqlCommand relies on that, opens the connection, prints the
 * translated text, then either reads rows or executes. The statement's first word makes that
 * choice unless forceExec overrides it.
 */
#include "SqlCommand.h"

#include "dataset/ColumnValue.h"
#include "dataset/TsvFile.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QRegularExpression>

namespace {

using platform::db::DbGate11;
using platform::db::Recordset;

// Looks only at the first word, past blanks and opening parentheses: "(SELECT 1)" matches,
// "selected" does not because of the word boundary. A statement that starts with WITH but changes
// data also matches, and needs --exec to be executed.
bool IsQuery(const QString& statement) {
    static const QRegularExpression query(QStringLiteral("^\\s*\\(*\\s*(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return query.match(statement).hasMatch();
}

// Null and empty values take the same path and so print alike.
QString CellText(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return dataset::EscapeTsvCell(std::nullopt);
    return dataset::EscapeTsvCell(dataset::TextFromValue(value));
}

void PrintRows(Recordset& rs, QTextStream& out) {
    QStringList header;
    for (int i = 0; i < rs.FieldCount(); ++i)
        header << QStringLiteral("%1(%2)").arg(rs.FieldAt(i).name).arg(rs.FieldAt(i).type);
    out << "列：" << header.join(QLatin1Char('\t')) << "\n";
    long rows = 0;
    // Rows are written as they are read, so the count is known only after the loop.
    for (; !rs.Eof(); rs.MoveNext(), ++rows) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << CellText(rs.Value(i));
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
    out << "（共 " << rows << " 行）\n";
}

} // namespace

bool ParseSqlCommand(const QStringList& args, SqlCommandOptions* options, QString* error) {
    // Set before the loop so that --password replaces the value from the environment.
    options->password = qEnvironmentVariable("QV_DB_PASSWORD");
    QStringList statement;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--exec")) {
            options->forceExec = true;
            continue;
        }
        QString* target = arg == QLatin1String("--source")     ? &options->source
                          : arg == QLatin1String("--db")       ? &options->dbName
                          : arg == QLatin1String("--user")     ? &options->user
                          : arg == QLatin1String("--password") ? &options->password
                                                               : nullptr;
        const bool isType = arg == QLatin1String("--type");
        if (!target && !isType) {
            // Loose words are collected and later joined by single blanks, so an unquoted select 1
            // as n arrives as four arguments and becomes one statement.
            statement << arg;
            continue;
        }
        // Steps on to the option's value, which is then taken as it stands, even when it looks
        // like an option itself.
        if (++i == args.size()) {
            *error = QStringLiteral("%1 缺少取值").arg(arg);
            return false;
        }
        if (target) {
            *target = args.at(i);
        } else if (args.at(i) == QLatin1String("0") || args.at(i) == QLatin1String("1")) {
            // Only "0" or "1" gets this far, so the conversion cannot fail.
            options->dbType = args.at(i).toLong();
        } else {
            *error = QStringLiteral("--type 只能是 0（文件）或 1（服务器）");
            return false;
        }
    }
    options->statement = statement.join(QLatin1Char(' ')).trimmed();
    if (options->statement.isEmpty()) {
        *error = QStringLiteral("缺少要执行的语句");
        return false;
    }
    if (options->source.isEmpty() && options->dbType == 0) {
        *error = QStringLiteral("文件库需要 --source <文件>");
        return false;
    }
    return true;
}

int RunSqlCommand(const SqlCommandOptions& options, QTextStream& out, QTextStream& err) {
    DbGate11 db;
    db.DBType = options.dbType;
    db.DataSource = options.source.isEmpty() ? QStringLiteral("127.0.0.1") : options.source;
    db.DBName = options.dbName;
    db.UserID = options.user;
    db.Password = options.password;
    if (!db.OpenDB()) {
        err << "无法连接 " << db.ConnectionString() << "：" << db.ErrorText() << "\n";
        return 1;
    }
    // Printed before the statement runs, so the translation can be seen even when the engine
    // rejects it.
    out << "译文：\n" << db.TranslatedText(options.statement) << "\n";
    if (IsQuery(options.statement) && !options.forceExec) {
        const auto rs = db.OpenRs(options.statement);
        if (!rs) {
            err << "错误：" << db.ErrorText() << "\n";
            return 1;
        }
        PrintRows(*rs, out);
        return 0;
    }
    if (!db.ExecSql(options.statement)) {
        err << "错误：" << db.ErrorText() << "\n";
        return 1;
    }
    out << "执行成功\n";
    return 0;
}
