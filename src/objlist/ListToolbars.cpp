#include "ListToolbars.h"

#include "dlgCustomer.h"
#include "ListState.h"

#include "controls/ComboLists.h"
#include "core/Connections.h"
#include "core/PassOver.h"
#include "platform/base/AppError.h"

#include <QAction>
#include <QActionEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The toolbars of the list window: their buttons in their order, the top band
// that holds the record and report commands, and the report template list.
namespace objlist {

namespace {

struct Button {
    const char* key; // null: a separator
    const char* caption;
    const char* tip;
    bool shown;
};

constexpr Button kRecordButtons[] = {
    {"Add", "增加", "增加", true},
    {"AddLike", "类似", "增加相似记录", true},
    {"Edit", "修改", "修改记录", true},
    {"Delete", "删除", "删除", true},
    {"DelNull", "删空", "删除姓名为空", true},
    {nullptr, "", "", true},
    {"First", "首项", "", false},
    {"Pre", "前项", "", false},
    {"Next", "下项", "", false},
    {"Last", "末项", "", false},
    {"Top", "顶部", "", true},
    {"Up", "向上", "", true},
    {"Down", "向下", "", true},
    {"Bottom", "底部", "", true},
    {"impSep", nullptr, "", true},
    {"Import", "导入", "", true},
    {"Export", "导出", "导出到Excel", true},
    {"Cancel", "取消", "", false},
    {"Audit", "审核", "", false},
    {"UnAudit", "反审", "", false},
    {nullptr, "", "", true},
    {"Set", "设置", "", false},
    {"Design", "设计", "", true},
    {"Exit", "退出", "", true},
};

constexpr Button kReportButtons[] = {
    {"BatchSubmit", "批量提交", "", false},
    {"SearchOrder", "排序设置", "", true},
    {"ReCode", "重新编码", "按一定规律重新编码", true},
    {"PrintPreview", "打印", "", true},
};

constexpr Button kGroupButtons[] = {
    {"GroupAdd", "同级", "增加同级分组", true},
    {"GroupAddChild", "下级", "增加下级分组", true},
    {"GroupEdit", "修改", "修改分组名称", true},
    {"GroupDel", "删除", "删除分组", true},
    {"Design", "设计", "", false},
};

QToolBar* NamedBar(const char* name) {
    auto* bar = new QToolBar;
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

template <size_t N>
void AddButtons(QToolBar& bar, const Button (&buttons)[N]) {
    for (const Button& b : buttons) {
        // A keyed separator ("impSep") can be shown and hidden by its key.
        QAction* action = b.caption ? bar.addAction(QString::fromUtf8(b.caption)) : bar.addSeparator();
        if (!b.key) {
            action->setSeparator(true);
            continue;
        }
        action->setObjectName(QString::fromLatin1(b.key));
        if (*b.tip)
            action->setToolTip(QString::fromUtf8(b.tip));
        action->setVisible(b.shown);
    }
}

using KeyHandler = std::function<void(const QString& key)>;

void ConnectKey(QAction& action, QObject* context, const KeyHandler& handler) {
    if (action.isSeparator() || action.objectName().isEmpty())
        return;
    QObject::connect(&action, &QAction::triggered, context, [handler, key = action.objectName()] { handler(key); });
}

// Buttons that join a bar after it was wired (the grid type's own, given at
// set-up) reach the same handler as those it was built with.
class LaterButtons final : public QObject {
public:
    LaterButtons(QToolBar& bar, QObject* context, KeyHandler handler)
        : QObject(&bar), mContext(context), mHandler(std::move(handler)) {
        bar.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ActionAdded)
            if (QAction* action = static_cast<QActionEvent*>(event)->action())
                ConnectKey(*action, mContext, mHandler);
        return false;
    }

private:
    QObject* mContext;
    KeyHandler mHandler;
};

// Connects every keyed button of a bar, now and later, to a handler by key.
void ConnectKeys(QToolBar& bar, QObject* context, const KeyHandler& handler) {
    for (QAction* action : bar.actions())
        ConnectKey(*action, context, handler);
    new LaterButtons(bar, context, handler);
}

// The property toolbar's buttons that change the tab's rows or layout in
// bulk: an approval or view-only list offers none of them.
constexpr const char* kPropertyDesignButtons[] = {"Import", "Export", "Design"};

// A rule for a button the toolbar lacks (a grid type may remove some) is a
// failure of that rule alone.
void SetShown(QToolBar* bar, const char* key, bool shown) {
    QAction* action = FindToolButton(bar, QString::fromLatin1(key));
    if (!action)
        throw platform::AppError(35601, QStringLiteral("未找到按钮[") + QString::fromLatin1(key) + QStringLiteral("]"));
    action->setVisible(shown);
}

ToolBarServices& Services() {
    static ToolBarServices services;
    return services;
}

} // namespace

void SetToolBarServices(ToolBarServices services) { Services() = std::move(services); }
const ToolBarServices& ListToolBarServices() { return Services(); }

QAction* FindToolButton(const QToolBar* bar, const QString& key) {
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions())
        if (action->objectName().compare(key, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

QString ModeCaption(const QString& caption, long authState, long browState) {
    if (browState > 0)
        return caption + QStringLiteral("[查看]");
    if (authState == 1)
        return caption + QStringLiteral("[审批]");
    if (authState == 2)
        return caption + QStringLiteral("[提醒]");
    return caption;
}

void ApplyModeRules(ListState& s, const RuleStep& step) {
    QToolBar* records = s.tbrTop1;
    QToolBar* reports = s.tbrTop0;
    if (s.authState == 1) {
        for (const char* key : {"Add", "AddLike", "Edit", "DelNull", "Delete"})
            step([&] { SetShown(records, key, false); });
        for (const char* key : {"ReCode", "SearchOrder"})
            step([&] { SetShown(reports, key, false); });
        step([&] { SetShown(records, "Audit", true); });
        for (const char* key : {"Design", "Import", "Export", "impSep"})
            step([&] { SetShown(records, key, false); });
        step([&] { SetShown(reports, "PrintPreview", false); });
        for (const char* key : kPropertyDesignButtons)
            step([&] { SetShown(s.prop.tbrPropEx, key, false); });
    } else if (s.authState == 2) {
        step([&] { SetShown(records, "Audit", true); });
    }
    if (s.authBatch == 1) {
        step([&] { SetShown(reports, "BatchSubmit", true); });
        for (const char* key : {"Audit", "First", "Pre", "Next", "Last"})
            step([&] { SetShown(records, key, false); });
    }
    if (s.browState == 1) {
        for (const char* key : {"Add", "AddLike", "Edit", "DelNull"})
            step([&] { SetShown(records, key, false); });
        for (const char* key : {"ReCode", "SearchOrder"})
            step([&] { SetShown(reports, key, false); });
        for (const char* key : {"Audit", "Design", "Import", "impSep"})
            step([&] { SetShown(records, key, false); });
        step([&] { SetShown(reports, "PrintPreview", true); });
        if (reports)
            reports->setVisible(true);
        step([&] { SetShown(reports, "BatchSubmit", false); });
        for (const char* key : kPropertyDesignButtons)
            step([&] { SetShown(s.prop.tbrPropEx, key, false); });
        step([&] { SetShown(records, "Export", true); });
    }
}

bool ModeHidesPropertyDesign(const ListState& s) { return s.authState == 1 || s.browState == 1; }

void dlgCustomer::BuildToolBars() {
    d->picToolBar = new QWidget;
    d->picToolBar->setObjectName(QStringLiteral("picToolBar"));
    auto* band = new QHBoxLayout(d->picToolBar);
    band->setContentsMargins(0, 0, 0, 0);
    d->tbrTop1 = NamedBar("tbrTop1");
    d->tbrTop0 = NamedBar("tbrTop0");
    AddButtons(*d->tbrTop1, kRecordButtons);
    AddButtons(*d->tbrTop0, kReportButtons);
    if (QAction* print = FindToolButton(d->tbrTop0, QStringLiteral("PrintPreview"))) {
        auto* menu = new QMenu(this);
        menu->addAction(QStringLiteral("报表设置"))->setObjectName(QStringLiteral("PrintSet"));
        print->setMenu(menu);
        connect(menu, &QMenu::triggered, this, [this](QAction* entry) { tbrTop_ButtonMenuClick(entry->objectName()); });
    }
    d->cmbFile = new QComboBox;
    d->cmbFile->setObjectName(QStringLiteral("cmbFile"));
    d->cmbFile->setMinimumWidth(120);
    band->addWidget(d->tbrTop1);
    band->addStretch();
    band->addWidget(d->tbrTop0);
    band->addWidget(d->cmbFile);
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->insertWidget(0, d->picToolBar);

    // The query bar's own toolbar gains the historic-projects button.
    QAction* projects = d->tbrTop->addAction(QStringLiteral("历史工程"));
    projects->setObjectName(QStringLiteral("FindProjIO"));
    // The query button's arrow offers the advanced query until a query
    // field is picked; the field's periods then take its place.
    if (QAction* find = FindToolButton(d->tbrTop, QStringLiteral("Find")))
        if (auto* button = qobject_cast<QToolButton*>(d->tbrTop->widgetForAction(find))) {
            auto* menu = new QMenu(button);
            menu->setObjectName(QStringLiteral("FindMenu"));
            menu->addAction(QStringLiteral("高级查询"))->setObjectName(QStringLiteral("AdvSql"));
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            connect(menu, &QMenu::triggered, this,
                    [this](QAction* entry) { tbrTop_ButtonMenuClick(entry->objectName()); });
        }
    d->query.tbrTop3 = NamedBar("tbrTop3");
    d->query.tbrTop3->addAction(QStringLiteral("按选定条件查询"))->setObjectName(QStringLiteral("AdvSqlFind"));
    if (auto* conditions = qobject_cast<QVBoxLayout*>(d->query.frameParent->layout()))
        conditions->insertWidget(1, d->query.tbrTop3);
    AddButtons(*d->nav.tbrGroup, kGroupButtons);

    const auto top = [this](const QString& key) { tbrTop_ButtonClick(key); };
    ConnectKeys(*d->tbrTop1, this, top);
    ConnectKeys(*d->tbrTop0, this, top);
    ConnectKeys(*d->query.tbrTop3, this, top);
    ConnectKeys(*d->nav.tbrGroup, this, [this](const QString& key) { tbrGroup_ButtonClick(key); });
    connect(d->cmbFile, qOverload<int>(&QComboBox::activated), this, [this] { cmbFile_Click(); });
}

QAction* dlgCustomer::ToolButton(int index, const QString& key) const {
    switch (index) {
    case -1: return FindToolButton(d->nav.tbrGroup, key);
    case 0: return FindToolButton(d->tbrTop0, key);
    case 1: return FindToolButton(d->tbrTop1, key);
    case 2: return FindToolButton(d->tbrTop, key);
    case 3: return FindToolButton(d->query.tbrTop3, key);
    default: return nullptr;
    }
}

void dlgCustomer::cmbFile_Click() { d->rptFileName = d->cmbFile->currentText(); }

void dlgCustomer::LoadRptList() {
    const QString gridType = QString::number(d->gridType);
    // The template list is a convenience: a step that fails leaves the list
    // as it was and printing still asks for a template.
    core::PassOver([&] { d->cmbFile->setEditText(d->rptFileName); });
    core::PassOver([&] {
        if (!core::gDbSys)
            return;
        QString key = objectName() + QStringLiteral("cmbFile") + gridType;
        // The grid type is a number of the window's own; nothing typed reaches the text.
        mdlControl::LoadComboListBySql(d->cmbFile, core::gDbSys.get(),
                                       QStringLiteral("Select * From DBTblDftRpt Where ObjID=") + gridType +
                                           QStringLiteral(" Order By OrderNo"),
                                       QStringLiteral("FileName"), key, true);
        if (d->cmbFile->currentIndex() >= 0)
            cmbFile_Click();
    });
    core::PassOver([&] {
        if (d->cmbFile->count() > 0)
            d->rptFileName = d->cmbFile->currentText();
    });
    // Only the Excel list keeps its print button (as 导出Excel) and the list of
    // templates on screen; other lists print through the main menu's 打印,
    // which still takes the template chosen here.
    QAction* print = FindToolButton(d->tbrTop0, QStringLiteral("PrintPreview"));
    if (d->gridType == 4247) {
        if (print)
            print->setText(QStringLiteral("导出Excel"));
    } else {
        if (print)
            print->setVisible(false);
        d->cmbFile->hide();
    }
}

QComboBox* dlgCustomer::cmbFile() const { return d->cmbFile; }

} // namespace objlist
