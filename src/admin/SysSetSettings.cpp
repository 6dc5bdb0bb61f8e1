// The system options dialog's loading and storing of its options: the
// one-control options through their table, the connection settings, the
// billing rules, then the reload of the option globals.
#include "dlgSysSet.h"

#include "HotelBillingParms.h"
#include "SysSetOptions.h"
#include "clsPrint.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/PasswordText.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlColor.h"
#include "lists/LanguageLayer.h"
#include "lists/LoadCmbList.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "startup/AccountSetParameters.h"
#include "startup/mdlSoftParm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <utility>
#include <vector>

namespace {

using admin::sysset::Option;
using admin::sysset::Store;

// Section of the ini file that holds the DBType, DBSource, DBUser, DBPwd and DBProj keys; loading
// and saving must name the same one.
const QString kDBSet = QStringLiteral("DBSet");

bool IsPrintEdition() { return core::gSoftID == 21 || core::gSoftID == 22; }

// Asked both when loading and when saving. In other editions the printing controls are not loaded,
// so storing them would replace saved values with whatever the controls start with.
bool Applies(const Option& option) { return !option.printEditionsOnly || IsPrintEdition(); }

// The position in this array is what the ImgPath option stores, 0 to 4, so entries must not be
// reordered or removed from the middle.
const char* const kImgPaths[] = {"材料类别", "姓名/材料类别", "姓名_出生日期", "ID/材料类别", "材料类别/ID"};

} // namespace

// Expects the pages to be built already, since the controls are looked up by name. An exception
// ends the loading at that point and is logged, leaving the remaining controls as they were.
void dlgSysSet::InitSetting() {
    using namespace admin::sysset;
    try {
        // Not tied to a control in the table: the value is kept in mstrKey and written back by
        // SaveSysSetting.
        mstrKey = mdlReg::GetRegSetting(QStringLiteral("SysKey"), QStringLiteral("01K")).toString();
        BuildTree();
        InitFilePathGrid();
        LoadConnection();
        LoadBillingPage();

        // The lists first, so the options can choose from them.
        const auto list = [this](const char* control, const char* field) {
            mdlSystem::LoadCmbList(findChild<QComboBox*>(QString::fromLatin1(control)), QString::fromLatin1(field),
                                   true, 0);
        };
        list("cmbCK", "CKSet");
        list("cmbDept", "DepartMent");
        list("cmbDftPriceType", "DftPriceType");
        if (auto* imgPath = findChild<QComboBox*>(QStringLiteral("cmbImgPath"))) {
            // Clearing first keeps the entries from doubling when the method runs again.
            imgPath->clear();
            for (const char* path : kImgPaths)
                imgPath->addItem(QString::fromUtf8(path));
        }
        // Has to precede the option loop too, because cmbPrint(0) and cmbPrint(1) receive their
        // stored printer names there.
        if (IsPrintEdition()) {
            for (int i = 0; i < 2; ++i)
                admin::Print().LoadCmbPrint(findChild<QComboBox*>(QStringLiteral("cmbPrint(%1)").arg(i)));
            InitPrintGrid();
        }

        for (const Option& option : Options()) {
            if (!Applies(option))
                continue;
            // A position out of range is logged under its stored key and the loop goes on, so one
            // bad value does not keep the other options from loading.
            if (!LoadControl(*this, option))
                mdlFile::WriteErrorLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"),
                                       QStringLiteral("%1: 无效的选项位置").arg(StoreKey(option)));
        }
        // Loading an unchecked chkPrintAfter into an unchecked box sends no toggled signal, so the
        // rule is applied explicitly here.
        ApplyPrintAfterRule();
        mdlReg::SetLanCtrl(*treeNavigate, objectName() + treeNavigate->objectName(),
                           QStringLiteral("系统选项-操作导航"));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"),
                               core::CurrentError().Description);
    }
}

// The connection settings as stored for the next start, which is what Apply
// writes: in stand-alone mode gDBSource holds the open file, and the
// connection globals keep the open connections' values until the next start.
void dlgSysSet::LoadConnection() {
    clsIniFile& ini = core::SysIniFile();
    const auto stored = [&](const char* key, const QString& fallback) {
        return ini.ReadStringEx(kDBSet, QString::fromLatin1(key), fallback).toString();
    };
    // Only 1 selects the network version; 0, 2 or text without a leading number fall back to
    // stand-alone.
    optVersion[core::LeadingInteger(stored("DBType", QStringLiteral("0"))) == 1 ? 1 : 0]->setChecked(true);
    txtServer->setText(stored("DBSource", QStringLiteral("127.0.0.1")));
    txtUserName->setText(stored("DBUser", QStringLiteral("sa")));
    // Reverses the encoding done in SaveDBSet; the two must stay a pair.
    txtPwd->setText(mdlString::DecodePwd(stored("DBPwd", QString())));
    txtDBName->setText(stored("DBProj", platform::sys::ProgramName() + QStringLiteral("_mgr")));
    // Needed when the chosen button was already checked, since setChecked then sends no signal.
    ApplyVersionRule();
}

void dlgSysSet::LoadBillingPage() {
    // Refreshes the billing arrays first, so the page shows stored values and not those left from
    // an earlier load.
    admin::LoadHotelBillingParms();
    // Indexes without a box are skipped, so the count may exceed the boxes on the page.
    for (int i = 0; i < admin::kHotelJFParmCount; ++i)
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("txtJF(%1)").arg(i)))
            box->setText(admin::gHotelJFParm[std::size_t(i)]);
    for (int i = 0; i < admin::kHotelJFFlagCount; ++i)
        if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkJF(%1)").arg(i)))
            box->setChecked(admin::gHotelJFFlag[std::size_t(i)] != 0);
}

