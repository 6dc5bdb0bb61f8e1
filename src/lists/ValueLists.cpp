/*
 * Reads display texts, name dictionaries and field lists from the database on demand and keeps
 * nothing between calls. The caller owns the dictionary: GetGridDispList and LoadIDNameDict add to
 * it, and GetCalcParmKey searches one from name back to key. Grid definitions come from
 * core::gDbSys, the other tables from core::gDbAdo. With no connection the first gives "|",
 * LoadIDNameDict adds nothing and GetTableFieldList throws.
 */
#include "ValueLists.h"

#include "RowValues.h"

#include "core/Connections.h"
#include "platform/base/AppError.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DbGate11.h"

#include <QStringList>

namespace mdlSystem {

QString GetGridDispList(int gridType, CalcParmDictionary& dict, const QString& columnName) {
    QString text;
    platform::db::DbGate11* db = core::gDbSys.get();
    // Without a connection the recordset is null, so the loop below is skipped and the result is
    // "|".
    const platform::db::RecordsetPtr rs =
        db ? db->OpenRsParams(QStringLiteral("Select * From GridDisp Where GridType = ? Order By OrderNo"),
                              {gridType})
           : platform::db::RecordsetPtr();
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        // A column the definitions lack adds nothing, not even the bar.
        if (rs->HasField(columnName))
            text += QLatin1Char('|') + lists::TextOf(*rs, columnName);
        const QString key = lists::TextOf(*rs, QStringLiteral("Key"));
        const QString caption = lists::TextOf(*rs, QStringLiteral("Caption"));
        // A row without a caption is kept out of the dictionary, but its column text has already
        // been added above.
        if (!key.isEmpty() && !caption.isEmpty() && !dict.Exists(key)) {
            clsCalcParm item;
            item.Key = key;
            item.name = caption;
            dict.Add(key, std::move(item));
        }
    }
    // Each addition starts with a bar, so the text is either empty or already well formed; the
    // fallback covers the empty case.
    return text.startsWith(QLatin1Char('|')) ? text : QStringLiteral("|");
}

QString GetCalcParmKey(const CalcParmDictionary& dict, const QString& name) {
    if (name.isEmpty())
        return QString();
    // The items are searched one by one, because the dictionary is keyed by Key and not by name.
    for (const clsCalcParm& item : dict.Items())
        if (item.name == name)
            return item.Key;
    return QString();
}

void LoadIDNameDict(const QString& tableName, CalcParmDictionary& dict) {
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db)
        return;
    const platform::db::RecordsetPtr rs =
        db->OpenRs(QStringLiteral("Select * From ") + tableName + QStringLiteral("  Order By OrderNo"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString id = lists::TextOf(*rs, QStringLiteral("ID"));
        if (id.isEmpty())
            continue;
        const QString key = id + QLatin1Char('K');
        if (dict.Exists(key))
            continue;
        clsCalcParm item;
        item.Key = key;
        item.name = lists::TextOf(*rs, QStringLiteral("Name"));
        dict.Add(key, std::move(item));
    }
}

QString GetTableFieldList(const QString& tableName) {
    if (tableName.isEmpty())
        return QString();
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("no account set is open"));
    // The condition is never true, so no rows are fetched; the recordset is opened just for its
    // field descriptions.
    const platform::db::RecordsetPtr rs =
        db->OpenRs(QStringLiteral("Select * From ") + tableName + QStringLiteral(" Where 1=-1"));
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    QStringList fields;
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->FieldAt(i).type != platform::db::adtype::LongVarBinary)
            fields << rs->FieldAt(i).name;
    return fields.join(QLatin1Char(','));
}

} // namespace mdlSystem
