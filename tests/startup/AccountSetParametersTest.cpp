/*
 * Checks how the system parameters travel from the Pub_ParmSet table into the dictionary
 * startup::gDicParmSet and on into typed globals, and how single values are read and written by
 * code. InitParmSet does the loading and refills an empty table from the template connection
 * core::gDbTemp or, failing that, with default rows. The last test covers the unit and currency
 * dictionaries, which InitSysParms loads before the parameters. A test changes the tables first
 * and calls the loader afterwards, because the dictionary and globals are filled only by a load.
 */
#include "LoginTestAccountSet.h"

#include "core/BarcodeScale.h"
#include "core/PasswordText.h"
#include "core/UnitsCurrencies.h"
#include "support/ErrorLogWatch.h"

namespace {

// Adds a private copy of the template file to the login fixture, so that a test may drop tables
// from the template without touching qvtmp.sys.
class AccountSetParametersTest : public LoginTestAccountSet {
protected:
    // Kept out of SetUp because only the tests that empty the table need the template. No DBType
    // is set, so the template is opened as a file whichever engine the test runs on.
    void OpenTemplate() {
        core::gDbTemp = std::make_unique<platform::db::DbGate11>();
        core::gDbTemp->DataSource = templateCopy;
        ASSERT_TRUE(core::gDbTemp->OpenDB()) << core::gDbTemp->ErrorText().toStdString();
    }
    void SetUp() override {
        LoginTestAccountSet::SetUp();
        templateCopy = folder.DataFile(QStringLiteral("qvtmp-template.sys"));
        ASSERT_TRUE(QFile::copy(folder.DataFile(QStringLiteral("qvtmp.sys")), templateCopy));
    }
    QString templateCopy;
};

TEST_P(AccountSetParametersTest, AnEmptyTableIsRefilledFromTheTemplateAndLoadedSilently) {
    OpenTemplate();
    // An empty table, not a missing one, is what makes InitParmSet turn to the template.
    Exec(QStringLiteral("Delete From Pub_ParmSet"));
    mdlSystem::InitParmSet();
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(startup::gDicParmSet.value(QStringLiteral("MoneyLen")), QStringLiteral("2"));
    EXPECT_EQ(startup::gNeedAudit, 1);
    EXPECT_EQ(startup::gZDDays, 22) << "absent code takes its fallback";
    EXPECT_EQ(startup::gDicParmSet.value(QStringLiteral("HotelJFParm0")), QStringLiteral("06:00"))
        << "the front desk's billing rules come with the template";
    const auto templateRows = core::gDbTemp->OpenRs(QStringLiteral("Select Count(*) From Pub_ParmSet"));
    ASSERT_TRUE(templateRows && !templateRows->Eof());
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt(), templateRows->Value(0).toInt())
        << "every row of the template";
}

TEST_P(AccountSetParametersTest, ATemplateWithoutTheTableGivesOneMessageAndTheDefaultRows) {
    OpenTemplate();
    ASSERT_TRUE(core::gDbTemp->ExecSql(QStringLiteral("Drop Table Pub_ParmSet")));
    Exec(QStringLiteral("Delete From Pub_ParmSet"));
    ui.AnswerMsgBox(platform::ui::vbOK);
    mdlSystem::InitParmSet();
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("系统检测到您的配置文件[qvtmp.sys]不是最新版本！请联系我们升级最新版本！"));
    // The default rows stand under ParentID 1. They do not cover every option, but the globals
    // checked below still get usable values.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet Where ParentID=1")).toInt(), 9);
    EXPECT_EQ(startup::gMoneyLen, 2);
    EXPECT_EQ(startup::gWHDays, 22);
    EXPECT_EQ(startup::gUseZRDaysLY, 0);
}

