/*
 * Builds and edits a tree of report nodes, filled from the rows of RptList by InitEx or from a
 * folder of .tab files by Init. Each node keeps its children in mChildren and their collection
 * keys in mKeys, two vectors that must stay equal in length and order. The collection key is the
 * child's Key after Add, but Key and "K" after AddNew. Item and Remove go by that key, FindItem
 * and IsExistEx by the child's own Key.
 */
#include "clsRpt.h"

#include "CollectionErrors.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QDir>

namespace {

qint32 WholeValue(platform::db::Recordset& rs, const char* field) {
    return qint32(core::RoundHalfEven(core::LeadingNumber(rs.Value(QString::fromLatin1(field)).toString())));
}

} // namespace

// Starts at the row where rs stands. An error is caught at the level where it arises, so the
// levels above go on with their next row.
void clsRpt::InitEx(platform::db::DbGate11& db, platform::db::Recordset& rs) {
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            auto node = std::make_shared<clsRpt>();
            const qint32 id = WholeValue(rs, "ID");
            node->Key = QString::number(id) + QLatin1Char('K');
            node->FileName = core::NumberText(core::LeadingNumber(rs.Value(QStringLiteral("FileName")).toString()));
            node->RptType = WholeValue(rs, "RptType");
            node->OrderNo = WholeValue(rs, "OrderNo");
            // Added before its children are read, so the node stays in the tree even if their
            // query fails.
            Add(node);
            const platform::db::RecordsetPtr children = db.OpenRsParams(
                QStringLiteral("Select * From RptList Where ParentID=? Order By OrderNo"), {qlonglong(id)});
            if (!children)
                break; // a failed query ends the walk like any other failure
            if (!children->Eof()) {
                node->IsFolder = true;
                // Goes down one level per call and ends at nodes without child rows, so the
                // ParentID links must not form a circle.
                node->InitEx(db, *children);
            }
        }
    } catch (const platform::AppError&) {
        // The nodes read so far stay.
    }
}

// Files come before subfolders, each group by name. Existing children are not cleared first, and a
// folder without .tab files still gets its node.
void clsRpt::Init(const QString& folder) {
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.tab")}, QDir::Files, QDir::Name)) {
        auto node = std::make_shared<clsRpt>();
        node->Key = file.absoluteFilePath();
        node->FileName = file.fileName();
        Add(node);
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto node = std::make_shared<clsRpt>();
        node->Key = sub.absoluteFilePath();
        node->FileName = sub.fileName();
        node->IsFolder = true;
        Add(node);
        node->Init(sub.absoluteFilePath());
    }
}

int clsRpt::IndexOfKey(const QString& key) const {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i]->Key == key)
            return int(i);
    return -1;
}

int clsRpt::IndexOfCollectionKey(const QString& key) const {
    for (size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i] == key)
            return int(i);
    return -1;
}

void clsRpt::RemoveAt(int at) {
    mChildren.erase(mChildren.begin() + at);
    mKeys.erase(mKeys.begin() + at);
}

// at runs from 0 to Count(), the latter appending.
void clsRpt::InsertAt(int at, const QString& key, const clsRptPtr& cRpt) {
    mChildren.insert(mChildren.begin() + at, cRpt);
    mKeys.insert(mKeys.begin() + at, key);
}

// A child with the same FileName or key gives way, and the new one goes to the end.
void clsRpt::Add(const clsRptPtr& cRpt) {
    // The test sees direct children only: a name found just inside a subfolder removes nothing.
    if (IsExist(cRpt->FileName))
        RemoveByFileName(cRpt->FileName);
    // Each index is looked up after the removal before it, since removing shifts the ones behind.
    if (const int at = IndexOfKey(cRpt->Key); at >= 0)
        RemoveAt(at);
    // A child placed by AddNew may hold the key under its own Key and "K".
    if (const int at = IndexOfCollectionKey(cRpt->Key); at >= 0)
        RemoveAt(at);
    cRpt->Parent = this;
    InsertAt(Count(), cRpt->Key, cRpt);
}

