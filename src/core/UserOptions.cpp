/*
 * Holds the user options in globals and fills them from the settings store. LoadSysSetting passes
 * one OptionReader through three groups of reads: display, folders, then printing and entry. The
 * reader runs each read as a step of its own and catches what it throws, so the load goes on and
 * the last failure is logged after the three groups. Within the folder group the order counts,
 * because later defaults are built from gDftPathWork and a folder can be made only inside an
 * existing one.
 */
#include "UserOptions.h"

#include "CurrentError.h"
#include "Edition.h"
#include "ErrorLog.h"
#include "MachineSystemInfo.h"
#include "Numbers.h"
#include "SettingValues.h"
#include "mdlReg.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/ActiveUi.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

namespace core {

// These starting values are not the options' defaults, which are given where each option is read.
// If the first load finds "abc" stored for RemindMinutes, the step fails and the global stays 0,
// not 10.
long gRemindMinutes = 0;
long gShowRemind = 0;
long gShowRemindMinutesFlag = 0;
long gShowSysIcon = 0;
long gKeyDownAppend = 0;
long gKeyEnter = 0;
long gSkinType = 0;
long gSkinFile = 0;
QString gSkinColor;
QString gSkinFontSize;
QString gSysFontSize;
long gSkinSaveToolBar = 0;
long gVisualTheme = 0;
long gShowIconSize = 0;
QString gDftPathWork;
QString gDftPathPhoto;
QString gDftPathMtl;
QString gDftPathOutput;
QString gDftPathBackup;
QString gDftPathLog;
QString gDftPathRpt;
long gPrintByType = 0;
long gPrintAfter = 0;
QString gPrinterDftNamePre;
QString gPrinterDftNameAfter;
long gAutoLog = 0;
QString gDftCK;
QString gCurDept;
long gAutoCKTip = 0;
long gAutoCalcCMtlAmount = 0;
long gDftPriceType = 0;
long gUseFZUnit = 0;
long gImgBrowMode = 0;

namespace {

// A static inside a function is built on first use, so a source can be installed even while other
// files' globals are still being initialised.
DefaultPrinterSource& PrinterSource() {
    static DefaultPrinterSource source;
    return source;
}

} // namespace

void SetDefaultPrinterSource(DefaultPrinterSource source) { PrinterSource() = std::move(source); }

QString ProgramDrive() {
    const QString programDir = platform::sys::ProgramDir();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // "D:/App" gives "D:", without a separator; "/opt/app" has no drive and gives the home folder.
    if (drive.match(programDir).hasMatch())
        return programDir.left(2);
    return QDir::homePath();
}

// Put together anew on each call, so it follows the current value of gSoftCorpDir.
QString CompanyFolder() { return ProgramDrive() + QLatin1Char('/') + gSoftCorpDir; }

QString DefaultWorkFolder() { return CompanyFolder() + QLatin1Char('/') + platform::ui::ApplicationTitle(); }

void ResetUserOptions() {
    // The globals are listed by hand: a new option has to be added to this list or the next one,
    // or its value outlives the reset.
    for (long* number : {&gRemindMinutes, &gShowRemind, &gShowRemindMinutesFlag, &gShowSysIcon, &gKeyDownAppend,
                         &gKeyEnter, &gSkinType, &gSkinFile, &gSkinSaveToolBar, &gVisualTheme, &gShowIconSize,
                         &gPrintByType, &gPrintAfter, &gAutoLog, &gAutoCKTip, &gAutoCalcCMtlAmount, &gDftPriceType,
                         &gUseFZUnit, &gImgBrowMode})
        *number = 0;
    for (QString* text : {&gSkinColor, &gSkinFontSize, &gSysFontSize, &gDftPathWork, &gDftPathPhoto, &gDftPathMtl,
                          &gDftPathOutput, &gDftPathBackup, &gDftPathLog, &gDftPathRpt, &gPrinterDftNamePre,
                          &gPrinterDftNameAfter, &gDftCK, &gCurDept})
        text->clear();
    PrinterSource() = nullptr;
}

} // namespace core

namespace mdlSystem {

namespace {

// Runs the steps of a load; a failing step is skipped and remembered, so the
// load can report the last failure once at the end.
class OptionReader {
public:
    // Catches exceptions of every type, so a step cannot end the load. A later failure replaces an
    // earlier one. What a step did before it threw stays done.
    template <typename Step>
    void Run(Step step) {
        try {
            step();
        } catch (...) {
            // The exception_ptr keeps the exception alive after this handler ends, until it is
            // logged.
            mLastFailure = std::current_exception();
        }
    }

