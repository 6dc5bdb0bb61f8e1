/*
 * Looks up one configuration list by its ID and turns the loosely typed columns into the fields of
 * a TypeListRow.
 */
#include "TypeListRow.h"

#include "core/BoundQueries.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"

namespace dictionaries {

std::optional<TypeListRow> ReadTypeListRow(platform::db::DbGate11& sys, long id) {
    const platform::db::RecordsetPtr rs =
        core::BoundRows(sys, QStringLiteral("Select * From TypeList Where ID=?"), {qlonglong(id)});
    if (!rs || rs->Eof())
        return std::nullopt;
    const auto text = [&](const char* field) {
        const QString name = QString::fromLatin1(field);
        // A missing column reads as empty text, just like a null.
        if (!rs->HasField(name))
            return QString();
        const QVariant v = rs->Value(name);
        return v.isNull() ? QString() : v.toString();
    };
    const auto number = [&](const char* field) { return long(core::LeadingNumber(text(field))); };
    // Values are matched by position, so they must follow the order of the struct's fields; two
    // swapped numbers would still compile.
    return TypeListRow{text("Code"),       text("Name"),        text("TableName"),    text("TableGroup"),
                       number("GridType"), number("GridTypeG"), number("GridTypeCmb")};
}

} // namespace dictionaries
