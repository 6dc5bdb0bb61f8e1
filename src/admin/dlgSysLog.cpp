#include "dlgSysLog.h"

#include "AdminToolBar.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/mdlReg.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kRsCountSetting = QStringLiteral("SysLogRsCount");
constexpr int kDefaultRsCount = 500;

// The count typed: halves to the even neighbour, 0 for a text that is no
// number (and never below 0).
qlonglong RowCountOf(const QString& text) {
    return std::max<qlonglong>(0, qlonglong(core::RoundHalfEven(core::LeadingNumber(text))));
}

} // namespace

dlgSysLog::dlgSysLog(QWidget* parent)
    : QDialog(parent), dtpStart(new QDateTimeEdit(this)), dtpEnd(new QDateTimeEdit(this)),
      cmbRsCount(new QComboBox(this)), grdPage(new platform::grid::GridControl(this)), tbrTop(new QToolBar(this)) {
    setObjectName(QStringLiteral("dlgSysLog"));
    setWindowTitle(QStringLiteral("系统日志"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    cmbRsCount->setObjectName(QStringLiteral("cmbRsCount"));
    grdPage->setObjectName(QStringLiteral("grdPage"));
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    for (QDateTimeEdit* picker : {dtpStart, dtpEnd}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        picker->setCalendarPopup(true);
    }
    cmbRsCount->setEditable(true);
    cmbRsCount->addItems(
        {QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("5000")});
    cmbRsCount->setEditText(QString::number(kDefaultRsCount));

    admin::AddToolButtons(
        *tbrTop, {{"Refresh", "刷新"}, {"Delete", "删除"}, {"Export", "导出", "导出到Excel"}, {"Exit", "退出"}},
        [this](const QString& key) { tbrTop_ButtonClick(key); });

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(new QLabel(QStringLiteral("起始日期："), conditions));
    row->addWidget(dtpStart);
    row->addWidget(new QLabel(QStringLiteral("终止日期："), conditions));
    row->addWidget(dtpEnd);
    row->addWidget(new QLabel(QStringLiteral("显示条数"), conditions));
    row->addWidget(cmbRsCount);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbrTop);
    layout->addWidget(conditions);
    layout->addWidget(grdPage);

    using platform::grid::GridControl;
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu();
    });
}

dlgSysLog::~dlgSysLog() = default;

void dlgSysLog::Init(long lGridType) {
    mlngGridType = lGridType;
    mstrTableName = QStringLiteral("Sys_Log");
}

void dlgSysLog::Form_Load() {
    // The viewer opens whatever of its set-up fails, step by step: an unread
    // count keeps the designed one,
    core::PassOver([&] {
        const QVariant stored = mdlReg::GetRegSetting(kRsCountSetting, kDefaultRsCount);
        cmbRsCount->setEditText(QString::number(core::LeadingNumber(stored.toString())));
    });
    // pickers not set keep their design dates,
    core::PassOver([&] {
        const QDate today = core::Today();
        dtpEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
        dtpStart->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0)));
    });
    // an unread grid type leaves the grid as designed,
    core::PassOver([&] { mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0); });
    // a placement not restored leaves the designed one,
    core::PassOver([&] { mdlReg::LoadFormPos(*this); });
    // and a query the database refuses is logged by the grid, which stays empty.
    core::PassOver([&] { ProcQuery(); });
}

void dlgSysLog::ProcQuery() {
    if (!core::gDbAdo)
        return;
    // The bounds and the count are values of the statement, never its text.
    const QString sql = QStringLiteral("Select Top %1 * From Sys_Log Where OccurTime>? And OccurTime<=? "
                                       "Order By OccurTime Desc")
                            .arg(RowCountOf(cmbRsCount->currentText()));
    const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(sql, {dtpStart->dateTime(), dtpEnd->dateTime()});
    if (!rs) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcQuery"), sql, core::gDbAdo->ErrorText());
        return;
    }
    mdlGridEx::LoadGridByRs(*grdPage, *rs, true, 0, false);
}

bool dlgSysLog::IsAllowed(const QString& refusal) {
    if (mdlSystem::IsAdministrator())
        return true;
    platform::ui::MsgBox(
        QStringLiteral("用户") + core::gUserName + refusal + security::GrantHint(),
        platform::ui::vbExclamation);
    return false;
}

void dlgSysLog::tbrTop_ButtonClick(const QString& key) {
    try {
        const QString k = key.toLower();
        if (k == QLatin1String("refresh")) {
            ProcQuery();
        } else if (k == QLatin1String("delete")) {
            if (IsAllowed(
                    QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！")))
                mdlGridEx::GridDelFromDB(*grdPage, core::gDbAdo.get(), mstrTableName, false, false, 0);
        } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
            ExportLog();
        } else if (k == QLatin1String("exit")) {
            close();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key, core::CurrentError().Description);
    }
}

// Exporting the log is an administrator's action from the menu as from the toolbar.
void dlgSysLog::ExportLog() {
    if (!IsAllowed(QStringLiteral("没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！")))
        return;
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
        {{QStringLiteral("ProcExport"), {grdPage->objectName(), windowTitle()}}}, shell::WindowShow::Modal);
    request.owner = this;
    shell::OpenWindow(request);
}

void dlgSysLog::PopupCommand(long id) {
    // The delete and the export tell the user their own outcome; a designer
    // that cannot open leaves the columns as they are.
    core::PassOver([&] {
        switch (id) {
        case 1:
            tbrTop_ButtonClick(QStringLiteral("Delete"));
            break;
        case 2:
            ExportLog();
            break;
        case 3: {
            shell::WindowRequest request = shell::MakeWindowRequest(
                shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
                {{QStringLiteral("Init"), {grdPage->objectName(), qlonglong(mlngGridType), 0, QVariant()}}});
            request.owner = this;
            shell::OpenWindow(request);
            break;
        }
        default:
            break;
        }
    });
}

void dlgSysLog::ShowPopupMenu() {
    try {
        if (const long chosen = admin::ChooseFromPopupMenu(this, {"删除日志", "导出日志", "显示隐藏列"}))
            PopupCommand(chosen);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"), QString(), core::CurrentError().Description);
    }
}

void dlgSysLog::done(int result) {
    // Closing never fails: a placement not stored leaves the designed one,
    core::PassOver([&] { mdlReg::SaveFormPos(*this); });
    // and a count not stored shows the default number of entries next time.
    core::PassOver([&] { mdlReg::SaveRegSetting(kRsCountSetting, core::LeadingNumber(cmbRsCount->currentText())); });
    QDialog::done(result);
}
