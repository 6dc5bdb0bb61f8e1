#include "SqliteConnection.h"

#include "DateText.h"
#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/dialect/SqliteFunctions.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace platform::db {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

QString ErrorOf(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The texts and bytes a statement is bound to, kept by the caller until the
// statement has stepped, so SQLite reads them where they are.
using BoundBytes = std::vector<QByteArray>;

void Bind(sqlite3_stmt* st, int index, const QVariant& v, BoundBytes& keep) {
    if (IsNullOrEmpty(v)) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray& bytes = keep.emplace_back(v.toByteArray());
        sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        break;
    }
    default: {
        bool isNull = false;
        const QByteArray& text = keep.emplace_back(ParameterText(v, &isNull));
        sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    }
}

// How a column's cells become QVariants: chosen once per column.
enum class Reading { ByStorage, Integer, BigInteger, Real, Boolean, Date, Text, Binary };

Reading ReadingOf(int adoType) {
    using namespace adtype;
    switch (adoType) {
    case SmallInt: case Integer: case TinyInt: case UnsignedTinyInt: case UnsignedSmallInt:
        return Reading::Integer;
    case UnsignedInt: case BigInt: case UnsignedBigInt:
        return Reading::BigInteger;
    case Single: case Double: case Currency: case Decimal: case Numeric:
        return Reading::Real;
    case Boolean:
        return Reading::Boolean;
    case Date: case DBDate: case DBTime: case DBTimeStamp:
        return Reading::Date;
    case Binary: case VarBinary: case LongVarBinary:
        return Reading::Binary;
    case Empty:
        return Reading::ByStorage;
    default:
        return Reading::Text;
    }
}

QVariant TextValue(sqlite3_stmt* st, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(st, i)));
}

QVariant StorageValue(sqlite3_stmt* st, int i, int storage) {
    switch (storage) {
    case SQLITE_INTEGER:
        return IntegerValue(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return TextValue(st, i);
    }
}

QVariant ReadValue(sqlite3_stmt* st, int i, Reading reading) {
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL)
        return Null();
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (reading) {
    case Reading::Integer:
        if (storage == SQLITE_INTEGER)
            return IntegerValue(sqlite3_column_int64(st, i));
        break;
    case Reading::BigInteger:
        if (storage == SQLITE_INTEGER)
            return QVariant(qlonglong(sqlite3_column_int64(st, i)));
        break;
    case Reading::Real:
        if (number)
            return QVariant(sqlite3_column_double(st, i));
        break;
    case Reading::Boolean:
        if (number)
            return QVariant(sqlite3_column_double(st, i) != 0);
        break;
    case Reading::Date:
        if (storage == SQLITE_TEXT) {
            QDateTime dt;
            if (ParseIsoDateTime(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i),
                                 &dt))
                return QVariant(dt);
        }
        break;
    case Reading::Text:
        if (storage == SQLITE_TEXT)
            return TextValue(st, i);
        break;
    case Reading::Binary:
    case Reading::ByStorage:
        break;
    }
    // A value that does not fit its column's declared type (SQLite keeps what
    // it is given) comes back as it is stored.
    return StorageValue(st, i, storage);
}

int AdoTypeOfStorage(int storage) {
    switch (storage) {
    case SQLITE_INTEGER: return adtype::Integer;
    case SQLITE_FLOAT: return adtype::Double;
    case SQLITE_BLOB: return adtype::LongVarBinary;
    default: return adtype::VarWChar;
    }
}

bool BindAll(sqlite3* db, sqlite3_stmt* st, const QVariantList& params, BoundBytes& keep, QString* error) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size()) {
        *error = QStringLiteral("参数个数不符：语句需要 %1 个，给出 %2 个。").arg(expected).arg(params.size());
        return false;
    }
    keep.clear();
    keep.reserve(size_t(params.size()));
    for (int i = 0; i < params.size(); ++i)
        Bind(st, i + 1, params[i], keep);
    Q_UNUSED(db);
    return true;
}

