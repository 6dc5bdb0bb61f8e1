/*
 * Turns changes to recordset rows into parameterised INSERT, UPDATE and DELETE statements on the
 * recordset's base table. Each public write starts at Conn, which settles the base table, and
 * takes its quoted names from the cached plan; updates and deletes find their row through
 * RowCondition. Insert and Update get the stored row back through RETURNING, and ReadBack copies
 * it into the caller's values. InsertEach reads nothing back and marks its rows instead, so that a
 * later Update does not compare the stored row with values that were never read from it.
 */
#include "RecordWriter.h"

#include "platform/base/AppError.h"
#include "platform/base/Numeric.h"
#include "platform/base/Variant.h"

#include <QHash>

namespace platform::db {

namespace {

// The provider's own messages, as callers have seen them.
const char* const kReadOnly = "不能更新。数据库或对象为只读。";
const char* const kRowNotFound = "行无法定位以便更新。一些值可能已在最后一次读取后被更改。";

[[noreturn]] void Raise(const QString& message) { throw AppError(errnum::DatabaseError, message); }

// An engine's refusal of a write-back, kept on the connection as the cause
// of the work it belongs to.
[[noreturn]] void RaiseFrom(Connection& conn, const QString& message) {
    conn.NoteFailure(message);
    Raise(message);
}

[[noreturn]] void RaiseRowChanged() { throw AppError(errnum::RowChanged, QString::fromUtf8(kRowNotFound)); }

bool IsInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Whether a value read now is the one read before. Both come the same way
// from the same column, so an unchanged value reads the same: numbers are
// compared by value (a whole number may read as a real after another
// program stored it so), everything else as read, texts with their case.
bool SameStoredValue(const QVariant& before, const QVariant& now) {
    // Null and empty count as the same here: such a value matches only another such value, and the
    // comparisons below can rely on both sides holding something.
    const bool nullBefore = IsNullOrEmpty(before);
    const bool nullNow = IsNullOrEmpty(now);
    if (nullBefore || nullNow)
        return nullBefore == nullNow;
    // Whole numbers are compared as 64-bit integers because a double cannot tell large neighbours
    // apart: 9007199254740992 and 9007199254740993 would come out equal.
    if (IsInteger(before) && IsInteger(now))
        return before.toLongLong() == now.toLongLong();
    if (platform::IsNumericType(before) && platform::IsNumericType(now))
        return before.toDouble() == now.toDouble();
    if (before.typeId() == now.typeId())
        return before == now;
    return before.toString() == now.toString();
}

// The check and the write of one row go together: in the caller's
// transaction when one is open, else in one of their own, which any failure
// rolls back whole.
class RowWriteTransaction {
public:
    explicit RowWriteTransaction(Connection& conn) : mConn(conn), mOwn(!conn.InTransaction()) {
        QString error;
        // When Begin fails, the exception leaves the constructor and the destructor does not run.
        // The fail-together mode is therefore entered only after Begin has succeeded, so that each
        // Enter has its Leave.
        if (mOwn && !mConn.Begin(&error))
            Raise(error);
        if (mOwn)
            mConn.EnterStatementsFailTogether();
    }
    ~RowWriteTransaction() {
        QString ignored;
        if (!mOwn)
            return;
        mConn.LeaveStatementsFailTogether();
        // Reached with mOwn still set only when Commit was not called, usually while an exception
        // unwinds. The rollback's own error is dropped, since throwing a second exception from
        // here would end the program.
        if (mConn.InTransaction())
            mConn.Rollback(&ignored);
    }
    RowWriteTransaction(const RowWriteTransaction&) = delete;
    RowWriteTransaction& operator=(const RowWriteTransaction&) = delete;

