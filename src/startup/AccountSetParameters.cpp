/*
 * Loads the options of the connected account set from Pub_ParmSet into a cache and from there into
 * typed globals, and writes single options back. InitParmSet drives the load: it reads the rows,
 * has an empty table refilled and read again, fills gDicParmSet and then converts the cached texts
 * through one catalogue that ties each code to its global. Saving goes to the table and the cache
 * but not to the globals, which change at the next load. InitSysParms also loads the unit and
 * currency dictionaries. The cache and the globals are plain shared state without locking.
 */
#include "AccountSetParameters.h"

#include "NewAccountSetData.h"
#include "SystemDatabases.h"
#include "core/BarcodeScale.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PasswordText.h"
#include "core/PassOver.h"
#include "core/SqlLookupSupport.h"
#include "core/UnitsCurrencies.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <optional>

namespace startup {

QHash<QString, QString> gDicParmSet;

// The numbers and texts below are mostly targets of OptionCatalogue. A new option needs its global
// here, its extern declaration in the header and its catalogue row; without the row a load never
// sets it.
double gCess = 0;
long gNeedAudit = 0;
long gAuditSame = 0;
long gAllowSameMakeOrder = 0;
long gOnlySeeMe = 0;
long gYYCheck = 0;
long gDelState = 0;
long gPrintOne = 0;
long gPrintFlagAuth = 0;
long gUseSysUGruopDept = 0;
long gUseDftDept = 0;
long gOnlySeeDept = 0;
long gOnlyOperMe = 0;
long gPrintExec = 0;
long gAllowZeroKC = 0;
long gAllowFKCJZ = 0;
long gTHAutoCalcDD = 0;
long gGoodsPriceCalcType = 0;
long gAutoBuildLLD = 0;
long gAmountLen = 0;
long gMoneyLen = 0;
// 0 until the first load; a load that finds no row for the code sets 22, for gWHDays too.
long gZDDays = 0;
long gWHDays = 0;
long gUseZRDaysLY = 0;
long gUseZRDaysWH = 0;
long gImgSaveMode = 0;
QString gServerFTP;
QString gServerHTTP;
QString gFtpUser;
QString gFtpPwd;
long gImgPath = 0;
QString gServerSharePath;
QString gSoftVerPath;
long gSoftVerDB = 0;
QString gSoftVerUser;
QString gSoftVerPwd;
QString gUseServerShare;
long gFileSaveToDB = 0;
long gUsePermGroup = 0;
long gUseGroup = 0;
QString gCurMoney;

namespace {

constexpr char kOwner[] = "mdlSystem";
constexpr char kTableName[] = "Pub_ParmSet";
// Codes with this prefix are saved under ParentID -1, which the query in InitParmSet filters out,
// so a load does not bring them into the cache.
constexpr char kFieldListPrefix[] = "fieldlist";

// How a cached text becomes an option global.
enum class Conversion {
    Whole,       // a number text rounded half to even; absent 0; other texts keep the global
    Leading,     // the leading number rounded half to even
    Decimal,     // the leading number
    Text,        // the text itself
    LeadingText, // the leading number, kept as its text
    Password,    // a stored password text, decoded
};

// Ties an option code to the one global it fills. Exactly one of the three pointers is set, and it
// must suit the conversion: whole for Whole and Leading, decimal for Decimal, text for the others.
// ApplyOption dereferences it without a test, so a mismatched row would write through a null
// pointer.
struct OptionBinding {
    const char* code;
    Conversion conversion;
    long* whole = nullptr;
    double* decimal = nullptr;
    QString* text = nullptr;
    // Used only when the code has no cache entry, and written through whole, so it fits number
    // options only. A row that exists with an empty value still goes through the conversion.
    std::optional<long> whenAbsent = std::nullopt;
};

const std::vector<OptionBinding>& OptionCatalogue() {
    // Built on the first call and then kept. It holds addresses, not values, so every load writes
    // to the live globals.
    static const std::vector<OptionBinding> catalogue = {
        {"Cess", Conversion::Decimal, nullptr, &gCess},
        {"NeedAudit", Conversion::Whole, &gNeedAudit},
        {"AuditSame", Conversion::Whole, &gAuditSame},
        {"AllowSameMakeOrder", Conversion::Whole, &gAllowSameMakeOrder},
        {"OnlySeeMe", Conversion::Whole, &gOnlySeeMe},
        {"YYCheck", Conversion::Whole, &gYYCheck},
        {"DelState", Conversion::Whole, &gDelState},
        {"PrintOne", Conversion::Whole, &gPrintOne},
        {"PrintFlagAuth", Conversion::Whole, &gPrintFlagAuth},
        {"UseSysUGruopDept", Conversion::Whole, &gUseSysUGruopDept},
        {"UseDftDept", Conversion::Whole, &gUseDftDept},
        {"OnlySeeDept", Conversion::Whole, &gOnlySeeDept},
        {"OnlyOperMe", Conversion::Whole, &gOnlyOperMe},
        {"PrintExec", Conversion::Whole, &gPrintExec},
        {"AllowZeroKC", Conversion::Whole, &gAllowZeroKC},
        {"AllowFKCJZ", Conversion::Whole, &gAllowFKCJZ},
        {"THAutoCalcDD", Conversion::Whole, &gTHAutoCalcDD},
        {"GoodsPriceCalcType", Conversion::Leading, &gGoodsPriceCalcType},
        {"AutoBuildLLD", Conversion::Leading, &gAutoBuildLLD},
        {"StrBarCodeMode", Conversion::Text, nullptr, nullptr, &core::gStrBarCodeMode},
        {"AmountLen", Conversion::Leading, &gAmountLen},
        {"MoneyLen", Conversion::Leading, &gMoneyLen},
        {"ZDDays", Conversion::Leading, &gZDDays, nullptr, nullptr, 22},
        {"WHDays", Conversion::Leading, &gWHDays, nullptr, nullptr, 22},
        {"UseZRDaysLY", Conversion::Leading, &gUseZRDaysLY, nullptr, nullptr, 0},
        {"UseZRDaysWH", Conversion::Leading, &gUseZRDaysWH, nullptr, nullptr, 0},
        {"ImgSaveMode", Conversion::Leading, &gImgSaveMode},
        {"ServerFTP", Conversion::Text, nullptr, nullptr, &gServerFTP},
        {"ServerHTTP", Conversion::Text, nullptr, nullptr, &gServerHTTP},
        {"FtpUser", Conversion::Text, nullptr, nullptr, &gFtpUser},
        {"FtpPwd", Conversion::Password, nullptr, nullptr, &gFtpPwd},
        {"ImgPath", Conversion::Whole, &gImgPath},
        {"ServerSharePath", Conversion::Text, nullptr, nullptr, &gServerSharePath},
        {"SoftVerPath", Conversion::Text, nullptr, nullptr, &gSoftVerPath},
        {"SoftVerDB", Conversion::Leading, &gSoftVerDB},
        {"SoftVerUser", Conversion::Text, nullptr, nullptr, &gSoftVerUser},
        {"SoftVerPwd", Conversion::Password, nullptr, nullptr, &gSoftVerPwd},
        {"UseServerShare", Conversion::LeadingText, nullptr, nullptr, &gUseServerShare},
        {"FileSaveToDB", Conversion::Leading, &gFileSaveToDB},
        {"UsePermGroup", Conversion::Leading, &gUsePermGroup},
    };
    return catalogue;
}

// Converts the cached text of one option into its global. The cache must be filled first, because
// a code missing there is taken as an option without a row.
void ApplyOption(const OptionBinding& option) {
    const QString code = QString::fromLatin1(option.code);
    const bool present = gDicParmSet.contains(code);
    if (!present && option.whenAbsent) {
        *option.whole = *option.whenAbsent;
        return;
    }
    // A missing code gives an empty text here, so a Text option is emptied and does not keep the
    // value of the account set opened before.
    const QString text = gDicParmSet.value(code);
    switch (option.conversion) {
    case Conversion::Whole: {
        if (!present) {
            *option.whole = 0;
            return;
        }
        // The entire text must be a number: "2.5" gives 2 and "3.5" gives 4 by rounding half to
        // even, while "3 days" leaves the global as it was. Format 'f' with no decimals writes all
        // digits; the default format would turn 1234567 into "1.23457e+06" before LeadingInteger
        // reads it.
        bool isNumber = false;
        const double number = text.trimmed().toDouble(&isNumber);
        if (isNumber)
            *option.whole = core::LeadingInteger(QString::number(core::RoundHalfEven(number), 'f', 0));
        return;
    }
    case Conversion::Leading:
        *option.whole = core::LeadingInteger(text);
        return;
    case Conversion::Decimal:
        *option.decimal = core::LeadingNumber(text);
        return;
    case Conversion::Text:
        *option.text = text;
        return;
    // Going through a number normalises the text, so "1 " and "1.0" both become "1" and readers
    // can compare it exactly.
    case Conversion::LeadingText:
        *option.text = QString::number(core::LeadingInteger(text));
        return;
    case Conversion::Password:
        *option.text = mdlString::DecodePwd(text);
        return;
    }
}

void ApplyOptions() {
    for (const OptionBinding& option : OptionCatalogue())
        ApplyOption(option);
    // The working picture mode always starts in file mode; the stored value
    // stays in the cache for the settings window.
    gImgSaveMode = 0;
}

QString ValueTextOf(const platform::db::RecordsetPtr& rs) {
    return core::ValueText(rs->Value(QStringLiteral("Value")));
}

// Keeps the first row of a code and skips rows without one. The rows come ordered by ID, so of two
// MoneyLen rows with ID 3 and 7 the one with ID 3 counts.
void FillCache(const platform::db::RecordsetPtr& rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = core::ValueText(rs->Value(QStringLiteral("Code")));
        if (!code.isEmpty() && !gDicParmSet.contains(code))
            gDicParmSet.insert(code, ValueTextOf(rs));
    }
}

// Tries to fill the empty option table from the template database, and falls back to the built-in
// rows after a warning. It reports no result; InitParmSet finds out by reading the table again.
void RepairEmptyParmSet() {
    if (!core::gDbTemp)
        mdlSystem::OpenDbTemp();
    // Tested again because opening may have left gDbTemp null; the default rows are then the only
    // source.
    if (core::gDbTemp && mdlSystem::DBUpdateTableSysToAdo(*core::gDbTemp, QString::fromLatin1(kTableName)).toBool())
        return;
    platform::ui::MsgBox(QStringLiteral("系统检测到您的配置文件[qvtmp.sys]不是最新版本！请联系我们升级最新版本！"),
                         platform::ui::vbExclamation);
    mdlSystem::CreateParmSet();
}

// The option table of a new account set, in each engine's own terms; the
// value column holds text (patterns, paths, dates and lists, not only numbers).
QString CreateParmSetSql(long dbType) {
    // Type 1 gets the SQL Server form (IDENTITY, nvarchar, ntext), any other type the Access form
    // (COUNTER, memo). Both must keep the same columns, and ParentID must default to 0 so that
    // rows saved without it pass the filter in InitParmSet.
    if (dbType == 1)
        return QStringLiteral(
            "CREATE TABLE [Pub_ParmSet] ([ParmID] [int] IDENTITY(1,1) NOT NULL PRIMARY KEY, [ParentID] [int] NULL "
            "DEFAULT (0), [ID] [int] NULL DEFAULT (0), [Code] [nvarchar] (50) NULL, [Name] [nvarchar] (50) NULL, "
            "[OrderNo] [int] NULL DEFAULT (0), [Value] [ntext] NULL, [IsSys] [int] NULL DEFAULT (0))");
    return QStringLiteral("CREATE TABLE Pub_ParmSet (ParmID COUNTER PRIMARY KEY, ParentID int DEFAULT 0, ID int "
                          "DEFAULT 0, Code varchar(50), Name varchar(50), OrderNo int DEFAULT 0, [Value] memo, "
                          "IsSys int DEFAULT 0)");
}

void LoadUnits(const char* table, core::UnitDictionary& units) {
    // Cleared before the table is opened, so a failed read leaves an empty dictionary and not the
    // units of the account set opened before.
    units.clear();
    platform::db::RecordsetPtr rs;
    try {
        rs = core::OpenRows(core::AccountSetDb(), QStringLiteral("Select * From %1 Order By OrderNo").arg(QLatin1String(table)));
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "InitSysParms");
        return;
    }
    core::LoggedSteps steps(kOwner, QStringLiteral("InitSysParms"));
    for (; !rs->Eof(); rs->MoveNext()) {
        // Each failing step is logged on its own and the row goes on: a
        // factor that is not a number becomes 0, and a name already taken
        // keeps its first row.
        core::clsUnit unit;
        steps.Run([&] { unit.BaseUnit = core::ValueText(rs->Value(QStringLiteral("BaseUnit"))); });
        steps.Run([&] { unit.name = core::ValueText(rs->Value(QStringLiteral("Name"))); });
        steps.Run([&] {
            bool isNumber = false;
            const double factor = rs->Value(QStringLiteral("XS")).toDouble(&isNumber);
            if (!isNumber)
                throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
            unit.dXS = factor;
        });
        steps.Run([&] {
            const QString key = core::UnitKey(unit.name);
            // Tested before the insert so that a later row cannot replace the first; the throw
            // serves to get the duplicate into the log.
            if (units.contains(key))
                throw platform::AppError(457, QStringLiteral("此键已经与该集合的一个元素相关联"));
            units.insert(key, unit);
        });
    }
}

} // namespace

