// The system options dialog opened from the main window as the user does:
// every option loaded, applied to its store and shown again on reopening,
// the page tree, the grids, the connection test and the administrator gate.
#include "support/PgTestServer.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "admin/HotelBillingParms.h"
#include "admin/clsPrint.h"
#include "admin/dlgSysSet.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/PasswordText.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlColor.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "shell/mdlNav.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace systemoptions_test {

using testsupport::MainWindowSession;

// Gives the first column of the first row. A failed query or an empty result gives an invalid
// QVariant, which converts to 0 or to empty text.
QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    const auto rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// Reads the table itself and not the program's globals, so it shows what was really stored. A
// missing code and an empty value both come back as empty text.
QString Parameter(const QString& code) {
    return Scalar(QStringLiteral("Select [Value] From Pub_ParmSet Where Code=?"), {code}).toString();
}

// A control's value as the user sees it: a check box 0 or 1, a fixed list
// or an option group "name(i)" its position, any other box its text.
QString ValueOf(QWidget& dialog, const QString& name) {
    // findChild matches on type and object name together, so the control's type decides which
    // branch answers.
    if (auto* box = dialog.findChild<QCheckBox*>(name))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* combo = dialog.findChild<QComboBox*>(name))
        return combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex());
    if (auto* edit = dialog.findChild<QLineEdit*>(name))
        return edit->text();
    for (int i = 0; auto* option = dialog.findChild<QRadioButton*>(name + QStringLiteral("(%1)").arg(i)); ++i)
        if (option->isChecked())
            return QString::number(i);
    return QStringLiteral("<none>");
}

// The counterpart of ValueOf: it takes values in the same form, so one table can drive both
// entering and checking. Any text but "1" clears a check box.
void Enter(QWidget& dialog, const QString& name, const QString& value) {
    if (auto* box = dialog.findChild<QCheckBox*>(name)) {
        box->setChecked(value == QLatin1String("1"));
    } else if (auto* combo = dialog.findChild<QComboBox*>(name)) {
        // An editable box takes the text as typed, while a fixed list takes a position, so "3"
        // selects its fourth entry.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(value.toInt());
    } else if (auto* edit = dialog.findChild<QLineEdit*>(name)) {
        edit->setText(value);
    } else if (auto* option = dialog.findChild<QRadioButton*>(name + QStringLiteral("(%1)").arg(value))) {
        // The value is part of the button's name: optEnter with "2" looks for optEnter(2). A
        // position that does not exist therefore ends in the failure below.
        option->setChecked(true);
    } else {
        // ADD_FAILURE does not stop the test, so a loop over many options reports each missing
        // control by name.
        ADD_FAILURE() << "no control " << name.toStdString();
    }
}

// The logged-in user stops being an administrator.
void Demote() {
    // Only the permission entries in memory are replaced, not the database. UserID and MsgID are
    // filled in before Key() is asked for, because the entry is filed under that key.
    for (const long command : {1073L, 1249L}) {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = command;
        perm.PermString = QStringLiteral("XXXXXXXXXXXXXXX");
        security::gDicPerm.insert(perm.Key(), perm);
    }
}

// Opens the dialog by its menu command on either engine and undoes the process-wide settings that
// a test may have replaced. The dialogs belong to the program's windows; the tests hold plain
// pointers to them.
class SystemOptions : public testsupport::MainWindowOnEngines {
protected:
    void TearDown() override {
        mdlColor::ResetColorChooser();
        admin::ResetPrint();
        core::gSoftID = mEdition;
    }

    // Returns null when no such window is open, for example when the command was refused, so
    // callers test the pointer before using it.
    dlgSysSet* Open() {
        session->Pick(shell::Command::SystemOptions);
        return MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet"));
    }
    // Cancels first and lets the events settle, so that the window found afterwards is a new one
    // that has loaded its values from the stores. The caller must go on with the returned pointer
    // and drop the old one.
    dlgSysSet* Reopen(dlgSysSet* open) {
        open->cmdCancel_Click();
        MainWindowSession::Settle();
        return Open();
    }

    // Initialised when the fixture object is built, before SetUp and the test body, so it holds
    // the edition from before any change.
    long mEdition = core::gSoftID;
};

QV_ON_BOTH_ENGINES(BothEngines, SystemOptions);

// Where an option is kept: the registry settings, the Pub_ParmSet table of the account set, or the
// DBSet section of the system ini file. StoredText reads each of them back.
enum class Store { Settings, Parameters, DBSet };

// One option's way from the control to its store and back. The three texts may differ:
// txtSoftVerDB is entered as "12版" but stored and shown as "12", and optImgSaveMode is stored as
// "1" but shown as "0".
struct OptionCase {
    const char* control;
    const char* entered;
    Store store;
    const char* key;
    const char* stored; // "*" : the password entered, encoded
    const char* shown;  // after Apply and reopening
};

