#pragma once

#include <QString>

#include <functional>

// The user options: per-user choices that shape every window (reminders,
// grid keys, skin and font size, working folders, kitchen printing, the
// operation log, default warehouse, department and price). They live in the
// settings store (after start-up: lines of qvcfg.ini) and are copied into
// these globals by mdlSystem::LoadSysSetting at start-up and again whenever
// an options window has saved them. A few windows also change a global
// directly and store the option themselves (ImgBrowMode, UseFZUnit,
// ShowIconSize).
namespace core {

extern long gRemindMinutes;         // RemindMinutes<edition>: minutes between reminder lists
extern long gShowRemind;            // ShowRemind<edition>: 1 shows the reminders at start
extern long gShowRemindMinutesFlag; // ShowRemindMinutesFlag<edition>: 1 repeats them
extern long gShowSysIcon;           // tray icon when the program closes
extern long gKeyDownAppend;         // 1: down-arrow on a grid's last row appends a row
extern long gKeyEnter;              // where Enter moves in line grids (0 to 3)
extern long gSkinType;              // 0 own skin, 1 system theme, 2 no skin
extern long gSkinFile;
extern QString gSkinColor;
extern QString gSkinFontSize;
extern QString gSysFontSize;        // "NormalSize", "MiddleSize" or "LargeSize"
extern long gSkinSaveToolBar;
extern long gVisualTheme;
extern long gShowIconSize;          // toolbar icons: 0 16, 1 24, 2 32 pixels

// Working folders, as stored (no trailing separator).
extern QString gDftPathWork;
extern QString gDftPathPhoto;
extern QString gDftPathMtl;
extern QString gDftPathOutput;
extern QString gDftPathBackup;
extern QString gDftPathLog;
extern QString gDftPathRpt;

extern long gPrintByType;           // 1: kitchen printing by goods category
extern long gPrintAfter;            // 1: common kitchen printing when a bill is saved
extern QString gPrinterDftNamePre;
extern QString gPrinterDftNameAfter;
extern long gAutoLog;               // 1: every add, change and delete goes to the operation log
extern QString gDftCK;              // default warehouse
extern QString gCurDept;            // default department
extern long gAutoCKTip;             // 1: warn when stock is short
extern long gAutoCalcCMtlAmount;
extern long gDftPriceType;          // 0 default price, 1 price 1, 2 price 2, 3 last customer price
extern long gUseFZUnit;             // 1: goods lines use auxiliary units
extern long gImgBrowMode;

// Where the default printer's name comes from: the printing services
// install it at start-up; without it the default is the empty text.
using DefaultPrinterSource = std::function<QString()>;
void SetDefaultPrinterSource(DefaultPrinterSource source);

// The folder that stands for the program's drive: the drive of the program
// folder when it has one ("C:"); on a file system without drive letters,
// whose root a user cannot write, the user's home folder.
QString ProgramDrive();
// ProgramDrive()/<maker folder>, and below it the program title.
QString CompanyFolder();
QString DefaultWorkFolder();

// Every option global back to 0 or empty, the printer source removed (tests).
void ResetUserOptions();

} // namespace core

namespace mdlSystem {

// Reads every option into its global and creates the working folders
// (company, work and its Data, Image, Price, Output and Backup folders, and
// the program's Log folder). A failing step is skipped and its global keeps
// its value; the last failure, if any, is written once to the error log. A
// whole-number option stored as a text that is not a number is such a
// failure; a number option reads it through the leading-number rule.
void LoadSysSetting();

} // namespace mdlSystem
