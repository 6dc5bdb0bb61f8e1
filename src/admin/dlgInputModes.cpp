#include "dlgInput.h"

#include "EditableCombo.h"

#include "controls/ComboLists.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/ShellFontLists.h"
#include "core/SqlLookupSupport.h"
#include "core/UserLists.h"
#include "lists/LoadCmbList.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// What each mode of the input box shows and loads. Nothing here traps a
// failure: a list that cannot be loaded ends Init with its error, and the
// caller's trap logs it.

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

constexpr long kInvalidPropertyValue = 380;

} // namespace

void dlgInput::LoadEx(long lType, const QVariant& strMsg) {
    const QString message = core::ValueText(strMsg);
    ApplyDesignState();
    setWindowTitle(Utf8("输入框"));
    lstBox->setVisible(false);

    // The caption and the prompt of a mode; the prompt alone where the
    // caption stays "输入框".
    auto texts = [this](const QString& caption, const QString& prompt) {
        setWindowTitle(caption);
        lblInput->setText(prompt);
    };
    auto prompt = [this](const QString& text) { lblInput->setText(text); };
    // Which of the field combo, the text box and the value combo show.
    auto showControls = [this](bool field, bool text, bool value) {
        cmbField->setVisible(field);
        txtEdit->setVisible(text);
        cmbEdit->setVisible(value);
    };
    auto tickList = [this, &showControls] {
        ApplyTallLayout();
        showControls(false, false, false);
        lstBox->setVisible(true);
    };
    auto messageAsNumber = [&message] { return static_cast<long>(core::LeadingInteger(message)); };

    switch (lType) {
    case kModeText:
        prompt(Utf8("请输入相应的信息"));
        cmbField->setVisible(false);
        break;
    case kModePassword:
        texts(Utf8("请输入密码"), message);
        showControls(false, true, false);
        txtEdit->setEchoMode(QLineEdit::Password);
        break;
    case kModeBatchEdit:
        prompt(Utf8("请选择对应的字段信息进行批量修改"));
        showControls(true, false, true);
        mlngGridType = messageAsNumber();
        break;
    case kModeRateType:
    case kModeEmpMan: {
        const QString caption = lType == kModeRateType ? Utf8("请选择计费方法") : Utf8("请选择领料人");
        texts(caption, caption);
        showControls(false, false, true);
        mdlSystem::LoadCmbList(cmbEdit, lType == kModeRateType ? QStringLiteral("ratetype") : QStringLiteral("empman"),
                               true, 0);
        break;
    }
    case kModeQuantity:
    case kModeShiftStart:
    case kModeData:
        if (lType == kModeQuantity)
            texts(Utf8("请输入数量"), Utf8("请选择消费数量"));
        else if (lType == kModeShiftStart)
            texts(Utf8("设置当班时间段"), Utf8("请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 "
                                               "第二天的  01:59:59"));
        else
            prompt(Utf8("请输入数据"));
        showControls(false, true, false);
        txtEdit->setText(message);
        break;
    case kModeColor:
        texts(message, message);
        showControls(false, false, false);
        lstBox->setVisible(true);
        mlngGridType = messageAsNumber();
        mstrMsg = message;
        break;
    case kModeExportColumns:
        prompt(Utf8("请选择要导出的字段,在下面输入每行的列数"));
        showControls(true, true, false);
        mlngGridType = messageAsNumber();
        break;
    case kModeDeleteBill:
    case kModeGiftBill:
        if (lType == kModeDeleteBill)
            texts(Utf8("删除单据"), Utf8("请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！"));
        else
            texts(Utf8("赠单消费"), Utf8("请选择用户，并在下面输入密码！需要有管理员权限才能赠单！"));
        showControls(true, true, false);
        lstBox->setVisible(false);
        txtEdit->setEchoMode(QLineEdit::Password);
        if (lType == kModeGiftBill)
            txtEdit->clear();
        LoadUsersIntoField();
        admin::SetComboText(*cmbField, message);
        break;
    case kModeFont:
        prompt(Utf8("请选择字体"));
        showControls(true, false, true);
        LoadFont(strMsg);
        break;
    case kModeHiddenBillTypes:
        texts(Utf8("隐藏下拉订单列表"), Utf8("选择不想显示的订单形式"));
        tickList();
        LoadOrderTypes();
        break;
    case kModeCheckFields:
        texts(Utf8("设置校验字段"), Utf8("请设置需要校验的字段"));
        tickList();
        LoadGridFields(false, message);
        break;
    case kModeSecretFields:
        texts(Utf8("设置保密字段"), Utf8("管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，"
                                         "而不能查看他人录入资料的保密字段信息"));
        tickList();
        LoadGridFields(true, message);
        break;
    case kModeStrictFields:
        texts(Utf8("设置严管字段"), Utf8("管理员将不受此严管字段限制，一般操作员只能在新增的时候录入严管字段的信息，"
                                         "无法修改严管字段信息"));
        tickList();
        LoadGridFields(true, message);
        break;
    case kModeOpinion:
        texts(Utf8("请输入评审意见"), Utf8("请输入评审意见"));
        showControls(false, false, true);
        LoadOpinions(message);
        break;
    case kModeVendor:
        texts(Utf8("请选择供应商"), Utf8("请选择供应商"));
        showControls(false, false, true);
        LoadVendors();
        break;
    case kModeFlow:
        texts(Utf8("请选择审核流程"), Utf8("请选择审核流程"));
        showControls(false, false, true);
        LoadFlows();
        break;
    case kModePermTemplate:
        texts(Utf8("请选择权限模板"), Utf8("请选择权限模板"));
        showControls(false, false, true);
        LoadTemplates();
        break;
    default:
        break; // 1, 8 and any other number: the design layout
    }
    txtEdit->setSelection(0, static_cast<int>(txtEdit->text().size()));
}