// Every option of the dialog in edition 4 (the print options of the front
// desk are the editions' own test below).
const OptionCase kOptions[] = {
    {"chkShowRemind", "1", Store::Settings, "ShowRemind4", "1", "1"},
    {"chkRemindMinutes", "1", Store::Settings, "ShowRemindMinutesFlag4", "1", "1"},
    {"txtRemindMinutes", "15", Store::Settings, "RemindMinutes4", "15", "15"},
    {"chkShowSysIcon", "0", Store::Settings, "ShowSysIcon", "0", "0"},
    {"optEnter", "2", Store::Settings, "KeyEnter", "2", "2"},
    {"chkAllowAppend", "1", Store::Settings, "KeyDownAppend", "1", "1"},
    {"cmbCK", " 总仓 ", Store::Settings, "DftCK", "总仓", "总仓"},
    {"cmbDept", " 销售部 ", Store::Settings, "CurDept", "销售部", "销售部"},
    {"chkAutoCKTip(0)", "0", Store::Settings, "AutoCKTip", "0", "0"},
    {"cmbDftPriceType", "3", Store::Settings, "DftPriceType", "3", "3"},
    {"chkAutoLog", "0", Store::Settings, "AutoLog", "0", "0"},
    {"chkNeedAudit", "0", Store::Parameters, "NeedAudit", "0", "0"},
    {"chkAuditSame", "1", Store::Parameters, "AuditSame", "1", "1"},
    {"chkAllowSameMakeOrder", "0", Store::Parameters, "AllowSameMakeOrder", "0", "0"},
    {"chkAllowFKCJZ", "0", Store::Parameters, "AllowFKCJZ", "0", "0"},
    {"chkAllowZeroKC", "1", Store::Parameters, "AllowZeroKC", "1", "1"},
    {"chkTHAutoCalcDD", "0", Store::Parameters, "THAutoCalcDD", "0", "0"},
    {"chkAutoBuildLLD", "1", Store::Parameters, "AutoBuildLLD", "1", "1"},
    {"txtCess", "17", Store::Parameters, "Cess", "17", "17"},
    {"chkOnlySeeMe", "1", Store::Parameters, "OnlySeeMe", "1", "1"},
    {"chkYYCheck", "1", Store::Parameters, "YYCheck", "1", "1"},
    {"chkDelState", "1", Store::Parameters, "DelState", "1", "1"},
    {"chkPrintOne", "1", Store::Parameters, "PrintOne", "1", "1"},
    {"chkPrintFlagAuth", "1", Store::Parameters, "PrintFlagAuth", "1", "1"},
    {"chkUseSysGDept", "1", Store::Parameters, "UseSysUGruopDept", "1", "1"},
    {"chkUseDftDept", "1", Store::Parameters, "UseDftDept", "1", "1"},
    {"chkOnlySeeDept", "1", Store::Parameters, "OnlySeeDept", "1", "1"},
    {"chkOnlyOperMe", "1", Store::Parameters, "OnlyOperMe", "1", "1"},
    {"chkPrintExec", "1", Store::Parameters, "PrintExec", "1", "1"},
    {"cmbBarCodeMode", "FFWWWWWEEEEEC", Store::Parameters, "StrBarCodeMode", "FFWWWWWEEEEEC", "FFWWWWWEEEEEC"},
    {"txtSoftVerDB", "12版", Store::Parameters, "SoftVerDB", "12", "12"},
    {"txtSoftVerPath", " \\\\srv\\up ", Store::Parameters, "SoftVerPath", " \\\\srv\\up ", " \\\\srv\\up "},
    {"txtSoftVerUser", "升级员", Store::Parameters, "SoftVerUser", "升级员", "升级员"},
    {"txtSoftVerPwd", "up密码9", Store::Parameters, "SoftVerPwd", "*", "up密码9"},
    {"txtZDDays", "abc", Store::Parameters, "ZDDays", "0", "0"},
    {"txtWHDays", "25", Store::Parameters, "WHDays", "25", "25"},
    {"chkUseZRDaysLY", "1", Store::Parameters, "UseZRDaysLY", "1", "1"},
    {"chkUseZRDaysWH", "1", Store::Parameters, "UseZRDaysWH", "1", "1"},
    {"txtMoneyDecimalLen", "3", Store::Parameters, "MoneyLen", "3", "3"},
    {"txtAmountDecimalLen", "4", Store::Parameters, "AmountLen", "4", "4"},
    {"optGoodsPriceCalcType", "2", Store::Parameters, "GoodsPriceCalcType", "2", "2"},
    // The working picture mode always starts in file mode.
    {"optImgSaveMode", "1", Store::Parameters, "ImgSaveMode", "1", "0"},
    {"txtServerFTP", "ftp.example.cn", Store::Parameters, "ServerFTP", "ftp.example.cn", "ftp.example.cn"},
    {"txtServerHttp", "http://img.example.cn", Store::Parameters, "ServerHTTP", "http://img.example.cn",
     "http://img.example.cn"},
    {"txtFtpUser", "图片", Store::Parameters, "FtpUser", "图片", "图片"},
    {"txtFtpPwd", "ftp密码1", Store::Parameters, "FtpPwd", "*", "ftp密码1"},
    {"cmbImgPath", "4", Store::Parameters, "ImgPath", "4", "4"},
    {"txtServerSharePath", "\\\\share\\files", Store::Parameters, "ServerSharePath", "\\\\share\\files",
     "\\\\share\\files"},
    {"chkUseServerShare", "1", Store::Parameters, "UseServerShare", "1", "1"},
    {"chkFileSaveDB", "1", Store::Parameters, "FileSaveToDB", "1", "1"},
    {"optVersion", "1", Store::DBSet, "DBType", "1", "1"},
    {"txtServer", " 10.0.0.5,5432 ", Store::DBSet, "DBSource", "10.0.0.5,5432", "10.0.0.5,5432"},
    {"txtUserName", " qvadmin ", Store::DBSet, "DBUser", "qvadmin", "qvadmin"},
    {"txtPwd", "库密码1", Store::DBSet, "DBPwd", "*", "库密码1"},
    {"txtDBName", " qv_mgr2 ", Store::DBSet, "DBProj", "qv_mgr2", "qv_mgr2"},
};

