#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
class Recordset;
} // namespace platform::db

// The account set's own options (table Pub_ParmSet: one row per code, the
// value held as text), their cache gDicParmSet and the globals that other
// windows read after each load. Reads and writes go through core::gDbAdo.
namespace startup {

// Option code (exact text, letter case counts) to value text.
extern QHash<QString, QString> gDicParmSet;

extern double gCess;
extern long gNeedAudit;
extern long gAuditSame;
extern long gAllowSameMakeOrder;
extern long gOnlySeeMe;
extern long gYYCheck;
extern long gDelState;
extern long gPrintOne;
extern long gPrintFlagAuth;
extern long gUseSysUGruopDept;
extern long gUseDftDept;
extern long gOnlySeeDept;
extern long gOnlyOperMe;
extern long gPrintExec;
extern long gAllowZeroKC;
extern long gAllowFKCJZ;
extern long gTHAutoCalcDD;
extern long gGoodsPriceCalcType;
extern long gAutoBuildLLD;
extern long gAmountLen;
extern long gMoneyLen;
extern long gZDDays;
extern long gWHDays;
extern long gUseZRDaysLY;
extern long gUseZRDaysWH;
extern long gImgSaveMode; // always 0 (file mode) after a load; list windows change it
extern QString gServerFTP;
extern QString gServerHTTP;
extern QString gFtpUser;
extern QString gFtpPwd;     // decoded; the table keeps the encoded password text
extern long gImgPath;
extern QString gServerSharePath;
extern QString gSoftVerPath;
extern long gSoftVerDB;
extern QString gSoftVerUser;
extern QString gSoftVerPwd; // decoded, like gFtpPwd
extern QString gUseServerShare; // "0" or "1"
extern long gFileSaveToDB;
extern long gUsePermGroup;
extern long gUseGroup;          // set by the permission settings window, never by the load
extern QString gCurMoney;       // currency of money input

// Empty cache, every option global back to 0 or empty (tests).
void ResetParmSet();

} // namespace startup

namespace mdlSystem {

// Reloads the unit and currency caches, then the options; gCurMoney
// becomes "人民币".
void InitSysParms();

// Reloads the cache and the option globals. An empty option table is
// refilled from the template database (opened here, once, when needed);
// when that fails the default rows are written.
void InitParmSet();

// The cached value of an option; a code the cache lacks is first stored
// with the default.
QString GetParmValue(const QString& code, const QString& defaultValue);

// The value read from the table, bypassing the cache; the default when the
// code has no row or the table cannot be read. Writes nothing.
QVariant ReadParmValue(const QString& code, const QString& defaultValue);

// Writes the row (a code beginning "fieldlist" gets ParentID -1) and the
// cache entry; the cache is updated even when the row could not be written.
void SaveParmValue(const QString& code, const QString& value);

// The row write of SaveParmValue on the given connection, without the
// cache. True when the row was written.
bool SaveParmValueEx(platform::db::DbGate11& db, const QString& code, const QString& value);

// Adds the default rows to an existing but empty option table, or creates
// the table (with the value column as text) when it is missing.
void CreateParmSet();

// Appends one row to an open recordset of Pub_ParmSet.
void AddParmRow(platform::db::Recordset& rs, long parentID, const QString& code, const QVariant& value);

} // namespace mdlSystem