// The columns of a compiled statement: names as the statement or the table
// spells them, base table and column, declared types.
SqliteColumns DescribeColumns(sqlite3* db, sqlite3_stmt* st, const QHash<QString, QString>& spellings) {
    const int columns = sqlite3_column_count(st);
    SqliteColumns described;
    described.fields.assign(size_t(columns), FieldInfo());
    described.readings.assign(size_t(columns), int(Reading::ByStorage));
    described.typeKnown.assign(size_t(columns), 0);
    for (int i = 0; i < columns; ++i) {
        FieldInfo& f = described.fields[size_t(i)];
        f.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        if (table && origin) {
            f.baseTable = QString::fromUtf8(table);
            f.baseColumn = QString::fromUtf8(origin);
            if (f.name.compare(f.baseColumn, Qt::CaseInsensitive) == 0)
                f.name = f.baseColumn;
            int notNull = 0, primaryKey = 0, autoInc = 0;
            if (sqlite3_table_column_metadata(db, sqlite3_column_database_name(st, i), table, origin, nullptr, nullptr,
                                              &notNull, &primaryKey, &autoInc) == SQLITE_OK)
                f.autoIncrement = autoInc != 0;
        } else if (const auto it = spellings.constFind(f.name.toLower()); it != spellings.constEnd()) {
            f.name = it.value();
        }
        if (const char* declared = sqlite3_column_decltype(st, i)) {
            int type = 0;
            long size = 0;
            if (AdoTypeOfDeclared(QString::fromUtf8(declared), Engine::Sqlite, &type, &size)) {
                f.type = type;
                f.definedSize = size;
                f.numericScale = DeclaredScale(QString::fromUtf8(declared));
                described.readings[size_t(i)] = int(ReadingOf(type));
                described.typeKnown[size_t(i)] = true;
            }
        }
    }
    return described;
}

// Steps the statement to its end; its rows, if any, are not wanted.
bool StepThrough(sqlite3* db, sqlite3_stmt* st, QString* error) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        *error = ErrorOf(db);
        return false;
    }
    return true;
}

} // namespace

SqliteConnection::SqliteConnection(QString connectionName, QString path, sqlite3* handle)
    : mConnectionName(std::move(connectionName)), mPath(std::move(path)), mDb(handle),
      mStatements(std::make_unique<SqliteStatementCache>(handle)) {}

SqliteConnection::~SqliteConnection() {
    mStatements.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(mConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(mConnectionName);
}

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("找不到数据库文件“%1”。").arg(path);
        return nullptr;
    }
    if (info.size() == 0) {
        *error = QStringLiteral("“%1”不是数据库文件。").arg(path);
        return nullptr;
    }
    const QString name = NextConnectionName("sqlite");
    sqlite3* handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        if (db.open()) {
            const QVariant v = db.driver()->handle();
            if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
                handle = *static_cast<sqlite3* const*>(v.constData());
        } else {
            *error = db.lastError().text();
        }
    }
    std::unique_ptr<SqliteConnection> conn(new SqliteConnection(name, info.absoluteFilePath(), handle));
    if (!handle) {
        if (error->isEmpty())
            *error = QStringLiteral("无法打开数据库文件“%1”。").arg(path);
        return nullptr;
    }
    // Opening succeeds on any file; reading the schema is what tells a
    // database from something else.
    ResultTable probe;
    if (!conn->Query(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, 30, {}, &probe, error)) {
        *error = QStringLiteral("“%1”不是数据库文件：%2").arg(path, *error);
        return nullptr;
    }
    if (!RegisterSqliteFunctions(handle)) {
        *error = QStringLiteral("无法在“%1”上登记 SQL 函数。").arg(path);
        return nullptr;
    }
    return conn;
}

QString SqliteConnection::Describe() const {
    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(mPath);
}

qlonglong SqliteConnection::LastInsertRowId() const { return sqlite3_last_insert_rowid(mDb); }

bool SqliteConnection::Exec(const QString& sql, const QVariantList& params, int timeoutSeconds, QString* error,
                            long* rowsAffected) {
    SetBusyTimeout(timeoutSeconds);
    const QByteArray text = sql.toUtf8();
    QString prepareError;
    BoundBytes bound;
    if (const SqliteStatementCache::Lease kept = mStatements->Take(text, &prepareError)) {
        if (!BindAll(mDb, kept.get(), params, bound, error) || !StepThrough(mDb, kept.get(), error))
            return false;
        if (rowsAffected)
            *rowsAffected = sqlite3_changes(mDb);
        error->clear();
        return true;
    }
    if (!prepareError.isEmpty()) {
        *error = prepareError;
        return false;
    }
    // Several statements in one text: each compiled and run in turn.
    const char* tail = text.constData();
    const char* end = tail + text.size();
    long changes = 0;
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(mDb, tail, int(end - tail), &raw, &tail) != SQLITE_OK) {
            *error = ErrorOf(mDb);
            return false;
        }
        Statement st(raw);
        if (!st) // only blanks or a comment remained
            continue;
        if (first && !BindAll(mDb, st.get(), params, bound, error))
            return false;
        first = false;
        if (!StepThrough(mDb, st.get(), error))
            return false;
        changes += sqlite3_changes(mDb);
    }
    if (rowsAffected)
        *rowsAffected = changes;
    error->clear();
    return true;
}

