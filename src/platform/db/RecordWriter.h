#pragma once

#include "RecordsetData.h"

#include <vector>

namespace platform::db {

// Writes one recordset row back to its base table. Each write reads the
// stored row back, so generated keys and column defaults reach the
// recordset. Failures raise platform::AppError with the engine's message.
class RecordWriter {
public:
    explicit RecordWriter(RecordsetData& data);

    // Inserts only the assigned fields, so the table's defaults apply.
    void Insert(std::vector<QVariant>& values, const std::vector<bool>& assigned);
    // Inserts the assigned fields of each of the rows, which all assign the
    // same fields, as one series (Connection::ExecSeries). Nothing is read
    // back: the rows keep the values they were given.
    void InsertEach(const std::vector<int>& rows, const std::vector<bool>& assigned);
    // Updates the assigned fields of the stored row that `row` was read
    // from, once the stored row still holds in them what the recordset read:
    // a row another connection changed or removed since is left as it is,
    // and errnum::RowChanged is raised. Check and write run in one
    // transaction (the caller's, when one is open).
    void Update(int row, std::vector<QVariant>& values, const std::vector<bool>& assigned);
    void Delete(int row);

private:
    std::shared_ptr<Connection> Conn() const;
    bool Writable(int field) const;
    // The recordset's write plan, built on first use.
    WritePlan& Plan(Connection& conn);
    // WHERE text and its parameters that find the stored row of `row`.
    QString RowCondition(Connection& conn, int row, QVariantList* params);
    void ReadBack(const ResultTable& stored, std::vector<QVariant>& values);
    // Raises errnum::RowChanged unless the stored row of `row`, found by its
    // key, holds in the assigned fields what the recordset read; on the
    // server the row stays locked until the transaction ends.
    void CheckStoredRow(Connection& conn, int row, const std::vector<bool>& assigned);
    // The insert of the assigned fields, and a row's values for it.
    QString InsertText(const WritePlan& plan, const std::vector<bool>& assigned) const;
    QVariantList InsertValues(const WritePlan& plan, const std::vector<QVariant>& values,
                              const std::vector<bool>& assigned) const;

    RecordsetData& d;
};

} // namespace platform::db