// The accounts of the account set (groups left out), the last choice restored.
void dlgInput::LoadUsersIntoField() {
    QString positionSetting = objectName() + cmbField->objectName();
    mdlControl::LoadComboListBySql(cmbField, &core::AccountSetDb(),
                                   QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                                   QStringLiteral("Name"), positionSetting, true);
}

// The message is the widget whose font is shown: bold or regular, and its
// size in points.
void dlgInput::LoadFont(const QVariant& strMsg) {
    const auto* widget = qobject_cast<const QWidget*>(qvariant_cast<QObject*>(strMsg));
    if (!widget)
        core::RaiseNoObject();
    const QFont font = widget->font();
    cmbField->clear();
    cmbField->addItem(Utf8("常规"));
    cmbField->addItem(Utf8("粗体"));
    cmbField->setCurrentIndex(font.bold() ? 1 : 0);
    mdlSystem::LoadCmbFontSize(*cmbEdit);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    admin::SetComboText(*cmbEdit, QString::number(points));
}

void dlgInput::AddTickItem(const QString& text, long itemData, bool ticked) {
    auto* item = new QListWidgetItem(text, lstBox); // owned by the list
    item->setData(Qt::UserRole, static_cast<int>(itemData));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Every bill type of the configuration, the hidden ones ticked.
void dlgInput::LoadOrderTypes() {
    const platform::db::RecordsetPtr rs = core::OpenRows(
        core::RequireDb(core::gDbSys.get()), QStringLiteral("Select * From OrderList  Order By SoftID,ID"));
    for (; !rs->Eof(); rs->MoveNext())
        AddTickItem(core::ValueText(rs->Value(QStringLiteral("Name"))),
                    core::IntegerOf(rs->Value(QStringLiteral("ID"))),
                    core::NumberOf(rs->Value(QStringLiteral("IsHide"))) != 0);
}

// The columns of the grid type as "key|caption", those listed in the message
// ticked. A key is listed when it stands between bars: with "A|B|" the keys
// A and B are ticked and AB is not.
void dlgInput::LoadGridFields(bool inOrder, const QString& message) {
    QString sql = QStringLiteral("Select * From GridDisp  Where GridType=") + QString::number(mlngGridType);
    if (inOrder)
        sql += QStringLiteral(" Order By OrderNo");
    const platform::db::RecordsetPtr rs = core::OpenRows(core::RequireDb(core::gDbSys.get()), sql);
    const QString listed = QLatin1Char('|') + message + QLatin1Char('|');
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString key = core::ValueText(rs->Value(QStringLiteral("Key")));
        AddTickItem(key + QLatin1Char('|') + core::ValueText(rs->Value(QStringLiteral("Caption"))),
                    core::IntegerOf(rs->Value(QStringLiteral("ID"))),
                    listed.contains(QLatin1Char('|') + key + QLatin1Char('|')));
    }
}

// The opinions of the drop-down list, the first one chosen, or the last one
// equal to the message when there is one. Without any opinion there is
// nothing to choose: the set-up fails.
void dlgInput::LoadOpinions(const QString& message) {
    cmbEdit->clear();
    mdlSystem::LoadCmbList(cmbEdit, QStringLiteral("AuthCont"), true, 0);
    if (cmbEdit->count() == 0)
        throw platform::AppError(kInvalidPropertyValue, Utf8("无效的属性值"));
    cmbEdit->setCurrentIndex(0);
    if (message.isEmpty())
        return;
    for (int i = cmbEdit->count() - 1; i >= 0; --i) {
        if (cmbEdit->itemText(i) == message) {
            cmbEdit->setCurrentIndex(i);
            return;
        }
    }
}

void dlgInput::LoadVendors() {
    QString positionSetting = objectName() + cmbEdit->objectName();
    mdlControl::LoadComboListBySql(cmbEdit, &core::AccountSetDb(),
                                   QStringLiteral("Select ID, Code,Name From Pub_Vender   Order By OrderNo"),
                                   QStringLiteral("Name"), positionSetting, true);
}

// The flows of the record type (mlngGridType) that the logged-in user may
// start. Nothing is chosen at first.
void dlgInput::LoadFlows() {
    cmbEdit->clear();
    platform::db::DbGate11& db = core::AccountSetDb();
    try {
        for (const core::StartableFlow& flow : core::FlowsUserMayStart(db, mlngGridType, core::gUserName))
            cmbEdit->addItem(flow.name, static_cast<int>(flow.id));
    } catch (const platform::AppError&) {
        // A query that fails leaves the list as it was, as every list of
        // the account set's rows does.
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadFlows"));
    }
    cmbEdit->setCurrentIndex(-1);
}

// The accounts marked as permission templates. Nothing is chosen at first:
// confirming then means "no template".
void dlgInput::LoadTemplates() {
    cmbEdit->clear();
    QString noPosition;
    mdlControl::LoadComboListBySql(cmbEdit, &core::AccountSetDb(),
                                   QStringLiteral("Select * From Sys_Users Where IsTemp=1"), QStringLiteral("Name"),
                                   noPosition, false);
}
