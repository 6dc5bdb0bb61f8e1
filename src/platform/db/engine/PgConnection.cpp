/*
 * Talks to PostgreSQL through libpq on a connection that Qt's QPSQL driver opens and owns. Open
 * connects and lets InstallFunctions bring the server-side functions up to date. Values travel as
 * Parameters through mStatements, while Exec sends a text without values directly. Query maps the
 * result columns to recordset fields with the help of CatalogOf. mTimeout mirrors the session's
 * statement_timeout and goes back to -1 when a rollback or a new session may have changed it.
 * Successful Exec and ExecEach calls end in AfterStatement, which drops what is remembered about
 * the schema after a schema statement.
 */
#include "PgConnection.h"

#include "DateText.h"
#include "PgBackup.h"
#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/dialect/PgFunctions.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlError>
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::db {

namespace {

// Frees a result when its owner goes out of scope, on the early returns too. PQclear accepts a
// null pointer.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Type oids of the built-in types the system's columns use.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, Float4Oid = 700,
    Float8Oid = 701, MoneyOid = 790, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimeOid = 1083,
    TimestampOid = 1114, TimestamptzOid = 1184, NumericOid = 1700, UuidOid = 2950
};

// A null result, which libpq gives when the connection is lost or memory runs out, has the status
// PGRES_FATAL_ERROR and so counts as failed.
bool Succeeded(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// Without a result the reason is found only on the connection. That text is replaced by the next
// libpq call, so it must be read before another statement is sent.
QString ErrorOf(const PGresult* r, pg_conn* conn) {
    const char* message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    return QString::fromUtf8(message).trimmed();
}

// Parameters go as text and the server infers their types, as it does for
// literals; bytes go in binary so nothing is escaped by hand.
struct Parameters {
    // Owns the bytes that values points into. It gets its full size once and is not resized
    // afterwards, since a reallocation could leave those pointers dangling.
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    // An oid left at 0 asks the server to infer the type; only byte arrays name theirs.
    std::vector<Oid> types;

    explicit Parameters(const QVariantList& params) {
        const auto n = size_t(params.size());
        storage.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        types.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = params[qsizetype(i)];
            bool isNull = false;
            if (v.typeId() == QMetaType::QByteArray) {
                // isNull stays false for bytes, so an empty byte array is sent as a value of
                // length 0 and not as NULL.
                storage[i] = v.toByteArray();
                formats[i] = 1;
                types[i] = ByteaOid;
            } else {
                storage[i] = ParameterText(v, &isNull);
            }
            values[i] = isNull ? nullptr : storage[i].constData();
            lengths[i] = int(storage[i].size());
        }
    }

    // Hands out pointers into this object, so it must outlive the call that uses them.
    PgValues Values() const {
        return {int(values.size()), types.data(), values.data(), lengths.data(), formats.data()};
    }
};

// "?" placeholders become "$1", "$2", ... outside quoted texts and names.
QByteArray NumberPlaceholders(const QByteArray& sql) {
    // Copies the text in stretches between the placeholders. For example, a = ? AND b = '?' AND c
    // = ? becomes a = $1 AND b = '?' AND c = $2. A doubled quote inside a literal closes and
    // reopens it, which leaves the state right. Scanning bytes is enough, because no byte of a
    // multi-byte UTF-8 character equals a quote or a question mark.
    QByteArray out;
    out.reserve(sql.size() + 16);
    char quote = 0;
    int next = 1;
    qsizetype copied = 0; // sql up to here is in out
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '?') {
            out.append(sql.constData() + copied, i - copied);
            char mark[16] = {'$'};
            const auto written = std::to_chars(mark + 1, mark + sizeof(mark), next++);
            out.append(mark, written.ptr - mark);
            copied = i + 1;
        }
    }
    out.append(sql.constData() + copied, sql.size() - copied);
    return out;
}

// Numbers as the server writes them. Plain decimal text, the common case, is
// read without Qt's locale-neutral parser (the result is the same correctly
// rounded value); anything else (an infinity, money with its currency sign)
// goes to that parser as before.
qlonglong IntegerOfText(const char* text, int length) {
    qlonglong value = 0;
    // The whole text must be used up: "12.5" stops at the point and so does not count as read
    // here.
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error == std::errc() && end == text + length)
        return value;
    return QByteArray::fromRawData(text, length).toLongLong();
}

