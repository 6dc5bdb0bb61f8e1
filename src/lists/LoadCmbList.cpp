/*
 * Fills a list control from up to three sources in turn: fixed lists, lists read from tables, and
 * the definitions stored in Pub_TypeList. The lowered selection key steers the first two and most
 * special cases, while the definition is looked up by a list code derived from it. A source can
 * end the search or let the definition's entries be appended to its own. Errors in the two
 * database steps are swallowed, and the control keeps whatever items it had received by then.
 */
#include "LoadCmbList.h"

#include "FixedLists.h"
#include "RowValues.h"
#include "TableSourcedLists.h"
#include "TypeLists.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "platform/db/DbGate11.h"
#include "core/SelFieldKey.h"

#include <initializer_list>

namespace mdlSystem {

namespace {

using lists::AfterList;
using lists::ListControl;

// Keys must be written in lower case, because they are compared with the already lowered selection
// key; listCode goes into the query as spelled here.
struct RenamedLookup {
    std::initializer_list<const char*> keys;
    const char* listCode;
};

// Fields whose list definition is kept under another code.
const RenamedLookup kRenamedLookups[] = {
    {{"headship", "oldheadship", "newheadship"}, "HeadShip"},
    {{"tech", "zcname"}, "Tech"},
    {{"pyzw"}, "headship"},
    {{"zzmm"}, "Visage"},
    {{"skmode", "fkmode"}, "SFKMode"},
    {{"certtype", "idclass"}, "certtype"},
};

// Fields that show nothing, whatever is defined for them.
const char* const kNoList[] = {"clcode"};

// The member certificate types carry their entries' Data as item data.
constexpr char kDataAsItemDataKey[] = "memcerttype";
// The settlement modes start with their first entry selected.
constexpr char kFirstEntrySelectedList[] = "sfkmode";

// The first match wins. Without one, the field name goes on as the caller wrote it, not as the
// lowered key, so its letter case reaches the query: "skmode" gives "SFKMode", while an unlisted
// "Color" stays "Color".
QString LookupNameOf(const QString& selectionKey, const QString& fieldName) {
    for (const RenamedLookup& renamed : kRenamedLookups)
        for (const char* key : renamed.keys)
            if (selectionKey == QLatin1String(key))
                return QString::fromLatin1(renamed.listCode);
    return fieldName;
}

bool ShowsNothing(const QString& selectionKey) {
    for (const char* key : kNoList)
        if (selectionKey == QLatin1String(key))
            return true;
    return false;
}

// Naming the detail table outright counts as own entries too, so ID and ObjID are still read from
// its rows.
bool IsOwnEntries(const QString& tableName) {
    return tableName.isEmpty() || tableName.toLower() == QLatin1String("pub_typedetail");
}

// The entries of the list defined for lookupName, and the list's ID in the tag.
void LoadDefinedList(ListControl& control, const QString& selectionKey, const QString& lookupName) {
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db)
        return;
    const platform::db::RecordsetPtr definition =
        db->OpenRsParams(QStringLiteral("Select * From Pub_TypeList Where Code = ?"), {lookupName});
    if (!definition || definition->Eof())
        return;
    const QString tableName = lists::TextOf(*definition, QStringLiteral("tblName")).trimmed();

    QString sql;
    QVariantList params;
    if (tableName.isEmpty()) {
        sql = QStringLiteral("SELECT D.*, L.Code FROM Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L ON "
                             "D.ObjID = L.ID  Where L.Code = ? Order By L.OrderNo,D.OrderNo");
        params << lookupName;
    } else {
        sql = QStringLiteral("SELECT * From ") + tableName + QStringLiteral(" Order By  OrderNo");
    }
    // The name becomes part of the SQL text, where no parameter can stand for it, so it is checked
    // before the statement runs. The statement is built first so that the log can show it.
    if (!tableName.isEmpty() && !lists::IsPlainTableName(tableName)) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("LoadCmbList"), sql,
                               QStringLiteral("not a table name: ") + tableName);
        return;
    }
    const platform::db::RecordsetPtr entries = db->OpenRsParams(sql, params);
    if (!entries) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("LoadCmbList"), sql, db->ErrorText());
        return;
    }
    const bool ownEntries = IsOwnEntries(tableName);
    const bool dataAsItemData = selectionKey == QLatin1String(kDataAsItemDataKey);
    int listID = 0;
    for (; !entries->Eof(); entries->MoveNext()) {
        int itemData = 0;
        if (ownEntries) {
            itemData = lists::IntegerOf(*entries, dataAsItemData ? QStringLiteral("Data") : QStringLiteral("ID"));
            listID = lists::IntegerOf(*entries, QStringLiteral("ObjID"));
        }
        control.AddItem(lists::TextOf(*entries, QStringLiteral("Name")), itemData);
    }
    control.SetTag(QString::number(listID));
    // The test is on the looked-up code, not the field's key, so "skmode" and "fkmode" both match
    // through "SFKMode".
    if (lookupName.toLower() == QLatin1String(kFirstEntrySelectedList) && control.ListCount() > 0)
        control.SetListIndex(0);
}

} // namespace

void LoadCmbList(QWidget* control, const QString& fieldName, bool clearFirst, int context) {
    ListControl list(control);
    if (!list.IsValid())
        return;
    // Emptying comes before the no-list test, so a field that shows nothing still loses its old
    // items.
    if (clearFirst)
        list.Clear();
    const QString selectionKey = mdlControl::GetSelFieldKey(fieldName).toLower();
    if (ShowsNothing(selectionKey))
        return;

    lists::FixedList fixed;
    if (lists::FindFixedList(selectionKey, context, fixed)) {
        for (const lists::ListItem& item : fixed.items)
            list.AddItem(item.text, item.itemData);
        // If earlier items were kept, index 0 is the oldest of them, not the first fixed entry.
        if (fixed.selectFirst && list.ListCount() > 0)
            list.SetListIndex(0);
        if (fixed.then == AfterList::Stop)
            return;
    } else {
        try {
            // An empty result does not equal Stop, so it goes on to the definition lookup.
            const std::optional<AfterList> then = lists::LoadTableSourcedList(selectionKey, list, context);
            if (then == AfterList::Stop)
                return;
        } catch (...) {
            return; // a failing table list shows what it had; nothing more is looked up
        }
    }
    try {
        LoadDefinedList(list, selectionKey, LookupNameOf(selectionKey, fieldName));
    } catch (...) {
        // a definition that cannot be read leaves the control as it is
    }
}

} // namespace mdlSystem