// Walks the same catalogue as the load, so a new catalogue row is reset without a change here.
// Number options go to 0, also those whose absent row gives 22 on a load.
void ResetParmSet() {
    gDicParmSet.clear();
    for (const OptionBinding& option : OptionCatalogue()) {
        if (option.whole)
            *option.whole = 0;
        if (option.decimal)
            *option.decimal = 0;
        // The bar code mode is defined in core and keeps its value here, although a load does set
        // it.
        if (option.text && option.text != &core::gStrBarCodeMode)
            option.text->clear();
    }
    gImgSaveMode = 0;
    // These two have no catalogue row, so the loop above does not reach them.
    gUseGroup = 0;
    gCurMoney.clear();
}

} // namespace startup

namespace mdlSystem {

void InitSysParms() {
    startup::LoadUnits("Sys_UnitTran", core::gDicUnit);
    startup::LoadUnits("Sys_MoneyTran", core::gDicMoney);
    InitParmSet();
    // Set here because the currency is not an option row; it is set even when InitParmSet gave up
    // early.
    startup::gCurMoney = QStringLiteral("人民币");
}

void InitParmSet() {
    // An empty table is repaired after pass 0 and again after pass 1; if pass 2 still finds no
    // rows the load ends, with the cache empty and the option globals untouched. Without this
    // limit a table that cannot be filled would loop forever.
    for (int pass = 0;; ++pass) {
        startup::gDicParmSet.clear();
        const platform::db::RecordsetPtr rs =
            core::gDbAdo ? core::gDbAdo->OpenRs(QStringLiteral("Select * From Pub_ParmSet Where ParentID>=0 Order By ID"))
                         : nullptr;
        // Null means no connection or a query that failed, unlike an open but empty table, which
        // is repaired below.
        if (!rs) {
            platform::ui::MsgBox(QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！"),
                                 platform::ui::vbExclamation);
            return;
        }
        if (rs->Eof()) {
            if (pass > 1)
                return;
            startup::RepairEmptyParmSet();
            continue;
        }
        // An error while reading rows is logged and the options are still applied from the rows
        // cached so far; codes not reached count as absent.
        core::LoggedSteps(startup::kOwner, QStringLiteral("InitParmSet")).Run([&] { startup::FillCache(rs); });
        startup::ApplyOptions();
        return;
    }
}

// A cached empty text counts as a value and is returned as it is; the default serves only codes
// without an entry. Because a miss writes to the table, this is not a pure read; ReadParmValue is.
QString GetParmValue(const QString& code, const QString& defaultValue) {
    const auto cached = startup::gDicParmSet.constFind(code);
    if (cached != startup::gDicParmSet.constEnd())
        return *cached;
    SaveParmValue(code, defaultValue);
    return defaultValue;
}

// Also finds the field list rows that a load leaves out of the cache.
QVariant ReadParmValue(const QString& code, const QString& defaultValue) {
    if (!core::gDbAdo)
        return defaultValue;
    const platform::db::RecordsetPtr rs =
        core::gDbAdo->OpenRsParams(QStringLiteral("Select * From Pub_ParmSet  Where Code=?"), {code});
    if (!rs || rs->Eof())
        return defaultValue;
    return startup::ValueTextOf(rs);
}

// The option globals do not follow: after saving MoneyLen as "4", GetParmValue returns "4" while
// gMoneyLen keeps its old number until the next InitParmSet.
void SaveParmValue(const QString& code, const QString& value) {
    if (core::gDbAdo)
        SaveParmValueEx(*core::gDbAdo, code, value);
    startup::gDicParmSet.insert(code, value);
}

// Stores the value as given. FtpPwd and SoftVerPwd must arrive already encoded, since ApplyOption
// decodes what it finds.
bool SaveParmValueEx(platform::db::DbGate11& db, const QString& code, const QString& value) {
    try {
        const platform::db::RecordsetPtr rs =
            db.OpenRsParams(QStringLiteral("Select * From Pub_ParmSet  Where Code=?"), {code});
        if (!rs)
            return false;
        // Without a row one is added; otherwise the first row found is changed in place, and its
        // Code stays as it is.
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Code"), code);
        }
        rs->SetValue(QStringLiteral("Value"), value);
        // Other codes leave ParentID alone, so a new row relies on the column default of 0 to be
        // seen by the next load.
        if (code.startsWith(QLatin1String(startup::kFieldListPrefix)))
            rs->SetValue(QStringLiteral("ParentID"), -1);
        rs->Update();
        rs->Close();
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(startup::kOwner, "SaveParmValue", code);
        return false;
    }
}

