/*
 * Empties whole groups of tables over one borrowed connection, for administrators only. The groups
 * come from the TableList text of the SoftParm row whose SoftID matches the running edition.
 * Parsed groups and list rows are built together in the same order, so a row number is also the
 * index of its group. Init has to supply the connection before anything can be cleared, while the
 * load runs at the latest on the first show. Clearing walks the ticked rows and gathers the
 * failures into one closing message.
 */
#include "dlgDBClear.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/FormPlacement.h"
#include "core/OperationLog.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/UserPermissions.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace vb = platform::ui;

// A missing system connection, row or column and a Null value all come back as an empty string, so
// LoadGroups needs no case of its own for them.
QString TableListOfEdition() {
    if (!core::gDbSys)
        return QString();
    const platform::db::RecordsetPtr rs =
        core::gDbSys->OpenRs(QStringLiteral("Select * From SoftParm Where SoftID=") + QString::number(core::gSoftID));
    if (!rs || rs->Eof() || !rs->HasField(QStringLiteral("TableList")))
        return QString();
    const QVariant value = rs->Value(QStringLiteral("TableList"));
    return platform::IsNullOrEmpty(value) ? QString() : value.toString();
}

} // namespace

dlgDBClear::dlgDBClear(QWidget* parent)
    : QDialog(parent), lstTable(new QListWidget(this)), cmdOK(new QPushButton(QStringLiteral("清  除"), this)),
      cmdCancel(new QPushButton(QStringLiteral("关  闭"), this)) {
    setObjectName(QStringLiteral("dlgDBClear"));
    setWindowTitle(QStringLiteral("数据清除"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    lstTable->setObjectName(QStringLiteral("lstTable"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstTable);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &dlgDBClear::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgDBClear::cmdCancel_Click);
}

dlgDBClear::~dlgDBClear() = default;

void dlgDBClear::Init(platform::db::DbGate11* db) { mDb = db; }

bool dlgDBClear::Form_Load() {
    // Set before the permission check, so a show that follows a refused load does not run the load
    // and its message a second time.
    mLoaded = true;
    if (!mdlSystem::IsAdministrator()) {
        vb::MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                   vb::vbExclamation);
        // Closed once the dialog's own loop runs, which a refusal during the
        // show must not pre-empt.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }
    LoadGroups();
    mdlReg::LoadFormPos(*this);
    // A refused load returns before this point, so done() does not overwrite the stored placement
    // with one that was never restored.
    mPlaced = true;
    return true;
}

void dlgDBClear::LoadGroups() {
    mGroups = startup::ParseTableList(TableListOfEdition());
    lstTable->clear();
    for (const startup::ClearTableGroup& group : mGroups) {
        auto* item = new QListWidgetItem(group.name, lstTable);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item draws its check box only once it has a check state; the flag alone would
        // show none.
        item->setCheckState(Qt::Unchecked);
    }
}

void dlgDBClear::cmdOK_Click() {
    if (vb::MsgBox(QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！"),
                   vb::vbOKCancel | vb::vbQuestion) != vb::vbOK)
        return;
    QStringList failed;
    {
        // The inner block ends the life of the wait cursor object before the result message opens.
        vb::WaitCursor wait;
        for (int i = 0; i < lstTable->count() && size_t(i) < mGroups.size(); ++i) {
            if (lstTable->item(i)->checkState() != Qt::Checked)
                continue;
            failed += DeleteArrTable(mGroups[size_t(i)].Func);
            mdlJxc::AddLogInfoEx(QStringLiteral("数据清理"), QStringLiteral("数据清理"), QStringLiteral("删除"), 0);
        }
    }
    if (failed.isEmpty())
        vb::MsgBox(QStringLiteral("清除数据成功！"), vb::vbInformation);
    else
        vb::MsgBox(QStringLiteral("以下数据表未能清除：\r\n") + failed.join(QStringLiteral("\r\n")),
                   vb::vbExclamation);
}

// A table that fails does not stop the ones after it. Without a connection each name comes back
// bare, as no database error exists to add: "A|B" then yields A and B.
QStringList dlgDBClear::DeleteArrTable(const QString& strTables) {
    QStringList failed;
    for (const QString& table : startup::TableNames(strTables)) {
        if (!mDb)
            failed << table;
        else if (!mDb->ClearTable(table, 600))
            failed << table + QStringLiteral("：") + mDb->ErrorText();
    }
    return failed;
}

void dlgDBClear::cmdCancel_Click() { reject(); }

void dlgDBClear::showEvent(QShowEvent* event) {
    if (!mLoaded)
        Form_Load();
    QDialog::showEvent(event);
}

void dlgDBClear::done(int result) {
    if (mPlaced)
        mdlReg::SaveFormPos(*this);
    QDialog::done(result);
}
