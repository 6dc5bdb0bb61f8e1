#include "controls/dlgTree.h"

#include "controls/ControlSources.h"
#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeSearch.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/Numbers.h"
#include "core/Twips.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"

#include <QAction>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using platform::tree::Node;

struct ToolButton {
    const char* key;
    const char* caption;
    const char* toolTip;
    bool shown;
};

// The group editing buttons are not offered here: a picker has no item table
// to carry a deleted group's records over to.
constexpr ToolButton kButtons[] = {
    {"GroupAdd", "同级", "增加同级分组", false}, {"GroupAddChild", "下级", "增加下级分组", false},
    {"GroupEdit", "修改", "修改分组名称", false}, {"GroupDel", "删除", "删除分组", false},
    {"Sel", "选择", "", true},                  {"Exit", "退出", "", true},
};

// The group IDs a scope condition "ID In (3,5,0)" lists; its closing 0 is
// not a group.
QSet<long> ListedGroups(const QString& condition) {
    QSet<long> ids;
    const qsizetype open = condition.indexOf(QLatin1Char('('));
    const qsizetype close = condition.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open) return ids;
    QStringList entries = condition.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!entries.isEmpty() && entries.constLast().trimmed() == QStringLiteral("0")) entries.removeLast();
    for (const QString& entry : entries) ids.insert(core::LeadingInteger(entry));
    return ids;
}

} // namespace

dlgTree::dlgTree(QWidget* parent)
    : QDialog(parent), treeGroup(new platform::tree::TreeView(this)), tbrGroup(new QToolBar(this)) {
    setObjectName(QStringLiteral("dlgTree"));
    setWindowTitle(QStringLiteral("树形选择"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(core::TwipsToPixels(5625), core::TwipsToPixels(7560));
    treeGroup->setObjectName(QStringLiteral("treeGroup"));
    tbrGroup->setObjectName(QStringLiteral("tbrGroup"));
    tbrGroup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButton& button : kButtons) {
        QAction* action = tbrGroup->addAction(QString::fromUtf8(button.caption));
        action->setObjectName(QString::fromUtf8(button.key));
        action->setToolTip(QString::fromUtf8(button.toolTip));
        action->setVisible(button.shown);
        const QString key = QString::fromUtf8(button.key);
        connect(action, &QAction::triggered, this, [this, key] { tbrGroup_ButtonClick(key); });
    }
    // The elastic container: toolbar on top, the tree filling the rest.
    auto* elcLeft = new QVBoxLayout(this);
    elcLeft->setObjectName(QStringLiteral("elcLeft"));
    elcLeft->setContentsMargins(3, 3, 3, 3);
    elcLeft->addWidget(tbrGroup);
    elcLeft->addWidget(treeGroup, 1);

    connect(treeGroup, &platform::tree::TreeView::Expand, this, &dlgTree::treeGroup_Expand);
    connect(treeGroup, &platform::tree::TreeView::DblClick, this, &dlgTree::treeGroup_DblClick);
}

dlgTree::~dlgTree() = default;

void dlgTree::Init(platform::db::DbGate11* db, GroupPickReceiver* frmP, const QString& strTalbe, long lMsgID,
                   long lID, const QString&) {
    mDb = db;
    mReceiver = frmP;
    mTable = strTalbe;
    mMsgID = lMsgID;
    mGroupID = lID;
}

void dlgTree::SetAllRight(long lSetAllRight) { mAllRight = lSetAllRight; }

QString dlgTree::PlacementSuffix() const { return objectName() + QString::number(mMsgID); }

QString dlgTree::ScopeCondition(long withParents) const {
    if (mAllRight == 1) return QString();
    return mdlSystem::GetPermGroupFilter(mTable, QStringLiteral("ID"), 0, mMsgID, withParents);
}

void dlgTree::Form_Load() {
    mLoaded = true;
    // Every step on its own: a failing one leaves the dialog usable.
    treeGroup->SetTag(mTable);
    core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
    mCondition = steps.Run([this] { return ScopeCondition(1); });
    treeGroup->SetImageList(controls::TreeIcons());
    // Toolbar pictures that cannot be set leave the captions alone on the buttons.
    core::PassOver([this] {
        if (const auto& pictures = controls::Sources().initToolBarImage)
            pictures(*tbrGroup);
    });
    // An unknown scope shows no groups rather than every group.
    if (!steps.Failed()) {
        bool showCode = false;
        mdlIndex::LoadIndex(*treeGroup, mDb, Node(), 0, showCode, QString(), mCondition);
        mdlIndex::FindNodeByDB(mDb, *treeGroup, mGroupID, mCondition, 0);
    }
    // A placement that cannot be restored leaves the designed one.
    core::PassOver([this] { mdlReg::LoadFormPosEx(*this, PlacementSuffix()); });
}

void dlgTree::treeGroup_Expand(Node node) {
    QString condition;
    try {
        condition = ScopeCondition(1);
    } catch (...) {
        // Without the scope the level would show groups the user may not see.
        mdlFile::WriteErrorLog(this, "treeGroup_Expand", QString(), core::CurrentError().Description);
        return;
    }
    bool showCode = false;
    mdlIndex::LoadIndex(*treeGroup, mDb, node, 0, showCode, QString(), condition);
}

void dlgTree::treeGroup_DblClick() { Pick(); }

void dlgTree::tbrGroup_ButtonClick(const QString& key) {
    try {
        const QString lower = key.toLower();
        if (lower == QStringLiteral("sel"))
            Pick();
        else if (lower == QStringLiteral("exit"))
            reject();
    } catch (...) {
        mdlFile::WriteErrorLog(this, "tbrGroup_ButtonClick", QString(), core::CurrentError().Description);
    }
}

void dlgTree::Pick() {
    if (treeGroup->IsBusy()) return;
    const Node selected = treeGroup->SelectedItem();
    long id = selected ? controls::grouptree::KeyID(selected.Key()) : 0;
    const QString text = selected ? selected.Text() : QString();
    QString condition;
    try {
        condition = ScopeCondition(0);
    } catch (...) {
        // An unknown scope allows no pick.
        mdlFile::WriteErrorLog(this, "Pick", QString(), core::CurrentError().Description);
        return;
    }
    if (!condition.isEmpty() && !ListedGroups(condition).contains(id)) {
        platform::ui::MsgBox(QStringLiteral("用户无法操作分组[") + text +
                                 QStringLiteral("],请选择该分组子节点，重试！"),
                             platform::ui::vbExclamation);
        return;
    }
    mGroupID = id;
    // The pick stands even when the calling window cannot take the text: the
    // dialog closes and the caller keeps what it could set.
    core::PassOver([&] {
        if (mReceiver) mReceiver->SetControlText(QString(), text, id);
    });
    accept();
}

void dlgTree::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mLoaded) Form_Load();
}

void dlgTree::done(int result) {
    // A placement that cannot be saved only means the old one next time.
    core::PassOver([this] { mdlReg::SaveFormPosEx(*this, PlacementSuffix()); });
    QDialog::done(result);
}