double RealOfText(const char* text, int length) {
    double value = 0;
    const auto [end, error] = std::from_chars(text, text + length, value);
    // from_chars also accepts words such as "inf", so a result that is not finite is left to Qt's
    // parser.
    if (error == std::errc() && end == text + length && std::isfinite(value))
        return value;
    return QByteArray::fromRawData(text, length).toDouble();
}

// A value by its type oid alone; each case makes its value where the caller
// keeps it.
QVariant ValueOfOid(const char* text, int length, Oid oid) {
    switch (oid) {
    case BoolOid:
        return QVariant(text[0] == 't');
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return IntegerValue(IntegerOfText(text, length));
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
    case MoneyOid:
        return QVariant(RealOfText(text, length));
    case DateOid:
    case TimestampOid:
    case TimestamptzOid: {
        QDateTime dt;
        // A moment that is no calendar date, such as the server's "infinity", is kept as its text
        // instead of being lost.
        return ParseIsoDateTime(text, length, &dt) ? QVariant(dt) : QVariant(QString::fromUtf8(text, length));
    }
    case ByteaOid: {
        size_t size = 0;
        // The buffer is allocated by libpq and must be given back with PQfreemem. QByteArray takes
        // its own copy first, so the value outlives it.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QVariant v(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
        PQfreemem(bytes);
        return v;
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// Adjusts the value to the field's ADO type, which may come from the declared type and differ from
// the server's. A BigInt field gets a 64-bit integer even for small numbers, where IntegerValue
// would choose an int. In a Boolean field a number becomes a flag, so a stored 1 reads as true and
// 0 as false, while a text stays a text.
QVariant ReadValue(const char* text, int length, Oid oid, int adoType) {
    if (oid == Int8Oid && adoType == adtype::BigInt)
        return QVariant(IntegerOfText(text, length));
    if (adoType != adtype::Boolean)
        return ValueOfOid(text, length, oid);
    QVariant v = ValueOfOid(text, length, oid);
    if (v.typeId() != QMetaType::Bool && v.typeId() != QMetaType::QString)
        v = QVariant(v.toDouble() != 0);
    return v;
}

// Used for columns without a usable declared type. For character types the modifier is the length
// plus 4, so varchar(50) arrives as 54 and gives 50; without a limit it is -1 and the largest size
// is used. A type not listed here is reported as VarWChar with size 0.
int AdoTypeOfOid(Oid oid, Oid citext, int modifier, long* size) {
    *size = 0;
    switch (oid) {
    case BoolOid: *size = 2; return adtype::Boolean;
    case Int2Oid: *size = 2; return adtype::SmallInt;
    case Int4Oid: *size = 4; return adtype::Integer;
    case Int8Oid: *size = 4; return adtype::Integer; // counts and sums: an int on the original server
    case Float4Oid: *size = 4; return adtype::Single;
    case Float8Oid: *size = 8; return adtype::Double;
    case NumericOid: *size = 19; return adtype::Numeric;
    case MoneyOid: *size = 8; return adtype::Currency;
    case DateOid: *size = 8; return adtype::DBDate;
    case TimeOid: *size = 8; return adtype::DBTime;
    case TimestampOid:
    case TimestamptzOid: *size = 8; return adtype::DBTimeStamp;
    case ByteaOid: *size = 2147483647; return adtype::LongVarBinary;
    case UuidOid: *size = 16; return adtype::Guid;
    case BpcharOid: *size = modifier > 4 ? modifier - 4 : 1; return adtype::WChar;
    case VarcharOid: *size = modifier > 4 ? modifier - 4 : 1073741823; return adtype::VarWChar;
    default:
        if (oid == TextOid || oid == citext) {
            *size = 1073741823;
            return adtype::VarWChar;
        }
        return adtype::VarWChar;
    }
}

} // namespace

// What the server's catalog says of one table: the spelling of its name and
// columns, their declared types, key and identity columns.
struct PgConnection::Catalog {
    // One column as the server and the schema describe it. CatalogOf fills it from the system
    // catalog and from the column's comment, which holds the spelling and the declared type.
    struct Column {
        QString name;     // the lower-case name on the server
        QString spelling; // as the schema declared it
        QString declared; // declared type text, when the schema recorded one
        bool identity = false;
        // The declared type read once: every result of the column needs it.
        bool declaredKnown = false;
        // These three count only while declaredKnown is true; a scale of -1 means that none was
        // read.
        int declaredType = 0;
        long declaredSize = 0;
        int declaredScale = -1;
    };
    QString name;
    QString spelling;
    QHash<int, Column> columns; // by attribute number
    QStringList primaryKey;
};

// The handle is borrowed: Qt's connection of this name closes it, so nothing here calls PQfinish.
PgConnection::PgConnection(QString connectionName, ServerAddress address, pg_conn* handle)
    : mConnectionName(std::move(connectionName)), mAddress(std::move(address)), mConn(handle) {}

PgConnection::~PgConnection() {
    {
        // The QSqlDatabase copy has to be gone before removeDatabase runs, because Qt warns about
        // a connection still in use; the inner block ends its life in time. The false argument
        // keeps Qt from opening the connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(mConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(mConnectionName);
}

// Splits a data source at its last comma or colon: "dbhost,5433" gives host dbhost and port 5433.
// If no number follows the separator, the whole text stays the host and the default port applies.
// An empty text, "." and "(local)" all mean this machine.
ServerAddress PgConnection::ParseDataSource(const QString& dataSource) {
    ServerAddress a;
    QString text = dataSource.trimmed();
    const qsizetype sep = text.lastIndexOf(QRegularExpression(QStringLiteral("[,:]")));
    if (sep > 0) {
        bool ok = false;
        const int port = text.mid(sep + 1).trimmed().toInt(&ok);
        if (ok) {
            a.port = port;
            text = text.left(sep).trimmed();
        }
    }
    a.host = text.isEmpty() || text == QLatin1String("(local)") || text == QLatin1String(".")
                 ? QStringLiteral("127.0.0.1")
                 : text;
    return a;
}

// Returns null with a message in *error when the server cannot be reached or, outside the
// maintenance database, when the functions cannot be installed. The name is put in lower case
// because PostgreSQL folds unquoted names that way.
std::unique_ptr<PgConnection> PgConnection::Open(const ServerAddress& address, QString* error) {
    ServerAddress a = address;
    // The maintenance database of the original server is "master".
    const bool maintenance = a.database.isEmpty() || a.database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    const QString database = maintenance ? QStringLiteral("postgres") : a.database.toLower();
    const QString name = NextConnectionName("pg");
    pg_conn* handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(a.host);
        db.setPort(a.port);
        db.setDatabaseName(database);
        db.setUserName(a.user);
        db.setPassword(a.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (db.open()) {
            // The driver returns its handle as a variant that holds a PGconn pointer, whose type
            // name is spelled one way or the other. The name is tested first, since the cast below
            // is valid only for that type.
            const QVariant v = db.driver()->handle();
            if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
                handle = *static_cast<pg_conn* const*>(v.constData());
        } else {
            *error = db.lastError().text();
        }
    }
    // Built even when opening failed, so that its destructor removes the connection already
    // registered with Qt. The block above has ended by then, which leaves no QSqlDatabase copy in
    // use.
    std::unique_ptr<PgConnection> conn(new PgConnection(name, a, handle));
    if (!handle) {
        if (error->isEmpty())
            *error = QStringLiteral("无法连接服务器“%1”。").arg(a.host);
        return nullptr;
    }
    // Server-level work on the maintenance database may go without the
    // functions when the login may not create them there.
    if (!conn->InstallFunctions(error)) {
        if (!maintenance)
            return nullptr;
        error->clear();
    }
    return conn;
}

// Installs the SQL functions unless the database already has this version or a newer one, so an
// older program does not replace newer functions. It all happens in one transaction, and the
// version marker is written with the rest, so a failure leaves the previous state.
bool PgConnection::InstallFunctions(QString* error) {
    ResultTable marker;
    // Reads the marker function's source instead of calling it, because calling a function that
    // does not exist would be an error. A missing marker gives an empty text.
    const QString probe = QStringLiteral(
        "SELECT coalesce((SELECT prosrc FROM pg_proc WHERE proname = 'qv_functions_version' LIMIT 1), '')");
    if (!Query(probe, {}, 30, {}, &marker, error))
        return false;
    const QString body = marker.cells.empty() ? QString() : marker.cells[0].toString();
    // The body reads like "SELECT 7", so the part after the last space is the version, here 7. An
    // empty body gives 0.
    const int installed = body.section(QLatin1Char(' '), -1).toInt();
    if (!body.isEmpty() && installed >= PgFunctionsVersion())
        return true;

    // Two workstations may open a fresh database at once.
    QStringList statements{QStringLiteral("SELECT pg_advisory_xact_lock(7405001)")};
    // The advisory lock comes first and lasts until the transaction ends, so a second workstation
    // waits for the first one's commit and then runs the same statements after it.
    statements << PgFunctionInstallStatements();
    statements << QStringLiteral("CREATE OR REPLACE FUNCTION qv_functions_version() RETURNS integer "
                                 "LANGUAGE sql IMMUTABLE AS 'SELECT %1'")
                      .arg(PgFunctionsVersion());
    if (!Begin(error))
        return false;
    for (const QString& sql : statements) {
        if (!Exec(sql, {}, 120, error)) {
            QString ignored;
            Rollback(&ignored);
            *error = QStringLiteral("无法在数据库上建立 SQL 函数：%1").arg(*error);
            return false;
        }
    }
    return Commit(error);
}

// Asks libpq for its own record of the state, without a round trip, so a drop shows only after a
// call on the connection has run into it.
bool PgConnection::IsLost() const { return mConn && PQstatus(mConn) != CONNECTION_OK; }

bool PgConnection::Reconnect(QString* error) {
    if (!mConn) {
        *error = QStringLiteral("no connection handle");
        return false;
    }
    // PQreset reconnects with the original settings inside the same PGconn, so the pointer that
    // Qt's driver also holds stays valid.
    PQreset(mConn);
    if (PQstatus(mConn) != CONNECTION_OK) {
        *error = ErrorOf(nullptr, mConn);
        return false;
    }
    // A new session: no time-out set, nothing prepared, no transaction.
    mTimeout = -1;
    // Prepared statements live in the server session and ended with the old one; using them again
    // would fail.
    mStatements.ForgetSession();
    ForgetTransaction();
    error->clear();
    return true;
}

QString PgConnection::Describe() const {
    return QStringLiteral("Provider=PostgreSQL;Server=%1,%2;Database=%3;User ID=%4")
        .arg(mAddress.host)
        .arg(mAddress.port)
        .arg(mAddress.database, mAddress.user);
}

// Returns an empty text when the session already has this limit, which saves a round trip. The
// server counts in milliseconds, so 30 seconds gives 30000; the 64-bit product keeps large values
// from overflowing.
QByteArray PgConnection::TimeoutSetting(int timeoutSeconds) const {
    if (timeoutSeconds == mTimeout)
        return QByteArray();
    return "SET statement_timeout = " + QByteArray::number(qint64(timeoutSeconds) * 1000);
}

bool PgConnection::SetTimeout(int timeoutSeconds, QString* error) {
    if (timeoutSeconds == mTimeout)
        return true;
    Result r(PQexec(mConn, TimeoutSetting(timeoutSeconds).constData()));
    if (!Succeeded(r.get())) {
        *error = ErrorOf(r.get(), mConn);
        return false;
    }
    // Remembered only after the server has accepted it, so a failed attempt is repeated by the
    // next statement.
    mTimeout = timeoutSeconds;
    return true;
}

// Runs one statement, or a text of several when there are no values. Backup and restore statements
// are taken out first, since tools outside the server do that work. *rowsAffected is set only on
// success, or to 0 for a backup statement.
bool PgConnection::Exec(const QString& sql, const QVariantList& params, int timeoutSeconds, QString* error,
                        long* rowsAffected) {
    if (const BackupStatement backup = ParseBackupStatement(sql); backup.kind != BackupStatement::None) {
        if (rowsAffected)
            *rowsAffected = 0;
        ResultTable ignored;
        return backup.kind == BackupStatement::Backup    ? RunBackup(mAddress, backup, error)
               : backup.kind == BackupStatement::Restore ? RunRestore(mAddress, backup, error)
                                                         : BackupFileList(backup, &ignored, error);
    }
    const QByteArray text = sql.toUtf8();
    // A failed statement aborts a whole transaction on this server but not on
    // the original ones; a savepoint keeps the rest of the transaction alive.
    const bool guard = GuardsStatements() && !sql.startsWith(QLatin1String("COMMIT")) &&
                       !sql.startsWith(QLatin1String("ROLLBACK"));
    Result r;
    bool ok = false;
    const bool rollback = sql.startsWith(QLatin1String("ROLLBACK"));
    if (params.isEmpty()) {
        // The text may hold several statements: each one its own round trip.
        // A rollback runs in a transaction that a failed statement may have
        // aborted, where not even the time-out can be set; it is never slow.
        if (!rollback && !SetTimeout(timeoutSeconds, error))
            return false;
        // The savepoint comes after the time-out, so undoing a failed statement does not undo the
        // setting. COMMIT is kept out of the guard because Commit sends it while the depth is
        // still 1, and afterwards there would be no savepoint left to release.
        if (guard)
            PQclear(PQexec(mConn, "SAVEPOINT qv_statement"));
        // PQexec returns the result of the last statement it ran, so for a text of several
        // statements the row count is that of the last one.
        r.reset(PQexec(mConn, text.constData()));
        ok = Succeeded(r.get());
        if (guard)
            PQclear(PQexec(mConn, ok ? "RELEASE SAVEPOINT qv_statement" : "ROLLBACK TO SAVEPOINT qv_statement"));
    } else {
        const Parameters p(params);
        bool timeoutSet = false;
        r.reset(mStatements.Run(mConn, NumberPlaceholders(text), p.Values(), guard, TimeoutSetting(timeoutSeconds),
                                &timeoutSet));
        // A limit that was really sent is recorded even if the statement itself then failed.
        if (timeoutSet)
            mTimeout = timeoutSeconds;
        ok = Succeeded(r.get());
    }
    // A time-out set inside the transaction is undone with it.
    if (rollback)
        mTimeout = -1;
    if (!ok) {
        *error = ErrorOf(r.get(), mConn);
        return false;
    }
    // Commands that count no rows give an empty text here, which reads as 0.
    if (rowsAffected)
        *rowsAffected = QByteArray(PQcmdTuples(r.get())).toLong();
    AfterStatement(sql);
    error->clear();
    return true;
}

void PgConnection::AfterStatement(const QString& sql) {
    // Twelve characters are enough for the first word after a little leading space; the upper case
    // makes the test work for any spelling.
    const QString head = sql.left(12).trimmed().toUpper();
    // COMMENT belongs here because CatalogOf reads spellings and declared types from the comments
    // of tables and columns.
    if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
        head.startsWith(QLatin1String("DROP")) || head.startsWith(QLatin1String("COMMENT"))) {
        mCatalogs.clear();
        mPrimaryKeys.clear();
        mStatements.Forget(mConn);
    }
}

// Sends the runs in rounds through mStatements.RunEach and stops at the first round that fails.
// With a guard, the savepoint undoes the rounds already done as well. Without one, the caller has
// to roll back its transaction, as ExecSeries does for its own.
bool PgConnection::ExecEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds,
                            QString* error) {
    if (rows.empty()) {
        error->clear();
        return true;
    }
    const QByteArray utf8 = sql.toUtf8();
    // The first row decides whether placeholders are numbered, and the text is shared by all runs,
    // so each row must bring the same number of values.
    const QByteArray text = rows.front().isEmpty() ? utf8 : NumberPlaceholders(utf8);
    // Holds the data of the whole series until the end, because the sets built below only point
    // into it.
    std::vector<Parameters> values;
    values.reserve(rows.size());
    for (const QVariantList& row : rows)
        values.emplace_back(row);
    // A series that must fail as one runs inside a savepoint of its own.
    const bool guard = GuardsStatements();
    if (guard) {
        // The time-out is set outside it, so undoing a failure keeps it.
        if (!SetTimeout(timeoutSeconds, error))
            return false;
        Result r(PQexec(mConn, "SAVEPOINT qv_series"));
        if (!Succeeded(r.get())) {
            *error = ErrorOf(r.get(), mConn);
            return false;
        }
    }
    // The runs go in bounded rounds, so the answers waiting to be read stay
    // small whatever the number of runs.
    constexpr size_t kRound = 256;
    bool ok = true;
    bool retried = false;
    // from moves on only after a round has succeeded: 600 runs go as 0 to 255, 256 to 511 and 512
    // to 599.
    for (size_t from = 0; ok && from < values.size();) {
        const size_t to = std::min(values.size(), from + kRound);
        std::vector<PgValues> sets;
        sets.reserve(to - from);
        for (size_t i = from; i < to; ++i)
            sets.push_back(values[i].Values());
        bool timeoutSet = false;
        bool stalePlan = false;
        Result r(mStatements.RunEach(mConn, text, sets, TimeoutSetting(timeoutSeconds), &timeoutSet, &stalePlan));
        if (timeoutSet)
            mTimeout = timeoutSeconds;
        if (Succeeded(r.get())) {
            from = to;
            continue;
        }
        // Prepared afresh, the first round runs again where the savepoint
        // has undone its failure.
        if (stalePlan && from == 0 && guard && !retried) {
            retried = true;
            PQclear(PQexec(mConn, "ROLLBACK TO SAVEPOINT qv_series"));
            continue;
        }
        *error = ErrorOf(r.get(), mConn);
        ok = false;
    }
    // The message was taken above, before these calls could replace it on the connection. ROLLBACK
    // TO undoes the work but keeps the savepoint itself, so RELEASE follows in both cases.
    if (guard) {
        if (!ok)
            PQclear(PQexec(mConn, "ROLLBACK TO SAVEPOINT qv_series"));
        PQclear(PQexec(mConn, "RELEASE SAVEPOINT qv_series"));
    }
    if (!ok)
        return false;
    AfterStatement(sql);
    error->clear();
    return true;
}

// citext comes from an extension, so its oid differs between databases and is looked up by name.
// While the type is missing the result stays 0 and the next call asks again.
unsigned int PgConnection::CitextOid() {
    if (mCitextOid == 0) {
        Result r(PQexec(mConn, "SELECT oid FROM pg_type WHERE typname = 'citext' LIMIT 1"));
        if (Succeeded(r.get()) && PQntuples(r.get()) > 0)
            mCitextOid = Oid(QByteArray(PQgetvalue(r.get(), 0, 0)).toUInt());
    }
    return mCitextOid;
}

// Returns what is known of a table, from the cache when possible, or null when the look-up fails
// or finds no columns. A null is not stored, so a later call tries again. The cache owns the
// object, and the pointer is good only until AfterStatement clears it.
const PgConnection::Catalog* PgConnection::CatalogOf(unsigned int tableOid) {
    if (const auto it = mCatalogs.constFind(tableOid); it != mCatalogs.constEnd())
        return it->get();
    const QByteArray oid = QByteArray::number(tableOid);
    const char* values[] = {oid.constData()};
    // The attribute number is the key that PQftablecol reports for a result column. Identity
    // columns and columns whose default calls nextval both count as numbered by the server.
    Result cols(PQexecParams(
        mConn,
        "SELECT a.attnum, a.attname, coalesce(col_description(a.attrelid, a.attnum), ''), c.relname, "
        "coalesce(obj_description(c.oid, 'pg_class'), ''), "
        "(a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%') "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped",
        1, nullptr, values, nullptr, nullptr, 0));
    Result keys(PQexecParams(mConn,
                             "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                             "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = $1::oid AND i.indisprimary",
                             1, nullptr, values, nullptr, nullptr, 0));
    if (!Succeeded(cols.get()) || PQntuples(cols.get()) == 0)
        return nullptr;
    auto catalog = std::make_shared<Catalog>();
    for (int r = 0; r < PQntuples(cols.get()); ++r) {
        Catalog::Column c;
        c.name = QString::fromUtf8(PQgetvalue(cols.get(), r, 1));
        const QString comment = QString::fromUtf8(PQgetvalue(cols.get(), r, 2));
        // A column comment has the form spelling|declared type: "UnitPrice|money" on the column
        // unitprice gives the spelling UnitPrice and the declared type money. The spelling is used
        // only if it matches the name apart from case; otherwise the server's name stands. Without
        // a bar there is no declared type.
        const qsizetype bar = comment.indexOf(QLatin1Char('|'));
        c.spelling = bar > 0 && comment.left(bar).compare(c.name, Qt::CaseInsensitive) == 0 ? comment.left(bar) : c.name;
        c.declared = bar > 0 ? comment.mid(bar + 1) : QString();
        c.declaredKnown =
            !c.declared.isEmpty() && AdoTypeOfDeclared(c.declared, Engine::Postgres, &c.declaredType, &c.declaredSize);
        if (c.declaredKnown)
            c.declaredScale = DeclaredScale(c.declared);
        c.identity = PQgetvalue(cols.get(), r, 5)[0] == 't';
        catalog->columns.insert(QByteArray(PQgetvalue(cols.get(), r, 0)).toInt(), c);
        // The table's name and comment are repeated in each row, so the first row is enough.
        if (r == 0) {
            catalog->name = QString::fromUtf8(PQgetvalue(cols.get(), r, 3));
            const QString tableComment = QString::fromUtf8(PQgetvalue(cols.get(), r, 4));
            // The table's comment counts as its spelling only when it equals the name apart from
            // case, so an ordinary description is ignored.
            catalog->spelling = tableComment.compare(catalog->name, Qt::CaseInsensitive) == 0 ? tableComment
                                                                                             : catalog->name;
        }
    }
    if (Succeeded(keys.get()))
        for (int r = 0; r < PQntuples(keys.get()); ++r) {
            const QString key = QString::fromUtf8(PQgetvalue(keys.get(), r, 0));
            // The key query gives server names; they are replaced by the declared spellings that
            // callers expect.
            QString spelling = key;
            for (const auto& c : std::as_const(catalog->columns))
                if (c.name == key)
                    spelling = c.spelling;
            catalog->primaryKey << spelling;
        }
    mCatalogs.insert(tableOid, catalog);
    return catalog.get();
}

// Runs a statement and fills *out with its fields and cells; on failure *out is left unfilled. The
// fields must be finished before the cells, because ReadValue depends on each field's final type.
bool PgConnection::Query(const QString& sql, const QVariantList& params, int timeoutSeconds,
                         const QHash<QString, QString>& spellings, ResultTable* out, QString* error) {
    if (const BackupStatement list = ParseBackupStatement(sql); list.kind == BackupStatement::FileList)
        return BackupFileList(list, out, error);
    const QByteArray text = sql.toUtf8();
    const Parameters p(params);
    bool timeoutSet = false;
    Result r(mStatements.Run(mConn, params.isEmpty() ? text : NumberPlaceholders(text), p.Values(), GuardsStatements(),
                             TimeoutSetting(timeoutSeconds), &timeoutSet));
    if (timeoutSet)
        mTimeout = timeoutSeconds;
    const bool ok = Succeeded(r.get());
    if (!ok) {
        *error = ErrorOf(r.get(), mConn);
        return false;
    }

    const int columns = PQnfields(r.get());
    const int rows = PQntuples(r.get());
    out->fields.assign(columns, FieldInfo());
    out->cells.clear();
    out->rowCount = rows;
    // The whole result is already in client memory, so this look-up and CatalogOf may send
    // statements of their own on the same connection while it is being read.
    const Oid citext = CitextOid();
    std::vector<Oid> oids(columns);
    for (int i = 0; i < columns; ++i) {
        FieldInfo& f = out->fields[i];
        oids[i] = PQftype(r.get(), i);
        const QString serverName = QString::fromUtf8(PQfname(r.get(), i));
        f.name = serverName;
        f.type = AdoTypeOfOid(oids[i], citext, PQfmod(r.get(), i), &f.definedSize);
        const Oid table = PQftable(r.get(), i);
        const int attnum = PQftablecol(r.get(), i);
        // A computed column, such as a sum, has no table behind it and reports InvalidOid, so it
        // keeps the type derived from its oid.
        const Catalog* catalog = table != InvalidOid && attnum > 0 ? CatalogOf(table) : nullptr;
        const auto column = catalog ? catalog->columns.constFind(attnum) : QHash<int, Catalog::Column>::const_iterator();
        if (catalog && column != catalog->columns.constEnd()) {
            f.baseTable = catalog->spelling;
            f.baseColumn = column->spelling;
            f.autoIncrement = column->identity;
            // An alias keeps its own name: for unitprice AS p the field is called p, while
            // baseColumn still says UnitPrice.
            if (serverName == column->name)
                f.name = column->spelling;
            // A declared type wins over the server's if it could be read; if it could not, the
            // type from the oid stays.
            if (!column->declared.isEmpty()) {
                if (column->declaredKnown) {
                    f.type = column->declaredType;
                    f.definedSize = column->declaredSize;
                    f.numericScale = column->declaredScale;
                }
            } else if (oids[i] == Int8Oid) {
                f.type = adtype::BigInt;
                f.definedSize = 8;
            }
        }
        // For names the catalog did not change, the statement's own spelling is used: Total in the
        // query comes back from the server as total and is found under that key.
        if (f.name == serverName)
            if (const auto it = spellings.constFind(serverName.toLower()); it != spellings.constEnd())
                f.name = it.value();
    }
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < columns; ++i) {
            // Tested apart because PQgetvalue returns an empty text for a null, which would look
            // like an empty string.
            if (PQgetisnull(r.get(), row, i))
                out->cells.Append(Null);
            else
                out->cells.Append([&] {
                    return ReadValue(PQgetvalue(r.get(), row, i), PQgetlength(r.get(), row, i), oids[i],
                                     out->fields[i].type);
                });
        }
    error->clear();
    return true;
}