QString StoredText(Store store, const QString& key) {
    switch (store) {
    case Store::Settings: return mdlReg::GetRegSetting(key, QStringLiteral("<none>")).toString();
    case Store::Parameters: return Parameter(key);
    case Store::DBSet:
        return core::SysIniFile().ReadStringEx(QStringLiteral("DBSet"), key, QStringLiteral("<none>")).toString();
    }
    // Reached only with a value outside the enumeration, since the switch handles its three
    // enumerators.
    return QString();
}

// Enters the whole table before a single Apply, then compares the stores, the globals and a
// reopened dialog in turn. An option that writes over another's key, or is lost on the way, shows
// up in one of these passes.
TEST_P(SystemOptions, EveryOptionIsStoredOnApplyAndShownOnReopening) {
    // Kept in edition 4: the front desk's printing options.
    mdlReg::SaveRegSetting(QStringLiteral("PrinterDftNamePre"), QStringLiteral("旧打印机"));
    mdlReg::SaveRegSetting(QStringLiteral("PrintAfter"), 1);
    // The table enters another server and type, so the present values are kept to show later that
    // the globals did not follow.
    const QString openSource = core::gDBSource;
    const long openType = core::gDBType;

    dlgSysSet* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ValueOf(*options, QStringLiteral("chkNeedAudit")), QStringLiteral("1")) << "the template's value";
    // The default of 22 matters below: the table enters "abc" here, and the 0 expected afterwards
    // can come neither from this default nor from the text left as it was.
    EXPECT_EQ(ValueOf(*options, QStringLiteral("txtZDDays")), QStringLiteral("22")) << "a missing code reads 22";
    // findChild pays no heed to visibility, so controls on pages not currently shown are filled as
    // well.
    for (const OptionCase& option : kOptions)
        Enter(*options, QString::fromLatin1(option.control), QString::fromUtf8(option.entered));
    // The table set only chkAutoCKTip(0); its twin must have followed without being touched.
    EXPECT_EQ(ValueOf(*options, QStringLiteral("chkAutoCKTip(1)")), QStringLiteral("0")) << "one option shown twice";
    // Page keys run one ahead of the tab positions: 04K is tab 3. Apply has to remember this page,
    // which is checked first in SysKey and then on reopening.
    options->treeNavigate_NodeClick(options->treeNavigate->Nodes().Item(QStringLiteral("04K")));
    options->cmbFontSize->setEditText(QStringLiteral("16"));

    // The checks below mean nothing if Apply failed, hence the assertion; the dialog's messages
    // are printed to tell why.
    ASSERT_TRUE(options->cmdApply_Click()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_TRUE(options->isVisible()) << "Apply keeps the dialog open";
    for (const OptionCase& option : kOptions) {
        const QString key = QString::fromLatin1(option.key);
        const QString stored = StoredText(option.store, key);
        // An encoded password is not compared with a fixed text. It must differ from what was
        // typed and decode back to it.
        if (QLatin1String(option.stored) == QLatin1String("*")) {
            EXPECT_NE(stored, QString::fromUtf8(option.entered)) << key.toStdString() << " is not kept in the clear";
            EXPECT_EQ(mdlString::DecodePwd(stored), QString::fromUtf8(option.entered)) << key.toStdString();
        } else {
            // Shows which texts are trimmed: the stock name loses its outer blanks, while the
            // update path keeps them.
            EXPECT_EQ(stored, QString::fromUtf8(option.stored)) << key.toStdString();
        }
    }
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("SysKey"), QString()).toString(), QStringLiteral("04K"));
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("grdFontSize"), QString()).toString(), QStringLiteral("16"));
    // The two values saved before opening must come through Apply unchanged, since this edition
    // has no page for them.
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("PrinterDftNamePre"), QString()).toString(),
              QStringLiteral("旧打印机"));
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("PrintAfter"), 0).toInt(), 1);
    EXPECT_EQ(Parameter(admin::HotelJFParmCode(0)), QStringLiteral("06:00")) << "no billing rules in edition 4";

    // The option globals are read again at once; the connection ones at the
    // next start, since the open connections are still the old ones.
    EXPECT_EQ(core::gRemindMinutes, 15);
    EXPECT_EQ(core::gKeyEnter, 2);
    EXPECT_EQ(core::gDftCK, QStringLiteral("总仓"));
    EXPECT_EQ(startup::gNeedAudit, 0);
    EXPECT_EQ(startup::gZDDays, 0);
    EXPECT_DOUBLE_EQ(startup::gCess, 17);
    EXPECT_EQ(startup::gFtpPwd, QStringLiteral("ftp密码1"));
    EXPECT_EQ(startup::gSoftVerPwd, QStringLiteral("up密码9"));
    EXPECT_EQ(core::gDBSource, openSource);
    EXPECT_EQ(core::gDBType, openType);

    options = Reopen(options);
    ASSERT_NE(options, nullptr);
    // Compares with the shown column, not the stored one, so passwords are expected decoded and
    // the picture mode back at 0.
    for (const OptionCase& option : kOptions)
        EXPECT_EQ(ValueOf(*options, QString::fromLatin1(option.control)), QString::fromUtf8(option.shown))
            << option.control;
    EXPECT_EQ(ValueOf(*options, QStringLiteral("chkAutoCKTip(1)")), QStringLiteral("0"));
    // The box holds the decoded password as its text, so the echo mode is what keeps it off the
    // screen.
    EXPECT_EQ(options->findChild<QLineEdit*>(QStringLiteral("txtFtpPwd"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(options->findChild<QLineEdit*>(QStringLiteral("txtSoftVerPwd"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(options->TabMain->currentIndex(), 3) << "the page last applied";
    EXPECT_EQ(options->lblCaption->text(), QStringLiteral("操作设置"));
    EXPECT_EQ(options->cmbFontSize->currentText(), QStringLiteral("16"));
    options->cmdCancel_Click();
}

// A parameter the database refuses: the user is told, the dialog stays open
// and no parameter is changed; once the refusal is gone OK stores and closes.
TEST_P(SystemOptions, AParameterRefusedLeavesEveryParameterAsItWasAndTheDialogOpen) {
    // The two engines need different means to make the same parameter fail, so the statement is
    // chosen by the type of the open connection.
    const bool server = core::gDbAdo->DBType == 1;
    // On the server a check constraint refuses the one text under ServerFTP. On the file engine a
    // trigger answers that insert with a second one that reuses the smallest ParmID, and the clash
    // of IDs makes the whole statement fail. Other parameters and other texts pass in both cases.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        server ? QStringLiteral("Alter Table Pub_ParmSet Add Constraint RefuseFtp Check (Code <> 'ServerFTP' Or "
                                "Cast([Value] As varchar(50)) <> '拒绝')")
               : QStringLiteral("Create Trigger RefuseFtp Before Insert On Pub_ParmSet When NEW.Code = 'ServerFTP' "
                                "And NEW.[Value] = '拒绝' Begin Insert Into Pub_ParmSet (ParmID, Code) "
                                "Select Min(ParmID), 'dup' From Pub_ParmSet; End")))
        << core::gDbAdo->ErrorText().toStdString();
    dlgSysSet* options = Open();
    ASSERT_NE(options, nullptr);
    // A harmless change goes along with the refused one. That NeedAudit still reads "1" afterwards
    // shows that the save is undone as a whole.
    Enter(*options, QStringLiteral("chkNeedAudit"), QStringLiteral("0"));
    Enter(*options, QStringLiteral("txtServerFTP"), QStringLiteral("拒绝"));
    // The answer is queued before the click, because the message box comes up while cmdOK_Click is
    // still running.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    options->cmdOK_Click();
    MainWindowSession::Settle();
    // Asserted before at(0) is read, which needs at least one message.
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    // Only the beginning is compared, since the text after it may differ between engines.
    EXPECT_TRUE(session->Ui().Messages().at(0).startsWith(QStringLiteral("帐套参数保存失败，帐套参数都没有修改！")))
        << session->Ui().Messages().at(0).toStdString();
    // Comparing the pointers shows that it is the same window and not one opened anew.
    EXPECT_EQ(MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet")), options) << "still open";
    EXPECT_EQ(Parameter(QStringLiteral("NeedAudit")), QStringLiteral("1")) << core::gDbAdo->ErrorText().toStdString();
    // Counts rows, because Parameter would give empty text both for a missing row and for an empty
    // value.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet Where Code='ServerFTP'")).toInt(), 0);

    // The constraint or trigger is still in place, but this text does not match it. The check box
    // was not touched again, so the "0" stored below also shows that the dialog kept its entries
    // after the failure.
    Enter(*options, QStringLiteral("txtServerFTP"), QStringLiteral("ftp.example.cn"));
    options->cmdOK_Click();
    MainWindowSession::Settle();
    EXPECT_EQ(MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet")), nullptr);
    EXPECT_EQ(Parameter(QStringLiteral("NeedAudit")), QStringLiteral("0"));
    EXPECT_EQ(Parameter(QStringLiteral("ServerFTP")), QStringLiteral("ftp.example.cn"));
}

// Follows the remembered page key through the ways of opening the dialog: by the router's command,
// by a request that names a page, and from the menu, which names none.
TEST_P(SystemOptions, ThePageTreeOpensOnTheRememberedPage) {
    // The router's command opens on the stock page and remembers it.
    mdlReg::SaveRegSetting(QStringLiteral("SysKey"), QStringLiteral("07K"));
    long command = 1266;
    mdlNav::WinCmdMsg(command);
    MainWindowSession::Settle();
    auto* options = MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet"));
    ASSERT_NE(options, nullptr);
    // The saved key was 07K, so tab 0 and the key 01K show that the command's own page won and was
    // written back.
    EXPECT_EQ(options->TabMain->currentIndex(), 0);
    EXPECT_EQ(options->lblCaption->text(), QStringLiteral("进销存设置"));
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("SysKey"), QString()).toString(), QStringLiteral("01K"));
    EXPECT_FALSE(options->treeNavigate->Nodes().Exists(QStringLiteral("08K"))) << "printing is the front desk's";
    EXPECT_FALSE(options->treeNavigate->Nodes().Exists(QStringLiteral("05K"))) << "billing is the front desk's";

    // A heading changes nothing; the permission page has a node of its own.
    options->treeNavigate_NodeClick(options->treeNavigate->Nodes().Item(QStringLiteral("1K")));
    EXPECT_EQ(options->TabMain->currentIndex(), 0);
    EXPECT_EQ(options->lblCaption->text(), QStringLiteral("进销存设置"));
    options->treeNavigate_NodeClick(options->treeNavigate->Nodes().Item(QStringLiteral("10K")));
    // The tab position is again one below the page key, 10K being tab 9.
    EXPECT_EQ(options->TabMain->currentIndex(), 9);
    EXPECT_EQ(options->TabMain->tabText(9), QStringLiteral("权限"));
    // The router's command on the open dialog raises it and asks for the stock page again.
    mdlReg::SaveRegSetting(QStringLiteral("SysKey"), QStringLiteral("07K"));
    // The key was set back to 07K just before, so finding 01K afterwards can only come from this
    // second command.
    mdlNav::WinCmdMsg(command);
    MainWindowSession::Settle();
    // The same pointer as before: the open dialog is used again and no second one appears.
    EXPECT_EQ(MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet")), options);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("SysKey"), QString()).toString(), QStringLiteral("01K"));

    // The version options show and hide the connection settings at once.
    options->optVersion[0]->setChecked(true);
    // isHidden tells the frame's own state. isVisible would also be false whenever the frame's
    // page is not the current one.
    EXPECT_TRUE(options->fraConnect->isHidden());
    EXPECT_TRUE(options->cmdTestConn->isHidden());
    options->optVersion[1]->setChecked(true);
    EXPECT_FALSE(options->fraConnect->isHidden());
    EXPECT_FALSE(options->cmdTestConn->isHidden());

    // A page asked for is remembered even when the dialog is cancelled.
    options->cmdCancel_Click();
    MainWindowSession::Settle();
    // The request carries its page as the argument of Init. This dialog is cancelled without
    // Apply, so what the next opening shows was remembered at opening time.
    shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::SystemOptions, QStringLiteral("系统选项"),
                                               {{QStringLiteral("Init"), {QStringLiteral("03K")}}}));
    options = MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet"));
    ASSERT_NE(options, nullptr);
    options->cmdCancel_Click();
    MainWindowSession::Settle();
    // The menu command names no page, so the tab now shown comes from SysKey: 03K gives tab 2.
    options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->TabMain->currentIndex(), 2);
    EXPECT_EQ(options->lblCaption->text(), QStringLiteral("颜色设置"));

    // A remembered page this edition does not offer: the files page, no caption.
    options->cmdCancel_Click();
    MainWindowSession::Settle();
    // Page 08K is missing from this edition's tree, as checked above, so the key finds no node.
    mdlReg::SaveRegSetting(QStringLiteral("SysKey"), QStringLiteral("08K"));
    options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->TabMain->currentIndex(), 1);
    EXPECT_TRUE(options->lblCaption->text().isEmpty());
    options->cmdCancel_Click();
}

