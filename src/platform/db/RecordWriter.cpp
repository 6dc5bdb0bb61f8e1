#include "RecordWriter.h"

#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

namespace platform::db {

namespace {

// The provider's own messages, as callers have seen them.
const char* const kReadOnly = "不能更新。数据库或对象为只读。";
const char* const kRowNotFound = "行无法定位以便更新。一些值可能已在最后一次读取后被更改。";

[[noreturn]] void Raise(const QString& message) { throw AppError(errnum::DatabaseError, message); }

} // namespace

RecordWriter::RecordWriter(RecordsetData& data) : d(data) {}

std::shared_ptr<Connection> RecordWriter::Conn() const {
    auto conn = d.connection.lock();
    if (!conn)
        throw AppError(errnum::ObjectClosed, QStringLiteral("对象关闭时，不允许操作。"));
    if (d.baseTable.isEmpty())
        Raise(QString::fromUtf8(kReadOnly));
    return conn;
}

bool RecordWriter::Writable(int field) const {
    const FieldInfo& f = d.fields[size_t(field)];
    return !f.baseColumn.isEmpty() && f.baseTable.compare(d.baseTable, Qt::CaseInsensitive) == 0;
}

QString RecordWriter::RowCondition(Connection& conn, int row, QVariantList* params) const {
    QStringList terms;
    if (!d.keyFields.empty()) {
        for (int k : d.keyFields) {
            terms << conn.QuoteName(d.fields[size_t(k)].baseColumn) + QStringLiteral(" = ?");
            *params << d.Cell(row, k);
        }
        return terms.join(QStringLiteral(" AND "));
    }
    // Without a key, the row is the first stored row that still holds every
    // value the recordset read.
    for (int f = 0; f < d.Columns(); ++f) {
        if (!Writable(f))
            continue;
        const QString column = conn.QuoteName(d.fields[size_t(f)].baseColumn);
        const QVariant& v = d.Cell(row, f);
        if (IsNullOrEmpty(v)) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + QStringLiteral(" = ?");
            *params << v;
        }
    }
    const QString table = conn.QuoteName(d.baseTable);
    return QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)")
        .arg(conn.RowIdentity(), table, terms.join(QStringLiteral(" AND ")));
}

void RecordWriter::ReadBack(const ResultTable& stored, std::vector<QVariant>& values) const {
    if (stored.rowCount == 0)
        return;
    for (int f = 0; f < d.Columns(); ++f) {
        if (!Writable(f))
            continue;
        const QString& column = d.fields[size_t(f)].baseColumn;
        for (size_t c = 0; c < stored.fields.size(); ++c)
            if (stored.fields[c].name.compare(column, Qt::CaseInsensitive) == 0) {
                values[size_t(f)] = stored.cells[c];
                break;
            }
    }
}

void RecordWriter::Insert(std::vector<QVariant>& values, const std::vector<bool>& assigned) {
    auto conn = Conn();
    QStringList columns, marks;
    QVariantList params;
    for (int f = 0; f < d.Columns(); ++f) {
        if (!assigned[size_t(f)] || !Writable(f))
            continue;
        columns << conn->QuoteName(d.fields[size_t(f)].baseColumn);
        marks << QStringLiteral("?");
        params << values[size_t(f)];
    }
    const QString table = conn->QuoteName(d.baseTable);
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    ResultTable stored;
    QString error;
    if (!conn->Query(sql, params, d.timeoutSeconds, {}, &stored, &error))
        Raise(error);
    ReadBack(stored, values);
}

void RecordWriter::Update(int row, std::vector<QVariant>& values, const std::vector<bool>& assigned) {
    auto conn = Conn();
    QStringList sets;
    QVariantList params;
    for (int f = 0; f < d.Columns(); ++f) {
        if (!assigned[size_t(f)] || !Writable(f))
            continue;
        sets << conn->QuoteName(d.fields[size_t(f)].baseColumn) + QStringLiteral(" = ?");
        params << values[size_t(f)];
    }
    if (sets.isEmpty())
        return;
    const QString where = RowCondition(*conn, row, &params);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING *")
                            .arg(conn->QuoteName(d.baseTable), sets.join(QStringLiteral(", ")), where);
    ResultTable stored;
    QString error;
    if (!conn->Query(sql, params, d.timeoutSeconds, {}, &stored, &error))
        Raise(error);
    if (stored.rowCount == 0)
        Raise(QString::fromUtf8(kRowNotFound));
    ReadBack(stored, values);
}

void RecordWriter::Delete(int row) {
    auto conn = Conn();
    QVariantList params;
    const QString where = RowCondition(*conn, row, &params);
    long affected = 0;
    QString error;
    if (!conn->Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(conn->QuoteName(d.baseTable), where), params,
                    d.timeoutSeconds, &error, &affected))
        Raise(error);
    if (affected == 0)
        Raise(QString::fromUtf8(kRowNotFound));
}

} // namespace platform::db