// Looks only in the schemas of the search path, without the implicit system ones. Kinds v and m
// are views and materialized views; r and p are ordinary and partitioned tables. The statement
// already uses $1 and $2 and has no question mark, so numbering leaves it unchanged.
bool PgConnection::RelationExists(const QString& name, bool view, QString* error) {
    ResultTable result;
    QString failure;
    const QString sql = QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE c.relname = lower($1) AND c.relkind::text = ANY(string_to_array($2, ',')) "
                                       "AND n.nspname = ANY(current_schemas(false))");
    // The message goes to a local text first, because Query clears its error on success and the
    // caller's must stay untouched then.
    if (!Query(sql, {name, view ? QStringLiteral("v,m") : QStringLiteral("r,p")}, 30, {}, &result, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return result.rowCount > 0;
}

// Cached under the lower-case name, so Orders and ORDERS share one entry.
QStringList PgConnection::PrimaryKey(const QString& table) {
    const QString name = table.toLower();
    if (const auto it = mPrimaryKeys.constFind(name); it != mPrimaryKeys.constEnd())
        return it.value();
    QStringList key = ReadPrimaryKey(table);
    if (!key.isEmpty()) // a table made later by another connection is looked up again
        mPrimaryKeys.insert(name, key);
    return key;
}

QStringList PgConnection::ReadPrimaryKey(const QString& table) {
    ResultTable result;
    QString error;
    // to_regclass gives NULL for an unknown table instead of raising an error, hence the IsNull
    // test. The oid itself arrives as a text, which toUInt reads below.
    if (!Query(QStringLiteral("SELECT to_regclass(lower($1))::oid"), {table}, 30, {}, &result, &error) ||
        result.rowCount == 0 || IsNull(result.cells[0]))
        return {};
    const Catalog* catalog = CatalogOf(result.cells[0].toUInt());
    return catalog ? catalog->primaryKey : QStringList();
}

// Returns false also when the query fails; only *error, if given, tells the two cases apart.
bool PgConnection::DatabaseExists(const QString& name, QString* error) {
    ResultTable result;
    QString failure;
    if (!Query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = lower($1)"), {name}, 30, {}, &result,
               &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return result.rowCount > 0;
}

// Names are lower case on this server, and a quoted name is compared exactly, so it must be folded
// here. A quote inside is doubled: Size"A becomes "size""a".
QString PgConnection::QuoteName(const QString& name) const {
    QString quoted = name.toLower();
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace platform::db