// The connection settings take effect at the next start: the connection
// globals keep describing the connections that are open now (server backups
// and the account-set tools use them).
void dlgSysSet::SaveDBSet() {
    // DBType is not among the values written here; SaveSysSetting stores it.
    clsIniFile& ini = core::SysIniFile();
    // Each connection value is written on its own, and the open connections
    // are not touched either way: a server the file refuses keeps the old one,
    core::PassOver([&] { ini.WriteString(kDBSet, QStringLiteral("DBSource"), txtServer->text().trimmed()); });
    // a refused user name keeps the old one,
    core::PassOver([&] { ini.WriteString(kDBSet, QStringLiteral("DBUser"), txtUserName->text().trimmed()); });
    // a refused password keeps the old one,
    core::PassOver([&] {
        // Trimmed before encoding, so blanks at either end are not part of the stored password.
        ini.WriteString(kDBSet, QStringLiteral("DBPwd"), mdlString::EncodePwd(txtPwd->text().trimmed()));
    });
    // and a refused database name keeps the old one.
    core::PassOver([&] { ini.WriteString(kDBSet, QStringLiteral("DBProj"), txtDBName->text().trimmed()); });
}

// Saves the user options first and the account-set parameters last. These steps share no
// transaction: when SaveSysParm fails, the settings, DBType, colors and print grid before it are
// already written, which is why the message speaks of the parameters only.
bool dlgSysSet::SaveSysSetting() {
    using namespace admin::sysset;
    try {
        for (const Option& option : Options()) {
            if (option.store != Store::Settings || !Applies(option))
                continue;
            const QVariant value = StoredValue(*this, option);
            // An invalid value means nothing to write, so the stored setting stays as it is.
            if (value.isValid())
                mdlReg::SaveRegSetting(StoreKey(option), value);
        }
        core::SysIniFile().WriteString(kDBSet, QStringLiteral("DBType"),
                                       optVersion[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        mdlReg::SaveRegSetting(QStringLiteral("SysKey"), mstrKey);
        mdlColor::SaveGridColor(*grdColor, startup::gTableColor, startup::gColorObjID);
        if (IsPrintEdition())
            SavePrintGrid();
        if (!SaveSysParm()) {
            // The connection is tested again because its absence is one of the reasons SaveSysParm
            // returns false.
            const QString reason = core::gDbAdo ? core::gDbAdo->ErrorText() : QString();
            platform::ui::MsgBox(QStringLiteral("帐套参数保存失败，帐套参数都没有修改！") +
                                     (reason.isEmpty() ? QString() : QStringLiteral("\n错误信息：") + reason),
                                 platform::ui::vbExclamation);
            return false;
        }
        // The globals are reloaded only after both stores are written; done earlier, they would
        // pick up the old values.
        mdlSystem::LoadSysSetting();
        mdlSystem::InitParmSet();
        admin::LoadHotelBillingParms();
        QCoreApplication::processEvents();
        return true;
    } catch (...) {
        // Fetched once, so the log and the message carry the same text.
        const QString description = core::CurrentError().Description;
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveSysSetting"), QStringLiteral("ndParent"), description);
        platform::ui::MsgBox(QStringLiteral("系统选项保存失败：") + description, platform::ui::vbExclamation);
        return false;
    }
}

// All or nothing: the values are collected from the controls first, then written in one
// transaction, and the cached parameters follow only after the commit. False means the caller has
// to report the failure.
bool dlgSysSet::SaveSysParm() {
    using namespace admin::sysset;
    if (!core::gDbAdo)
        return false;
    std::vector<std::pair<QString, QString>> values;
    for (const Option& option : Options()) {
        if (option.store != Store::Parameters)
            continue;
        const QVariant value = StoredValue(*this, option);
        // Parameters are kept as text, so a checked box goes out as "1" and position 2 as "2".
        if (value.isValid())
            values.emplace_back(StoreKey(option), value.toString());
    }
    // The billing boxes exist in other editions as well, but only a front desk edition writes
    // them.
    if (admin::IsFrontDeskEdition(core::gSoftID)) {
        for (int i = 0; i < admin::kHotelJFParmCount; ++i)
            if (auto* box = findChild<QLineEdit*>(QStringLiteral("txtJF(%1)").arg(i)))
                values.emplace_back(admin::HotelJFParmCode(i), box->text());
        for (int i = 0; i < admin::kHotelJFFlagCount; ++i)
            if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkJF(%1)").arg(i)))
                values.emplace_back(admin::HotelJFFlagCode(i), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }

    platform::db::DbGate11& db = *core::gDbAdo;
    platform::db::Transaction transaction(db);
    // Declared after the transaction and therefore destroyed before it, so its scope lies within
    // the transaction's.
    platform::db::StatementsFailTogether together(db);
    // If the transaction did not open, the loop stops before its first write.
    bool stored = transaction.IsOpen();
    for (const auto& [code, value] : values) {
        if (!stored)
            break;
        stored = mdlSystem::SaveParmValueEx(db, code, value);
    }
    // Commit is tried only if every value was saved.
    if (!stored || !transaction.Commit())
        return false;
    // Updated after the commit, so gDicParmSet does not take over values the database failed to
    // keep.
    for (const auto& [code, value] : values)
        startup::gDicParmSet.insert(code, value);
    return true;
}
