/*
 * Settles whether a skin may run, lists the skins of the source the user options select and loads
 * the chosen one into the skin control. LoadAppSkin drives this: it fills gSkinList through
 * EnumerateSkins, picks an entry by index and has LoadMatchingSchemes load its colour and size. A
 * LoadSkin call with empty texts is how it falls back to no skin.
 */
#include "mdlSkin.h"

#include "core/MachineSystemInfo.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "platform/sys/ProgramInfo.h"

#include <QDir>
#include <QWidget>

namespace mdlSkin {

using platform::cmdbars::SkinDescription;
using platform::cmdbars::SkinFramework;
using platform::cmdbars::SkinList;

SkinList gSkinList;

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
    // There is no break after a match, and a later scheme that fails to load does not undo the
    // true of an earlier one.
    for (const auto& scheme : skinEntry.schemes)
        if (scheme.colorScheme == colorScheme && scheme.fontSize == fontSize &&
            skin.LoadSkin(skinEntry.path, scheme.iniFileName))
            loaded = true;
    return loaded;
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
    // gSkinFile is a position in the list just read, not a name. The range test comes before the
    // cast because -1 as size_t would become a huge index.
    if (core::gSkinFile >= 0 && core::gSkinFile < long(gSkinList.size()))
        loaded = LoadMatchingSchemes(skin, gSkinList[std::size_t(core::gSkinFile)], core::gSkinColor,
                                     core::gSkinFontSize);
    skin.ApplyWindow(&form);
    // The boxes saved from the options window are not read back: metrics join
    // whatever the skin control applies already.
    skin.SetApplyOptions(skin.ApplyOptions() | platform::cmdbars::kSkinApplyMetrics);
    if (!loaded)
        skin.LoadSkin(QString(), QString());
}

void ResetSkinState() { gSkinList.clear(); }

} // namespace mdlSkin