TEST_P(AccountSetParametersTest, CachedValuesBecomeGlobalsByTheirKind) {
    // Starts from an empty table so that codes not inserted below, such as WHDays, are truly
    // absent. The rows added next keep InitParmSet from refilling it.
    Exec(QStringLiteral("Delete From Pub_ParmSet"));
    struct Row {
        int id;
        const char* code;
        const char* value;
    };
    const Row rows[] = {
        {1, "NeedAudit", "2.5"},     {2, "AuditSame", "abc"},      {3, "MoneyLen", "3.5x"},
        {5, "Cess", "17.5%"},         {6, "ImgSaveMode", "1"},
        {7, "ZDDays", ""},           {8, "StrBarCodeMode", "FFWWWWWNNNNNC"},
        {10, "UseServerShare", "1.2abc"},
    };
    for (const Row& row : rows)
        Exec(QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, [Value]) Values (0, ?, ?, ?)"),
             {row.id, QString::fromLatin1(row.code), QString::fromLatin1(row.value)});
    Exec(QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, [Value]) Values (0, 11, 'FtpPwd', ?)"),
         {mdlString::EncodePwd(QStringLiteral("图片1"))});
    // A value other than 0 shows that the text abc leaves the global untouched; starting from 0, a
    // conversion to 0 would look the same. The other rows use the number at the start of the text:
    // 2.5 rounds to 2, 3.5x to 4, 17.5% gives 17.5, and 1.2abc becomes the text 1.
    startup::gAuditSame = 5;
    mdlSystem::InitParmSet();
    EXPECT_EQ(startup::gNeedAudit, 2) << "half to even";
    EXPECT_EQ(startup::gAuditSame, 5) << "a whole option that is no number keeps its value";
    EXPECT_EQ(startup::gMoneyLen, 4);
    EXPECT_FALSE(startup::gDicParmSet.contains(QStringLiteral("Moneylen"))) << "codes are exact keys";
    EXPECT_DOUBLE_EQ(startup::gCess, 17.5);
    EXPECT_EQ(startup::gImgSaveMode, 0);
    // The dictionary keeps the stored text even though the global above did not take it over.
    EXPECT_EQ(mdlSystem::GetParmValue(QStringLiteral("ImgSaveMode"), QString()), QStringLiteral("1"));
    EXPECT_EQ(startup::gZDDays, 0) << "a present code is converted even when empty";
    EXPECT_EQ(startup::gWHDays, 22);
    EXPECT_EQ(core::gStrBarCodeMode, QStringLiteral("FFWWWWWNNNNNC"));
    EXPECT_EQ(startup::gUseServerShare, QStringLiteral("1"));
    EXPECT_EQ(startup::gFtpPwd, QStringLiteral("图片1")) << "a password is stored encoded and read decoded";
}