// Positions are 1-based and iBefore wins over iAfter. Among three children, iBefore 2 inserts at
// index 1 and iAfter 2 at index 2; if neither is in range, the child goes last. A key already
// present gives null and changes nothing.
clsRptPtr clsRpt::AddNew(const clsRptPtr& cRpt, int iBefore, int iAfter) {
    const QString key = cRpt->Key + QLatin1Char('K');
    if (IndexOfKey(cRpt->Key) >= 0 || IndexOfCollectionKey(key) >= 0)
        return nullptr;
    const int count = Count();
    if (iBefore >= 1 && iBefore <= count)
        InsertAt(iBefore - 1, key, cRpt);
    else if (iAfter >= 1 && iAfter <= count)
        InsertAt(iAfter, key, cRpt);
    else
        InsertAt(count, key, cRpt);
    return cRpt;
}

clsRptPtr clsRpt::Item(const QString& key) const {
    const int at = IndexOfCollectionKey(key);
    if (at < 0)
        utilities::RaiseNotInCollection();
    return mChildren[size_t(at)];
}

clsRptPtr clsRpt::Item(int position) const {
    if (position < 1 || position > Count())
        utilities::RaiseNotInCollection();
    return mChildren[size_t(position - 1)];
}

void clsRpt::Remove(const QString& key) {
    const int at = IndexOfCollectionKey(key);
    if (at < 0)
        utilities::RaiseNotInCollection();
    RemoveAt(at);
}

void clsRpt::Remove(int position) {
    if (position < 1 || position > Count())
        utilities::RaiseNotInCollection();
    RemoveAt(position - 1);
}

// Searches depth first: a folder's whole subtree comes before its next sibling. Nodes without
// IsFolder are not entered, even if they have children.
clsRptPtr clsRpt::FindItem(const QString& key) const {
    for (const clsRptPtr& child : mChildren) {
        if (child->Key == key)
            return child;
        if (child->IsFolder)
            if (clsRptPtr found = child->FindItem(key))
                return found;
    }
    return nullptr;
}

bool clsRpt::IsExist(const QString& sFileName) const { return GetRptByFileName(sFileName) != nullptr; }

bool clsRpt::IsExistEx(const QString& sKey) const { return IndexOfKey(sKey) >= 0; }

clsRptPtr clsRpt::GetRptByFileName(const QString& sFileName) const {
    for (const clsRptPtr& child : mChildren)
        if (child->FileName == sFileName)
            return child;
    return nullptr;
}

// Removes at most one direct child, but also matches in the folders passed on the way to it;
// folders behind it are not reached. Returns true if anything was removed at any depth.
bool clsRpt::RemoveByFileName(const QString& sFileName) {
    bool removed = false;
    for (int i = 0; i < Count(); ++i) {
        if (mChildren[size_t(i)]->FileName == sFileName) {
            RemoveAt(i);
            return true;
        }
        // A match inside a folder does not end the walk: the direct child
        // of that name, the one Add replaces, is still to come.
        if (mChildren[size_t(i)]->IsFolder && mChildren[size_t(i)]->RemoveByFileName(sFileName))
            removed = true;
    }
    return removed;
}

// Joins the names from the topmost node down. A top node with an empty FileName still adds its
// backslash: "\sub\a.tab".
QString clsRpt::GetFileName() const { return Parent ? Parent->GetFileName() + QLatin1Char('\\') + FileName : FileName; }

// Adds to the caller's total, which must be set beforehand. A folder counts through its contents;
// its own PageNumber is left out.
void clsRpt::GetTotalPageNumberEx(qint64& lTotalPageNumber) const {
    for (const clsRptPtr& child : mChildren) {
        if (child->IsFolder)
            child->GetTotalPageNumberEx(lTotalPageNumber);
        else
            lTotalPageNumber += child->PageNumber;
    }
}