TEST_P(SystemOptions, OnlyAnAdministratorOpensTheDialog) {
    // The rights are changed before the command is picked, since the check happens on the way to
    // the dialog.
    Demote();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    session->Pick(shell::Command::SystemOptions);
    MainWindowSession::Settle();
    EXPECT_EQ(MainWindowSession::OpenWindowOf<dlgSysSet>(QStringLiteral("dlgSysSet")), nullptr);
    // The whole list is compared, which also proves that the refusal is told exactly once.
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-"
                                         "【操作员管理】或【用户管理】可以设置权限管理！")});
}

// A folder is stored when it is chosen, and stays so after Cancel; colours
// are stored on Apply.
TEST_P(SystemOptions, FoldersAreStoredWhenChosenAndColoursOnApply) {
    dlgSysSet* options = Open();
    ASSERT_NE(options, nullptr);
    // These references belong to the first dialog's grids and must not be used once it is
    // cancelled; the second half goes through the new options pointer.
    platform::grid::GridControl& folders = *options->grdFilePath;
    // Searches column 1, the folder's name, which is also the column tried for editing below.
    const int backup = folders.FindRow(QStringLiteral("备份文件"), -1, 1);
    ASSERT_GT(backup, 0);
    const int pathCol = folders.ColIndex(QStringLiteral("FilePath"));
    EXPECT_EQ(folders.TextMatrix(backup, pathCol), core::gDftPathBackup);
    bool cancel = false;
    // The signal is sent by hand, as the grid would before an edit. The handler answers through
    // the cancel reference, so its value can be read as soon as emit returns.
    emit folders.BeforeEdit(backup, 1, cancel);
    EXPECT_TRUE(cancel) << "the folder's name is not edited";
    const QString chosen = session->HomePath() + QStringLiteral("/备份");
    // The folder chooser is answered in advance, as it opens inside the button's handler.
    session->Ui().AnswerFolder(chosen);
    options->grdFilePath_CellButtonClick(backup, pathCol);
    // No Apply has taken place yet, so the choice itself wrote the setting.
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("DftPathBackup"), QString()).toString(), chosen);
    EXPECT_EQ(folders.TextMatrix(backup, pathCol), chosen);

    platform::grid::GridControl& colors = *options->grdColor;
    ASSERT_GT(colors.Rows(), colors.FixedRows()) << "the scheme of the edition";
    // Data rows begin at FixedRows(), so this is the second of them; with one heading row it is
    // row 2.
    const int row = colors.FixedRows() + 1;
    // The row carries the ID of its Sys_Color record, which the queries below use to find the same
    // colour.
    const int id = colors.RowData(row).toInt();
    mdlColor::SetColorChooser([](platform::grid::OleColor, const QString&) { return platform::grid::OleColor(255); });
    options->grdColor_CellButtonClick(row, colors.ColIndex(QStringLiteral("ForeColor")));
    options->cmdBackColor_Click();
    options->cmdCancel_Click();
    MainWindowSession::Settle();
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("DftPathBackup"), QString()).toString(), chosen);
    // The colour was changed in the grid and then cancelled, so the table must not hold the
    // marker.
    EXPECT_NE(Scalar(QStringLiteral("Select ForeColor From Sys_Color Where ObjID=1 And ID=?"), {id}).toInt(), 255)
        << "nothing stored without Apply";

    options = Open();
    ASSERT_NE(options, nullptr);
    // The choice is made again because the cancelled dialog took the first one with it. The row
    // number still holds, as the scheme was not changed.
    options->grdColor_CellButtonClick(row, options->grdColor->ColIndex(QStringLiteral("ForeColor")));
    // 设置背景色 starts from the cell background, not from the area outside the cells.
    options->grdColor->SetBackColor(0x00F0E0D0);
    // Two different colours are set so that the starting colour handed to the chooser tells which
    // of them was read.
    options->grdColor->SetBackColorBkg(0x00102030);
    // Stays empty when the chooser is never called, which no real colour could show.
    std::optional<platform::grid::OleColor> started;
    QString title;
    mdlColor::SetColorChooser([&](platform::grid::OleColor start, const QString& caption) {
        started = start;
        title = caption;
        return platform::grid::OleColor(255);
    });
    options->cmdBackColor_Click();
    EXPECT_EQ(started, std::optional<platform::grid::OleColor>(0x00F0E0D0));
    EXPECT_EQ(title, QStringLiteral("背景颜色"));
    // The start was read from the cell background, but the chosen colour lands in the area outside
    // the cells.
    EXPECT_EQ(options->grdColor->BackColorBkg(), 255u);
    ASSERT_TRUE(options->cmdApply_Click());
    EXPECT_EQ(Scalar(QStringLiteral("Select ForeColor From Sys_Color Where ObjID=1 And ID=?"), {id}).toInt(), 255);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("ObjBackColor9"), 0).toInt(), 255);
    // The array is shifted by one against the record IDs: the colour of ID 3 is element 4.
    EXPECT_EQ(mdlColor::gGridForeColor[std::size_t(id + 1)], 255u);
    EXPECT_EQ(core::gDftPathBackup, chosen) << "the folder's global follows at Apply";
    options->cmdCancel_Click();
}

