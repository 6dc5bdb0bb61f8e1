/*
 * Opens an entry's database on first use and keeps entries in an ordered list keyed by ID. Lists
 * hold shared pointers, so an entry and its connection are common to a list and its clones.
 */
#include "clsDbList.h"

#include "CollectionErrors.h"
#include "platform/db/DbGate11.h"

#include <QFileInfo>

clsDbList::clsDbList() = default;
clsDbList::~clsDbList() = default;

std::shared_ptr<platform::db::DbGate11> clsDbList::DbTool() {
    // A connection that failed to open is kept as well and not tried again. Changing Connect later
    // has no effect until SetDbTool clears the pointer.
    if (!mDbTool) {
        auto db = std::make_shared<platform::db::DbGate11>();
        db->DBType = 0;
        db->DataSource = Connect;
        db->Password.clear();
        db->OpenDB();
        mDbTool = std::move(db);
    }
    return mDbTool;
}

QString clsDbList::FileName() const {
    // The name may be written with either separator.
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the last extension goes: "D:\db\a.b.mdb" in region X gives "X\a.b.cfg".
    return Province + QLatin1Char('\\') + QFileInfo(path).completeBaseName() + QStringLiteral(".cfg");
}

void clsDbLists::Add(clsDbListPtr cDbList) {
    // The key is fixed here; a later change of ID does not move the entry.
    const QString key = QString::number(cDbList->ID) + QLatin1Char('K');
    mItems.AddOrRaise(key, std::move(cDbList));
}

clsDbListPtr clsDbLists::Item(const QString& key) const {
    const clsDbListPtr* found = mItems.Item(key);
    if (!found)
        utilities::RaiseNotInCollection();
    return *found;
}

clsDbListPtr clsDbLists::Item(int position) const {
    if (position < 1 || position > Count())
        utilities::RaiseNotInCollection();
    return mItems.Items()[size_t(position - 1)];
}

void clsDbLists::Remove(const QString& key) {
    if (!mItems.Remove(key))
        utilities::RaiseNotInCollection();
}

void clsDbLists::Remove(int position) {
    if (position < 1 || position > Count())
        utilities::RaiseNotInCollection();
    Remove(mItems.Keys()[size_t(position - 1)]);
}

std::unique_ptr<clsDbLists> clsDbLists::Clone() const {
    auto copy = std::make_unique<clsDbLists>();
    for (const clsDbListPtr& entry : mItems.Items())
        copy->Add(entry);
    return copy;
}