bool SqliteConnection::ExecEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds,
                                QString* error) {
    SetBusyTimeout(timeoutSeconds);
    // A series that must fail as one runs inside a savepoint of its own.
    const bool guard = GuardsStatements() && !rows.empty();
    if (guard && sqlite3_exec(mDb, "SAVEPOINT qv_series", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = ErrorOf(mDb);
        return false;
    }
    const bool ok = RunEach(sql, rows, timeoutSeconds, error);
    if (guard) {
        if (!ok)
            sqlite3_exec(mDb, "ROLLBACK TO qv_series", nullptr, nullptr, nullptr);
        sqlite3_exec(mDb, "RELEASE qv_series", nullptr, nullptr, nullptr);
    }
    if (ok)
        error->clear();
    return ok;
}

bool SqliteConnection::RunEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds,
                               QString* error) {
    const QByteArray text = sql.toUtf8();
    QString prepareError;
    if (const SqliteStatementCache::Lease kept = mStatements->Take(text, &prepareError)) {
        BoundBytes bound;
        for (const QVariantList& params : rows) {
            const bool ran = BindAll(mDb, kept.get(), params, bound, error) && StepThrough(mDb, kept.get(), error);
            sqlite3_reset(kept.get());
            if (!ran)
                return false;
        }
        return true;
    }
    if (!prepareError.isEmpty()) {
        *error = prepareError;
        return false;
    }
    // Several statements in one text, or the text's statement in use: each run on its own.
    for (const QVariantList& params : rows)
        if (!Exec(sql, params, timeoutSeconds, error))
            return false;
    return true;
}

void SqliteConnection::SetBusyTimeout(int seconds) {
    if (seconds == mBusySeconds)
        return;
    sqlite3_busy_timeout(mDb, seconds * 1000);
    mBusySeconds = seconds;
}

bool SqliteConnection::Query(const QString& sql, const QVariantList& params, int timeoutSeconds,
                             const QHash<QString, QString>& spellings, ResultTable* out, QString* error) {
    SetBusyTimeout(timeoutSeconds);
    const QByteArray text = sql.toUtf8();
    QString prepareError;
    SqliteStatementCache::Lease kept = mStatements->Take(text, &prepareError);
    if (!prepareError.isEmpty()) {
        *error = prepareError;
        return false;
    }
    Statement own;
    if (!kept) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(mDb, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK) {
            *error = ErrorOf(mDb);
            return false;
        }
        own.reset(raw);
        if (!own) {
            *error = QStringLiteral("语句为空。");
            return false;
        }
    }
    sqlite3_stmt* const st = kept ? kept.get() : own.get();
    BoundBytes bound;
    if (!BindAll(mDb, st, params, bound, error))
        return false;

    // The first step compiles the statement again when the schema changed,
    // so the columns are read after it.
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = ErrorOf(mDb);
        return false;
    }
    std::shared_ptr<const SqliteColumns> described = kept ? kept.Columns() : nullptr;
    if (!described) {
        described = std::make_shared<const SqliteColumns>(DescribeColumns(mDb, st, spellings));
        if (kept)
            kept.KeepColumns(described);
    }
    const int columns = int(described->fields.size());
    out->fields = described->fields;
    out->cells.clear();
    out->rowCount = 0;
    std::vector<char> typeKnown = described->typeKnown;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int i = 0; i < columns; ++i) {
            if (!typeKnown[i]) {
                const int storage = sqlite3_column_type(st, i);
                if (storage != SQLITE_NULL) {
                    out->fields[i].type = AdoTypeOfStorage(storage);
                    typeKnown[i] = true;
                }
            }
            out->cells.Append([&] { return ReadValue(st, i, Reading(described->readings[i])); });
        }
        ++out->rowCount;
    }
    if (rc != SQLITE_DONE) {
        *error = ErrorOf(mDb);
        return false;
    }
    for (int i = 0; i < columns; ++i)
        if (!typeKnown[i])
            out->fields[i].type = adtype::VarWChar;
    error->clear();
    return true;
}

bool SqliteConnection::RelationExists(const QString& name, bool view, QString* error) {
    ResultTable result;
    QString failure;
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE");
    if (!Query(sql, {view ? QStringLiteral("view") : QStringLiteral("table"), name}, 30, {}, &result, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return result.rowCount > 0;
}

QStringList SqliteConnection::PrimaryKey(const QString& table) {
    ResultTable result;
    QString error;
    if (!Query(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table}, 30, {},
               &result, &error))
        return {};
    QStringList keys;
    for (int r = 0; r < result.rowCount; ++r)
        keys << result.cells[r * 2].toString();
    return keys;
}

QString SqliteConnection::QuoteName(const QString& name) const {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace platform::db
