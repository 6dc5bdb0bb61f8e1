#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace platform::db {
class DbGate11;
class Recordset;
} // namespace platform::db

class clsRpt;
using clsRptPtr = std::shared_ptr<clsRpt>;

// One node of a tree of report templates: a template file or a folder of
// further nodes. Every node owns its ordered, keyed children, so the root
// serves as the list. A tree is filled from the rows of RptList (linked by
// ParentID) or from a folder on disk (its ".tab" files and sub-folders), and
// adds up the page numbers of its templates.
class clsRpt {
public:
    QString Key;
    qint32 ParentID = 0;
    QString Path;
    QString FileName;
    QString FilePathName;
    bool IsCheck = false;
    bool IsCal = false;
    bool IsFolder = false;
    clsRpt* Parent = nullptr; // the node whose children hold this one; none for the root
    qint32 OrderNo = 0;
    qint32 RptType = 0;
    qint32 Level = 0;

    // From the recordset's rows (from its current row on) and, below each,
    // the RptList rows whose ParentID is its ID, in OrderNo order. A failure
    // ends the walk; the nodes added so far stay.
    void InitEx(platform::db::DbGate11& db, platform::db::Recordset& rs);
    // From the folder: its ".tab" files, then its sub-folders as folder
    // nodes filled the same way. Each node's key is its full path.
    void Init(const QString& folder);

    // Adds the node under its Key, replacing a child of the same file name
    // (by RemoveByFileName) or of the same Key.
    void Add(const clsRptPtr& cRpt);
    // Inserts under its Key followed by "K": before position iBefore, else
    // after iAfter (1-based, when in range), else at the end; nothing (null)
    // when a child has its Key or that collection key is taken.
    clsRptPtr AddNew(const clsRptPtr& cRpt, int iBefore = 0, int iAfter = 0);
    // By the key the child was added under, or by 1-based position.
    clsRptPtr Item(const QString& key) const;
    clsRptPtr Item(int position) const;
    int Count() const { return int(mChildren.size()); }
    void Remove(const QString& key);
    void Remove(int position);
    void Clear() {
        mChildren.clear();
        mKeys.clear();
    }
    const std::vector<clsRptPtr>& Children() const { return mChildren; }

    // The first node below this one, depth first, whose Key is the value.
    clsRptPtr FindItem(const QString& key) const;
    bool IsExist(const QString& sFileName) const;
    bool IsExistEx(const QString& sKey) const;
    clsRptPtr GetRptByFileName(const QString& sFileName) const;
    // Removes the first child of that file name; every folder passed before
    // it is searched the same way inside. True when anything was removed.
    bool RemoveByFileName(const QString& sFileName);
    // The node's path within the tree, parts joined by "\".
    QString GetFileName() const;
    // Adds the page numbers of every template below into the accumulator
    // (not reset first).
    void GetTotalPageNumberEx(qint64& lTotalPageNumber) const;

    qint32 PageNumber = 0;
    qint32 StartPageNumber = 0;

private:
    int IndexOfKey(const QString& key) const;
    int IndexOfCollectionKey(const QString& key) const;
    void RemoveAt(int at);
    void InsertAt(int at, const QString& key, const clsRptPtr& cRpt);

    std::vector<clsRptPtr> mChildren;
    std::vector<QString> mKeys; // the key each child was added under
};