// Expects an existing table to be empty: it does not look for rows already there, so a second call
// would add each default again.
void CreateParmSet() {
    if (!core::gDbAdo)
        return;
    platform::db::DbGate11& db = *core::gDbAdo;
    if (db.ExistTable(QString::fromLatin1(startup::kTableName))) {
        // The condition is never true, so this opens a recordset without rows, used only for
        // appending.
        const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From Pub_ParmSet Where 1=-1"));
        if (!rs)
            return;
        // Options not listed here get no row; ApplyOption then gives them their absent value, such
        // as 22 for ZDDays.
        const std::pair<const char*, int> defaults[] = {
            {"NeedAudit", 1},   {"AllowSameMakeOrder", 1}, {"AllowZeroKC", 1},
            {"AllowFKCJZ", 1},  {"THAutoCalcDD", 1},       {"GoodsPriceCalcType", 0},
            {"AutoBuildLLD", 0}, {"AmountLen", 2},         {"MoneyLen", 2},
        };
        for (const auto& [code, value] : defaults)
            AddParmRow(*rs, 1, QString::fromLatin1(code), value);
        return;
    }
    // This branch creates the table without rows; the defaults above are not added to it.
    db.ExecSql(startup::CreateParmSetSql(db.DBType), 600);
    platform::ui::MsgBox(QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"), platform::ui::vbOKOnly);
}

void AddParmRow(platform::db::Recordset& rs, long parentID, const QString& code, const QVariant& value) {
    // A default row that cannot be stored is skipped: the other defaults
    // still go in, and the option can be set in the system settings later.
    using core::PassOver;
    // Each step is guarded on its own, so a refused ParentID, for instance, does not keep Value
    // and Update from running.
    PassOver([&] { rs.AddNew(); });
    PassOver([&] { rs.SetValue(QStringLiteral("Code"), code); });
    PassOver([&] { rs.SetValue(QStringLiteral("ParentID"), static_cast<int>(parentID)); });
    PassOver([&] { rs.SetValue(QStringLiteral("Value"), value); });
    PassOver([&] { rs.Update(); });
}

} // namespace mdlSystem
