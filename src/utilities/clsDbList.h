#pragma once

#include "core/clsCalcParm.h"

#include <QString>

#include <memory>

namespace platform::db {
class DbGate11;
}

// One entry of a list of database files (name, year, region, profession,
// default rates and the file it lives in), which opens its connection on
// the file when first asked.
class clsDbList {
public:
    qint32 ID = 0;
    QString name;
    QString Year;
    qint32 RgnID = 0;
    QString Province;
    QString Connect; // the database file's path
    QString PriceUse;
    qint32 ProfID = 0;
    QString ProfCode;
    QString ProfName;
    QString DftRateDe;
    QString DftRateQd;
    qint32 QdkID = 0;

    clsDbList();
    ~clsDbList();

    // The entry's connection, made and opened on Connect at the first read
    // and kept; handed back whether or not the open succeeded (the caller
    // tests it).
    std::shared_ptr<platform::db::DbGate11> DbTool();
    void SetDbTool(std::shared_ptr<platform::db::DbGate11> vNewValue) { mDbTool = std::move(vNewValue); }

    // Province, a backslash, the base name of name (no folder, no extension)
    // and ".cfg".
    QString FileName() const;

private:
    std::shared_ptr<platform::db::DbGate11> mDbTool;
};

using clsDbListPtr = std::shared_ptr<clsDbList>;

// The entries in the order added, each under its ID followed by "K".
class clsDbLists {
public:
    // Raises platform::AppError 457 for an ID already in the list.
    void Add(clsDbListPtr cDbList);
    // By key or 1-based position; raises platform::AppError 5 when absent.
    clsDbListPtr Item(const QString& key) const;
    clsDbListPtr Item(int position) const;
    int Count() const { return mItems.Count(); }
    void Remove(const QString& key);
    void Remove(int position);
    void Clear() { mItems.Clear(); }
    const std::vector<clsDbListPtr>& Items() const { return mItems.Items(); }
    // A new list holding the same entries (not copies), in the same order.
    std::unique_ptr<clsDbLists> Clone() const;

private:
    KeyedItems<clsDbListPtr> mItems;
};