    void Commit() {
        if (!mOwn)
            return;
        // Ownership is given up first, so the destructor neither leaves the mode a second time nor
        // rolls back again, even when Raise below throws.
        mOwn = false;
        mConn.LeaveStatementsFailTogether();
        QString error;
        if (!mConn.Commit(&error)) {
            mConn.NoteFailure(error);
            QString ignored;
            mConn.Rollback(&ignored);
            Raise(error);
        }
    }

private:
    Connection& mConn;
    bool mOwn;
};

} // namespace

RecordWriter::RecordWriter(RecordsetData& data) : d(data) {}

std::shared_ptr<Connection> RecordWriter::Conn() const {
    // The recordset data holds the connection only weakly; the returned shared pointer keeps it
    // alive for the length of the write.
    auto conn = d.connection.lock();
    if (!conn)
        throw AppError(errnum::ObjectClosed, QStringLiteral("对象关闭时，不允许操作。"));
    // The base table is looked up on the first write only. If none is found the recordset counts
    // as read-only.
    if (!d.baseTableDetected)
        d.DetectBaseTable(*conn);
    if (d.baseTable.isEmpty())
        Raise(QString::fromUtf8(kReadOnly));
    return conn;
}

bool RecordWriter::Writable(int field) const {
    const FieldInfo& f = d.fields[size_t(field)];
    // A field can be written only when it comes from a column of the base table itself; fields of
    // other tables and fields without a base column are left out of the statements.
    return !f.baseColumn.isEmpty() && f.baseTable.compare(d.baseTable, Qt::CaseInsensitive) == 0;
}

WritePlan& RecordWriter::Plan(Connection& conn) {
    WritePlan& plan = d.writePlan;
    if (plan.built)
        return plan;
    plan.table = conn.QuoteName(d.baseTable);
    // The list has one entry per field, so field numbers index it directly. An empty name marks a
    // field that cannot be written, and the statement builders test for that.
    plan.columns.assign(size_t(d.Columns()), QString());
    for (int f = 0; f < d.Columns(); ++f)
        if (Writable(f))
            plan.columns[size_t(f)] = conn.QuoteName(d.fields[size_t(f)].baseColumn);
    plan.built = true;
    return plan;
}

QString RecordWriter::RowCondition(Connection& conn, int row, QVariantList* params) {
    const WritePlan& plan = Plan(conn);
    QStringList terms;
    if (!d.keyFields.empty()) {
        // Parameters are appended, not replaced: Update has already put its SET values in the
        // list, and the marks are bound in text order. The key values come from the cells, which
        // still hold what was read before the edit.
        for (int k : d.keyFields) {
            terms << conn.QuoteName(d.fields[size_t(k)].baseColumn) + QStringLiteral(" = ?");
            *params << d.Cell(row, k);
        }
        return terms.join(QStringLiteral(" AND "));
    }
    // Without a key, the row is the first stored row that still holds every
    // value the recordset read.
    for (int f = 0; f < d.Columns(); ++f) {
        const QString& column = plan.columns[size_t(f)];
        if (column.isEmpty())
            continue;
        const QVariant& v = d.Cell(row, f);
        // In SQL a comparison with NULL is never true, so an empty cell needs IS NULL and adds no
        // parameter. Cells holding 5 and null give "a = ? AND b IS NULL" with the single parameter
        // 5.
        if (IsNullOrEmpty(v)) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + QStringLiteral(" = ?");
            *params << v;
        }
    }
    // Selecting one row identity first limits the write to a single row when the table holds
    // several identical ones.
    return QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)")
        .arg(conn.RowIdentity(), plan.table, terms.join(QStringLiteral(" AND ")));
}