    // A whole number: a text that is not a number fails and keeps the global.
    void Whole(const QString& name, const QVariant& defaultValue, long& target) {
        // The assignment comes after the read and the conversion, so a throw from either leaves
        // target untouched.
        Run([&] { target = core::WholeNumberOf(mdlReg::GetRegSetting(name, defaultValue)); });
    }
    // A number through the leading-number rule; never fails.
    void Number(const QString& name, const QVariant& defaultValue, long& target) {
        Run([&] { target = core::IntegerOf(mdlReg::GetRegSetting(name, defaultValue)); });
    }
    void Text(const QString& name, const QVariant& defaultValue, QString& target) {
        Run([&] { target = mdlReg::GetRegSetting(name, defaultValue).toString(); });
    }

    // Writes the last failure to the error log, with its number and description.
    void LogLastFailure() const {
        if (!mLastFailure)
            return;
        // Thrown again so that it is the exception being handled when CurrentError() is asked for
        // its description.
        try {
            std::rethrow_exception(mLastFailure);
        } catch (...) {
            mdlFile::WriteErrorLog("mdlMain.", QStringLiteral("LoadSysSetting"), QString(),
                                   core::CurrentError().Description);
        }
    }

private:
    std::exception_ptr mLastFailure;
};

// Creates the folder when none is there (its parent must exist); true when
// there was none. A folder that cannot be made is not reported.
bool CreateMissingFolder(const QString& path) {
    // A plain file of that name also counts as no folder: mkdir then fails and the answer is still
    // true. So true means the folder was absent, not that it now exists.
    if (QFileInfo(path).isDir())
        return false;
    QDir().mkdir(path);
    return true;
}

QString DefaultPrinterName() {
    const core::DefaultPrinterSource& source = core::PrinterSource();
    // Calling an empty std::function throws, so it is tested first.
    return source ? source() : QString();
}

void ReadDisplayOptions(OptionReader& read) {
    using namespace core;
    // Goes into the names of the three reminder options, so each edition keeps its own: for a
    // gSoftID of 3 the first is "RemindMinutes3".
    const QString edition = QString::number(gSoftID);
    read.Whole(QStringLiteral("RemindMinutes") + edition, 10, gRemindMinutes);
    read.Whole(QStringLiteral("ShowRemind") + edition, 0, gShowRemind);
    read.Whole(QStringLiteral("ShowRemindMinutesFlag") + edition, 0, gShowRemindMinutesFlag);
    read.Whole(QStringLiteral("ShowSysIcon"), 1, gShowSysIcon);
    read.Whole(QStringLiteral("KeyDownAppend"), 0, gKeyDownAppend);
    read.Whole(QStringLiteral("KeyEnter"), 0, gKeyEnter);
    // Skins do not work for a 32-bit program on a 64-bit system.
    const int defaultSkinType = mdlSystem::IsWow64() != 0 ? 2 : 0;
    read.Whole(QStringLiteral("SkinType"), defaultSkinType, gSkinType);
    read.Whole(QStringLiteral("SkinFile"), 1, gSkinFile);
    read.Text(QStringLiteral("SkinColor"), QStringLiteral("Blue"), gSkinColor);
    read.Text(QStringLiteral("SkinFontSize"), QStringLiteral("NormalSize"), gSkinFontSize);
    read.Text(QStringLiteral("SysFontSize"), QStringLiteral("NormalSize"), gSysFontSize);
    read.Whole(QStringLiteral("SkinSaveToolBar"), QStringLiteral("0"), gSkinSaveToolBar);
    read.Whole(QStringLiteral("VisualTheme"), 2, gVisualTheme);
    read.Whole(QStringLiteral("ShowIconSize"), 1, gShowIconSize);
}

// Goes from the outer folders to the inner ones, as mkdir makes a single level. The first step
// must also come before the work folder is read, because it may store the value that is read
// there.
void ReadFolders(OptionReader& read) {
    using namespace core;
    read.Run([&] {
        // A company folder that had to be made again turns the work folder
        // of this run into a stored option.
        const QString corp = mdlReg::GetRegSetting(QStringLiteral("DftPathCorp"), CompanyFolder()).toString();
        // The folder is made first, whatever the other tests say. On the first load gDftPathWork
        // is still empty, so nothing is stored; a later load in the same run finds the value of
        // the load before.
        if (CreateMissingFolder(corp) && !gDftPathWork.isEmpty() && QFileInfo(gDftPathWork).isDir())
            mdlReg::SaveRegSetting(QStringLiteral("DftPathWork"), gDftPathWork);
    });
    // DftPathCorp may name another place, while the default work folder lies below this one and
    // needs it as its parent.
    read.Run([&] { CreateMissingFolder(CompanyFolder()); });
    read.Run([&] {
        gDftPathWork = mdlReg::GetRegSetting(QStringLiteral("DftPathWork"), DefaultWorkFolder()).toString();
        CreateMissingFolder(gDftPathWork);
        CreateMissingFolder(gDftPathWork + QStringLiteral("/Data"));
    });
    // Without a stored option each folder falls under the work folder just read: "D:/Work" gives
    // "D:/Work/Image". A stored option is taken whole and may lie elsewhere.
    const struct {
        const char* option;
        const char* folder;
        QString* global;
    } workFolders[] = {{"DftPathPhoto", "/Image", &gDftPathPhoto},
                       {"DftPathMtl", "/Price", &gDftPathMtl},
                       {"DftPathOutput", "/Output", &gDftPathOutput},
                       {"DftPathBackup", "/Backup", &gDftPathBackup}};
    // Each folder is its own step, so a failing one does not hold back the rest. Run calls the
    // lambda at once, while the references it captures are still valid.
    for (const auto& folder : workFolders)
        read.Run([&] {
            *folder.global = mdlReg::GetRegSetting(QString::fromLatin1(folder.option),
                                                   gDftPathWork + QString::fromLatin1(folder.folder))
                                 .toString();
            CreateMissingFolder(*folder.global);
        });
    read.Run([&] {
        // The program's own Log folder is made even when the option names another one, which is
        // not created here.
        const QString programLog = platform::sys::ProgramDir() + QStringLiteral("/Log");
        CreateMissingFolder(programLog);
        gDftPathLog = mdlReg::GetRegSetting(QStringLiteral("DftPathLog"), programLog).toString();
    });
    // Only the path is read; a missing report folder is not created.
    read.Text(QStringLiteral("DftPathRpt"), platform::sys::ProgramDir() + QStringLiteral("/Report"), gDftPathRpt);
}

void ReadPrintingAndEntryOptions(OptionReader& read) {
    using namespace core;
    read.Whole(QStringLiteral("PrintByType"), 0, gPrintByType);
    read.Whole(QStringLiteral("PrintAfter"), 0, gPrintAfter);
    // The printer name is asked for inside the step, so an exception from the installed source is
    // caught. As an argument to Text it would be evaluated before Run and would end the load. The
    // source is asked even when the option is stored, because the default is worked out before the
    // call.
    read.Run([&] {
        gPrinterDftNamePre = mdlReg::GetRegSetting(QStringLiteral("PrinterDftNamePre"), DefaultPrinterName()).toString();
    });
    read.Run([&] {
        gPrinterDftNameAfter =
            mdlReg::GetRegSetting(QStringLiteral("PrinterDftNameAfter"), DefaultPrinterName()).toString();
    });
    // Number takes a text such as "1x" as 1, where Whole would fail and keep the old value.
    read.Number(QStringLiteral("AutoLog"), 1, gAutoLog);
    read.Text(QStringLiteral("DftCK"), QString(), gDftCK);
    read.Text(QStringLiteral("CurDept"), QString(), gCurDept);
    read.Whole(QStringLiteral("AutoCKTip"), 1, gAutoCKTip);
    read.Number(QStringLiteral("AutoCalcCMtlAmount"), 0, gAutoCalcCMtlAmount);
    read.Number(QStringLiteral("DftPriceType"), 0, gDftPriceType);
    read.Number(QStringLiteral("UseFZUnit"), 0, gUseFZUnit);
}

} // namespace

void LoadSysSetting() {
    // A new reader for each load, so a failure from an earlier load is not reported again.
    OptionReader read;
    ReadDisplayOptions(read);
    ReadFolders(read);
    ReadPrintingAndEntryOptions(read);
    read.LogLastFailure();
    // Read after the report, so its own failure is never logged.
    OptionReader quiet;
    quiet.Whole(QStringLiteral("ImgBrowMode"), QStringLiteral("1"), core::gImgBrowMode);
}

} // namespace mdlSystem