// The front desk's editions: the printing page with the kitchen printer of
// each goods group, and the billing rules stored as account-set parameters.
TEST_P(SystemOptions, TheFrontDeskEditionsStorePrintersAndBillingRules) {
    // The edition is set before the dialog opens, since its pages and tree nodes depend on it.
    // TearDown puts the old one back.
    core::gSoftID = 22;
    // Three fixed printers replace the installed ones, so the names and the default do not depend
    // on the machine.
    admin::gPrint = std::make_unique<clsPrint>(clsPrint::Printers{
        [] { return QStringList{QStringLiteral("前台"), QStringLiteral("厨房一"), QStringLiteral("厨房二")}; },
        [] { return QStringLiteral("前台"); }});
    // The groups are replaced by two known ones, one without a printer and one with its own, to
    // show both cases in the grid.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Delete From Pub_CJGroup")));
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into Pub_CJGroup (Code, Name, OrderNo, DftPrint) Values ('01', '热菜', 1, '')")));
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into Pub_CJGroup (Code, Name, OrderNo, DftPrint) Values ('02', '凉菜', 2, '厨房二')")));

    dlgSysSet* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->treeNavigate->Nodes().Exists(QStringLiteral("08K")));
    options->treeNavigate_NodeClick(options->treeNavigate->Nodes().Item(QStringLiteral("05K")));
    EXPECT_EQ(options->TabMain->tabText(options->TabMain->currentIndex()), QStringLiteral("计费"));
    EXPECT_EQ(ValueOf(*options, QStringLiteral("txtJF(0)")), QStringLiteral("06:00")) << "the template's rules";
    EXPECT_EQ(ValueOf(*options, QStringLiteral("txtJF(8)")), QStringLiteral("20"));

    platform::grid::GridControl& printers = *options->grdPrint;
    const int printCol = printers.ColIndex(QStringLiteral("DftPrint"));
    // Exactly two data rows, so with one heading row the rows 1 and 2 below are the groups 01 and
    // 02.
    ASSERT_EQ(printers.Rows() - printers.FixedRows(), 2);
    EXPECT_EQ(printers.TextMatrix(1, printCol), QStringLiteral("前台")) << "a group without one shows the default";
    EXPECT_EQ(printers.TextMatrix(2, printCol), QStringLiteral("厨房二"));
    // The choices of the column are joined by "|" and end in "||", the same form that
    // GetCmbListString gives.
    EXPECT_EQ(printers.ColComboList(printCol), QStringLiteral("前台|厨房一|厨房二||"));
    // Only the second group is changed. The first is left alone to see what Apply does with a
    // default that is merely shown.
    printers.SetTextMatrix(2, printCol, QStringLiteral("厨房一"));

    Enter(*options, QStringLiteral("chkPrintAfter"), QStringLiteral("1"));
    // Hiding the frame does not discard its grid: the printer set for group 02 above is still
    // stored by Apply.
    EXPECT_TRUE(options->fraPrintByType->isHidden()) << "one kitchen printer for all";
    Enter(*options, QStringLiteral("cmbPrint(0)"), QStringLiteral("厨房二"));
    // Number 8 runs through the whole chain: txtJF(8) goes from 20 to 25, is stored as
    // HotelJFParm8 and read back into gHotelJFParm[8]. The check box chkJF(1) goes the same way to
    // HotelJFFlag1 and gHotelJFFlag[1].
    Enter(*options, QStringLiteral("txtJF(8)"), QStringLiteral("25"));
    Enter(*options, QStringLiteral("chkJF(1)"), QStringLiteral("1"));
    ASSERT_TRUE(options->cmdApply_Click()) << session->Ui().Messages().join('|').toStdString();

    // This group's printer was empty in the table, so Apply wrote the default shown in the grid as
    // the group's own.
    EXPECT_EQ(Scalar(QStringLiteral("Select DftPrint From Pub_CJGroup Where Code='01'")).toString(),
              QStringLiteral("前台"));
    EXPECT_EQ(Scalar(QStringLiteral("Select DftPrint From Pub_CJGroup Where Code='02'")).toString(),
              QStringLiteral("厨房一"));
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("PrintAfter"), 0).toInt(), 1);
    // The first kitchen box, cmbPrint(0), is kept in the registry and not with the goods groups.
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("PrinterDftNamePre"), QString()).toString(), QStringLiteral("厨房二"));
    EXPECT_EQ(Parameter(QStringLiteral("HotelJFParm8")), QStringLiteral("25"));
    EXPECT_EQ(Parameter(QStringLiteral("HotelJFFlag1")), QStringLiteral("1"));
    // A rule that was not touched keeps its value through the save.
    EXPECT_EQ(Parameter(QStringLiteral("HotelJFParm0")), QStringLiteral("06:00"));
    // The globals carry the new rules right after Apply, without a restart.
    EXPECT_EQ(admin::gHotelJFParm[8], QStringLiteral("25"));
    EXPECT_EQ(admin::gHotelJFFlag[1], 1);
    EXPECT_EQ(core::gPrintAfter, 1);

    options = Reopen(options);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ValueOf(*options, QStringLiteral("txtJF(8)")), QStringLiteral("25"));
    EXPECT_EQ(ValueOf(*options, QStringLiteral("chkJF(1)")), QStringLiteral("1"));
    EXPECT_EQ(ValueOf(*options, QStringLiteral("chkPrintAfter")), QStringLiteral("1"));
    EXPECT_EQ(ValueOf(*options, QStringLiteral("cmbPrint(0)")), QStringLiteral("厨房二"));
    // Nothing was clicked in this new dialog, so the frame is hidden by the loaded value alone.
    EXPECT_TRUE(options->fraPrintByType->isHidden());
    options->cmdCancel_Click();
}