void RecordWriter::ReadBack(const ResultTable& stored, std::vector<QVariant>& values) {
    if (stored.rowCount == 0)
        return;
    WritePlan& plan = d.writePlan;
    // Every write of one recordset returns the same columns: they are
    // matched to the fields once, by name (the first of equal names).
    bool same = plan.returnedNames.size() == stored.fields.size();
    for (size_t c = 0; same && c < stored.fields.size(); ++c) {
        const QString& name = stored.fields[c].name;
        // Equal data pointers mean the two strings share one buffer, which saves comparing the
        // text; otherwise the names themselves decide.
        same = plan.returnedNames[c].constData() == name.constData() || plan.returnedNames[c] == name;
    }
    if (!same) {
        QHash<QString, int> returned;
        plan.returnedNames.clear();
        // The loop runs backwards because insert replaces an earlier entry. For returned columns
        // id, name, ID the key "id" is first set to 2 and ends at 0.
        for (int c = int(stored.fields.size()) - 1; c >= 0; --c)
            returned.insert(stored.fields[size_t(c)].name.toLower(), c);
        for (const FieldInfo& f : stored.fields)
            plan.returnedNames.push_back(f.name);
        // -1 stands for a field that cannot be written or was not returned; the loop at the end
        // leaves the value of such a field as it is.
        plan.returnedColumn.assign(size_t(d.Columns()), -1);
        for (int f = 0; f < d.Columns(); ++f)
            if (Writable(f))
                plan.returnedColumn[size_t(f)] = returned.value(d.fields[size_t(f)].baseColumn.toLower(), -1);
    }
    for (int f = 0; f < d.Columns(); ++f)
        if (const int c = plan.returnedColumn[size_t(f)]; c >= 0)
            values[size_t(f)] = stored.cells[size_t(c)];
}

