#include "mdlSkin.h"

#include "core/MachineSystemInfo.h"
#include "core/Numbers.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/sys/ProgramInfo.h"

#include <QDir>
#include <QWidget>

namespace mdlSkin {

using platform::cmdbars::SkinDescription;
using platform::cmdbars::SkinFramework;
using platform::cmdbars::SkinList;

SkinList gSkinList;

namespace {

bool StoredBox(const QString& name) {
    return core::IntegerOf(mdlReg::GetRegSetting(name, 1)) != 0;
}

} // namespace

SkinList EnumerateSkins(long skinType) {
    switch (skinType) {
    case kLocalSkins:
        return platform::cmdbars::EnumerateSkinDirectory(QDir(platform::sys::ProgramDir()).filePath(QStringLiteral("Skin")),
                                                         false);
    case kSystemSkins:
        return platform::cmdbars::EnumerateSkinDirectory(core::SystemSkinDir(), true);
    default:
        return {};
    }
}

bool LoadMatchingSchemes(SkinFramework& skin, const SkinDescription& skinEntry, const QString& colorScheme,
                         const QString& fontSize) {
    bool loaded = false;
    for (const auto& scheme : skinEntry.schemes)
        if (scheme.colorScheme == colorScheme && scheme.fontSize == fontSize &&
            skin.LoadSkin(skinEntry.path, scheme.iniFileName))
            loaded = true;
    return loaded;
}

int StoredApplyOptions() {
    using namespace platform::cmdbars;
    int options = 0;
    if (StoredBox(QStringLiteral("SkinOption0")))
        options |= kSkinApplyFrame;
    if (StoredBox(QStringLiteral("SkinOption1")))
        options |= kSkinApplyMetrics;
    if (StoredBox(QStringLiteral("SkinOption2")))
        options |= kSkinApplyColors;
    return options;
}

void LoadAppSkin(QWidget& form, SkinFramework& skin) {
    // Only a 32-bit build on a 64-bit Windows answers IsWow64; elsewhere this
    // never stops the skin.
    if (mdlSystem::GetOSVer() >= 6 && mdlSystem::IsWow64() != 0) {
        core::gSkinType = kNoSkin;
        return;
    }
    if (core::gSkinType != kLocalSkins && core::gSkinType != kSystemSkins) {
        core::gSkinType = kNoSkin;
        gSkinList.clear();
        skin.LoadSkin(QString(), QString());
        return;
    }
    gSkinList = EnumerateSkins(core::gSkinType);
    bool loaded = false;
    if (core::gSkinFile >= 0 && core::gSkinFile < long(gSkinList.size()))
        loaded = LoadMatchingSchemes(skin, gSkinList[std::size_t(core::gSkinFile)], core::gSkinColor,
                                     core::gSkinFontSize);
    skin.ApplyWindow(&form);
    // The boxes the user saved in the options window; with none saved this is
    // frame skin and colours with metrics added, as a fresh skin control has.
    skin.SetApplyOptions(StoredApplyOptions());
    if (!loaded)
        skin.LoadSkin(QString(), QString());
}

void ResetSkinState() { gSkinList.clear(); }

} // namespace mdlSkin