// The connection settings are stored for the next start without a word:
// the open connections, and the globals that describe them, stay.
TEST_P(SystemOptions, AChangedConnectionIsStoredQuietlyForTheNextStart) {
    // Both globals are noted before the change, to be compared after Apply.
    const QString openSource = core::gDBSource;
    const long openType = core::gDBType;
    dlgSysSet* options = Open();
    ASSERT_NE(options, nullptr);
    options->optVersion[1]->setChecked(true);
    // Server and port are written as one text with a comma between them.
    options->txtServer->setText(QStringLiteral("10.0.0.5,5432"));
    options->txtDBName->setText(QStringLiteral("qv_other"));
    ASSERT_TRUE(options->cmdApply_Click());
    // No answer was queued, and none is needed: Apply must not put up a message about the restart.
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(StoredText(Store::DBSet, QStringLiteral("DBType")), QStringLiteral("1"));
    EXPECT_EQ(StoredText(Store::DBSet, QStringLiteral("DBSource")), QStringLiteral("10.0.0.5,5432"));
    EXPECT_EQ(core::gDBSource, openSource);
    EXPECT_EQ(core::gDBType, openType);

    // Shown as stored on reopening, so a second Apply keeps them.
    options = Reopen(options);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->optVersion[1]->isChecked());
    EXPECT_EQ(options->txtServer->text(), QStringLiteral("10.0.0.5,5432"));
    EXPECT_EQ(options->txtDBName->text(), QStringLiteral("qv_other"));
    // Choosing version 0 hides the connection settings but does not clear them: DBType is stored
    // as 0 while the database name stays qv_other.
    options->optVersion[0]->setChecked(true);
    options->cmdOK_Click();
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(StoredText(Store::DBSet, QStringLiteral("DBType")), QStringLiteral("0"));
    EXPECT_EQ(StoredText(Store::DBSet, QStringLiteral("DBProj")), QStringLiteral("qv_other"));
}