QString RecordWriter::InsertText(const WritePlan& plan, const std::vector<bool>& assigned) const {
    QStringList columns, marks;
    for (int f = 0; f < d.Columns(); ++f) {
        // InsertValues must skip exactly the same fields in the same order, since each mark is
        // matched to its value by position only.
        if (!assigned[size_t(f)] || plan.columns[size_t(f)].isEmpty())
            continue;
        columns << plan.columns[size_t(f)];
        marks << QStringLiteral("?");
    }
    // With no column to name, an empty column list would not be valid SQL, so the row is made from
    // the table's defaults alone.
    return columns.isEmpty()
               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(plan.table)
               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(plan.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QVariantList RecordWriter::InsertValues(const WritePlan& plan, const std::vector<QVariant>& values,
                                        const std::vector<bool>& assigned) const {
    QVariantList params;
    params.reserve(d.Columns());
    for (int f = 0; f < d.Columns(); ++f)
        if (assigned[size_t(f)] && !plan.columns[size_t(f)].isEmpty())
            params << values[size_t(f)];
    return params;
}

void RecordWriter::Insert(std::vector<QVariant>& values, const std::vector<bool>& assigned) {
    auto conn = Conn();
    WritePlan& plan = Plan(*conn);
    // Rows added one after another assign the same fields: their text is kept.
    if (plan.insertSql.isEmpty() || plan.insertAssigned != assigned) {
        // The kept text depends only on which fields are assigned, so it is rebuilt when that set
        // changes and not for new values.
        plan.insertSql = InsertText(plan, assigned) + QStringLiteral(" RETURNING *");
        plan.insertAssigned = assigned;
    }
    ResultTable stored;
    QString error;
    if (!conn->Query(plan.insertSql, InsertValues(plan, values, assigned), d.timeoutSeconds, {}, &stored, &error))
        RaiseFrom(*conn, error);
    ReadBack(stored, values);
}

void RecordWriter::InsertEach(const std::vector<int>& rows, const std::vector<bool>& assigned) {
    auto conn = Conn();
    const WritePlan& plan = Plan(*conn);
    std::vector<QVariantList> params(rows.size());
    // The values are taken from the cells and not from an edit buffer, because these rows were
    // already saved into the recordset when they were held.
    for (size_t r = 0; r < rows.size(); ++r) {
        params[r].reserve(d.Columns());
        for (int f = 0; f < d.Columns(); ++f)
            if (assigned[size_t(f)] && !plan.columns[size_t(f)].isEmpty())
                params[r] << d.Cell(rows[r], f);
    }
    QString error;
    if (!conn->ExecSeries(InsertText(plan, assigned), params, d.timeoutSeconds, &error))
        RaiseFrom(*conn, error);
    // Marked only after the whole series succeeded. The database may store a value differently
    // from how it was given, and the mark keeps Update from taking that for another connection's
    // change.
    for (int row : rows)
        d.notReadBack[size_t(row)] = 1;
}

void RecordWriter::CheckStoredRow(Connection& conn, int row, const std::vector<bool>& assigned) {
    const WritePlan& plan = Plan(conn);
    QStringList columns;
    std::vector<int> checked;
    // checked[c] is the field behind result column c. The select list cannot be empty, because
    // Update returns early when no writable field is assigned.
    for (int f = 0; f < d.Columns(); ++f)
        if (assigned[size_t(f)] && !plan.columns[size_t(f)].isEmpty()) {
            columns << plan.columns[size_t(f)];
            checked.push_back(f);
        }
    QVariantList params;
    const QString where = RowCondition(conn, row, &params);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(columns.join(QStringLiteral(", ")), plan.table, where);
    // The row lock closes the gap between this check and the UPDATE that follows; without it
    // another connection could change the row in between.
    if (conn.Kind() == Engine::Postgres)
        sql += QStringLiteral(" FOR UPDATE");
    ResultTable stored;
    QString error;
    if (!conn.Query(sql, params, d.timeoutSeconds, {}, &stored, &error))
        RaiseFrom(conn, error);
    if (stored.rowCount == 0)
        RaiseRowChanged();
    for (size_t c = 0; c < checked.size(); ++c)
        if (!SameStoredValue(d.Cell(row, checked[c]), stored.cells[c]))
            RaiseRowChanged();
}

void RecordWriter::Update(int row, std::vector<QVariant>& values, const std::vector<bool>& assigned) {
    auto conn = Conn();
    const WritePlan& plan = Plan(*conn);
    QStringList sets;
    QVariantList params;
    for (int f = 0; f < d.Columns(); ++f) {
        if (!assigned[size_t(f)] || plan.columns[size_t(f)].isEmpty())
            continue;
        sets << plan.columns[size_t(f)] + QStringLiteral(" = ?");
        params << values[size_t(f)];
    }
    // Nothing writable was assigned, so no statement is sent and the values stay as they are.
    if (sets.isEmpty())
        return;
    const QString where = RowCondition(*conn, row, &params);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING *")
                            .arg(plan.table, sets.join(QStringLiteral(", ")), where);
    // From here to Commit, every exception rolls back a transaction opened here; one that the
    // caller opened is left for the caller to end.
    RowWriteTransaction transaction(*conn);
    // Without a key the row is found by every value read, which checks them.
    if (!d.keyFields.empty() && !d.notReadBack[size_t(row)])
        CheckStoredRow(*conn, row, assigned);
    ResultTable stored;
    QString error;
    if (!conn->Query(sql, params, d.timeoutSeconds, {}, &stored, &error))
        RaiseFrom(*conn, error);
    // For a row without a key this is the change check itself: its condition names every value
    // read, so a changed row is no longer found.
    if (stored.rowCount == 0)
        RaiseRowChanged();
    // The values are replaced only after the commit, so a failed commit leaves the caller's buffer
    // as it was.
    transaction.Commit();
    ReadBack(stored, values);
}

void RecordWriter::Delete(int row) {
    auto conn = Conn();
    QVariantList params;
    const QString where = RowCondition(*conn, row, &params);
    long affected = 0;
    QString error;
    // With a key the row is matched by that key alone, so changes made elsewhere to its other
    // columns do not stop the delete.
    if (!conn->Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Plan(*conn).table, where), params,
                    d.timeoutSeconds, &error, &affected))
        RaiseFrom(*conn, error);
    if (affected == 0)
        RaiseRowChanged();
}

} // namespace platform::db
