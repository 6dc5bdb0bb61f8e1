#pragma once

#include "platform/tree/TreeView.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class QToolBar;
class QAction;

namespace platform::db {
class DbGate11;
}

// What a window that opens the group picker receives when a group is
// picked: an empty code, the node's text and the group's ID.
class GroupPickReceiver {
public:
    virtual ~GroupPickReceiver() = default;
    virtual void SetControlText(const QString& sCode, const QString& sText, long& lID) = 0;
};

// The group picker: one group table as a lazily loaded tree, limited to the
// groups the user may see unless every group is allowed, opened on the
// record's current group. A pick the user may not make is refused with a
// message; a pick passed on closes the dialog.
class dlgTree : public QDialog {
    Q_OBJECT
public:
    explicit dlgTree(QWidget* parent = nullptr);
    ~dlgTree() override;

    // The connection, the window that receives the pick, the group table,
    // the caller's message id (which keys the placement and the data scope)
    // and the group to select. sText is not used.
    void Init(platform::db::DbGate11* db, GroupPickReceiver* frmP, const QString& strTalbe, long lMsgID, long lID,
              const QString& sText = QString());
    // 1 shows and allows every group; any other value keeps the user's scope.
    void SetAllRight(long lSetAllRight);

    // Loads the top level and opens the current group (done when first shown).
    void Form_Load();
    // Reads the children of a node that still has its placeholder.
    void treeGroup_Expand(platform::tree::Node node);
    // Picks the selected group.
    void treeGroup_DblClick();
    // "Sel" picks, "Exit" closes; other keys do nothing.
    void tbrGroup_ButtonClick(const QString& key);

    // The picked group after a pick; at the start the group to select.
    long GroupID() const { return mGroupID; }

    platform::tree::TreeView* treeGroup;
    QToolBar* tbrGroup;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString PlacementSuffix() const;
    // The data-scope condition of the tree (withParents 1) or of a pick (0).
    QString ScopeCondition(long withParents) const;
    void Pick();

    platform::db::DbGate11* mDb = nullptr;
    GroupPickReceiver* mReceiver = nullptr;
    QString mTable;
    long mMsgID = 0;
    long mGroupID = 0;
    long mAllRight = 0;
    QString mCondition;
    bool mLoaded = false;
};