// "测试连接" on a throw-away connection: a server that does not answer, and
// on the test server an existing and a missing database.
TEST_P(SystemOptions, TheConnectionTestTellsWhatItFound) {
    dlgSysSet* options = Open();
    ASSERT_NE(options, nullptr);
    // Port 1 of the local machine, where normally nothing listens, so the attempt fails without
    // depending on a network.
    options->txtServer->setText(QStringLiteral("127.0.0.1,1"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    options->cmdTestConn_Click();
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    // Only the fixed opening is compared; the error text that follows comes from the failed
    // connection.
    EXPECT_TRUE(session->Ui().Messages().at(0).startsWith(
        QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：")));

    // Only the network engine's run has a test server to talk to; the file engine's run ends with
    // the failed connection above.
    if (GetParam() == testsupport::Engine::Network) {
        const auto server = testsupport::PgTestServer();
        ASSERT_TRUE(server);
        options->txtServer->setText(server->DataSource());
        // Blanks are put around the user and database names to show that the test trims them
        // before connecting.
        options->txtUserName->setText(QStringLiteral(" ") + server->user + QStringLiteral(" "));
        options->txtPwd->clear();
        options->txtDBName->setText(QStringLiteral(" ") + session->AccountSetDatabase()->Name() + QStringLiteral(" "));
        // Two answers for the two clicks below, each of which ends in one message.
        session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
        options->cmdTestConn_Click();
        options->txtDBName->setText(QStringLiteral(" qv_no_such_db "));
        options->cmdTestConn_Click();
        // The count includes the message from the unreachable server, so the two new ones are at
        // positions 1 and 2.
        ASSERT_EQ(session->Ui().Messages().size(), 3);
        EXPECT_EQ(session->Ui().Messages().at(1),
                  QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"));
        // The name appears without the blanks it was entered with; untrimmed, the text would hold
        // two blanks on either side of it.
        EXPECT_EQ(session->Ui().Messages().at(2),
                  QStringLiteral("连接服务器成功，但是数据库 qv_no_such_db 并不存在，建议先创建数据库！"));
    }
    options->cmdCancel_Click();
}

} // namespace systemoptions_test