TEST_P(AccountSetParametersTest, ReadsAndWritesByCode) {
    mdlSystem::InitParmSet();
    EXPECT_EQ(mdlSystem::GetParmValue(QStringLiteral("SysLock"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(mdlSystem::ReadParmValue(QStringLiteral("SysLock"), QStringLiteral("x")).toString(), QStringLiteral("0"));
    // The quote in the code has to arrive as data: nothing matches, so the default comes back, and
    // reading must not add a row.
    EXPECT_EQ(mdlSystem::ReadParmValue(QStringLiteral("Nope'; --"), QStringLiteral("d")).toString(), QStringLiteral("d"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet Where Code='Nope''; --'")).toInt(), 0);

    // The two codes differ in the case of their prefix. A code starting with fieldlist in lower
    // case is stored under ParentID -1, which InitParmSet leaves out of the dictionary; the other
    // goes under 0 and is loaded. ReadParmValue still finds the first because it asks the table,
    // whereas GetParmValue answers from the dictionary.
    mdlSystem::SaveParmValue(QStringLiteral("fieldlistGoods"), QStringLiteral("Code|Name|"));
    mdlSystem::SaveParmValue(QStringLiteral("FieldListOther"), QStringLiteral("A|"));
    EXPECT_EQ(Scalar(QStringLiteral("Select ParentID From Pub_ParmSet Where Code=?"), {QStringLiteral("fieldlistGoods")}).toInt(), -1);
    EXPECT_EQ(Scalar(QStringLiteral("Select ParentID From Pub_ParmSet Where Code=?"), {QStringLiteral("FieldListOther")}).toInt(), 0);
    mdlSystem::InitParmSet();
    EXPECT_FALSE(startup::gDicParmSet.contains(QStringLiteral("fieldlistGoods")));
    EXPECT_TRUE(startup::gDicParmSet.contains(QStringLiteral("FieldListOther")));
    EXPECT_EQ(mdlSystem::ReadParmValue(QStringLiteral("fieldlistGoods"), QString()).toString(), QStringLiteral("Code|Name|"));
}

TEST_P(AccountSetParametersTest, AMissingTableIsCreatedWithATextValueColumn) {
    Exec(QStringLiteral("Drop Table Pub_ParmSet"));
    ui.AnswerMsgBox(platform::ui::vbOK);
    mdlSystem::CreateParmSet();
    EXPECT_EQ(ui.Shown().at(0).text, QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"));
    ASSERT_TRUE(Db().ExistTable(QStringLiteral("Pub_ParmSet")));
    // Backslashes and Chinese characters must come back unchanged from the column that
    // CreateParmSet made.
    ASSERT_TRUE(mdlSystem::SaveParmValueEx(Db(), QStringLiteral("ServerSharePath"), QStringLiteral("\\\\srv\\共享")));
    EXPECT_EQ(mdlSystem::ReadParmValue(QStringLiteral("ServerSharePath"), QString()).toString(), QStringLiteral("\\\\srv\\共享"));
}

// An older account set whose unit and currency tables have no key and keep
// the factor as text: a name stored twice keeps its first row in OrderNo
// order whatever the later row's factor, and a factor that is not a number
// becomes 0; every refused step leaves a log line and the reload goes on.
TEST_P(AccountSetParametersTest, UnitsAndCurrenciesKeepTheFirstRowOfAName) {
    // Has to exist before the load, so that the lines written during it can be collected.
    testsupport::ErrorLogWatch log;
    for (const char* table : {"Sys_UnitTran", "Sys_MoneyTran"}) {
        const QString name = QString::fromLatin1(table);
        Exec(QStringLiteral("Drop Table ") + name);
        Exec(QStringLiteral("Create Table ") + name +
             QStringLiteral(" (Name varchar(50), BaseUnit varchar(50), XS varchar(20), OrderNo int)"));
        struct Row {
            int order;
            const char* name;
            const char* xs;
        };
        const Row rows[] = {
            {1, "箱", "12"}, {2, "箱", "abc"}, {3, "盒", "6"}, {4, "盒", "8"}, {5, "包", "x"}, {6, "袋", nullptr},
        };
        // A null xs pointer is bound as SQL NULL, which gives the last row a missing factor and
        // not an empty text.
        for (const Row& row : rows)
            Exec(QStringLiteral("Insert Into ") + name +
                     QStringLiteral(" (Name, BaseUnit, XS, OrderNo) Values (?, ?, ?, ?)"),
                 {QString::fromUtf8(row.name), QStringLiteral("个"),
                  row.xs ? QVariant(QString::fromLatin1(row.xs)) : QVariant::fromValue(nullptr), row.order});
    }

    mdlSystem::InitSysParms();

    for (const core::UnitDictionary* units : {&core::gDicUnit, &core::gDicMoney}) {
        // Six rows with four different names leave four entries, each under its name followed by
        // K. The first row of a name wins: 12 for the first and 6, not 8, for the second.
        ASSERT_EQ(units->size(), 4);
        EXPECT_DOUBLE_EQ(units->value(QStringLiteral("箱K")).dXS, 12) << "a later row with a bad factor is skipped";
        EXPECT_DOUBLE_EQ(units->value(QStringLiteral("盒K")).dXS, 6);
        EXPECT_TRUE(units->contains(QStringLiteral("包K")));
        EXPECT_DOUBLE_EQ(units->value(QStringLiteral("包K")).dXS, 0);
        EXPECT_DOUBLE_EQ(units->value(QStringLiteral("袋K")).dXS, 0);
        EXPECT_EQ(units->value(QStringLiteral("袋K")).BaseUnit, QStringLiteral("个"));
    }
    // Per table: two bad factors of the named rows, the null factor and the
    // two names stored again.
    const QStringList lines = log.Lines().filter(QStringLiteral("mdlSystemInitSysParms"));
    // Five lines per table, so ten for both. The row with abc accounts for two of its five, one
    // for the factor and one for the repeated name.
    EXPECT_EQ(lines.size(), 10) << lines.join('\n').toStdString();
    EXPECT_EQ(startup::gCurMoney, QStringLiteral("人民币"));
    EXPECT_EQ(startup::gMoneyLen, 2) << "the options load after the units";
}

// Runs each test twice, with parameter 0 and with 1, and lets EngineName form the suffix that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, AccountSetParametersTest, ::testing::Values(0, 1), EngineName);

} // namespace
