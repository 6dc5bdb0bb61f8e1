#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform::db {

// A recordset's Filter or Find text ("Name = 'x' AND (Qty > 3 OR Dt < #2024-1-1#)",
// "Code LIKE 'A*'", "Memo = Null"), parsed once and tested row by row.
class Criteria {
public:
    // fieldIndex: the recordset's field of a name, -1 when there is none.
    using FieldLookup = std::function<int(const QString&)>;
    using ValueOf = std::function<QVariant(int field)>;

    // Null with *error set when the text is not valid criteria.
    static std::unique_ptr<Criteria> Parse(const QString& text, const FieldLookup& lookup, QString* error);

    virtual ~Criteria() = default;
    virtual bool Matches(const ValueOf& value) const = 0;
};

} // namespace platform::db
